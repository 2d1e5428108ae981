// The category, instrument roles and chord value a soundfont preset's name suggests, from a
// table of keywords: "Bright Grand Piano" is a piano for solo, harmony and arpeggios.
#pragma once

#include "core/Types.h"

struct PresetNameClass {
    // "" when no keyword fits.
    const char* category = "";
    // Instrument roles: 1 solo, 2 harmony, 4 bass, 8 percussion, 16 arpeggiated, 32 sound
    // effects.
    int32 function = 0;
    // 1 for a guitar that plays chords, 2 for a distorted one (power chords); 0 otherwise.
    int32 chord = 0;
};

// The first keyword of the table found anywhere in the name (ASCII letters compared in lower
// case) decides; without one, "ep" as a word of its own at the start or after a blank, but
// only where it first occurs, is an electric piano.
PresetNameClass ClassifyPresetName(const char* name);
