// A phrase whose generator is one rhythm generator, for running its body with chosen options
// and seeds and reading the rhythm it writes.
#pragma once

#include <compare>
#include <memory>
#include <ostream>
#include <vector>

#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

// Wraps a phrase around one rhythm generator, so that a test can set parameters and seeds by slot,
// run the body and compare the rhythm it wrote. Set and Seed return the object for chaining and
// have to come before the run they should affect. Results are reduced to start and length, which
// compare and print as whole lists in test messages.
struct RhythmNote {
    int32 start;
    int32 length;
    auto operator<=>(const RhythmNote&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RhythmNote& note)
{
    return out << "{" << note.start << ", " << note.length << "}";
}

class RhythmPhrase {
public:
    RhythmPhrase(void (*define)(PhraseDef*), int32 length) : phrase(nullptr)
    {
        // The controller is put in place before define receives the phrase definition, and the
        // length is set after it.
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        phrase.resizedLength = length;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    RhythmPhrase& Set(int32 slot, float value)
    {
        Generator().params[slot].value = value;
        return *this;
    }
    RhythmPhrase& Seed(int32 slot, uint64 seed)
    {
        // The second word is derived from the seed, so one number fixes the whole state. For seed
        // 0 it is -6 modulo 2^64, so the two words are never both zero.
        Generator().params[slot].random = rnd_context{seed, ~seed * 7 + 1};
        return *this;
    }
    // Runs the body (in 4/4 without a signature given) and returns the rhythm events.
    const PhraseNoteList& Run(const HarmonyContext* harmony = nullptr)
    {
        // Run returns a reference into this phrase, so it ends with the object; Notes copies the
        // values out instead.
        Generator().Apply(&phrase, const_cast<HarmonyContext*>(harmony));
        return phrase.def.rhythmNotes;
    }
    std::vector<RhythmNote> Notes(const HarmonyContext* harmony = nullptr)
    {
        std::vector<RhythmNote> notes;
        for (const PhraseNoteEvent& event : Run(harmony).events)
            notes.push_back({event.start, event.length});
        return notes;
    }

    PhraseInstance phrase;
};

inline std::vector<int32> StartsOf(const std::vector<RhythmNote>& notes)
{
    std::vector<int32> starts;
    for (const RhythmNote& note : notes)
        starts.push_back(note.start);
    return starts;
}

inline HarmonyContext HarmonyInSignature(int8 numerator, int8 denominator)
{
    HarmonyContext harmony;
    // The defaults come first, so that they can't overwrite the signature set below.
    harmony.SetDefaults();
    harmony.TimeSignature.numerator = numerator;
    harmony.TimeSignature.denominator = denominator;
    return harmony;
}
