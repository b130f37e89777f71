/*
 * The common dialogs are loaded when one is first opened, not with the
 * module that uses them: a resident process that never opens one does not
 * carry them (under Wine they are a third of a small process's working set).
 */
#ifndef KORVLAZY_H
#define KORVLAZY_H

#include <windows.h>
#include <commdlg.h>

/* The named function of a system library, loaded on first use; null when
 * the library or the function is missing. */
template <typename Fn>
static inline Fn KorvSystemProc(const char *library, const char *name)
{
    HMODULE module = GetModuleHandleA(library);
    if (module == NULL)
        module = LoadLibraryA(library);
    return module ? (Fn)(void *)GetProcAddress(module, name) : (Fn)NULL;
}

#define KORV_COMDLG(name) KorvSystemProc<decltype(&name)>("comdlg32.dll", #name)

#endif
