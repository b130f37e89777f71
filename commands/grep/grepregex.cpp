/*
 * Regular expressions: the compiler and the interpreter.
 *
 * A program is a check byte followed by nodes.  Every node is a kind byte
 * and a 16-bit offset to the next node (high byte first, 0 for none; a Back
 * node's offset counts backward), then its operand: a NUL-terminated
 * string (Exactly, AnyOf, AnyBut) or a chain of nodes (Branch, Star, Plus).
 */
#include <stdlib.h>
#include <string.h>
#include "grepregex.h"

namespace {

enum : unsigned char {
    kEnd = 0, kLineStart = 1, kLineEnd = 2, kAnyChar = 3, kAnyOf = 4, kAnyBut = 5,
    kBranch = 6, kBack = 7, kExactly = 8, kEmpty = 9, kStar = 10, kPlus = 11,
    kOpen = 20, kClose = 30,    /* + group number 1 to 9 */
};

const int kHead = 3;
const long kNone = -1;          /* no node */
const long kCounted = -2;       /* a node of the sizing pass, which writes nothing */

/* What a piece or pattern is known to do. */
const int kHasWidth = 1;        /* cannot match the empty string */
const int kSimple = 2;          /* matches exactly one character */
const int kStartsWithRepeat = 4;

const char kSpecial[] = "^$.[()|?+*\\";

bool IsRepeatMark(char c)
{
    return c == '*' || c == '+' || c == '?';
}

long NodeNext(const unsigned char *code, long node)
{
    long offset = (code[node + 1] << 8) | code[node + 2];
    if (offset == 0)
        return kNone;
    return code[node] == kBack ? node - offset : node + offset;
}

const char *NodeText(const unsigned char *code, long node)
{
    return (const char *)code + node + kHead;
}

void ClearSlots(RegexProgram *program)
{
    for (int i = 0; i < REGEX_GROUPS; i++)
        program->starts[i] = program->ends[i] = nullptr;
}

/* One compilation: the first pass sizes the program (code is null), the
 * second writes it. */
struct Compiler {
    const char *parse;
    int groups = 1;
    long size = 0;
    unsigned char *code = nullptr;
    long emit = 0;
    const char *error = nullptr;

    long Fail(const char *message)
    {
        if (error == nullptr)
            error = message;
        return kNone;
    }

    long Node(int kind)
    {
        if (code == nullptr) {
            size += kHead;
            return kCounted;
        }
        long node = emit;
        code[emit++] = (unsigned char)kind;
        code[emit++] = 0;
        code[emit++] = 0;
        return node;
    }

    void Byte(int c)
    {
        if (code == nullptr)
            size++;
        else
            code[emit++] = (unsigned char)c;
    }

    /* Puts a node head in front of the operand that starts at node. */
    void Insert(int kind, long node)
    {
        if (code == nullptr) {
            size += kHead;
            return;
        }
        memmove(code + node + kHead, code + node, (size_t)(emit - node));
        emit += kHead;
        code[node] = (unsigned char)kind;
        code[node + 1] = 0;
        code[node + 2] = 0;
    }

    /* Links the last node of the chain that starts at node to target. */
    void Tail(long node, long target)
    {
        if (code == nullptr || node < 0)
            return;
        long last = node;
        for (long next; (next = NodeNext(code, last)) != kNone;)
            last = next;
        long offset = code[last] == kBack ? last - target : target - last;
        code[last + 1] = (unsigned char)((offset >> 8) & 0xff);
        code[last + 2] = (unsigned char)(offset & 0xff);
    }

    /* Tail on the operand of a Branch; nothing for other nodes. */
    void OperandTail(long node, long target)
    {
        if (code != nullptr && node >= 0 && code[node] == kBranch)
            Tail(node + kHead, target);
    }

