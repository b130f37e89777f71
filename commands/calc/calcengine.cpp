/*
 * The calculator's stack, its tokens and its words.  Every failure is shown
 * at once and leaves the state as the word promises; evaluation then goes
 * on with the next token.  The state is always complete before a message
 * is shown, because the message box runs the thread's other messages
 * while it is open.
 */
#include <float.h>
#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include "calcengine.h"
#include "korvfmt.h"

/* Results are computed in the widest type and rounded when pushed. */
typedef long double Wide;

void CalcInit(CalcState *state, const CalcView *view, void *context)
{
    memset(state, 0, sizeof *state);
    state->logLimit = log(DBL_MAX);
    state->view = view;
    state->context = context;
}

void CalcError(CalcState *state, const char *format, ...)
{
    char text[KORV_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    state->view->message(state->context, text);
}

void CalcPush(CalcState *state, double value)
{
    if (state->count >= CALC_STACK_SIZE) {
        CalcError(state, "Stack is full");
        return;
    }
    char text[CALC_NUMBER_SIZE];
    CalcStackText(value, state->base, text, sizeof text);
    state->stack[state->count++] = value;
    state->view->stackInsert(state->context, text);
}

double CalcPop(CalcState *state)
{
    if (state->count <= 0) {
        CalcError(state, "Stack is empty");
        return 0;
    }
    state->view->stackDelete(state->context);
    return state->stack[--state->count];
}

bool CalcCheckDepth(CalcState *state, int n)
{
    if (state->count >= n)
        return true;
    CalcError(state, "Not enough data on stack");
    return false;
}

/* Y and X back where they were, then the message. */
static void Calc_Restore(CalcState *state, double y, double x, const char *message)
{
    CalcPush(state, y);
    CalcPush(state, x);
    CalcError(state, "%s", message);
}

/* X back on the stack, then the message. */
static void Calc_Refuse(CalcState *state, double x, const char *message)
{
    CalcPush(state, x);
    CalcError(state, "%s", message);
}

static void Calc_Result(CalcState *state, Wide value)
{
    CalcPush(state, (double)value);
}

/* A word's operands: X, and Y for the two-operand words, popped X first. */
struct CalcOperands {
    double x, y;
};

typedef void (*CalcWordProc)(CalcState *state, CalcOperands &in);

static void Word_Pop(CalcState *, CalcOperands &) {}

static void Word_Swap(CalcState *state, CalcOperands &in)
{
    CalcPush(state, in.x);
    CalcPush(state, in.y);
}

static void Word_Dup(CalcState *state, CalcOperands &in)
{
    CalcPush(state, in.x);
    CalcPush(state, in.x);
}

static void Word_Clear(CalcState *state, CalcOperands &)
{
    state->count = 0;
    state->view->stackReset(state->context);
}

/* The constants in full double precision (ten or seven decimals were
 * visibly wrong at the ten digits the stack shows). */
static void Word_Pi(CalcState *state, CalcOperands &) { CalcPush(state, 3.141592653589793); }
static void Word_E(CalcState *state, CalcOperands &) { CalcPush(state, 2.718281828459045); }

static void Word_Add(CalcState *state, CalcOperands &in)
{
    double x = in.x, y = in.y;
    if ((x > 0 && y > 0 && x > DBL_MAX - y) || (x < 0 && y < 0 && x < -DBL_MAX - y))
        Calc_Restore(state, y, x, "Overflow in function \"+\"");
    else
        Calc_Result(state, (Wide)y + x);
}

static void Word_Subtract(CalcState *state, CalcOperands &in)
{
    double x = in.x, y = in.y;
    if ((y > 0 && x < 0 && x < y - DBL_MAX) || (y < 0 && x > 0 && x > y + DBL_MAX))
        Calc_Restore(state, y, x, "Overflow in function \"-\"");
    else
        Calc_Result(state, (Wide)y - x);
}

static void Word_Multiply(CalcState *state, CalcOperands &in)
{
    double x = in.x, y = in.y;
    if (x == 0 || y == 0)
        CalcPush(state, 0.0);
    else if (log(fabs(y)) + log(fabs(x)) >= state->logLimit)
        Calc_Restore(state, y, x, "Overflow in routine \"*\"");
    else
        Calc_Result(state, (Wide)y * x);
}

/* X alone is popped first: a zero divisor goes back without Y moving. */
static void Word_Divide(CalcState *state, CalcOperands &)
{
    double x = CalcPop(state);
    if (x == 0) {
        Calc_Refuse(state, x, "Division by zero in routine \"/\"");
        return;
    }
    double y = CalcPop(state);
    if (y == 0)
        CalcPush(state, 0.0);
    else if (log(fabs(y)) - log(fabs(x)) >= state->logLimit)
        Calc_Restore(state, y, x, "Overflow in routine \"/\"");
    else
        Calc_Result(state, (Wide)y / x);
}

static void Word_Square(CalcState *state, CalcOperands &in)
{
    if (2 * log(fabs(in.x)) > state->logLimit)
        Calc_Refuse(state, in.x, "Overflow in routine \"sqr\"");
    else
        Calc_Result(state, (Wide)in.x * in.x);
}

static void Word_SquareRoot(CalcState *state, CalcOperands &in)
{
    if (in.x < 0)
        Calc_Refuse(state, in.x, "Attempt to take square root of negative number");
    else
        Calc_Result(state, sqrtl(in.x));
}

static void Word_Reciprocal(CalcState *state, CalcOperands &in)
{
    if (in.x == 0)
        Calc_Refuse(state, in.x, "Attempt to take reciprocal of zero");
    else
        Calc_Result(state, 1 / (Wide)in.x);
}

/* Y to the power X as e to the power X ln Y.  A zero base, which the
 * logarithm cannot take, gives 0 for a positive exponent and 1 for a zero
 * one; a negative exponent would divide by zero and overflows. */
static void Word_Power(CalcState *state, CalcOperands &in)
{
    double x = in.x, y = in.y;
    const char *overflow = "Overflow in routine \"**\"";
    if (y < 0) {
        Calc_Restore(state, y, x, "Cannot raise power of negative number");
        return;
    }
    if (y == 0 && !isnan(x)) {
        if (x < 0)
            Calc_Restore(state, y, x, overflow);
        else
            CalcPush(state, x == 0 ? 1.0 : 0.0);
        return;
    }
    Wide p = logl(y);
    if (logl(fabsl(p)) + logl(fabs(x)) > state->logLimit || x * p > state->logLimit)
        Calc_Restore(state, y, x, overflow);
    else
        Calc_Result(state, expl(x * p));
}

static void Word_ChangeSign(CalcState *state, CalcOperands &in) { CalcPush(state, -in.x); }
static void Word_Int(CalcState *state, CalcOperands &in) { CalcPush(state, in.x - fmod(in.x, 1)); }

static void Word_Log(CalcState *state, CalcOperands &in)
{
    if (in.x <= 0)
        Calc_Refuse(state, in.x, "Attempt to take logarithm of negative number or zero");
    else
        Calc_Result(state, logl(in.x));
}

static void Word_Log10(CalcState *state, CalcOperands &in)
{
    if (in.x <= 0)
        Calc_Refuse(state, in.x, "Attempt to take logarithm of negative number or zero");
    else
        Calc_Result(state, log10l(in.x));
}

static void Word_Exp(CalcState *state, CalcOperands &in)
{
    if (in.x >= state->logLimit)
        Calc_Refuse(state, in.x, "Overflow in function \"EXP\"");
    else
        Calc_Result(state, expl(in.x));
}

static void Word_Alog10(CalcState *state, CalcOperands &in)
{
    const Wide ln10 = logl(10);
    if (in.x >= state->logLimit / log(10.0))
        Calc_Refuse(state, in.x, "Overflow in function ALOG10");
    else
        Calc_Result(state, expl(in.x * ln10));
}

static void Word_Sin(CalcState *state, CalcOperands &in) { Calc_Result(state, sinl(in.x)); }
static void Word_Cos(CalcState *state, CalcOperands &in) { Calc_Result(state, cosl(in.x)); }
static void Word_Tan(CalcState *state, CalcOperands &in) { Calc_Result(state, tanl(in.x)); }
static void Word_Atan(CalcState *state, CalcOperands &in) { Calc_Result(state, atanl(in.x)); }
static void Word_Sinh(CalcState *state, CalcOperands &in) { Calc_Result(state, sinhl(in.x)); }
static void Word_Cosh(CalcState *state, CalcOperands &in) { Calc_Result(state, coshl(in.x)); }
static void Word_Tanh(CalcState *state, CalcOperands &in) { Calc_Result(state, tanhl(in.x)); }

static void Word_Asin(CalcState *state, CalcOperands &in)
{
    if (in.x < -1 || in.x > 1)
        Calc_Refuse(state, in.x, "Out of range error in function ASIN");
    else
        Calc_Result(state, asinl(in.x));
}

static void Word_Acos(CalcState *state, CalcOperands &in)
{
    if (in.x < -1 || in.x > 1)
        Calc_Refuse(state, in.x, "Out of range error in function ACOS");
    else
        Calc_Result(state, acosl(in.x));
}

/* The integer words work on 64-bit two's-complement words.  A value is
 * taken only when it is a whole number of that range, and a result only
 * when a double holds it exactly: otherwise the operands stay and a
 * message says why, never a rounded answer. */
static const double kWordLimit = 9223372036854775808.0;    /* 2^63 */

static bool Calc_IsWord(double value)
{
    return value >= -kWordLimit && value < kWordLimit && value == floor(value);
}

/* The result as a double, or false when a double cannot hold it exactly. */
static bool Calc_ExactDouble(int64_t result, double *out)
{
    /* Through memory: the x87 unit would otherwise compare its 64-bit
     * mantissa, which holds every such result. */
    volatile double rounded = (double)result;
    double value = rounded;
    if (value >= kWordLimit || (int64_t)value != result)
        return false;
    *out = value;
    return true;
}

/* Pushes the word's result, or restores the operands (Y only when the word
 * took two) and says that it cannot be held. */
static void Calc_WordResult(CalcState *state, const CalcOperands &in, bool two, const char *name,
                            int64_t result)
{
    double value;
    if (Calc_ExactDouble(result, &value)) {
        CalcPush(state, value);
        return;
    }
    if (two)
        CalcPush(state, in.y);
    CalcPush(state, in.x);
    CalcError(state, "The result of %s is too large to be held exactly", name);
}

/* The operands as words; false after the operands were put back with the
 * message. */
static bool Calc_Words(CalcState *state, const CalcOperands &in, bool two, const char *name)
{
    if (Calc_IsWord(in.x) && (!two || Calc_IsWord(in.y)))
        return true;
    if (two)
        CalcPush(state, in.y);
    CalcPush(state, in.x);
    CalcError(state, "%s needs whole numbers from -2^63 to 2^63-1", name);
    return false;
}

enum CalcBitOp { BIT_AND, BIT_OR, BIT_XOR, BIT_SHL, BIT_SHR, BIT_MOD };

static void Calc_BitWord(CalcState *state, CalcOperands &in, CalcBitOp op, const char *name)
{
    if (!Calc_Words(state, in, true, name))
        return;
    int64_t y = (int64_t)in.y, x = (int64_t)in.x;
    if ((op == BIT_SHL || op == BIT_SHR) && (x < 0 || x > 63)) {
        Calc_Restore(state, in.y, in.x, "The shift count of SHL and SHR is 0 to 63");
        return;
    }
    if (op == BIT_MOD && x == 0) {
        Calc_Restore(state, in.y, in.x, "Division by zero in routine \"MOD\"");
        return;
    }
    int64_t result = 0;
    switch (op) {
    case BIT_AND: result = y & x; break;
    case BIT_OR: result = y | x; break;
    case BIT_XOR: result = y ^ x; break;
    case BIT_SHL: result = (int64_t)((uint64_t)y << x); break;
    case BIT_SHR: result = y >> x; break;      /* the sign is kept */
    case BIT_MOD: result = x == -1 ? 0 : y % x; break;
    }
    Calc_WordResult(state, in, true, name, result);
}

static void Word_And(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_AND, "AND"); }
static void Word_Or(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_OR, "OR"); }
static void Word_Xor(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_XOR, "XOR"); }
static void Word_Shl(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_SHL, "SHL"); }
static void Word_Shr(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_SHR, "SHR"); }
static void Word_Mod(CalcState *state, CalcOperands &in) { Calc_BitWord(state, in, BIT_MOD, "MOD"); }

