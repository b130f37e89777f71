/*
 * Checks the calculator engine through CalcRecord, which takes typed lines and records the
 * resulting messages, entry, stack, memory and closings. A shared table of cases drives the
 * parameterised test, while the tests after it cover number texts, closing, message length and two
 * calculators running at once. The number formatting functions are called directly, without a
 * calculator.
 */
#include <gtest/gtest.h>
#include <math.h>
#include <thread>
#include "../calc/calc_cases.h"
#include "../calc/calc_record.h"

// One test is made for each entry of kCalcCases, and the entry's name becomes part of the test's
// name. GoogleTest therefore needs those names to be unique and made of letters, digits and
// underscores.
class CalcEngineLines : public testing::TestWithParam<CalcCase> {};

TEST_P(CalcEngineLines, ShowWhatTheWindowShows)
{
    const CalcCase &c = GetParam();
    CalcRecord calc;
    calc.EnterLines(c.typed);
    EXPECT_EQ(calc.messages, c.messages);
    EXPECT_EQ(calc.entry, c.entry);
    EXPECT_EQ(calc.stack, c.stack);
    EXPECT_EQ(calc.memory, CalcMemoryList(c.memory));
    EXPECT_TRUE(calc.InStep());
    // No case in the table may close the calculator; closing has a test of its own below.
    EXPECT_EQ(calc.closed, 0);
}

INSTANTIATE_TEST_SUITE_P(CalcEngine, CalcEngineLines, testing::ValuesIn(kCalcCases),
                         [](const testing::TestParamInfo<CalcCase> &info) { return info.param.name; });

/* The system's C run-time writes three exponent digits; the engine writes
 * them wherever it runs (this test runs natively and under Wine). */
TEST(CalcEngine, NumberTextsAreTheSameOnEveryRuntime)
{
    struct Row {
        double value;
        CalcStyle style;
        const char *text;
    };
    // The rows sit on both sides of the switch to exponent form. With ten digits, 1234567890 just
    // fits and stays plain, while 123456789012 needs twelve and is rounded, its trailing zero
    // dropped. The short style keeps six digits, so 1234567 becomes 1.23457e+006.
    const Row rows[] = {
        { 1e20, CALC_TEN_DIGITS, "1e+020" },
        { 8.218407461554972e307, CALC_TEN_DIGITS, "8.218407462e+307" },
        { 1e-5, CALC_TEN_DIGITS, "1e-005" },
        { 1.5e-300, CALC_TEN_DIGITS, "1.5e-300" },
        { 123456789012.0, CALC_TEN_DIGITS, "1.23456789e+011" },
        { 1234567890, CALC_TEN_DIGITS, "1234567890" },
        { 3.1415926535, CALC_TEN_DIGITS, "3.141592654" },
        { -0.0, CALC_TEN_DIGITS, "-0" },
        { 1234567, CALC_SHORT, "1.23457e+006" },
        { 0.0001, CALC_SHORT, "0.0001" },
        { 1.5, CALC_FIXED, "1.500000" },
        { -2.25, CALC_FIXED, "-2.250000" },
        { HUGE_VAL, CALC_TEN_DIGITS, "inf" },
        { -HUGE_VAL, CALC_SHORT, "-inf" },
        { NAN, CALC_FIXED, "nan" },
    };
    for (const Row &row : rows) {
        char text[CALC_NUMBER_SIZE];
        CalcFormatNumber(row.value, row.style, text, sizeof text);
        EXPECT_STREQ(text, row.text) << row.value;
    }
    // Five bytes hold four characters and the terminator, so "1e+020" is cut to "1e+0" and the
    // buffer is not overrun.
    char cut[5];
    CalcFormatNumber(1e20, CALC_TEN_DIGITS, cut, sizeof cut);
    EXPECT_STREQ(cut, "1e+0");
}

/* Copy gives the fewest digits that read back as the same value, and a
 * whole number as the base shows it. */
TEST(CalcEngine, CopyGivesThePlainNumber)
{
    // The base matters only for whole numbers: 0.5 stays decimal in octal. Being whole is not
    // enough for a very large value, as 1e300 keeps its exponent form even in hex.
    const struct {
        double value;
        CalcBase base;
        const char *text;
    } rows[] = {
        { 0.1 / 3, CALC_DECIMAL, "0.03333333333333333" },
        { 3.141592653589793, CALC_DECIMAL, "3.141592653589793" },
        { 0.1, CALC_DECIMAL, "0.1" },
        { 1234567890123.0, CALC_DECIMAL, "1234567890123" },
        { 1e20, CALC_DECIMAL, "1e+020" },
        { 255, CALC_HEX, "0xFF" },
        { -10, CALC_BINARY, "-0b1010" },
        { 0.5, CALC_OCTAL, "0.5" },
        { 1e300, CALC_HEX, "1e+300" },
    };
    for (const auto &row : rows) {
        char text[CALC_NUMBER_SIZE];
        CalcPlainText(row.value, row.base, text, sizeof text);
        EXPECT_STREQ(text, row.text) << row.value;
    }
}

TEST(CalcEngine, ExitAndQuitCloseAfterTheRestOfTheLine)
{
    // The word foo follows the closing word in both lines. Its message shows that the rest of the
    // line is still carried out, and the count of 1 that closing happens once.
    for (const char *line : { "exit 3 foo", "3 QUIT foo" }) {
        CalcRecord calc;
        calc.Enter(line);
        EXPECT_EQ(calc.closed, 1) << line;
        EXPECT_EQ(calc.stack, std::vector<std::string>{ "3" }) << line;
        EXPECT_EQ(calc.messages, std::vector<std::string>{ "Unrecognised command \"FOO\"" }) << line;
    }
}

/* A message is cut at 255 characters. */
TEST(CalcEngine, ALongUnknownWordIsShownCut)
{
    CalcRecord calc;
    calc.Enter(std::string(255, 'x'));
    ASSERT_EQ(calc.messages.size(), 1u);
    // The text before the word, with its opening quote, takes 22 characters, which leaves 255 - 22
    // = 233 for the word. The closing quote is lost in the cut.
    EXPECT_EQ(calc.messages[0], "Unrecognised command \"" + std::string(233, 'X'));
}

/* Each calculator keeps its own stack and its place in its own line. */
TEST(CalcEngine, CalculatorsOnTwoThreadsShareNothing)
{
    auto run = [](int base, std::string *top, bool *inStep) {
        CalcRecord calc;
        for (int i = 0; i < 2000; i++)
            calc.Enter(std::to_string(base) + " 1 + 0 STO CLEAR 0 RCL " + std::to_string(i) + " POP");
        *top = calc.entry;
        *inStep = calc.InStep() && calc.messages.empty();
    };
    std::string a, b;
    bool aInStep = false, bInStep = false;
    std::thread first(run, 10, &a, &aInStep), second(run, 20, &b, &bInStep);
    // Each thread writes only its own two results, and they are read after both joins, so no lock
    // is needed.
    first.join();
    second.join();
    EXPECT_EQ(a, "11");
    EXPECT_EQ(b, "21");
    EXPECT_TRUE(aInStep);
    EXPECT_TRUE(bInStep);
}
