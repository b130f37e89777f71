/* Driving urlget and ftpget through their windows, against the peers that
 * the test command starts (scripts/peers/inet.sh). */
#ifndef INETTEST_H
#define INETTEST_H

#include <string>
#include <vector>
#include "command.h"

namespace inettest {

/* One command of korvinet, started as the host starts it, driven through
 * the basic library's test helpers.  Every text that the command's thread
 * puts into a window (titles, cancel box texts) is recorded from the start. */
struct Fetch : korvtest::Command {
    explicit Fetch(const std::string &typed);
    ~Fetch();
    /* The texts set in the command's windows so far, in order. */
    std::vector<std::string> Texts() const;
    /* The last text set that begins with prefix, or empty. */
    std::string LastText(const std::string &prefix) const;
};

/* The InternetTimeout setting for one test; the settings file is emptied
 * again at its end. */
struct TimeoutSetting {
    explicit TimeoutSetting(int seconds);
    ~TimeoutSetting();
};

/* The command's exit code when it ends within ms, else 0xDEAD. */
DWORD ExitWithin(Fetch &fetch, DWORD ms);

/* A variable that the peers exported; the test fails when it is missing. */
std::string Peer(const char *name);
/* A Unix path as Wine shows it (Z:\...). */
std::string WinPath(const std::string &unixPath);
/* The bytes of a generated body of the peers: a repeating printable run. */
std::string Pattern(size_t size);
/* The text of a WinINet error, as its message table gives it. */
std::string WinInetText(DWORD error);
/* A loopback port on which nothing listens (held until the test ends). */
int RefusedPort();

}  // namespace inettest

#endif
