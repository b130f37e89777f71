/*
 * Lines typed into a fresh calculator and what the user sees after them,
 * shared by the Win32 test of the real window and the native test of the
 * engine behind it.
 */
#ifndef CALC_CASES_H
#define CALC_CASES_H

#include <ostream>
#include <string>
#include <vector>

/* One row of the table below. The fields are filled by position, so a new field or another order
   means changing every row. All the expectations describe the state after the last line of typed;
   only messages covers the whole run. */
struct CalcCase {
    /* Also the name of the generated gtest case, so it must be unique in the table and consist of
       letters, digits and underscores, without spaces. */
    const char *name;
    /* Lines, each followed by Enter, separated by "\n"; an empty one is
     * Enter pressed again without typing. */
    std::string typed;
    /* Compared as a whole, so an empty list demands that no box appears, and a repeated text is
       listed once for each box, as the three "Stack is full" are. */
    std::vector<std::string> messages;  /* every message box, in order */
    /* This text is also what an empty line evaluates. After "1 3 /" it is 0.3333333333, so Enter
       pushes that rounded value, and "-" then leaves about 3.3e-011 instead of 0. */
    std::string entry;                  /* the entry field at the end */
    /* For "1 2 SWAP 3 EXCH" the stack, top first, goes from 2 1 to 1 2, then 3 1 2, and ends as 1
       3 2. */
    std::vector<std::string> stack;     /* the stack list, top first */
    /* Written exactly as the list shows them, with two spaces after the colon and the shorter
       number form: 1234567 in cell 15 is "15:  1.23457e+006", although the stack shows it in full. */
    std::vector<std::string> memory;    /* memory lines other than "n:" */
};

/* gtest finds this overload through the type of its argument, so it must stay in the namespace of
   CalcCase. Without it a failing row would be printed as raw bytes. */
static inline void PrintTo(const CalcCase &c, std::ostream *os)
{
    *os << c.name;
}

static inline std::string CalcRepeat(const std::string &text, int n)
{
    std::string out;
    /* Zero or a negative n gives an empty string. */
    for (int i = 0; i < n; i++)
        out += text;
    return out;
}

/* The stack list of n equal values, under a different top when one is given. */
static inline std::vector<std::string> CalcLines(const std::string &line, int n, const char *top = nullptr)
{
    /* n must not be negative, as it is converted to an unsigned size. With a top the result has n
       + 1 lines: 125 ones under a "2" make 126. */
    std::vector<std::string> lines(n, line);
    if (top)
        lines.insert(lines.begin(), top);
    return lines;
}

/* The 16 lines of the memory list: "n:", or the case's line for cell n. */
static inline std::vector<std::string> CalcMemoryList(const std::vector<std::string> &stored)
{
    std::vector<std::string> lines;
    for (int n = 0; n < 16; n++) {
        /* The colon belongs to the prefix compared below, so cell 1 does not pick up the line of
           cell 15. Once a stored line is taken it becomes the prefix itself, so a second entry
           with another value for the same cell is passed over. The order of the stored lines does
           not matter, and one for a cell outside 0 to 15 never appears. */
        std::string line = std::to_string(n) + ":";
        for (const std::string &s : stored)
            if (s.compare(0, line.size() + 1, line + " ") == 0)
                line = s;
        lines.push_back(line);
    }
    return lines;
}

/* Sized for the limits of line and stack. With "+" it makes 255 characters, the longest line
   taken, and the 5 of "+5" is cut off; both leave 125 ones under a 2. Two such lines push 254
   values and "1 1" fills the stack to 256, so DUP, PI and 7 are each refused. It must stay above
   the table, whose rows are built from it when the program starts. */
static const std::string kOnes127 = CalcRepeat("1 ", 127);     /* 254 characters */

