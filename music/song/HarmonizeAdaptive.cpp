// The adaptive harmoniser: every chord of the database that holds a section's notes is ranked
// by simplicity and size, with a bonus for degrees that usually follow the previous chord, and
// the best one is taken. Sections with one decisive note keep the previous chord when it
// holds that note.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/song/Harmonize.h"

namespace {

bool contains(const TArray<int32>& degrees, int32 degree)
{
    return std::find(degrees.begin(), degrees.end(), degree) != degrees.end();
}

// The name of the best-ranked chord holding the mask; false when none is left after the
// filters (or no library is installed).
bool searchChord(int32 mask, bool inScale, const Scale& scale, const TArray<int32>& allowed, PString& name)
{
    std::vector<RankedHarmonyChord> ranked = RankChordCandidates(mask, inScale, scale, allowed);
    if (ranked.empty())
        return false;
    name = FoundChordName(*ranked.front().chord, scale);
    return true;
}

// Two pitch classes decide the chord only when the weaker weighs a quarter or more and they
// lie more than a semitone apart.
bool twoClassesDecide(const note_section_harm& section)
{
    TObjectList<harm_note*> classes;
    section.GetPitchClassWeights(classes);
    if (classes.Count() < 2)
        return false;
    const int32 apart = std::abs(PitchClassOf(classes.ItemAt(0)->pitch) - PitchClassOf(classes.ItemAt(1)->pitch));
    return !(classes.ItemAt(1)->weight < 0.25f || apart <= 1);
}

} // namespace

std::vector<RankedHarmonyChord> RankChordCandidates(int32 mask, bool inScale, const Scale& scale,
    const TArray<int32>& allowed)
{
    std::vector<RankedHarmonyChord> ranked;
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr)
        return ranked;
    std::vector<BasicChord*> collected;
    library->CollectChordsContainingMask(mask, collected, false);
    const int32 scaleMask = scale.GetPitchClassMask();
    for (BasicChord* candidate : collected) {
        std::unique_ptr<BasicChord> chord(candidate);
        if (chord->noteCount < 3)
            continue;
        if (inScale && (chord->GetPitchClassMask() & ~scaleMask) != 0)
            continue;
        float score = float(chord->GetSimplicity()) + 8.0f * float(chord->noteCount) - 24.0f;
        if (contains(allowed, scale.DegreeOf(chord->GetRoot(), nullptr)))
            score -= 3.0f;
        ranked.push_back({std::move(chord), score});
    }
    // A stable sort: the order among equal scores is part of the result.
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const RankedHarmonyChord& a, const RankedHarmonyChord& b) { return a.score < b.score; });
    return ranked;
}

void HarmonizeMelodyAdaptive(const Scale& scale, TList<note_section_harm*>& sections, rnd_context* random,
    int32 options, int32 variation, int32 sevenths, int32 voicing, PString& report)
{
    (void)random;
    (void)options;
    (void)variation;
    (void)sevenths;
    (void)report;
    const int32 scaleMask = scale.GetPitchClassMask();
    int32 previousDegree = -1;
    for (int32 i = 0; i < sections.Count(); ++i) {
        note_section_harm* section = sections.ItemAt(i);
        const TArray<int32> allowed = GetFollowingDegrees(scale, previousDegree);
        int32 classes = section->CountPitchClasses();
        if (classes > 3) {
            section->DropIrrelevantNotes();
            classes = section->CountPitchClasses();
        }
        const int32 mask = section->GetPitchClassMask();
        const bool inScale = (mask & ~scaleMask) == 0;
        harm_note* mainNote = nullptr;
        PString name;
        bool found = false;
        if (classes >= 3 || (classes == 2 && twoClassesDecide(*section))) {
            found = searchChord(mask, inScale, scale, allowed, name);
        } else {
            mainNote = section->GetMainNote();
            if (mainNote == nullptr) {
                section->chord.Clear();
                continue;
            }
            BasicChord* previousChord = i > 0 ? &sections.ItemAt(i - 1)->chord : nullptr;
            if (previousChord != nullptr && previousChord->noteCount > 0
                && previousChord->ContainsNote(mainNote->pitch, &scale, nullptr)) {
                previousChord->GetName(name, 0, nullptr, false, false);
                found = true;
            } else {
                found = searchChord(2048 >> PitchClassOf(mainNote->pitch), inScale, scale, allowed, name);
            }
        }
        if (!found) {
            section->chord.Clear();
            continue;
        }
        section->chord = BasicChord(name.String());
        if (voicing == kHarmonyVoicingByTopNote && mainNote == nullptr)
            mainNote = section->GetMainNote();
        VoiceSectionChord(scale, sections, i, voicing, mainNote);
        previousDegree = scale.DegreeOf(section->chord.GetRootNote(&scale), nullptr);
    }
}