    long Pattern(bool group, int *flags);
    long Alternative(int *flags);
    long Piece(int *flags);
    long Atom(int *flags);
    long Class(int *flags);
};

/* The whole pattern, or a group after its "(": Branch nodes, one for each
 * alternative, then End (or Close). */
long Compiler::Pattern(bool group, int *flags)
{
    *flags = kHasWidth;
    long ret = kNone;
    int number = 0;
    if (group) {
        if (groups >= REGEX_GROUPS)
            return Fail("too many ()");
        number = groups++;
        ret = Node(kOpen + number);
    }
    for (;;) {
        int alternativeFlags;
        long branch = Alternative(&alternativeFlags);
        if (error)
            return kNone;
        if (ret == kNone)
            ret = branch;
        else
            Tail(ret, branch);
        if (!(alternativeFlags & kHasWidth))
            *flags &= ~kHasWidth;
        *flags |= alternativeFlags & kStartsWithRepeat;
        if (*parse != '|')
            break;
        parse++;
    }
    long ender = Node(group ? kClose + number : kEnd);
    Tail(ret, ender);
    for (long branch = ret; branch >= 0; branch = NodeNext(code, branch))
        OperandTail(branch, ender);
    if (group) {
        if (*parse != ')')
            return Fail("unmatched ()");
        parse++;
    } else if (*parse != '\0') {
        return Fail(*parse == ')' ? "unmatched ()" : "junk on end");
    }
    return ret;
}

/* One alternative: a Branch whose operand is the chain of its pieces. */
long Compiler::Alternative(int *flags)
{
    *flags = 0;
    long ret = Node(kBranch);
    long chain = kNone;
    while (*parse != '\0' && *parse != '|' && *parse != ')') {
        int pieceFlags;
        long latest = Piece(&pieceFlags);
        if (error)
            return kNone;
        *flags |= pieceFlags & kHasWidth;
        if (chain == kNone)
            *flags |= pieceFlags & kStartsWithRepeat;
        else
            Tail(chain, latest);
        chain = latest;
    }
    if (chain == kNone)
        Node(kEmpty);
    return ret;
}

/* An atom and at most one repeat mark. */
long Compiler::Piece(int *flags)
{
    int atomFlags;
    long ret = Atom(&atomFlags);
    if (error)
        return kNone;
    char mark = *parse;
    if (!IsRepeatMark(mark)) {
        *flags = atomFlags;
        return ret;
    }
    if (!(atomFlags & kHasWidth) && mark != '?')
        return Fail("*+ operand could be empty");
    *flags = mark == '+' ? kHasWidth : kStartsWithRepeat;

    if (mark == '*' && (atomFlags & kSimple)) {
        Insert(kStar, ret);
    } else if (mark == '*') {
        /* Either x and back to the choice, or nothing. */
        Insert(kBranch, ret);
        OperandTail(ret, Node(kBack));
        OperandTail(ret, ret);
        Tail(ret, Node(kBranch));
        Tail(ret, Node(kEmpty));
    } else if (mark == '+' && (atomFlags & kSimple)) {
        Insert(kPlus, ret);
    } else if (mark == '+') {
        /* x, then either back to x or nothing. */
        long choice = Node(kBranch);
        Tail(ret, choice);
        Tail(Node(kBack), ret);
        Tail(choice, Node(kBranch));
        Tail(ret, Node(kEmpty));
    } else {
        /* Either x or nothing, both going on at the same node. */
        Insert(kBranch, ret);
        Tail(ret, Node(kBranch));
        long empty = Node(kEmpty);
        Tail(ret, empty);
        OperandTail(ret, empty);
    }
    parse++;
    if (IsRepeatMark(*parse))
        return Fail("nested *?+");
    return ret;
}

long Compiler::Atom(int *flags)
{
    *flags = 0;
    long ret;
    switch (*parse) {
    case '^':
        parse++;
        return Node(kLineStart);
    case '$':
        parse++;
        return Node(kLineEnd);
    case '.':
        parse++;
        *flags |= kHasWidth | kSimple;
        return Node(kAnyChar);
    case '[':
        parse++;
        return Class(flags);
    case '(': {
        parse++;
        int groupFlags;
        ret = Pattern(true, &groupFlags);
        if (error)
            return kNone;
        *flags |= groupFlags & (kHasWidth | kStartsWithRepeat);
        return ret;
    }
    case '\0':
    case '|':
    case ')':
        return Fail("internal urp");
    case '?':
    case '+':
    case '*':
        return Fail("?+* follows nothing");
    case '\\':
        parse++;
        if (*parse == '\0')
            return Fail("trailing \\");
        ret = Node(kExactly);
        Byte(*parse++);
        Byte('\0');
        *flags |= kHasWidth | kSimple;
        return ret;
    }
    /* A run of ordinary characters; before a repeat mark its last
     * character is an atom of its own. */
    size_t length = strcspn(parse, kSpecial);
    if (length == 0)
        return Fail("internal disaster");
    if (length > 1 && IsRepeatMark(parse[length]))
        length--;
    *flags |= kHasWidth;
    if (length == 1)
        *flags |= kSimple;
    ret = Node(kExactly);
    while (length-- > 0)
        Byte(*parse++);
    Byte('\0');
    return ret;
}

/* A class after its "[". */
long Compiler::Class(int *flags)
{
    long ret;
    if (*parse == '^') {
        parse++;
        ret = Node(kAnyBut);
    } else {
        ret = Node(kAnyOf);
    }
    if (*parse == ']' || *parse == '-')
        Byte(*parse++);
    while (*parse != '\0' && *parse != ']') {
        if (*parse != '-') {
            Byte(*parse++);
            continue;
        }
        parse++;
        if (*parse == ']' || *parse == '\0') {
            Byte('-');
            continue;
        }
        /* x-y: x is already a member; add the codes after it up to y. */
        int from = (unsigned char)parse[-2] + 1, to = (unsigned char)*parse;
        if (from > to + 1)
            return Fail("invalid [] range");
        for (; from <= to; from++)
            Byte(from);
        parse++;
    }
    Byte('\0');
    if (*parse != ']')
        return Fail("unmatched []");
    parse++;
    *flags |= kHasWidth | kSimple;
    return ret;
}

void SetAdd(unsigned char *set, unsigned c)
{
    set[c >> 3] |= (unsigned char)(1u << (c & 7));
}

/* The bytes with which a match can begin: every consuming node reachable
 * from the first without consuming anything.  Unusable when a match can
 * end without consuming (End or LineEnd reachable). */
void FirstSet(RegexProgram *program)
{
    const unsigned char *code = program->code;
    unsigned char *set = program->firstSet;
    memset(set, 0, sizeof program->firstSet);
    program->firstSetUsable = 0;
    size_t nodes = (size_t)program->codeSize / kHead + 1;
    unsigned char *seen = (unsigned char *)calloc(nodes, 1);
    long *work = (long *)malloc(nodes * 2 * sizeof *work);
    if (seen == nullptr || work == nullptr) {
        free(seen);
        free(work);
        return;
    }
    size_t pending = 0;
    bool usable = true;
    work[pending++] = 1;
    while (pending > 0 && usable) {
        long node = work[--pending];
        if (node < 0 || seen[node / kHead])
            continue;
        seen[node / kHead] = 1;
        long next = NodeNext(code, node);
        const char *text = NodeText(code, node);
        unsigned kind = code[node];
        if (kind == kStar || kind == kPlus) {
            if (kind == kStar)
                work[pending++] = next;
            node += kHead;
            kind = code[node];
            text = NodeText(code, node);
        }
        switch (kind) {
        case kAnyChar:
            for (unsigned c = 1; c < 256; c++)
                SetAdd(set, c);
            break;
        case kExactly:
            SetAdd(set, (unsigned char)text[0]);
            break;
        case kAnyOf:
            for (; *text; text++)
                SetAdd(set, (unsigned char)*text);
            break;
        case kAnyBut:
            for (unsigned c = 1; c < 256; c++)
                if (strchr(text, (int)c) == nullptr)
                    SetAdd(set, c);
            break;
        case kBranch:
            work[pending++] = node + kHead;
            if (next >= 0 && code[next] == kBranch)
                work[pending++] = next;
            break;
        case kLineStart:
        case kEmpty:
        case kBack:
            work[pending++] = next;
            break;
        default:
            if (kind > kOpen && kind < kOpen + REGEX_GROUPS)
                work[pending++] = next;
            else if (kind > kClose && kind < kClose + REGEX_GROUPS)
                work[pending++] = next;
            else
                usable = false;     /* End, LineEnd */
        }
    }
    program->firstSetUsable = usable;
    free(seen);
    free(work);
}

/* A stack that lives in place until it outgrows its first room. */
template <typename T, size_t N>
struct SmallStack {
    T first[N];
    T *items = first;
    size_t count = 0, capacity = N;

