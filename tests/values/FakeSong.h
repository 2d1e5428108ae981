// A song for the ruler tests and the card: 4/4 for two bars, then 6/8 with its bars counted
// from tick 2048, as a tick-to-bar-and-beat function.
#pragma once

#include "ui/values/BarBeatRuler.h"

inline BarBeatPosition FakeSongTickToBarBeat(int32 tick)
{
    BarBeatPosition position;
    if (tick < 2048) {
        position.signature = Signature{4, 4};
        position.bar = tick >= 0 ? tick / 1024 : (tick - 1023) / 1024;
        position.beat = ((tick % 1024 + 1024) % 1024) / 256;
        position.countingStart = 0;
    } else {
        position.signature = Signature{6, 8};
        position.bar = 2 + (tick - 2048) / 768;
        position.beat = ((tick - 2048) % 768) / 128;
        position.countingStart = 2048;
    }
    return position;
}
