// The state of one search for the best cut of a busy section into chord segments
// (PhraseInstance::SplitSectionForChords): the beat grid, the recognizer, the segments of the
// cut being built and the best cuts found.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "music/phrases/ChordSection.h"

struct ChordSplitSearch {
    // A cut holds at most this many segments; longer cuts are not evaluated.
    static constexpr int32 kMaxSegments = 12;
    static constexpr int32 kNoneFound = 0x7FFF;

    ChordSplitSearch(ChordRecognizer& recognizer, int32 beatTicks, int32 off, int16 bassLimit)
        : recognizer(recognizer), beatTicks(beatTicks), off(off), bassLimit(bassLimit)
    {
    }

    // Not owned.
    ChordRecognizer& recognizer;
    int32 beatTicks;
    int32 off;
    int16 bassLimit;
    // Start beat and length of each segment of the cut being built.
    std::pair<int32, int32> segments[kMaxSegments] = {};
    // Every segment with a chord, and the fewest missing notes among such cuts.
    std::vector<ChordSection> bestComplete;
    int32 completeMissing = kNoneFound;
    // Some segments without a chord: the fewest of those, then the fewest missing notes.
    std::vector<ChordSection> bestPartial;
    int32 partialChordless = kNoneFound;
    int32 partialMissing = kNoneFound;
    // Segments already recognised, by start beat and length.
    std::map<std::pair<int32, int32>, ChordSection> recognised;
};