    ~SmallStack()
    {
        if (items != first)
            free(items);
    }
    bool Push(const T &item)
    {
        if (count == capacity) {
            size_t grown = capacity * 2;
            T *bigger = (T *)malloc(grown * sizeof(T));
            if (bigger == nullptr)
                return false;
            memcpy(bigger, items, count * sizeof(T));
            if (items != first)
                free(items);
            items = bigger;
            capacity = grown;
        }
        items[count++] = item;
        return true;
    }
    T &Top() { return items[count - 1]; }
};

/* A place where the interpreter can go on in more than one way: the
 * alternatives of a Branch chain, or the counts of a repeat. */
struct Choice {
    bool repeat;
    long node;              /* Branch: the next alternative; repeat: the node after it */
    const char *pos;        /* Branch: where each alternative starts; repeat: where the run starts */
    int n, min;             /* repeat: the next count to try, and the fewest */
    int lookahead;          /* repeat: the character the next node begins with, or -1 */
    size_t trail;           /* group marks made before the choice */
    long triedNode;         /* the way under trial, remembered as failed when it comes back */
    const char *triedPos;
};

/* A group boundary passed on the way being tried. */
struct GroupMark {
    int group;
    bool close;
    const char *pos;
};

/*
 * The interpreter.  It tries the ways of every choice in the order and
 * with the results of a recursive matcher that returns at the first
 * success, but keeps its choices on a stack of its own, so that no text
 * or pattern can run the thread out of stack.
 *
 * Its work is bounded by remembering the (node, position) pairs from which
 * every way has failed: whether a node matches from a position depends on
 * nothing else (the syntax has no back-references, and groups are only
 * recorded on the way out of a success), so such a pair is never tried
 * again in the same call.  That is exact: it changes no answer and no group
 * position, and keeps any line within nodes x positions tries.
 */
struct Matcher {
    RegexProgram *program;
    const unsigned char *code;
    const char *text;
    RegexErrorFn error;
    SmallStack<Choice, 64> choices;
    SmallStack<GroupMark, 32> marks;
    unsigned long steps = 0;
    unsigned char *failed = nullptr;    /* the pairs known to fail, started when the work grows */
    size_t columns = 0;

