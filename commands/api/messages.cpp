/* The library's voice: its messages show under the caption "Korvex". */
#include "apiint.h"

const KitVoice kitVoice = {
    "Korvex", KorvMessageV,
    true,       /* "Command DIR: ..." */
    NULL, NULL,
};