static void Word_Not(CalcState *state, CalcOperands &in)
{
    if (Calc_Words(state, in, false, "NOT"))
        Calc_WordResult(state, in, false, "NOT", ~(int64_t)in.x);
}

/* Shows the whole stack again in the new base. */
static void Calc_ShowIn(CalcState *state, CalcBase base)
{
    state->base = base;
    state->view->stackReset(state->context);
    for (int i = 0; i < state->count; i++) {
        char text[CALC_NUMBER_SIZE];
        CalcStackText(state->stack[i], base, text, sizeof text);
        state->view->stackInsert(state->context, text);
    }
}

static void Word_Hex(CalcState *state, CalcOperands &) { Calc_ShowIn(state, CALC_HEX); }
static void Word_Dec(CalcState *state, CalcOperands &) { Calc_ShowIn(state, CALC_DECIMAL); }
static void Word_Oct(CalcState *state, CalcOperands &) { Calc_ShowIn(state, CALC_OCTAL); }
static void Word_Bin(CalcState *state, CalcOperands &) { Calc_ShowIn(state, CALC_BINARY); }

/* The cell that X names (X is consumed either way); -1 after a message. */
static int Calc_Cell(CalcState *state, double x)
{
    if (fmod(x, 1) != 0) {
        char text[CALC_NUMBER_SIZE];
        CalcFormatNumber(x, CALC_FIXED, text, sizeof text);
        CalcError(state, "Invalid memory cell \"%s\"", text);
        return -1;
    }
    /* As the processor truncates: a value outside the range gives its
     * least value. */
    int32_t n = x >= -2147483648.0 && x < 2147483648.0 ? (int32_t)x : INT32_MIN;
    if (n < 0 || n >= CALC_MEMORY_CELLS) {
        CalcError(state, "Invalid memory cell \"%i\"", (int)n);
        return -1;
    }
    return n;
}

