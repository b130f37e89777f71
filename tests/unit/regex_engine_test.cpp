/*
 * Compiles patterns with RegexCompile, runs them with RegexExecute, and checks the answers, the
 * error messages, the bytes of the node program and the group positions. Most tests compile
 * through Regex_Compile, which gathers messages in one list shared by the whole file. The group
 * positions are kept in the program and point into the matched text, so they are read before
 * RegexFree and while the text still exists. Matching is also compared with a plain interpreter,
 * and run on long lines and on two threads.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>
#include "grepregex.h"
#include "../fuzz/regex_reference.h"

// Filled by the callback without a lock, which is why the test with two threads passes no
// callback.
static std::vector<std::string> regexErrors;

static void Regex_Collect(const char *message)
{
    regexErrors.push_back(message);
}

/* The program, or null with the one error message in *error. */
static RegexProgram *Regex_Compile(const char *pattern, std::string *error = nullptr)
{
    // Clearing first makes the count below belong to this pattern alone. The caller must release
    // the program with RegexFree.
    regexErrors.clear();
    RegexProgram *program = RegexCompile(pattern, Regex_Collect);
    // Success must leave no message and a refusal exactly one. A wrong count fails the test but
    // does not stop it, and the caller still gets the program.
    EXPECT_EQ(regexErrors.size(), program ? 0u : 1u) << pattern;
    if (error)
        *error = regexErrors.empty() ? "" : regexErrors[0];
    return program;
}

struct MatchCase {
    const char *pattern;
    const char *text;
    int match;              /* 1, 0, or -1 for an error */
    // Compared only where match is -1; the text is not used in those cases.
    const char *error;
};

