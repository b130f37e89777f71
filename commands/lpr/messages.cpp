/* The library's voice: the caption "Korvex Lpr", at most 255 characters. */
#include "lprint.h"

const KitVoice kitVoice = {
    "Korvex Lpr", KorvMessageV,
    true,
    NULL, NULL,
};
