/*
 * The library's voice: the kit's command messages show under this
 * library's caption.
 */
#include "recint.h"

const KitVoice kitVoice = {
    "Korvex Reconcile", KorvMessageV,
    true,
    NULL, NULL,
};

void Rec_UnknownFlag(char letter)
{
    CharUpperBuffA(&letter, 1);
    ShowMessage("Command RECONCILE: Unknown flag %c.", letter);
}
