// Chord recognition: the block-chord method, for music of chords struck together.
#include <algorithm>
#include <unordered_map>

#include "music/chords/ChordDetectionSteps.h"
#include "core/TickGrid.h"

namespace {

// Notes struck this close to a section's edges belong to it.
constexpr int32 kTolerance = 24;
constexpr int32 kGrid = 64;

// Chords that read the same: both without name or notes, or equal in everything but name.
bool sameChord(const BasicChord& a, const BasicChord& b)
{
    if (!a.HasNameAndNotes() || !b.HasNameAndNotes())
        return !a.HasNameAndNotes() && !b.HasNameAndNotes();
    if (a.noteCount != b.noteCount || a.root != b.root || a.bass != b.bass || a.rootAlteration != b.rootAlteration
        || a.bassAlteration != b.bassAlteration || a.scaleRelative != b.scaleRelative || a.kind != b.kind
        || !a.voicingText.EqualsString(b.voicingText))
        return false;
    for (int32 i = 0; i < a.noteCount; ++i) {
        if (a.notes[i] != b.notes[i])
            return false;
    }
    return true;
}

// Sections from one onset to the next (onsets within the tolerance of a section's start
// belong to it), their edges snapped to the 64-tick grid.
Sections cutAtOnsets(const RecognitionNotes& notes, int64 start, int64 limit)
{
    Sections sections;
    int64 position = start;
    while (position < limit) {
        const int32 later = notes.FirstStartingAfter(position + kTolerance);
        const bool laterOnset = later < notes.Count() && notes.At(later).start < limit;
        const int64 end = std::min(laterOnset ? int64(notes.At(later).start) : limit, position + kMaxSectionLength);
        auto section = std::make_unique<chordsection>();
        PrepareChordSectionWithTolerance(notes, *section, position, end - position, kTolerance);
        if (section->notes.IsEmpty()) {
            if (!laterOnset)
                break;
            // Nothing struck here: the section reaches to the end of the next note.
            const int64 stretched = std::min(int64(notes.At(later).end), position + kMaxSectionLength);
            PrepareChordSectionWithTolerance(notes, *section, position, stretched - position, kTolerance);
            if (section->notes.IsEmpty()) {
                if (!sections.empty())
                    sections.back()->length += stretched - position;
                position = stretched;
                continue;
            }
        }
        section->start = RoundTickToGrid(int32(position), kGrid);
        section->length = RoundTickToGrid64(section->length, kGrid);
        const bool last = section->length == 0;
        position += section->length;
        sections.push_back(std::move(section));
        if (last)
            break;
    }
    // The first section begins at the start and each reaches to the next one's start, so
    // that the chords tile the range also where an empty stretch was passed over.
    const int64 firstStart = RoundTickToGrid(int32(start), kGrid);
    if (!sections.empty() && sections[0]->start != firstStart) {
        sections[0]->length += sections[0]->start - firstStart;
        sections[0]->start = firstStart;
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i)
        sections[i]->length = sections[i + 1]->start - sections[i]->start;
    return sections;
}

// What the chord lookup of a section reads of it: its pitch classes, how many entries it has
// and the pitch class of its bass (-1 without one).
int32 lookupKey(const chordsection& section)
{
    int32 mask = 0;
    for (const notequality& note : section.notes)
        mask |= 1 << note.pitchClass;
    const int32 bassClass = section.bass < 0 ? -1 : PitchClassOf(section.bass);
    return mask | (bassClass + 1) << 12 | std::min(section.notes.Count(), 255) << 16;
}

} // namespace

void DetectBlockChords(const RecognitionNotes& notes, int32 start, int32 end, TObjectList<BasicChord*>& out,
    const int64* weights)
{
    const int64 limit = RecognitionLimit(notes, end);
    Sections sections = cutAtOnsets(notes, start, limit);
    if (sections.empty()) {
        // Nothing struck in the range: one chord covers it.
        auto section = std::make_unique<chordsection>();
        section->chord.SetMajorTriad();
        section->start = RoundTickToGrid(start, kGrid);
        section->length = std::max<int64>(limit - section->start, kGrid);
        sections.push_back(std::move(section));
    }
    // The sections of a piece come back to the same pitch classes over the same bass again
    // and again. Each starts from a major triad and is looked up with the run's weights, so
    // the chord found depends on those two alone: it is looked up once per pair.
    std::unordered_map<int32, BasicChord> found;
    Sections merged;
    for (auto& section : sections) {
        const auto key = lookupKey(*section);
        if (const auto known = found.find(key); known != found.end()) {
            section->chord = known->second;
        } else {
            if (!FindChordForNotesForce(section->notes, section->notes.Count(), section->bass, weights, section->chord))
                section->chord.SetMajorTriad();
            found.emplace(key, section->chord);
        }
        if (!merged.empty() && sameChord(merged.back()->chord, section->chord)) {
            merged.back()->length += section->length;
            continue;
        }
        merged.push_back(std::move(section));
    }
    EmitChords(merged, out);
}
