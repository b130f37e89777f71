/* Commands for the tests, written the way a command library's are. */
#include <stdlib.h>
#include "korvcmd.h"
#include "korvutil.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

/* msgbox <style> <caption> <text>: shows the box, ownerless; the exit code
 * is MsgBox's result. */
KORV_COMMAND(Msgbox)
{
    CommandRecord *r = (CommandRecord *)record;
    DWORD result = 0;
    if (r->argc == 4)
        result = (DWORD)MsgBox(NULL, r->argv[3], r->argv[2], (UINT)strtoul(r->argv[1], NULL, 0));
    HeapFree(GetProcessHeap(), 0, r);
    return result;
}
