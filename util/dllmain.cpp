#include <windows.h>
#include <commctrl.h>
#include "utilsint.h"

HINSTANCE utilInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        utilInstance = instance;
        InitCommonControls();
        LoadLibraryA("RICHED32.DLL");
    }
    return TRUE;
}
