/* The LPR client's framing and line reader, without a socket. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "lprframe.h"

// 1234567 ticks are 1234 whole seconds, and modulo 1000 leaves 234. The highest tick count gives
// 4294967 seconds and job 967. The result stays within 0 to 999, so it fits the three digits of
// the file names.
TEST(LpdClientFraming, JobNumberIsWholeSecondsModulo1000)
{
    const struct {
        uint32_t ticks;
        unsigned job;
    } cases[] = { { 1234567, 234 }, { 999, 0 }, { 0, 0 }, { 1000, 1 }, { 999999, 999 },
                  { 1000000, 0 }, { 4294967295u, 967 } };
    for (const auto &c : cases)
        EXPECT_EQ(LprJobNumber(c.ticks), c.job) << c.ticks;
}

// The number is padded with zeros to three digits, which keeps the host at the same position in
// every name.
TEST(LpdClientFraming, FileNamesCarryThreeDigitsAndTheHost)
{
    char name[LPR_FILE_NAME_SIZE];
    LprJobFileName('d', 7, "pc12", name, sizeof name);
    EXPECT_STREQ(name, "dfA007pc12");
    LprJobFileName('c', 234, "pc12", name, sizeof name);
    EXPECT_STREQ(name, "cfA234pc12");
    LprJobFileName('d', 0, "h", name, sizeof name);
    EXPECT_STREQ(name, "dfA000h");
    // Seven characters and the terminator fit here. The fixed part "cfA012" takes six, so one
    // letter of the host remains.
    char small[8];
    LprJobFileName('c', 12, "a-long-host", small, sizeof small);
    EXPECT_STREQ(small, "cfA012a");
}

// The lines hold the host, the user, the source name and the data file's name, each behind its
// letter and closed by LF. The returned length leaves out the terminator.
TEST(LpdClientFraming, ControlFileHasFourLinesWithTheNameCutTo131)
{
    char control[LPR_CONTROL_SIZE];
    size_t length = LprControlFile("pc12", "ann", "C:\\a.txt", "dfA007pc12", control, sizeof control);
    EXPECT_EQ(std::string(control, length), "Hpc12\nPann\nNC:\\a.txt\nldfA007pc12\n");

    // This path has 203 characters. Only its own line is shortened; the data file's name after it
    // must stay whole.
    std::string path = "C:\\" + std::string(200, 'p');
    length = LprControlFile("pc12", "ann", path.c_str(), "dfA007pc12", control, sizeof control);
    EXPECT_EQ(std::string(control, length), "Hpc12\nPann\nN" + path.substr(0, 131) + "\nldfA007pc12\n");

    /* Too long for the buffer: nothing, not a cut control file. */
    char small[16];
    EXPECT_EQ(LprControlFile("pc12", "ann", "C:\\a.txt", "dfA007pc12", small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

/* A byte source over a string: the bytes, then the end. */
struct TextSource {
    std::string text;
    // Counts the bytes handed out, so a test can see afterwards how far a reader went.
    size_t at = 0;
    // Returns 1 with a byte or 0 at the end. It is static so that it can be passed as a plain
    // function pointer, with the source travelling in context.
    static int Next(void *context, char *byte)
    {
        TextSource *s = (TextSource *)context;
        if (s->at >= s->text.size())
            return 0;
        *byte = s->text[s->at++];
        return 1;
    }
};

static std::vector<std::string> Lines(const std::string &text)
{
    TextSource source{ text };
    std::vector<std::string> lines;
    char line[LPR_LINE_SIZE];
    int length;
    // A length of 0 is an empty line and not the end, so the loop stops only at a negative value.
    while ((length = LprReadLine(TextSource::Next, &source, line)) >= 0) {
        EXPECT_EQ((size_t)length, strlen(line));
        lines.push_back(std::string(line, (size_t)length));
    }
    return lines;
}

// A last line without LF is still delivered, and an LF at the very end adds no empty line. 600
// bytes without LF come as 255, 255 and 90.
TEST(LpdClientLineReader, SplitsAtLfOr255BytesAndKeepsCr)
{
    typedef std::vector<std::string> L;
    EXPECT_EQ(Lines(""), L());
    EXPECT_EQ(Lines("\n"), L({ "" }));
    EXPECT_EQ(Lines("one\ntwo\n"), L({ "one", "two" }));
    EXPECT_EQ(Lines("one\r\ntwo\r\n"), L({ "one\r", "two\r" }));
    EXPECT_EQ(Lines("first\nlast"), L({ "first", "last" }));
    EXPECT_EQ(Lines(std::string(600, 'x')),
              L({ std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x') }));
    /* An LF right after 255 bytes ends an empty next line. */
    EXPECT_EQ(Lines(std::string(255, 'y') + "\nz\n"), L({ std::string(255, 'y'), "", "z" }));
}

// Runs a whole text through a fresh reply with a buffer of the given size and returns what was
// stored. The buffer dies with this call, so the copy in out is good for its flags and counts, not
// for reaching the text.
static std::string Reply(const std::string &text, size_t size, LprReply *out = nullptr)
{
    std::vector<char> buffer(size, '#');
    LprReply reply;
    LprReplyStart(&reply, buffer.data(), size);
    TextSource source{ text };
    LprReplyRead(&reply, TextSource::Next, &source);
    EXPECT_EQ(strlen(buffer.data()), reply.length);
    if (out)
        *out = reply;
    return std::string(buffer.data());
}

// The line reader keeps a CR, and CR LF is added behind it, so "a\r\n" is stored as "a\r\r\n". The
// pieces of an overlong line each get their own ending too.
TEST(LpdClientReply, EachLineEndsInCrLf)
{
    EXPECT_EQ(Reply("", LPR_REPLY_SIZE), "");
    EXPECT_EQ(Reply("a\nb", LPR_REPLY_SIZE), "a\r\nb\r\n");
    EXPECT_EQ(Reply("a\r\nb\r\n", LPR_REPLY_SIZE), "a\r\r\nb\r\r\n");
    EXPECT_EQ(Reply(std::string(600, 'x'), LPR_REPLY_SIZE),
              std::string(255, 'x') + "\r\n" + std::string(255, 'x') + "\r\n" + std::string(90, 'x') + "\r\n");
}

TEST(LpdClientReply, ALongerReplyIsCutAtAWholeLineWithANote)
{
    const std::string note = "(The reply is longer than 32768 bytes: the rest is not shown.)\r\n";
    std::string line = std::string(98, 'r') + "\n";      /* 100 bytes stored */
    std::string text;
    for (int i = 0; i < 400; i++)
        text += line;
    LprReply reply;
    std::string got = Reply(text, LPR_REPLY_SIZE, &reply);
    EXPECT_TRUE(reply.full);
    EXPECT_LT(got.size(), (size_t)LPR_REPLY_SIZE);
    // The note and the terminator have their room set aside first; whole lines of 100 bytes share
    // what is left.
    size_t kept = (LPR_REPLY_SIZE - note.size() - 1) / 100;
    EXPECT_EQ(got.size(), kept * 100 + note.size());
    EXPECT_EQ(got.substr(got.size() - note.size()), note);

    /* Exactly what fits is not cut. */
    std::string fits;
    // With exactly this many lines the reply ends before the note's room is needed, so the note
    // must not appear.
    for (size_t i = 0; i < kept; i++)
        fits += line;
    got = Reply(fits, LPR_REPLY_SIZE, &reply);
    EXPECT_FALSE(reply.full);
    EXPECT_EQ(got.size(), kept * 100);

    /* The reading stops at the cut: no byte beyond it is asked for. */
    TextSource source{ text };
    std::vector<char> buffer(LPR_REPLY_SIZE);
    LprReplyStart(&reply, buffer.data(), buffer.size());
    LprReplyRead(&reply, TextSource::Next, &source);
    // A source that was read to its end would have at equal to the size of the text.
    EXPECT_LT(source.at, text.size());
}

// LprReplyAddText stores its text as it stands, while LprReplyAddLine appends CR LF.
TEST(LpdClientReply, TextBeforeTheLinesCountsAgainstTheBuffer)
{
    std::vector<char> buffer(LPR_REPLY_SIZE);
    LprReply reply;
    LprReplyStart(&reply, buffer.data(), buffer.size());
    EXPECT_TRUE(LprReplyAddText(&reply, "Delete job 5 message sent\r\n\r\n"));
    EXPECT_TRUE(LprReplyAddLine(&reply, "dequeued", 8));
    EXPECT_STREQ(buffer.data(), "Delete job 5 message sent\r\n\r\ndequeued\r\n");
    /* A buffer too small for the note holds nothing. */
    char tiny[8];
    // "a", CR LF and the terminator would fit in these 8 bytes, but the room for the note is
    // missing, so the line is refused and the text stays empty.
    LprReplyStart(&reply, tiny, sizeof tiny);
    EXPECT_FALSE(LprReplyAddLine(&reply, "a", 1));
    EXPECT_STREQ(tiny, "");
}

// Blanks and tabs in front are skipped, a line feed is not. Reading stops at the first character
// that is no digit, so "12abc" gives 12, but at least one digit must follow the sign. Values
// beyond 32 bits are held at the nearest limit: 99999999999 becomes 2147483647.
TEST(LpdClientJobNumber, ParsesAsStrtolInBase10)
{
    const struct {
        const char *text;
        int ok;
        int32_t job;
    } cases[] = {
        { "12", 1, 12 },       { "12abc", 1, 12 },  { "-5", 1, -5 },     { "+8", 1, 8 },
        { " \t 42", 1, 42 },   { "0", 1, 0 },       { "abc", 0, 0 },     { "", 0, 0 },
        { "-", 0, 0 },         { "+ 1", 0, 0 },     { "\n1", 0, 0 },
        { "2147483647", 1, 2147483647 },            { "99999999999", 1, 2147483647 },
        { "-2147483648", 1, INT32_MIN },            { "-99999999999", 1, INT32_MIN },
    };
    for (const auto &c : cases) {
        int32_t job = 0;
        EXPECT_EQ(LprParseJobNumber(c.text, &job), c.ok) << c.text;
        // The number is compared only after a success; what a failed call leaves in job is not
        // fixed here.
        if (c.ok) {
            EXPECT_EQ(job, c.job) << c.text;
        }
    }
}

// A number without an entry, such as 10053, gets the placeholder text and not a null pointer, so
// the result can be printed directly.
TEST(LpdClientErrors, TextsOfWindowsSocketsErrors)
{
    EXPECT_STREQ(LprErrorText(0), "No error");
    EXPECT_STREQ(LprErrorText(10048), "The specified address is already in use.");
    EXPECT_STREQ(LprErrorText(10061), "The attempt to connect was forcefully rejected.");
    EXPECT_STREQ(LprErrorText(10093), "A successful WSAStartup must occur before using this function.");
    EXPECT_STREQ(LprErrorText(10035),
                 "The socket is marked as nonblocking and the connection cannot be completed immediately. "
                 "It is possible to select the socket while it is connecting by selecting it for writing.");
    EXPECT_STREQ(LprErrorText(10053), "<Unidentified error>");
    EXPECT_STREQ(LprErrorText(-1), "<Unidentified error>");
}