static const CalcCase kCalcCases[] = {
    /* Arithmetic and its checks. */
    { "Add", "3 4 +", {}, "7", { "7" }, {} },
    { "Subtract", "10 4 -", {}, "6", { "6" }, {} },
    { "Power", "2 10 **", {}, "1024", { "1024" }, {} },
    { "PowerCaret", "2 10 ^", {}, "1024", { "1024" }, {} },
    { "SquareRoot", "9 SQRT", {}, "3", { "3" }, {} },
    { "DivisionByZeroKeepsBoth", "1 0 /", { "Division by zero in routine \"/\"" }, "0", { "0", "1" }, {} },
    { "ZeroDividedIsZero", "0 5 /", {}, "0", { "0" }, {} },
    { "ZeroTimesIsZero", "0 5 *", {}, "0", { "0" }, {} },
    { "AddOverflow", "1E308 1E308 +", { "Overflow in function \"+\"" }, "1e+308", { "1e+308", "1e+308" }, {} },
    { "AddOverflowNegative", "-1E308 -1E308 +", { "Overflow in function \"+\"" }, "-1e+308",
      { "-1e+308", "-1e+308" }, {} },
    { "SubtractOverflow", "1E308 -1E308 -", { "Overflow in function \"-\"" }, "-1e+308",
      { "-1e+308", "1e+308" }, {} },
    { "MultiplyOverflow", "1E308 10 *", { "Overflow in routine \"*\"" }, "10", { "10", "1e+308" }, {} },
    { "DivideOverflow", "1E300 1E-300 /", { "Overflow in routine \"/\"" }, "1e-300", { "1e-300", "1e+300" }, {} },
    { "Divide", "1 4 /", {}, "0.25", { "0.25" }, {} },
    { "ExpOverflow", "710 EXP", { "Overflow in function \"EXP\"" }, "710", { "710" }, {} },
    { "ExpLargest", "709 EXP", {}, "8.218407462e+307", { "8.218407462e+307" }, {} },
    { "Alog10Overflow", "309 ALOG10", { "Overflow in function ALOG10" }, "309", { "309" }, {} },
    { "Alog10Largest", "308 ALOG10", {}, "1e+308", { "1e+308" }, {} },
    { "SquareOverflow", "1E200 SQR", { "Overflow in routine \"sqr\"" }, "1e+200", { "1e+200" }, {} },
    { "Square", "-3 SQR", {}, "9", { "9" }, {} },
    { "SquareRootOfNegative", "-1 SQRT", { "Attempt to take square root of negative number" }, "-1", { "-1" }, {} },
    { "LogOfZero", "0 LN", { "Attempt to take logarithm of negative number or zero" }, "0", { "0" }, {} },
    { "Log10OfNegative", "-5 LOG10", { "Attempt to take logarithm of negative number or zero" }, "-5", { "-5" }, {} },
    { "ReciprocalOfZero", "0 INV", { "Attempt to take reciprocal of zero" }, "0", { "0" }, {} },
    { "AsinOutOfRange", "2 ASIN", { "Out of range error in function ASIN" }, "2", { "2" }, {} },
    { "AcosOutOfRange", "-1.5 ACOS", { "Out of range error in function ACOS" }, "-1.5", { "-1.5" }, {} },
    { "PowerOfNegative", "-2 3 **", { "Cannot raise power of negative number" }, "3", { "3", "-2" }, {} },
    { "PowerOverflow", "10 400 **", { "Overflow in routine \"**\"" }, "400", { "400", "10" }, {} },
    { "ZeroBase", "0 2 ** 0 0 ^", {}, "1", { "1", "0" }, {} },
    { "ZeroBaseNegativeExponent", "0 -1 **", { "Overflow in routine \"**\"" }, "-1", { "-1", "0" }, {} },
    { "Functions", "1 LN 100 LOG10 2 ALOG10 1 EXP 1 RECIP", {}, "1", { "1", "2.718281828", "100", "2", "0" }, {} },
    { "Trigonometry", "0 COS 1 ATAN 0.5 ASIN 0.5 ACOS", {}, "1.047197551",
      { "1.047197551", "0.5235987756", "0.7853981634", "1" }, {} },
    { "Hyperbolic", "1 SINH 1 COSH 1 TANH", {}, "0.761594156", { "0.761594156", "1.543080635", "1.175201194" }, {} },
    { "TangentLeavesOnlyItsResult", "1 TAN", {}, "1.557407725", { "1.557407725" }, {} },
    { "InfinityAndNotANumber", "1000 SINH 1000 CHS SINH 1000 COSH 1000 COSH -", {}, "nan",
      { "nan", "-inf", "inf" }, {} },
    { "IntTruncatesTowardZero", "-2.5 INT 2.5 INT", {}, "2", { "2", "-2" }, {} },
    { "ChangeSign", "5 CHS", {}, "-5", { "-5" }, {} },
    { "PiAndE", "PI E", {}, "2.718281828", { "2.718281828", "3.141592654" }, {} },
    { "PiAndEInFullPrecision", "PI 3.141592653589793 - E 2.718281828459045 -", {}, "0", { "0", "0" }, {} },
    { "LowerCaseWords", "pi 2 * 9 sqrt", {}, "3", { "3", "6.283185307" }, {} },

    /* Stack words. */
    { "NotEnoughData", "5 +", { "Not enough data on stack" }, "5", { "5" }, {} },
    { "PopOfEmpty", "POP", { "Not enough data on stack" }, "", {}, {} },
    { "Pop", "1 2 3 POP", {}, "2", { "2", "1" }, {} },
    { "SwapAndExch", "1 2 SWAP 3 EXCH", {}, "1", { "1", "3", "2" }, {} },
    { "Dup", "4 DUP", {}, "4", { "4", "4" }, {} },
    { "ClearKeepsMemory", "8 1 STO 2 3 CLEAR", {}, "", {}, { "1:  8" } },

    /* Numbers. */
    { "Exponent", "1e3", {}, "1000", { "1000" }, {} },
    { "ThreeExponentDigits", "1E20 1E-5", {}, "1e-005", { "1e-005", "1e+020" }, {} },
    { "TrailingTextIsIgnored", "2+ 3SIN 1E3X 1.2.3 0X10Z", {}, "16", { "16", "1.2", "1000", "3", "2" }, {} },
    { "PointsAndSigns", ".5 -.5 +5. 1E 1E+", {}, "1", { "1", "1", "5", "-0.5", "0.5" }, {} },
    { "NoDigitNoNumber", ". E5 INF", { "Unrecognised command \".\"", "Unrecognised command \"E5\"",
      "Unrecognised command \"INF\"" }, "", {}, {} },
    { "UnknownWordIsShownUpperCased", "foo", { "Unrecognised command \"FOO\"" }, "", {}, {} },
    { "ErrorsDoNotStopTheLine", "1 0 / 5", { "Division by zero in routine \"/\"" }, "5", { "5", "0", "1" }, {} },
    { "RunsOfSpaces", "   3    4  +  ", {}, "7", { "7" }, {} },

    /* Integer words on 64-bit words, numbers in other bases and how the
     * stack shows them. */
    { "AndOfHexadecimal", "0xFF 0x0F AND", {}, "15", { "15" }, {} },
    { "AndShownInHex", "0xFF 0x0F AND HEX", {}, "0xF", { "0xF" }, {} },
    { "HighBitOfThirtyTwo", "0x80000000 1 +", {}, "2147483649", { "2147483649" }, {} },
    { "AndOfAFractionIsRefused", "1.5 1 AND", { "AND needs whole numbers from -2^63 to 2^63-1" }, "1",
      { "1", "1.5" }, {} },
    { "NotOfTooLargeIsRefused", "1E19 NOT", { "NOT needs whole numbers from -2^63 to 2^63-1" }, "1e+019",
      { "1e+019" }, {} },
    { "OrXorNot", "0b1100 0b1010 OR 0B1100 0b1010 XOR 0 NOT", {}, "-1", { "-1", "6", "14" }, {} },
    { "Shifts", "1 62 SHL -8 1 SHR 0o17 3 shl", {}, "120", { "120", "-4", "4.611686018e+018" }, {} },
    { "ShiftCountOutOfRange", "1 64 SHL", { "The shift count of SHL and SHR is 0 to 63" }, "64", { "64", "1" }, {} },
    { "ModAndModByZero", "17 5 MOD -17 5 MOD 3 0 MOD", { "Division by zero in routine \"MOD\"" }, "0",
      { "0", "3", "-2", "2" }, {} },
    { "AResultADoubleCannotHoldIsRefused", "0x7FFFFFFFFFFFFC00 0x3FF OR",
      { "The result of OR is too large to be held exactly" }, "1023", { "1023", "9.223372037e+018" }, {} },
    { "ANumberADoubleCannotHoldIsRefused", "0x20000000000001 0x8000000000000000 -0x8000000000000000",
      { "The number 0X20000000000001 cannot be held exactly", "The number 0X8000000000000000 cannot be held exactly" },
      "-9.223372037e+018", { "-9.223372037e+018" }, {} },
    { "OctalAndBinaryShowWholeNumbersOnly", "255 -10 0.5 OCT\nPOP BIN", {}, "-0b1010", { "-0b1010", "0b11111111" },
      {} },
    { "DecimalAgain", "255 HEX DEC", {}, "255", { "255" }, {} },
    { "EnterAgainInHex", "0x1F HEX\n", {}, "0x1F", { "0x1F", "0x1F" }, {} },

    /* Memory cells. */
    { "StoreLeavesTheValue", "7 3 STO", {}, "7", { "7" }, { "3:  7" } },
    { "StoreAndRecall", "7 3 STORE 3 RECALL", {}, "7", { "7", "7" }, { "3:  7" } },
    { "MemoryListUsesShortNumbers", "1234567 15 STO 0.000025 0 STO", {}, "2.5e-005", { "2.5e-005", "1234567" },
      { "0:  2.5e-005", "15:  1.23457e+006" } },
    { "NeverStoredCellRecallsZero", "5 RCL", {}, "0", { "0" }, {} },
    { "CellNotWhole", "1.5 RCL", { "Invalid memory cell \"1.500000\"" }, "", {}, {} },
    { "CellTooHigh", "16 RCL", { "Invalid memory cell \"16\"" }, "", {}, {} },
    { "CellNegative", "-1 RCL", { "Invalid memory cell \"-1\"" }, "", {}, {} },
    { "CellOutOfIntegerRange", "1E10 RCL", { "Invalid memory cell \"-2147483648\"" }, "", {}, {} },
    { "BadCellKeepsTheValue", "9 20 STO", { "Invalid memory cell \"20\"" }, "9", { "9" }, {} },
    { "StoreNeedsTwo", "3 STO", { "Not enough data on stack" }, "3", { "3" }, {} },

    /* Lines and Enter. */
    { "EnterAgainPushesTheShownValue", "3\n", {}, "3", { "3", "3" }, {} },
    { "EnterAgainRoundsToTenDigits", "1 3 /\n\n-", {}, "3.333333609e-011", { "3.333333609e-011" }, {} },
    { "LineOf255CharactersIsWhole", kOnes127 + "+", {}, "2", CalcLines("1", 125, "2"), {} },
    { "The256thCharacterIsNotTaken", kOnes127 + "+5", {}, "2", CalcLines("1", 125, "2"), {} },
    { "FullStackRefusesNumbersDupAndPi", kOnes127 + "\n" + kOnes127 + "\n1 1\nDUP\nPI\n7",
      { "Stack is full", "Stack is full", "Stack is full" }, "1", CalcLines("1", 256), {} },
};

#endif
