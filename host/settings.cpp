/*
 * Formats a number as text because the profile API stores only strings.
 */
#include <windows.h>
#include "parse.h"
#include "settings.h"

void Settings_WriteInt(const char *section, const char *key, int value)
{
    char text[16];
    wsprintfA(text, "%i", value);
    WritePrivateProfileStringA(section, key, text, KORVEX_INI);
}