/* Pops the cell number, then Y, which goes into the cell and back on the
 * stack. */
static void Word_Store(CalcState *state, CalcOperands &)
{
    int n = Calc_Cell(state, CalcPop(state));
    if (n < 0)
        return;
    double y = CalcPop(state);
    state->memory[n] = y;
    CalcPush(state, y);
    char text[CALC_NUMBER_SIZE + 8];
    CalcMemoryText(n, &y, text, sizeof text);
    state->view->memorySet(state->context, n, text);
}

static void Word_Recall(CalcState *state, CalcOperands &)
{
    int n = Calc_Cell(state, CalcPop(state));
    if (n >= 0)
        CalcPush(state, state->memory[n]);
}

static void Word_Exit(CalcState *state, CalcOperands &)
{
    state->view->close(state->context);
}

/* How a word takes its operands before its procedure runs. */
enum CalcTake {
    TAKE_NONE,      /* nothing popped (the word may pop for itself) */
    TAKE_X,         /* X popped */
    TAKE_XY,        /* X, then Y popped */
};

struct CalcWord {
    const char *name;
    int needs;                  /* the depth checked before anything moves */
    CalcTake take;
    CalcWordProc proc;
};

/* Recognised before numbers. */
static const CalcWord stackWords[] = {
    { "POP", 1, TAKE_X, Word_Pop },
    { "SWAP", 2, TAKE_XY, Word_Swap },
    { "EXCH", 2, TAKE_XY, Word_Swap },
    { "DUP", 1, TAKE_X, Word_Dup },
    { "CLEAR", 0, TAKE_NONE, Word_Clear },
};

