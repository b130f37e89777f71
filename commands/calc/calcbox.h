/* The calculator library's window side. */
#ifndef CALCBOX_H
#define CALCBOX_H

#include <windows.h>

/* The library's instance, kept by DllMain for the dialog template. */
extern HINSTANCE calcInstance;

#endif
