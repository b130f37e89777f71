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
    CalcFormatNumber(value, CALC_TEN_DIGITS, text, sizeof text);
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

static void Word_Pi(CalcState *state, CalcOperands &) { CalcPush(state, 3.1415926535); }
static void Word_E(CalcState *state, CalcOperands &) { CalcPush(state, 2.7182818); }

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

void CalcToken(CalcState *state, const char *token)
{
    if (Calc_RunWord(state, stackWords, token))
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
        CalcFormatNumber(state->stack[state->count - 1], CALC_TEN_DIGITS, out, size);
    else
        out[0] = '\0';
}
