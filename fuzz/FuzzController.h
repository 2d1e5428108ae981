// The options and seed of a generator or variation taken from fuzz input: the first slots'
// values (at most `most`), then one seed for every slot's random state.
#pragma once

#include <algorithm>

#include "FuzzBytes.h"
#include "music/phrases/PhraseController.h"

inline void FuzzControllerOptions(FuzzBytes& bytes, PhraseController& controller, int32 most)
{
    const int32 options = std::min(controller.CountParams(), most);
    for (int32 i = 0; i < options; i++)
        controller.params[i].value = bytes.Next<float>();
    rnd_context seed{bytes.Next<uint64>(), bytes.Next<uint64>()};
    // A first word of 0 would seed from the clock: runs would not repeat.
    seed.s0 |= 1;
    for (PhraseControllerParam& slot : controller.params)
        slot.random = seed;
}
