/*
 * Library start-up: in every process that loads the library, before any
 * export runs.
 */
#include <windows.h>
#include <string.h>
#include "utilsint.h"

HINSTANCE utilInstance;

/* Old systems get three-dimensional dialog controls when the "3D" key of
 * the settings asks for them. */
static void Utils_Start3D(void)
{
    OSVERSIONINFOA version;

    if (GetPrivateProfileIntA(KORVEX_SECTION, "3D", 0, KORVEX_INI) == 0)
        return;
    memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version) || version.dwMajorVersion >= 4)
        return;
    HMODULE ctl3d = LoadLibraryA("ctl3d32.dll");
    if (ctl3d == NULL)
        return;
    typedef BOOL(WINAPI * Ctl3dProc)(HINSTANCE);
    Ctl3dProc reg = (Ctl3dProc)(void *)GetProcAddress(ctl3d, "Ctl3dRegister");
    Ctl3dProc subclass = (Ctl3dProc)(void *)GetProcAddress(ctl3d, "Ctl3dAutoSubclass");
    if (reg)
        reg(utilInstance);
    if (subclass)
        subclass(utilInstance);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        utilInstance = instance;
        Utils_Start3D();
        /* Wine sets up its display driver with the first cursor, window or
         * device context of a process.  The rich-edit control loads the
         * arrow cursor in its own start-up, under the loader lock, when the
         * first display box opens, often on a command thread; a window
         * thread setting up the driver at that moment waits for the loader
         * lock, and the cursor for the driver: both stop (seen in three
         * runs of four of a test that opens one box).  The cursor loaded
         * here, in the thread that loads the library, sets the driver up
         * first. */
        LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    } else if (reason == DLL_PROCESS_DETACH && reserved == NULL) {
        NewFile_Unload();
    }
    return TRUE;
}
