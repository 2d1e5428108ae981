// Definition flags the track's phrase placement and validation read. Some share their bit
// with a phrase-layer flag of another name: 0x200 marks a rhythm-generator body here and asks
// for regeneration there, which is what a generator turned into one needs.
#pragma once

#include "core/Types.h"
#include "music/phrases/PhraseInstance.h"

struct TrackPhraseFlags {
    static constexpr uint32 RhythmGeneratorBody = 0x200;
    // Morphs from the phrase ending where it starts to the next one after it.
    static constexpr uint32 PhraseMorpher = 0x8000;
    // Receives forwarded notes; never split.
    static constexpr uint32 Unsplittable = 0x1000000;
    // Of the generator controller: its 32-bit value is the transposition in scale steps.
    static constexpr uint32 TransposesInScaleSteps = 0x800000;
};

inline bool IsPhraseMorpher(const PhraseInstance* phrase)
{
    return (phrase->GetPhraseDef()->flags & TrackPhraseFlags::PhraseMorpher) != 0;
}

// Holds notes forwarded from another track; the time and clipboard edits leave it alone.
inline bool IsForwardedPhrase(const PhraseInstance* phrase)
{
    return (phrase->GetPhraseDef()->flags & PhraseDefFlags::Forwarded) != 0;
}
