/*
 * The grep library's matcher and file reading under libFuzzer.  The input's
 * first line is a pattern and the rest a file.  A refused pattern must give
 * exactly one message; a compiled one must match every line of the file as
 * the plain recursive interpreter does (the same answer and group positions
 * wherever the reference finishes within its budget) without reaching a
 * consistency message; and the block reader, in uneven reads, must find
 * the same lines as a line-by-line text stream, with case kept and ignored.
 */
#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "regex_reference.h"

static int messages;

static void Fuzz_Message(const char *)
{
    messages++;
}

static void Fuzz_CheckLine(RegexProgram *program, const std::string &line)
{
    const char *text = line.c_str();
    RegexReference reference(program, 200000);
    int expected = reference.Execute(text);
    int got = RegexExecute(program, text, Fuzz_Message);
    if (messages != 0)
        abort();
    if (got) {
        const char *end = text + strlen(text);
        if (program->starts[0] == nullptr || program->ends[0] == nullptr ||
            program->starts[0] < text || program->ends[0] < program->starts[0] || program->ends[0] > end)
            abort();
    }
    if (reference.exhausted)
        return;
    if (got != expected)
        abort();
    for (int i = 0; got && i < REGEX_GROUPS; i++)
        if (program->starts[i] != reference.starts[i] || program->ends[i] != reference.ends[i])
            abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input((const char *)data, size);
    size_t newline = input.find('\n');
    std::string pattern = input.substr(0, newline);
    std::string file = newline == std::string::npos ? "" : input.substr(newline + 1);

    messages = 0;
    RegexProgram *program = RegexCompile(pattern.c_str(), Fuzz_Message);
    if (program == nullptr) {
        if (messages != 1)
            abort();
        return 0;
    }
    if (messages != 0 || program->code[0] != REGEX_CHECK_BYTE || program->codeSize >= REGEX_SIZE_LIMIT)
        abort();

    for (const std::string &line : ReferenceLines(file))
        Fuzz_CheckLine(program, line);

    unsigned char fold[256];
    for (int i = 0; i < 256; i++)
        fold[i] = (unsigned char)tolower(i);
    std::vector<size_t> reads = { 1 + size % 7, 1 + size % 1031, 4096 };
    for (const unsigned char *map : { (const unsigned char *)nullptr, (const unsigned char *)fold })
        if (ScanMatches(program, map, file, reads) != ReferenceMatches(program, map, file))
            abort();
    RegexFree(program);
    return 0;
}
