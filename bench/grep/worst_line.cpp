/*
 * The longest any pattern of the fuzzing corpus takes on one 1023-character
 * line.  Each corpus file's first line is a pattern; each pattern that
 * compiles is matched against lines that make backtracking matchers work
 * hardest (one letter over and over, two letters alternating, the file's
 * own text repeated).  Prints the milliseconds of the slowest match and
 * its pattern.  Usage: bench_grep_worst_line "<corpus folder>"
 */
#include <stdio.h>
#include <string>
#include <vector>
#include <windows.h>
#include "grepregex.h"

static std::string Bench_ReadFile(const std::string &path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    char block[65536];
    DWORD got;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, block, sizeof block, &got, NULL) && got > 0)
        bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

static std::string Bench_Line(const std::string &unit)
{
    std::string line;
    while (!unit.empty() && line.size() < 1023)
        line += unit;
    line.resize(1023, 'a');
    for (char &c : line)
        if (c == '\0' || c == '\n')
            c = 'a';
    return line;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double worst = 0;
    std::string worstPattern;
    int patterns = 0;
    WIN32_FIND_DATAA find;
    HANDLE listing = FindFirstFileA((std::string(argv[1]) + "\\*").c_str(), &find);
    if (listing != INVALID_HANDLE_VALUE) do {
        if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        std::string input = Bench_ReadFile(std::string(argv[1]) + "\\" + find.cFileName);
        size_t newline = input.find('\n');
        std::string pattern = input.substr(0, newline);
        RegexProgram *program = RegexCompile(pattern.c_str(), NULL);
        if (program == NULL)
            continue;
        patterns++;
        std::string rest = newline == std::string::npos ? "" : input.substr(newline + 1);
        for (const std::string &line : { Bench_Line("a"), Bench_Line("ab"), Bench_Line(rest), Bench_Line(pattern) }) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            RegexExecute(program, line.c_str(), NULL);
            QueryPerformanceCounter(&end);
            double ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
            if (ms > worst) {
                worst = ms;
                worstPattern = pattern;
            }
        }
        RegexFree(program);
    } while (FindNextFileA(listing, &find));
    FindClose(listing);
    printf("%.3f %d %s\n", worst, patterns, worstPattern.c_str());
    return 0;
}
