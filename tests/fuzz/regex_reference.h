/*
 * Plain references for the grep library's matcher and file reading, used by
 * the unit tests and the fuzz target to check the real ones against:
 *
 * - RegexReference runs a compiled program with the textbook recursive
 *   interpreter (no choice stack, no memo, no skipped positions), with a
 *   step budget so that an unlucky pattern gives up instead of hanging.
 * - ReferenceLines reads a file's bytes as a text-mode stream and fgets
 *   with a 1024-character buffer would, and strips each line end as the
 *   utility library does; ReferenceMatches matches each of those lines,
 *   ScanMatches gives the same file to the block reader in reads of given
 *   sizes.  The two must agree.
 */
#ifndef REGEX_REFERENCE_H
#define REGEX_REFERENCE_H

#include <string.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "grepregex.h"
#include "grepscan.h"

struct RegexReference {
    RegexProgram *program;
    const unsigned char *code;
    const char *text = nullptr;
    const char *input = nullptr;
    const char *starts[REGEX_GROUPS] = {};
    const char *ends[REGEX_GROUPS] = {};
    long budget;
    bool exhausted = false;

    explicit RegexReference(RegexProgram *p, long steps = 2000000)
        : program(p), code(p->code), budget(steps) {}

    long Next(long node) const
    {
        long offset = (code[node + 1] << 8) | code[node + 2];
        if (offset == 0)
            return -1;
        return code[node] == 7 ? node - offset : node + offset;
    }

    int Count(long node) const
    {
        const char *p = input, *operand = (const char *)code + node + 3;
        switch (code[node]) {
        case 3: return (int)strlen(p);
        case 8: while (*p == *operand) p++; break;
        case 4: while (*p && strchr(operand, *p)) p++; break;
        case 5: while (*p && !strchr(operand, *p)) p++; break;
        }
        return (int)(p - input);
    }

    bool Match(long node)
    {
        while (node >= 0) {
            if (--budget < 0) {
                exhausted = true;
                return false;
            }
            long next = Next(node);
            const char *operand = (const char *)code + node + 3;
            int kind = code[node];
            switch (kind) {
            case 0: return true;
            case 1: if (input != text) return false; break;
            case 2: if (*input) return false; break;
            case 3: if (!*input) return false; input++; break;
            case 4: if (!*input || !strchr(operand, *input)) return false; input++; break;
            case 5: if (!*input || strchr(operand, *input)) return false; input++; break;
            case 8: {
                size_t n = strlen(operand);
                if (strncmp(operand, input, n) != 0) return false;
                input += n;
                break;
            }
            case 7: case 9: break;
            case 6:
                if (next < 0 || code[next] != 6) {
                    next = node + 3;
                    break;
                }
                for (long b = node; b >= 0 && code[b] == 6; b = Next(b)) {
                    const char *saved = input;
                    if (Match(b + 3)) return true;
                    if (exhausted) return false;
                    input = saved;
                }
                return false;
            case 10: case 11: {
                int lookahead = next >= 0 && code[next] == 8 ? (unsigned char)code[next + 3] : -1;
                const char *start = input;
                for (int n = Count(node + 3); n >= (kind == 10 ? 0 : 1); n--) {
                    input = start + n;
                    if (lookahead < 0 || (unsigned char)*input == lookahead) {
                        if (Match(next)) return true;
                        if (exhausted) return false;
                    }
                }
                return false;
            }
            default: {
                const char *saved = input;
                bool open = kind > 20 && kind < 30;
                if (!Match(next)) return false;
                const char **slot = open ? &starts[kind - 20] : &ends[kind - 30];
                if (*slot == nullptr) *slot = saved;
                return true;
            }
            }
            node = next;
        }
        return false;
    }

    bool Try(const char *at)
    {
        for (int i = 0; i < REGEX_GROUPS; i++)
            starts[i] = ends[i] = nullptr;
        input = at;
        if (!Match(1))
            return false;
        starts[0] = at;
        ends[0] = input;
        return true;
    }

    /* 1 or 0; check exhausted before trusting it. */
    int Execute(const char *t)
    {
        text = t;
        if (program->mustText >= 0 &&
            strstr(t, std::string((const char *)code + program->mustText, program->mustLength).c_str()) == nullptr)
            return 0;
        if (program->anchored)
            return Try(t);
        if (program->firstChar) {
            for (const char *s = strchr(t, program->firstChar); s && !exhausted; s = strchr(s + 1, program->firstChar))
                if (Try(s)) return 1;
            return 0;
        }
        const char *s = t;
        do {
            if (Try(s)) return 1;
        } while (*s++ && !exhausted);
        return 0;
    }
};

/* The lines of a file as read in text mode, 1023 characters at most each. */
inline std::vector<std::string> ReferenceLines(const std::string &bytes)
{
    std::string stream;
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; i++) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        stream += bytes[i];
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < stream.size();) {
        size_t take = 0;
        while (take < 1023 && at + take < stream.size() && stream[at + take] != '\n')
            take++;
        if (take < 1023 && at + take < stream.size())
            take++;     /* the newline itself */
        std::string piece = stream.substr(at, take);
        at += take;
        piece = piece.c_str();      /* the line as a C string */
        if (!piece.empty() && piece.back() == '\n') {
            piece.pop_back();
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
        }
        lines.push_back(piece);
    }
    return lines;
}

/* Matching lines: number and text, at most 64 (as grep lists them). */
typedef std::vector<std::pair<unsigned, std::string>> FoundLines;

inline FoundLines ReferenceMatches(RegexProgram *program, const unsigned char *fold, const std::string &bytes)
{
    FoundLines found;
    std::vector<std::string> lines = ReferenceLines(bytes);
    for (size_t i = 0; i < lines.size() && found.size() < 64; i++) {
        std::string subject = lines[i];
        if (fold)
            for (char &c : subject)
                c = (char)fold[(unsigned char)c];
        if (RegexExecute(program, subject.c_str(), nullptr))
            found.push_back({ (unsigned)(i + 1), lines[i] });
    }
    return found;
}

/* The file in reads of the sizes in turn. */
struct ScanSource {
    const std::string &bytes;
    const std::vector<size_t> &reads;
    size_t at = 0, turn = 0;
};

inline int ScanRead(void *context, char *into, size_t room)
{
    ScanSource *source = (ScanSource *)context;
    size_t take = std::min({ room, source->bytes.size() - source->at,
                             source->reads[source->turn++ % source->reads.size()] });
    memcpy(into, source->bytes.data() + source->at, take);
    source->at += take;
    return (int)take;
}

/* The file given to the block reader in reads of the sizes in turn. */
inline FoundLines ScanMatches(RegexProgram *program, const unsigned char *fold, const std::string &bytes,
                              const std::vector<size_t> &reads)
{
    FoundLines found;
    GrepScan scan;
    if (!GrepScanInit(&scan, program, fold, nullptr, nullptr))
        return { { 0, "<no buffer>" } };
    ScanSource source = { bytes, reads };
    GrepScanStart(&scan, ScanRead, &source);
    unsigned number;
    const char *text;
    while (found.size() < 64 && GrepScanNext(&scan, &number, &text) > 0)
        found.push_back({ number, text });
    GrepScanFree(&scan);
    return found;
}

#endif
