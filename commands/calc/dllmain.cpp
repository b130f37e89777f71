#include <windows.h>

static HINSTANCE libraryInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    libraryInstance = instance;
    return TRUE;
}
