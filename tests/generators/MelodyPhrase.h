// A generator phrase for the melody generator tests: a rhythm of given events, the generator's
// slots set by index, and the pitches its notes sound over a harmony (the C, Am, F, G bars by
// default).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "FourChordHarmony.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

// The major and minor scales by name, installed while it lives, so that a chord's own scale has
// its notes.
class MajorMinorScales : public ScaleLookup {
public:
    MajorMinorScales() { SetScaleLookup(this); }
    ~MajorMinorScales() override { SetScaleLookup(nullptr); }
    bool CopyScaleNamed(const char* name, Scale* out) const override
    {
        const PString wanted(name);
        if (!wanted.Equals("Major") && !wanted.Equals("Minor"))
            return false;
        *out = Scale(name, 0, nullptr);
        return true;
    }
};

struct MelodyPhrase {
    MelodyPhrase(void (*define)(PhraseDef*), const std::vector<std::pair<int32, int32>>& rhythm, int32 length)
        : phrase(std::make_unique<PhraseInstance>(nullptr))
    {
        phrase->def.generator = std::make_unique<PhraseController>();
        define(&phrase->def);
        phrase->resizedLength = length;
        phrase->def.length = length;
        phrase->def.rhythmNotes.Reset(length);
        for (auto [start, eventLength] : rhythm)
            phrase->def.rhythmNotes.events += PhraseNoteEvent(start, eventLength, 60, 100);
    }
    // Evenly spaced events of the step over the length.
    MelodyPhrase(void (*define)(PhraseDef*), int32 count, int32 step)
        : MelodyPhrase(define, evenRhythm(count, step), std::max(count * step, 1024))
    {
    }

    static std::vector<std::pair<int32, int32>> evenRhythm(int32 count, int32 step)
    {
        std::vector<std::pair<int32, int32>> rhythm;
        for (int32 i = 0; i < count; i++)
            rhythm.push_back({i * step, step});
        return rhythm;
    }

    PhraseController& Controller() { return *phrase->def.generator; }
    void Set(int32 slot, float value) { Controller().params[slot].value = value; }
    // A state of well-mixed words from a small seed (small words draw tiny values at first).
    void Seed(int32 slot, uint64 seed) { Controller().params[slot].random = MixedState(seed); }
    static rnd_context MixedState(uint64 seed)
    {
        const auto mix = [](uint64 z) {
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        return rnd_context{mix(seed * 0x9E3779B97F4A7C15ull + 1), mix(seed * 0x9E3779B97F4A7C15ull + 2)};
    }
    const TArray<PhraseNoteEvent>& Run(HarmonyContext* harmony)
    {
        Controller().Apply(phrase.get(), harmony);
        return phrase->def.notes.events;
    }
    // The pitch of each written event against the chord and scale at its start; -1 for an event
    // without a note.
    std::vector<int32> Pitches(FourChordHarmony& harmony)
    {
        std::vector<int32> pitches;
        for (const PhraseNoteEvent& event : Run(&harmony.harmony))
            pitches.push_back(event.flags == 0 ? -1 : harmony.Render(event));
        return pitches;
    }

    std::unique_ptr<PhraseInstance> phrase;
};
