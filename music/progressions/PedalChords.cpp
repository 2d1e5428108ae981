// Pedal chords: the chords of a key that sound over a held bass note, in root position or in
// an inversion, simplest chord types first.
#include <memory>
#include <vector>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordSuggestions.h"

namespace {

constexpr const char* kInversionNames[6] = {
    "No inversion", "1st inversion", "2nd inversion", "3rd inversion", "4th inversion", "5th inversion"};
constexpr int32 kInversionCount = 6;

// The remainder keeps the sign of the note: a negative pedal matches no sounding note.
bool standsOnPedal(const BasicChord& chord, int32 pedal)
{
    return chord.renderedCount > 0 && chord.renderedNotes[0] % 12 == pedal % 12;
}

void collectPedalChords(int32 pedal, bool skipRootOnPedal, const BasicChord* exclude, const Scale* scale,
    TList<FullChordInfo*>& out)
{
    if (scale == nullptr)
        return;
    std::vector<std::unique_ptr<BasicChord>> candidates;
    if (const ChordTypeLibrary* library = GetChordTypeLibrary()) {
        std::vector<BasicChord*> collected;
        library->CollectChordsFittingScale(scale, collected);
        for (BasicChord* chord : collected)
            candidates.emplace_back(chord);
    }
    BasicChord excluded = exclude != nullptr ? *exclude : BasicChord();
    for (const std::unique_ptr<BasicChord>& candidate : candidates) {
        if (exclude != nullptr && candidate->IsSame(&excluded))
            continue;
        if (skipRootOnPedal) {
            candidate->ApplyInversionPreset(0, scale);
            if (standsOnPedal(*candidate, pedal))
                continue;
        }
        // A power chord has no inversion that makes it a chord over the pedal.
        if (candidate->noteCount < 3)
            continue;
        const int32 inversions = candidate->noteCount < kInversionCount ? candidate->noteCount : kInversionCount;
        for (int32 inversion = 0; inversion < inversions; ++inversion) {
            candidate->ApplyInversionPreset(inversion, scale);
            if (!standsOnPedal(*candidate, pedal))
                continue;
            candidate->RefreshVoicing(scale);
            out.Add(new FullChordInfo(*candidate, kCommonSuggestion, kInversionNames[inversion],
                kInversionNames[inversion]));
        }
    }
    out.Sort([](const FullChordInfo* a, const FullChordInfo* b) {
        return a->chord.GetSimplicity() < b->chord.GetSimplicity();
    });
}

} // namespace

void GetPedalChords(int16 pedal, int8 skipRootOnPedal, const Scale* scale, TList<FullChordInfo*>& out)
{
    collectPedalChords(pedal, skipRootOnPedal != 0, nullptr, scale, out);
}

void GetBassPedalChords(const BasicChord& bassChord, const Scale* scale, TList<FullChordInfo*>& out)
{
    collectPedalChords(bassChord.renderedNotes[0], false, &bassChord, scale, out);
}
