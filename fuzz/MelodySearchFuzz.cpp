// Fuzzes the melody note search: the bytes give the slots (fixed or not, their candidates, chord
// pitch classes and positions), the up and down intervals, the note range, the ceiling, the three
// probabilities, the after-leap rule (also one past the last), a scale or none and the random
// state. Every search returns, and every note it leaves lies within 0..127.
#include <vector>

#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/MelodyNoteSearch.h"

namespace {

constexpr int32 kMostSlots = 255;
constexpr int32 kMostCandidates = 40;
constexpr int32 kMostIntervals = 24;

std::vector<int16> intervalsFrom(FuzzBytes& bytes)
{
    std::vector<int16> intervals(bytes.Next<uint8>() % (kMostIntervals + 1));
    for (int16& interval : intervals)
        interval = bytes.Next<int8>();
    return intervals;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    std::vector<MelodyNoteSlot> slots(1 + bytes.Next<uint8>() % kMostSlots);
    for (MelodyNoteSlot& slot : slots) {
        slot.fixed = (bytes.Next<uint8>() & 1) != 0;
        slot.candidates.resize(bytes.Next<uint8>() % (kMostCandidates + 1));
        for (int16& candidate : slot.candidates)
            candidate = int16(bytes.Next<uint8>() % (slot.fixed ? 128 : 12));
        slot.chordClasses.resize(bytes.Next<uint8>() % 8);
        for (int16& pitchClass : slot.chordClasses)
            pitchClass = int16(bytes.Next<uint8>() % 12);
        slot.position = bytes.Next<uint16>();
    }
    const std::vector<int16> up = intervalsFrom(bytes);
    const std::vector<int16> down = intervalsFrom(bytes);
    MelodySearchOptions options;
    options.upIntervals = up;
    options.downIntervals = down;
    options.lowest = bytes.Next<uint8>() % 128;
    options.highest = bytes.Next<uint8>() % 128;
    options.ceiling = int16(bytes.Next<uint8>() % 128);
    options.stepProportion = bytes.Next<float>();
    options.repetition = bytes.Next<float>();
    options.expectedMovement = bytes.Next<float>();
    options.afterLeapRule = bytes.Next<uint8>() % 6;
    options.chordRepetition = (bytes.Next<uint8>() & 1) != 0;
    const uint8 scaleChoice = bytes.Next<uint8>() % 3;
    const Scale scale(scaleChoice == 0 ? "Major" : scaleChoice == 1 ? "Minor" : "Nameless", 0, nullptr);
    options.scale = scaleChoice == 2 ? nullptr : &scale;
    rnd_context random{bytes.Next<uint64>() | 1, bytes.Next<uint64>()};

    FindMelodyNotes(slots, options, random);
    for (const MelodyNoteSlot& slot : slots) {
        if (slot.HasNote())
            FuzzCheck(slot.CurrentNote() >= 0 && slot.CurrentNote() <= 127);
    }
    return 0;
}
