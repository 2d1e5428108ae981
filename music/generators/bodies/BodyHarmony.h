// What the chord-following bodies read of the harmony.
#pragma once

#include "core/Types.h"

class HarmonyContext;

// The size of the chord in force at the tick: its rendered notes, else its own notes, else 3
// (also without a chord, and a triad without a harmony context, as the default context holds).
int32 ChordSizeAt(HarmonyContext* harmony, int32 tick);