    Matcher(RegexProgram *p, const char *t, RegexErrorFn e)
        : program(p), code(p->code), text(t), error(e) {}
    ~Matcher() { free(failed); }

    void Report(const char *message)
    {
        if (error)
            error(message);
    }

    /* Cheap lines never pay for the table. */
    void StartMemo()
    {
        columns = strlen(text) + 1;
        size_t rows = (size_t)program->codeSize / kHead + 1;
        if (rows > ((size_t)1 << 31) / columns)
            return;
        failed = (unsigned char *)calloc((rows * columns + 7) / 8, 1);
    }
    bool KnownFailed(long node, const char *pos) const
    {
        if (failed == nullptr)
            return false;
        size_t bit = (size_t)(node / kHead) * columns + (size_t)(pos - text);
        return (failed[bit >> 3] >> (bit & 7)) & 1;
    }
    void MarkFailed(long node, const char *pos)
    {
        if (failed == nullptr || node < 0)
            return;
        size_t bit = (size_t)(node / kHead) * columns + (size_t)(pos - text);
        failed[bit >> 3] |= (unsigned char)(1u << (bit & 7));
    }

    int Repeat(long node, const char *pos);
    bool Choose(long *node, const char **pos);
    bool Backtrack(long *node, const char **pos);
    bool Try(const char *start);
};

/* How often the simple node matches in a row from pos. */
int Matcher::Repeat(long node, const char *pos)
{
    const char *p = pos, *operand = NodeText(code, node);
    switch (code[node]) {
    case kAnyChar:
        p += strlen(p);
        break;
    case kExactly:
        while (*p == *operand)
            p++;
        break;
    case kAnyOf:
        while (*p != '\0' && strchr(operand, *p) != nullptr)
            p++;
        break;
    case kAnyBut:
        while (*p != '\0' && strchr(operand, *p) == nullptr)
            p++;
        break;
    default:
        Report("internal foulup");
        break;
    }
    return (int)(p - pos);
}

/* The top choice's next way not known to fail: true with *node and *pos
 * set, or false with the choice gone. */
bool Matcher::Choose(long *node, const char **pos)
{
    Choice &c = choices.Top();
    for (;;) {
        long way;
        const char *at;
        if (c.repeat) {
            if (c.n < c.min)
                break;
            at = c.pos + c.n--;
            if (c.lookahead >= 0 && (unsigned char)*at != c.lookahead)
                continue;
            way = c.node;
        } else {
            if (c.node < 0 || code[c.node] != kBranch)
                break;
            way = c.node + kHead;
            at = c.pos;
            c.node = NodeNext(code, c.node);
        }
        if (KnownFailed(way, at))
            continue;
        c.triedNode = way;
        c.triedPos = at;
        *node = way;
        *pos = at;
        return true;
    }
    choices.count--;
    return false;
}

/* After a failure: the next way of the latest choice that has one. */
bool Matcher::Backtrack(long *node, const char **pos)
{
    while (choices.count > 0) {
        Choice &c = choices.Top();
        MarkFailed(c.triedNode, c.triedPos);
        marks.count = c.trail;
        if (Choose(node, pos))
            return true;
    }
    return false;
}

bool Matcher::Try(const char *start)
{
    ClearSlots(program);
    choices.count = 0;
    marks.count = 0;
    long node = 1;
    const char *pos = start;
    for (;;) {
        if (++steps == 4096)
            StartMemo();
        bool ok = true;
        long next = kNone;
        if (node < 0) {
            Report("corrupted pointers");
            ok = false;
        } else {
            next = NodeNext(code, node);
            const char *operand = NodeText(code, node);
            unsigned kind = code[node];
            switch (kind) {
            case kEnd:
                for (size_t i = marks.count; i-- > 0;) {
                    const GroupMark &m = marks.items[i];
                    const char **slot = m.close ? &program->ends[m.group] : &program->starts[m.group];
                    if (*slot == nullptr)
                        *slot = m.pos;
                }
                program->starts[0] = start;
                program->ends[0] = pos;
                return true;
            case kLineStart:
                ok = pos == text;
                break;
            case kLineEnd:
                ok = *pos == '\0';
                break;
            case kAnyChar:
                ok = *pos != '\0';
                pos += ok;
                break;
            case kAnyOf:
                ok = *pos != '\0' && strchr(operand, *pos) != nullptr;
                pos += ok;
                break;
            case kAnyBut:
                ok = *pos != '\0' && strchr(operand, *pos) == nullptr;
                pos += ok;
                break;
            case kExactly: {
                size_t length = strlen(operand);
                ok = *operand == *pos && strncmp(operand, pos, length) == 0;
                if (ok)
                    pos += length;
                break;
            }
            case kEmpty:
            case kBack:
                break;
            case kBranch:
                if (next < 0 || code[next] != kBranch) {
                    next = node + kHead;
                    break;
                }
                ok = choices.Push(Choice{ false, node, pos, 0, 0, -1, marks.count, kNone, nullptr }) &&
                     Choose(&next, &pos);
                break;
            case kStar:
            case kPlus: {
                int lookahead = next >= 0 && code[next] == kExactly ? (unsigned char)*NodeText(code, next) : -1;
                int count = Repeat(node + kHead, pos);
                ok = choices.Push(Choice{ true, next, pos, count, kind == kStar ? 0 : 1, lookahead,
                                          marks.count, kNone, nullptr }) &&
                     Choose(&next, &pos);
                break;
            }
            default:
                if (kind > kOpen && kind < kOpen + REGEX_GROUPS)
                    ok = marks.Push(GroupMark{ (int)(kind - kOpen), false, pos });
                else if (kind > kClose && kind < kClose + REGEX_GROUPS)
                    ok = marks.Push(GroupMark{ (int)(kind - kClose), true, pos });
                else {
                    Report("memory corruption");
                    ok = false;
                }
                break;
            }
        }
        if (ok)
            node = next;
        else if (!Backtrack(&node, &pos))
            return false;
    }
}

bool OccursIn(const char *text, const char *literal, size_t length)
{
    for (const char *s = strchr(text, literal[0]); s != nullptr; s = strchr(s + 1, literal[0]))
        if (strncmp(s, literal, length) == 0)
            return true;
    return false;
}

/* Passes the message on (when there is somewhere to pass it); null. */
RegexProgram *Refuse(RegexErrorFn error, const char *message)
{
    if (error)
        error(message);
    return nullptr;
}

}  // namespace