/* Recognised after numbers. */
static const CalcWord otherWords[] = {
    { "PI", 0, TAKE_NONE, Word_Pi },
    { "E", 0, TAKE_NONE, Word_E },
    { "+", 2, TAKE_XY, Word_Add },
    { "-", 2, TAKE_XY, Word_Subtract },
    { "*", 2, TAKE_XY, Word_Multiply },
    { "/", 2, TAKE_NONE, Word_Divide },
    { "SQR", 1, TAKE_X, Word_Square },
    { "SQRT", 1, TAKE_X, Word_SquareRoot },
    { "RECIP", 1, TAKE_X, Word_Reciprocal },
    { "INV", 1, TAKE_X, Word_Reciprocal },
    { "**", 2, TAKE_XY, Word_Power },
    { "^", 2, TAKE_XY, Word_Power },
    { "CHS", 1, TAKE_X, Word_ChangeSign },
    { "INT", 1, TAKE_X, Word_Int },
    { "LOG", 1, TAKE_X, Word_Log },
    { "LN", 1, TAKE_X, Word_Log },
    { "EXP", 1, TAKE_X, Word_Exp },
    { "ALN", 1, TAKE_X, Word_Exp },
    { "LOG10", 1, TAKE_X, Word_Log10 },
    { "ALOG10", 1, TAKE_X, Word_Alog10 },
    { "SIN", 1, TAKE_X, Word_Sin },
    { "COS", 1, TAKE_X, Word_Cos },
    { "TAN", 1, TAKE_X, Word_Tan },
    { "ASIN", 1, TAKE_X, Word_Asin },
    { "ACOS", 1, TAKE_X, Word_Acos },
    { "ATAN", 1, TAKE_X, Word_Atan },
    { "SINH", 1, TAKE_X, Word_Sinh },
    { "COSH", 1, TAKE_X, Word_Cosh },
    { "TANH", 1, TAKE_X, Word_Tanh },
    { "STORE", 2, TAKE_NONE, Word_Store },
    { "STO", 2, TAKE_NONE, Word_Store },
    { "RCL", 1, TAKE_NONE, Word_Recall },
    { "RECALL", 1, TAKE_NONE, Word_Recall },
    { "AND", 2, TAKE_XY, Word_And },
    { "OR", 2, TAKE_XY, Word_Or },
    { "XOR", 2, TAKE_XY, Word_Xor },
    { "NOT", 1, TAKE_X, Word_Not },
    { "SHL", 2, TAKE_XY, Word_Shl },
    { "SHR", 2, TAKE_XY, Word_Shr },
    { "MOD", 2, TAKE_XY, Word_Mod },
    { "HEX", 0, TAKE_NONE, Word_Hex },
    { "DEC", 0, TAKE_NONE, Word_Dec },
    { "OCT", 0, TAKE_NONE, Word_Oct },
    { "BIN", 0, TAKE_NONE, Word_Bin },
    { "EXIT", 0, TAKE_NONE, Word_Exit },
    { "QUIT", 0, TAKE_NONE, Word_Exit },
};

