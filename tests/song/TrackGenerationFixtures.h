// Pools for the track generation tests: plain and generator pool phrases, rhythms, variations,
// and a seeded global generator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/phrases/PhraseInstance.h"

inline PhraseInstance* PoolPhrase(const std::string& name, int32 length = 1024)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->def.name = name.c_str();
    phrase->def.length = length;
    phrase->SetLength(length);
    return phrase;
}

// A generator phrase whose generator has one slot, so each reseed shows in its random state;
// with a rhythm part its rhythm generator is a "Generic Rhythm".
inline PhraseInstance* GeneratorPoolPhrase(const std::string& name, bool withRhythmPart = false)
{
    PhraseInstance* phrase = PoolPhrase(name);
    phrase->def.flags |= PhraseDefFlags::Generator;
    phrase->def.generator = std::make_unique<PhraseController>();
    phrase->def.generator->name = name.c_str();
    phrase->def.generator->AddParam(-1);
    if (withRhythmPart) {
        phrase->def.flags |= PhraseDefFlags::HasRhythm;
        phrase->def.rhythmGenerator = std::make_unique<PhraseController>();
        phrase->def.rhythmGenerator->name = "Generic Rhythm";
    }
    return phrase;
}

// A bar-long rhythm of quarter notes at the starts.
inline PhraseDef* PoolRhythm(const std::string& name, const std::vector<int32>& starts)
{
    auto* definition = new PhraseDef;
    definition->name = name.c_str();
    for (int32 start : starts) {
        PhraseNoteEvent event;
        event.Init(start, 256, 60, 0, 0, 0);
        definition->notes.AppendEvent(event);
    }
    definition->notes.len = 1024;
    definition->length = 1024;
    return definition;
}

inline PhraseController* PoolVariation(const std::string& name)
{
    auto* controller = new PhraseController;
    controller->name = name.c_str();
    return controller;
}

inline void SeedGlobalRandom(uint64 seed)
{
    rnd_context state{seed * 0x9E3779B97F4A7C15ULL + 1, seed ^ 0xD1B54A32D192ED03ULL};
    SetGlobalRandomState(&state);
}