extern "C" RegexProgram *RegexCompile(const char *pattern, RegexErrorFn error)
{
    if (pattern == nullptr)
        return Refuse(error, "NULL argument");
    Compiler sizing;
    sizing.parse = pattern;
    sizing.Byte(REGEX_CHECK_BYTE);
    int flags;
    sizing.Pattern(false, &flags);
    if (sizing.error)
        return Refuse(error, sizing.error);
    if (sizing.size >= REGEX_SIZE_LIMIT)
        return Refuse(error, "regexp too big");
    RegexProgram *program =
        (RegexProgram *)malloc(offsetof(RegexProgram, code) + (size_t)sizing.size);
    if (program == nullptr)
        return Refuse(error, "out of space");
    Compiler writing;
    writing.parse = pattern;
    writing.code = program->code;
    writing.Byte(REGEX_CHECK_BYTE);
    writing.Pattern(false, &flags);
    if (writing.error) {
        free(program);
        return Refuse(error, writing.error);
    }
    program->codeSize = (int)writing.emit;
    ClearSlots(program);

    program->firstChar = '\0';
    program->anchored = 0;
    program->mustText = -1;
    program->mustLength = 0;
    const unsigned char *code = program->code;
    long after = NodeNext(code, 1);
    if (after >= 0 && code[after] == kEnd) {
        /* A single alternative. */
        long scan = 1 + kHead;
        if (code[scan] == kExactly)
            program->firstChar = *NodeText(code, scan);
        else if (code[scan] == kLineStart)
            program->anchored = 1;
        if (flags & kStartsWithRepeat) {
            size_t longest = 0;
            for (; scan >= 0; scan = NodeNext(code, scan)) {
                if (code[scan] != kExactly || strlen(NodeText(code, scan)) < longest)
                    continue;
                longest = strlen(NodeText(code, scan));
                program->mustText = (int)(scan + kHead);
                program->mustLength = (int)longest;
            }
        }
    }
    FirstSet(program);
    return program;
}