TEST(RegexEngine, PatternsMatchOrAreRefusedWithTheirMessages)
{
    // Some cases turn on one character. In "[a-]" the last dash stands for itself, but "[a--]" is
    // a range from "a" down to "-", which runs backwards and is refused. "\n" with a written
    // backslash means the letter n, not a line feed. "(a*)?" is accepted while "(a*)*" is refused,
    // because a repeated operand must not be able to match nothing.
    static const MatchCase cases[] = {
        { "a|b", "xax", 1, "" }, { "a|b", "b", 1, "" }, { "a|b", "cde", 0, "" },
        { "^abc", "abcd", 1, "" }, { "^abc", "xabc", 0, "" },
        { "abc$", "xabc", 1, "" }, { "abc$", "abcx", 0, "" },
        { "a^b", "a^b", 0, "" }, { "a^b", "ab", 0, "" }, { "a$b", "a$b", 0, "" },
        { "[]a]", "]", 1, "" }, { "[]a]", "a", 1, "" }, { "[]a]", "b", 0, "" },
        { "[^]a]", "]a]", 0, "" }, { "[^]a]", "]b", 1, "" }, { "[^]a]", "", 0, "" },
        { "[a-]", "-", 1, "" }, { "[a-]", "a", 1, "" }, { "[a-]", "b", 0, "" },
        { "[-a]", "-", 1, "" }, { "[a-c]", "b", 1, "" }, { "[a-c]", "d", 0, "" },
        { "[\\]", "\\", 1, "" }, { "[a-a]", "a", 1, "" },
        { "\\.", "a.b", 1, "" }, { "\\.", "ab", 0, "" }, { "\\n", "n", 1, "" }, { "\\n", "\n", 0, "" },
        { "abc*", "ab", 1, "" }, { "abc*", "abccc", 1, "" }, { "abc*", "acb", 0, "" },
        { "(ab)*c", "c", 1, "" }, { "(ab)*c", "ababc", 1, "" }, { "x(ab)*c", "xabac", 0, "" },
        { "(ab)+c", "c", 0, "" }, { "(ab)+c", "abc", 1, "" }, { "a+b", "aab", 1, "" }, { "a+b", "b", 0, "" },
        { "colou?r", "color", 1, "" }, { "colou?r", "colouur", 0, "" }, { ".", "", 0, "" },
        { "", "", 1, "" }, { "", "text", 1, "" }, { "x?", "", 1, "" }, { "x?", "abc", 1, "" },
        { "(a*)?", "b", 1, "" }, { "()?", "", 1, "" }, { "^?", "a", 1, "" }, { "a.c", "abc", 1, "" },
        { "(a)(b)(c)(d)(e)(f)(g)(h)(i)", "abcdefghi", 1, "" },
        { "[z-a]", "", -1, "invalid [] range" }, { "[a--]", "", -1, "invalid [] range" },
        { "(a*)*", "", -1, "*+ operand could be empty" }, { "()*", "", -1, "*+ operand could be empty" },
        { "()+", "", -1, "*+ operand could be empty" }, { "^*", "", -1, "*+ operand could be empty" },
        { "$+", "", -1, "*+ operand could be empty" },
        { "a**", "", -1, "nested *?+" }, { "a*?", "", -1, "nested *?+" }, { "a+*", "", -1, "nested *?+" },
        { "*a", "", -1, "?+* follows nothing" }, { "a|*b", "", -1, "?+* follows nothing" },
        { "(*a)", "", -1, "?+* follows nothing" }, { "+", "", -1, "?+* follows nothing" },
        { "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "", -1, "too many ()" },
        { "(a", "", -1, "unmatched ()" }, { "a)", "", -1, "unmatched ()" }, { "(a))", "", -1, "unmatched ()" },
        { "[a", "", -1, "unmatched []" }, { "[^", "", -1, "unmatched []" }, { "a\\", "", -1, "trailing \\" },
    };
    for (const MatchCase &c : cases) {
        std::string error;
        RegexProgram *program = Regex_Compile(c.pattern, &error);
        // A refused pattern leaves no program to run or free, so the case ends here.
        if (c.match < 0) {
            EXPECT_EQ(program, nullptr) << c.pattern;
            EXPECT_EQ(error, c.error) << c.pattern;
            continue;
        }
        ASSERT_NE(program, nullptr) << c.pattern << ": " << error;
        EXPECT_EQ(RegexExecute(program, c.text, Regex_Collect), c.match) << c.pattern << " on \"" << c.text << "\"";
        RegexFree(program);
    }
}

TEST(RegexEngine, TheSizeLimitAndMissingArguments)
{
    // The 259 bytes are a node header of 3, the 255 characters of the class written out, and a
    // terminator. 127 classes make 32893 bytes.
    std::string big;
    for (int i = 0; i < 127; i++)
        big += "[\x01-\xff]";       /* 259 bytes each */
    std::string error;
    EXPECT_EQ(Regex_Compile(big.c_str(), &error), nullptr);
    EXPECT_EQ(error, "regexp too big");
    // A class is five characters of pattern, so this takes off two whole classes. The 125 left
    // need 125 * 259 = 32375 bytes plus a few for the surrounding nodes, which fits.
    big.resize(big.size() - 5 * 2);
    RegexProgram *program = Regex_Compile(big.c_str());
    ASSERT_NE(program, nullptr);
    EXPECT_LT(program->codeSize, REGEX_SIZE_LIMIT);

    // From here the messages of four failing calls pile up and are compared in call order at the
    // end. RegexCompile is called directly because Regex_Compile would clear the list.
    regexErrors.clear();
    EXPECT_EQ(RegexCompile(nullptr, Regex_Collect), nullptr);
    EXPECT_EQ(RegexExecute(program, nullptr, Regex_Collect), 0);
    EXPECT_EQ(RegexExecute(nullptr, "a", Regex_Collect), 0);
    // Overwrites the check byte, so RegexExecute must refuse the program with a message and answer
    // 0 instead of walking its nodes.
    program->code[0] = 0;
    EXPECT_EQ(RegexExecute(program, "a", Regex_Collect), 0);
    EXPECT_EQ(regexErrors, (std::vector<std::string>{ "NULL argument", "NULL parameter", "NULL parameter",
                                                       "corrupted program" }));
    RegexFree(program);
}

TEST(RegexEngine, TheProgramStartsWithItsCheckByteAndKnowsWhatEveryMatchNeeds)
{
    struct Analysis {
        const char *pattern;
        // The character a match has to begin with, or '\0' where there is no single one, as in
        // "a*b|x" or after a leading "^".
        char firstChar;
        int anchored;
        // A literal text the match must contain, null for none. "x*abc.*de" gives the longer
        // "abc"; in ".*ab.*cd" both have two characters and the later one, "cd", is taken.
        const char *must;
    } cases[] = {
        { "abc", 'a', 0, nullptr }, { "^abc", '\0', 1, nullptr }, { "ab*c", 'a', 0, nullptr },
        { "x*abc.*de", '\0', 0, "abc" }, { ".*ab.*cd", '\0', 0, "cd" }, { "a?xyz", '\0', 0, "xyz" },
        { "a*b|x", '\0', 0, nullptr }, { "(ab)c", '\0', 0, nullptr }, { "[ab]+cd", '\0', 0, nullptr },
    };
    for (const Analysis &c : cases) {
        RegexProgram *program = Regex_Compile(c.pattern);
        ASSERT_NE(program, nullptr) << c.pattern;
        EXPECT_EQ(program->code[0], REGEX_CHECK_BYTE);
        EXPECT_EQ(program->firstChar, c.firstChar) << c.pattern;
        EXPECT_EQ(program->anchored, c.anchored) << c.pattern;
        // mustText is an offset into the code, negative when there is no such text, so it is
        // tested before it is added to the code pointer.
        std::string must = program->mustText < 0 ? "" :
            std::string((const char *)program->code + program->mustText, program->mustLength);
        EXPECT_EQ(must, c.must ? c.must : "") << c.pattern;
        RegexFree(program);
    }
}

TEST(RegexEngine, TheNodeProgramOfAPatternIsLaidOutByteForByte)
{
    /* Branch{ Exactly "a" } then End: kind, next offset (high byte first),
     * operand. */
    RegexProgram *program = Regex_Compile("ab");
    ASSERT_NE(program, nullptr);
    // The offsets count from the first byte of their own node: Branch at 1 plus 9 and Exactly at 4
    // plus 6 both lead to End at 10.
    const unsigned char expected[] = { 156, 6, 0, 9, 8, 0, 6, 'a', 'b', 0, 0, 0, 0 };
    // The size is settled first, because memcmp then reads that many bytes of the program.
    ASSERT_EQ(program->codeSize, (int)sizeof expected);
    EXPECT_EQ(0, memcmp(program->code, expected, sizeof expected));
    RegexFree(program);

    /* (x)*: Branch{ Branch{ Open1 Branch{Exactly x} Close1 Back } Branch{ Empty } } End. */
    program = Regex_Compile("(x)*");
    ASSERT_NE(program, nullptr);
    // Back is the one node here whose offset is subtracted: 21 - 17 = 4 returns to the choice
    // between another pass and none. The others add, as in 4 + 20 = 24.
    const unsigned char loop[] = {
        156,
        6, 0, 29,                   /* 1: the whole pattern, to End */
        6, 0, 20,                   /* 4: x and back, or (24) */
        21, 0, 3,                   /* 7: Open1 */
        6, 0, 8, 8, 0, 5, 'x', 0,   /* 10: Branch{ Exactly "x" } */
        31, 0, 3,                   /* 18: Close1 */
        7, 0, 17,                   /* 21: Back to 4 */
        6, 0, 3,                    /* 24: or nothing */
        9, 0, 3,                    /* 27: Empty */
        0, 0, 0,                    /* 30: End */
    };
    ASSERT_EQ(program->codeSize, (int)sizeof loop);
    EXPECT_EQ(0, memcmp(program->code, loop, sizeof loop));
    RegexFree(program);
}

TEST(RegexEngine, GroupsRecordTheirLastPass)
{
    // For "(a|b)*c" on "xabc" the group first takes "a" at 1 to 2, then "b" at 2 to 3, and the
    // later pass is what stays. In "(a|ab)(c|bcd)" the first alternative that leads to a match
    // wins, so the first group is "a" and the second "bcd".
    struct Groups {
        const char *pattern, *text;
        // Slot 0 is the whole match, and an end is the position after the last character.
        std::vector<std::pair<int, int>> slots;     /* {start, end} for slots 0..n, -1 unset */
    } cases[] = {
        { "(a|b)*c", "xabc", { { 1, 4 }, { 2, 3 } } },
        { "(a+)(b+)", "xaabbby", { { 1, 6 }, { 1, 3 }, { 3, 6 } } },
        { "a(b(c))d", "abcd", { { 0, 4 }, { 1, 3 }, { 2, 3 } } },
        { "x(y)?z", "xz", { { 0, 2 }, { -1, -1 } } },
        { "(a|ab)(c|bcd)", "abcd", { { 0, 4 }, { 0, 1 }, { 1, 4 } } },
        { "(ab)*c", "ababc", { { 0, 5 }, { 2, 4 } } },
    };
    for (const Groups &c : cases) {
        RegexProgram *program = Regex_Compile(c.pattern);
        ASSERT_NE(program, nullptr);
        ASSERT_EQ(RegexExecute(program, c.text, Regex_Collect), 1) << c.pattern;
        for (size_t i = 0; i < c.slots.size(); i++) {
            // The program holds pointers into the text, null for a group that took no part, such
            // as "(y)?" on "xz". They become offsets so that they can be compared with the table.
            int start = program->starts[i] ? (int)(program->starts[i] - c.text) : -1;
            int end = program->ends[i] ? (int)(program->ends[i] - c.text) : -1;
            EXPECT_EQ(std::make_pair(start, end), c.slots[i]) << c.pattern << " slot " << i;
        }
        RegexFree(program);
    }
}

/* Lines over a small alphabet, each pattern checked against the plain
 * recursive interpreter: the same answers and the same group positions. */
TEST(RegexEngine, AnswersAndGroupsAreThoseOfThePlainInterpreter)
{
    const char *patterns[] = {
        "(a|ab)*c", "(a|b)*abb", "a*a*a*b", "(ab|a)(bc|c)", "^(a|b)+$", "b(a*)(b?)a", "(a|aa)*b",
        ".*a.*b.*c", "[ab]+c|a?b", "((a|b)c)*", "(a(b)?)+", "x*(ab)?", "(c|a)*b$", "[^a]a+", "a?a?aa",
    };
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    unsigned seed = 12345;
    // The high bits are taken because the low bits of such a generator repeat after short periods.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
    int compared = 0;
    for (const char *pattern : patterns) {
        RegexProgram *program = Regex_Compile(pattern);
        ASSERT_NE(program, nullptr) << pattern;
        for (int t = 0; t < 300; t++) {
            std::string text;
            // The first 200 texts have 0 to 11 characters, the other 100 have 40 to 239.
            size_t length = t < 200 ? next() % 12 : 40 + next() % 200;
            for (size_t i = 0; i < length; i++)
                text += "abcx"[next() % (t % 2 ? 3 : 4)];
            // The reference is given the compiled program, so this test compares the matching and
            // not the compiling.
            RegexReference reference(program);
            int expected = reference.Execute(text.c_str());
            int got = RegexExecute(program, text.c_str(), Regex_Collect);
            // An exhausted reference has no answer to compare with, so the text is passed over and
            // not counted.
            if (reference.exhausted)
                continue;
            compared++;
            ASSERT_EQ(got, expected) << pattern << " on " << text;
            if (!got)
                continue;
            // Both sides were given the same buffer, so their pointers can be compared directly.
            // After a failed match the slots are not looked at.
            for (int i = 0; i < REGEX_GROUPS; i++) {
                EXPECT_EQ(program->starts[i], reference.starts[i]) << pattern << " on " << text << " slot " << i;
                EXPECT_EQ(program->ends[i], reference.ends[i]) << pattern << " on " << text << " slot " << i;
            }
        }
        RegexFree(program);
    }
    // 15 patterns with 300 texts make 4500 runs. The bound fails the test if 500 or more were
    // passed over, so that it cannot succeed by comparing next to nothing.
    EXPECT_GT(compared, 4000);
}

/* Patterns whose plain backtracking takes exponential or high polynomial
 * time on a 1023-character line; the call must come back (the test's time
 * limit would catch a hang) with the right answer. */
TEST(RegexEngine, UnluckyPatternsOnALongLineFinish)
{
    std::string as(1023, 'a');
    // Again 1023 characters: 1022 times "a" and then the "c" that lets the match succeed at the
    // very end.
    std::string almost = as.substr(0, 1021) + "ac";
    struct Case {
        const char *pattern;
        // Refers to the strings above, which outlive the table.
        const std::string &text;
        int match;
    } cases[] = {
        { "(a|aa)*b", as, 0 }, { ".*a.*a.*c", as, 0 }, { ".*a.*a.*c", almost, 1 },
        { "(a|a)*(a|a)*(a|a)*b", as, 0 }, { "((a+)+)+b", as, 0 }, { "(a*a*a*a*)+b", as, 0 },
        { "(.*)(.*)(.*)(.*)x", as, 0 },
    };
    for (const Case &c : cases) {
        RegexProgram *program = Regex_Compile(c.pattern);
        if (program == nullptr)
            continue;       /* refused: nothing to run */
        EXPECT_EQ(RegexExecute(program, c.text.c_str(), Regex_Collect), c.match) << c.pattern;
        RegexFree(program);
    }
}

TEST(RegexEngine, TwoThreadsCompileAndMatchAtOnce)
{
    // Failures are counted instead of checked on the thread, and read after the join. Each thread
    // has its own counter and its own programs; a program cannot be shared between them because a
    // match writes its group positions into it.
    auto work = [](const char *pattern, const char *yes, const char *no, int *failures) {
        for (int i = 0; i < 2000; i++) {
            RegexProgram *program = RegexCompile(pattern, nullptr);
            if (program == nullptr || RegexExecute(program, yes, nullptr) != 1 ||
                RegexExecute(program, no, nullptr) != 0)
                (*failures)++;
            RegexFree(program);
        }
    };
    int failures[2] = { 0, 0 };
    // "abec" contains "abe", but not at the end of the line; "a123y" fails because its digits do
    // not start the line.
    std::thread first(work, "(ab|cd)+e$", "xxcdabe", "abec", &failures[0]);
    std::thread second(work, "^[0-9]+(x|y)", "123y", "a123y", &failures[1]);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);
}