/* Runs the word of the table whose name is the whole token; false when
 * there is none. */
template <size_t N>
static bool Calc_RunWord(CalcState *state, const CalcWord (&words)[N], const char *token)
{
    for (const CalcWord &word : words) {
        if (strcmp(word.name, token) != 0)
            continue;
        if (!CalcCheckDepth(state, word.needs))
            return true;
        CalcOperands in = { 0, 0 };
        if (word.take != TAKE_NONE)
            in.x = CalcPop(state);
        if (word.take == TAKE_XY)
            in.y = CalcPop(state);
        word.proc(state, in);
        return true;
    }
    return false;
}

static bool Calc_IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/* The length of the number at the start of the token: a sign, digits with
 * at most one point (one digit at least), then "E", a sign and digits;
 * 0 when the token does not begin with a number. */
static size_t Calc_NumberLength(const char *token)
{
    size_t i = 0, digits = 0;
    bool point = false;
    if (token[i] == '+' || token[i] == '-')
        i++;
    for (;; i++) {
        if (Calc_IsDigit(token[i]))
            digits++;
        else if (token[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return 0;
    if (token[i] == 'E') {
        size_t j = i + 1;
        if (token[j] == '+' || token[j] == '-')
            j++;
        if (Calc_IsDigit(token[j])) {
            while (Calc_IsDigit(token[j]))
                j++;
            i = j;
        }
    }
    return i;
}

/* The value of a digit in the base, or -1. */
static int Calc_Digit(char c, int radix)
{
    int value = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    return value < radix ? value : -1;
}

/* An integer typed in another base: a sign, "0X", "0O" or "0B" and at
 * least one digit of that base (the rest of the token is ignored, as after
 * a decimal number).  False when the token is none; a number that a
 * double cannot hold exactly, or beyond 64 bits, is refused. */
static bool Calc_BaseNumber(CalcState *state, const char *token)
{
    const char *p = token;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    int radix = p[0] != '0' ? 0 : p[1] == 'X' ? 16 : p[1] == 'O' ? 8 : p[1] == 'B' ? 2 : 0;
    if (radix == 0 || Calc_Digit(p[2], radix) < 0)
        return false;
    uint64_t magnitude = 0;
    bool fits = true;
    for (p += 2; Calc_Digit(*p, radix) >= 0; p++) {
        if (magnitude > (UINT64_MAX - (uint64_t)Calc_Digit(*p, radix)) / (uint64_t)radix)
            fits = false;
        magnitude = magnitude * (uint64_t)radix + (uint64_t)Calc_Digit(*p, radix);
    }
    /* Up to 2^63 - 1, or 2^63 itself when negative. */
    fits = fits && (magnitude < (1ull << 63) || (negative && magnitude == (1ull << 63)));
    double value = 0;
    if (fits)
        fits = Calc_ExactDouble(negative ? (int64_t)(0 - magnitude) : (int64_t)magnitude, &value);
    if (fits)
        CalcPush(state, value);
    else
        CalcError(state, "The number %.*s cannot be held exactly", (int)(p - token), token);
    return true;
}

void CalcToken(CalcState *state, const char *token)
{
    if (Calc_RunWord(state, stackWords, token))
        return;
    if (Calc_BaseNumber(state, token))
        return;
    size_t length = Calc_NumberLength(token);
    if (length > 0) {
        /* Only the number's own characters reach the conversion, which
         * would also read hexadecimal, "INF" and "NAN". */
        char number[CALC_LINE_SIZE];
        if (length >= sizeof number)
            length = sizeof number - 1;
        memcpy(number, token, length);
        number[length] = '\0';
        CalcPush(state, strtod(number, NULL));
        return;
    }
    if (Calc_RunWord(state, otherWords, token))
        return;
    CalcError(state, "Unrecognised command \"%s\"", token);
}

void CalcLine(CalcState *state, const char *text, char *out, size_t size)
{
    char line[CALC_LINE_SIZE];
    size_t length = 0;
    while (length < sizeof line - 1 && text[length] != '\0')
        length++;
    memcpy(line, text, length);
    line[length] = '\0';
    if (length > 0) {
        state->view->upper(state->context, line);
        char *next = line;
        for (;;) {
            while (*next == ' ')
                next++;
            if (*next == '\0')
                break;
            char *token = next;
            while (*next != ' ' && *next != '\0')
                next++;
            if (*next == ' ')
                *next++ = '\0';
            CalcToken(state, token);
        }
    }
    if (size == 0)
        return;
    if (state->count >= 1)
        CalcStackText(state->stack[state->count - 1], state->base, out, size);
    else
        out[0] = '\0';
}
