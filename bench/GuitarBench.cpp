// Guitar fingerings for every type of the built-in chord table, and positions for a generated
// 2,000-note track, on the standard tuning and the 12-string E9/B6 pedal steel. No peer tool
// computes either: the figures are a record for regressions.
// Run: build/release/bench/guitar_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"
#include "music/guitar/GuitarPositions.h"

namespace {

const guitar_tuning& tuningAt(int64_t index)
{
    // 0 the standard tuning, 12 the 12-string E9/B6.
    return GetGuitarTunings()[int32(index)];
}

// Each built-in chord type on C3, as the notes the chord editor passes.
const std::vector<TArray<int32>>& chordTypeNotes()
{
    static const std::vector<TArray<int32>> chords = [] {
        ChordDB library(nullptr);
        library.LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
        std::vector<TArray<int32>> notes;
        for (int32 i = 0; i < library.CountChordTypes(); ++i) {
            const BasicChord* type = library.ChordTypeAt(i);
            TArray<int32> chord;
            for (int32 n = 0; n < type->noteCount; ++n)
                chord.Add(48 + type->notes[n]);
            notes.push_back(chord);
        }
        return notes;
    }();
    return chords;
}

void ChordTypeFingerings(benchmark::State& state)
{
    const guitar_tuning& tuning = tuningAt(state.range(0));
    const std::vector<TArray<int32>>& chords = chordTypeNotes();
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const TArray<int32>& chord : chords) {
            GuitarFingeringList out;
            FindPossibleFingerings2(chord, out, tuning, tuning.fromFret, tuning.toFret, tuning.maxStretch,
                tuning.maxFingers, tuning.sorting, tuning.minNotes, tuning.minInterval);
            found += out.Count();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["chord_types"] = double(chords.size());
    state.counters["fingerings"] = double(found);
}
BENCHMARK(ChordTypeFingerings)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

// A melody in C major over two-note chords: 2,000 note-ons with their releases, at most three
// sounding at once, from a fixed seed.
GuitarNoteEventList generatedTrack(int32 lowNote)
{
    GuitarNoteEventList events;
    uint32 seed = 12345;
    const auto next = [&seed](uint32 range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const int32 steps[] = {0, 2, 4, 5, 7, 9, 11};
    const auto add = [&events](int32 note, bool release, int32 tick) {
        GuitarNoteEvent event;
        event.note = int16(note);
        event.release = release ? 1 : 0;
        event.position = tick;
        events.Add(event);
    };
    int32 tick = 0;
    for (int32 notes = 0; notes < 2000;) {
        const int32 root = lowNote + steps[next(7)];
        add(root, false, tick);
        add(root + 7, false, tick);
        notes += 2;
        for (int32 i = 0; i < 4 && notes < 2000; ++i, ++notes) {
            const int32 melody = lowNote + 12 + steps[next(7)] + 12 * int32(next(2));
            add(melody, false, tick);
            tick += 120;
            add(melody, true, tick);
        }
        add(root, true, tick);
        add(root + 7, true, tick);
    }
    return events;
}

void TrackPositions(benchmark::State& state)
{
    const guitar_tuning& tuning = tuningAt(state.range(0));
    const GuitarNoteEventList track = generatedTrack(tuning.openNotes[0]);
    guitar_error_t result = 0;
    for (auto _ : state) {
        GuitarNoteEventList events = track;
        SetCurrentGuitarTuning(tuning);
        result = ResetGuitarFingeringOptions(events);
        benchmark::DoNotOptimize(events.Items());
    }
    state.counters["events"] = double(track.Count());
    state.counters["result"] = double(result);
}
BENCHMARK(TrackPositions)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
