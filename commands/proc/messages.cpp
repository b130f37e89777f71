/* The library's voice: the caption "Korvex Process Functions". */
#include "procint.h"

const KitVoice kitVoice = {
    "Korvex Process Functions", KorvMessageV,
    true,
    NULL, NULL,
};
