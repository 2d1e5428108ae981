// Shared pieces of the melody editor tests: a state that makes RandomInt choose a given index,
// and a stand-in rhythm generator installed through the hook.
#pragma once

#include <gtest/gtest.h>

#include "core/RandomNumbers.h"
#include "music/notes/MelodyEditorSettings.h"

// A state whose next RandomInt(0, count) answers index.
inline rnd_context StateChoosing(int32 count, int32 index)
{
    for (uint64 seed = 1;; seed++) {
        rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed ^ 0xA5A5A5A5ULL};
        rnd_context probe = state;
        if (RandomInt(0, count, &probe) == index)
            return state;
    }
}

// The state that reaches target after the given number of draws (the generator's step undone).
inline rnd_context StateBefore(rnd_context target, int32 draws)
{
    auto rotateRight = [](uint64 value, int bits) { return (value >> bits) | (value << (64 - bits)); };
    for (int32 i = 0; i < draws; i++) {
        const uint64 t = rotateRight(target.s1, 37);
        const uint64 s0 = rotateRight(target.s0 ^ t ^ (t << 16), 24);
        target = {s0, s0 ^ t};
    }
    return target;
}

// A state whose next draw is 1.0, so that RandomInt(a, b) answers b.
constexpr rnd_context kTopDrawState{0x7FFFFFFF00000000ULL, 0};

// Evenly spaced notes, as many as asked for, a fresh spacing drawn from the options' state
// for every call (so repeated attempts differ).
inline void EvenRhythm(NoteList& notes, int32 noteCount, int32, RhythmOptions& options)
{
    if (notes.length <= 0 || noteCount <= 0)
        return;
    const int32 count = std::min(noteCount, std::max(1, notes.length / 64));
    const int32 step = notes.length / count;
    const int32 offset = int32(RandomNext64(&options.random) % 2) * (step / 2);
    for (int32 i = 0; i < count; i++) {
        NoteList::Note note;
        note.pos = i * step + (i == 0 ? 0 : offset);
        note.len = step / 2;
        note.velo = 1.0f;
        notes.AddNote(note);
    }
}

// Installs a generator for one test and removes it again.
class RhythmGeneratorScope {
public:
    explicit RhythmGeneratorScope(MelodyRhythmGenerator generator) { SetMelodyRhythmGenerator(generator); }
    ~RhythmGeneratorScope() { SetMelodyRhythmGenerator(nullptr); }
};
