#include <gtest/gtest.h>
#include "../../commands/calc/calctape.h"

/* The newest 100 lines are kept, in order, and read back from the text
 * written for them. */
TEST(CalcTape, KeepsTheNewestHundredAndReadsBackItsText)
{
    CalcTape tape;
    for (int i = 1; i <= 105; i++)
        EXPECT_TRUE(tape.Add(std::to_string(i) + " 1 +", std::to_string(i + 1)));
    ASSERT_EQ(tape.Count(), 100u);
    EXPECT_EQ(tape.At(0).typed, "6 1 +");
    EXPECT_EQ(CalcTape::Shown(tape.At(99)), "105 1 + = 106");
    CalcTape again;
    again.Read(tape.Text());
    EXPECT_EQ(again.Text(), tape.Text());
    EXPECT_EQ(again.Count(), 100u);
}

/* Blank lines are not kept; tabs and line ends become blanks; a file's
 * lines without a tab or without a typed text are left out. */
TEST(CalcTape, BlankLinesAndBrokenFileLinesAreLeftOut)
{
    CalcTape tape;
    EXPECT_FALSE(tape.Add("   ", ""));
    EXPECT_TRUE(tape.Add("1\t2\r\n+", "3"));
    EXPECT_EQ(tape.Text(), "1 2  +\t3\r\n");
    tape.Read("2 3 *\t6\r\nno tab here\n\t7\r\n4 SQRT\t2");
    ASSERT_EQ(tape.Count(), 2u);
    EXPECT_EQ(CalcTape::Shown(tape.At(0)), "2 3 * = 6");
    EXPECT_EQ(CalcTape::Shown(tape.At(1)), "4 SQRT = 2");
}

/* Up goes back from the newest to the oldest and stops there; Down comes
 * forward and past the newest gives an empty field; a new line starts the
 * recall again from the newest. */
TEST(CalcTape, UpAndDownWalkTheLinesTyped)
{
    CalcTape tape;
    std::string typed;
    EXPECT_FALSE(tape.Older(&typed));
    EXPECT_FALSE(tape.Newer(&typed));
    tape.Add("1", "1");
    tape.Add("2", "2");
    ASSERT_TRUE(tape.Older(&typed));
    EXPECT_EQ(typed, "2");
    ASSERT_TRUE(tape.Older(&typed));
    EXPECT_EQ(typed, "1");
    EXPECT_FALSE(tape.Older(&typed));
    ASSERT_TRUE(tape.Newer(&typed));
    EXPECT_EQ(typed, "2");
    ASSERT_TRUE(tape.Newer(&typed));
    EXPECT_EQ(typed, "");
    EXPECT_FALSE(tape.Newer(&typed));
    tape.Older(&typed);
    tape.Add("3", "3");
    ASSERT_TRUE(tape.Older(&typed));
    EXPECT_EQ(typed, "3");
}
