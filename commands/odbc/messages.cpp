/* The library's voice: the caption "Korvex ODBC", at most 255 characters. */
#include "odbcint.h"

const KitVoice kitVoice = {
    "Korvex ODBC", KorvMessageV,
    true,
    NULL, NULL,
};

void Odbc_UnknownFlag(char letter)
{
    CharUpperBuffA(&letter, 1);
    ShowMessage("Command ODBC: Unknown flag %c.", letter);
}