extern "C" void RegexFree(RegexProgram *program)
{
    free(program);
}

extern "C" int RegexExecute(RegexProgram *program, const char *text, RegexErrorFn error)
{
    if (program == nullptr || text == nullptr) {
        Refuse(error, "NULL parameter");
        return 0;
    }
    if (program->code[0] != REGEX_CHECK_BYTE) {
        Refuse(error, "corrupted program");
        return 0;
    }
    if (program->mustText >= 0 &&
        !OccursIn(text, (const char *)program->code + program->mustText, (size_t)program->mustLength))
        return 0;
    Matcher matcher(program, text, error);
    if (program->anchored)
        return matcher.Try(text);
    if (program->firstChar != '\0') {
        for (const char *s = strchr(text, program->firstChar); s != nullptr; s = strchr(s + 1, program->firstChar))
            if (matcher.Try(s))
                return 1;
        return 0;
    }
    /* Every position, the end included; a position whose character no
     * match can begin with fails at once, so it is passed over (the slots
     * are cleared as the first try would have). */
    const unsigned char *set = program->firstSet;
    if (program->firstSetUsable)
        ClearSlots(program);
    const char *s = text;
    do {
        unsigned char c = (unsigned char)*s;
        if (!program->firstSetUsable || ((set[c >> 3] >> (c & 7)) & 1)) {
            if (matcher.Try(s))
                return 1;
        }
    } while (*s++ != '\0');
    return 0;
}

extern "C" int RegexRequiredLiterals(const RegexProgram *program, const char **literals,
                                     size_t *lengths, int max)
{
    const unsigned char *code = program->code;
    int found = 0;
    for (long branch = 1; branch >= 0 && code[branch] == kBranch; branch = NodeNext(code, branch)) {
        /* The alternative's own chain: every node on it lies on every way
         * through the alternative. */
        const char *best = nullptr;
        size_t bestLength = 0;
        for (long scan = branch + kHead; scan >= 0; scan = NodeNext(code, scan)) {
            if (code[scan] == kExactly && strlen(NodeText(code, scan)) > bestLength) {
                best = NodeText(code, scan);
                bestLength = strlen(best);
            }
        }
        if (best == nullptr || found == max)
            return 0;
        literals[found] = best;
        lengths[found] = bestLength;
        found++;
    }
    return found;
}
