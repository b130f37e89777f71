/* What the launcher's modules share among themselves. */
#ifndef LAUNCH_H
#define LAUNCH_H

#include <windows.h>

/* Sets the process environment from the system and the user environment
 * keys of the registry, as they are now; variables no longer in the
 * registry are kept. */
void Launch_RefreshEnvironment(void);

#endif
