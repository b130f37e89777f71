/* Running korvrun.exe from the build beside the test, its output read back. */
#ifndef SDK_RUNNER_H
#define SDK_RUNNER_H

#include <string>

struct RunnerResult {
    bool ended = false;         /* false: still running after the limit (then ended) */
    unsigned long exitCode = 0;
    std::string output;         /* standard output, CR LF as LF */
};

/* korvrun.exe with the arguments as one command line tail, ended after
 * limitMs at most. */
RunnerResult RunRunner(const std::string &arguments, unsigned long limitMs = 20000);

/* The build's bin folder, where the test programs and libraries are. */
std::string BinDir();

#endif
