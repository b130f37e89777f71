/* Driving lpr, lpq and lprm through their windows against the LPD peers. */
#ifndef LPRTEST_H
#define LPRTEST_H

#include <string>
#include "command.h"

namespace lprtest {

/* One command of the LPR library, started as the host starts it. */
struct Lpr : korvtest::Command {
    explicit Lpr(const std::string &typed) : Command("korvlpr.dll", typed) {}
    /* The next "LPR" box of the request (a system message box): its text,
     * then answered with OK; "<no LPR box>" when none came. */
    std::string Alert();
};

/* The settings that point the client at a server's port, and how many
 * seconds it waits for a silent server (0: the library's default). */
void UseServerPort(int port, int timeout = 0);
/* A port of the environment (KORV_LPD_PORT, KORV_LPD_SCRIPT_PORT); 0 when unset. */
int PeerPort(const char *variable);
/* A Unix folder of the environment as Wine sees it (Z:\...). */
std::string PeerDir(const char *variable);
/* A loopback port on which nothing listens. */
int ClosedPort();

/* What the scripted server kept of the last request to the queue. */
std::string Received(const std::string &queue);
int ReceivedFromPort(const std::string &queue);

/* The local host name as the control file carries it, and the user. */
std::string HostName();
std::string UserName();

}  // namespace lprtest

#endif
