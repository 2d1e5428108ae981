// Chord recognition: the block-chord method, for music of chords struck together.
#include <algorithm>
#include <bit>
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

// A section of the cutting: its range and what the chord lookup reads of its notes, the
// pitch classes struck (C in bit 0) and the lowest pitch (-1 for none); sections are many,
// so they hold no chord of their own.
struct BlockSection {
    int64 start = 0;
    int64 length = 0;
    StruckNotes struck;
};

// Sections from one onset to the next (onsets within the tolerance of a section's start
// belong to it), their edges snapped to the 64-tick grid.
std::vector<BlockSection> cutAtOnsets(const RecognitionNotes& notes, int64 start, int64 limit)
{
    std::vector<BlockSection> sections;
    int64 position = start;
    // The sections move forward through the notes, so each search starts where the last
    // one ended.
    int32 later = 0;
    int32 first = 0;
    while (position < limit) {
        later = notes.FirstStartingAfter(position + kTolerance, later);
        const bool laterOnset = later < notes.Count() && notes.At(later).start < limit;
        const int64 end = std::min(laterOnset ? int64(notes.At(later).start) : limit, position + kMaxSectionLength);
        BlockSection section{position, end - position, FindStruckNotes(notes, position, end - position, kTolerance, first)};
        if (section.struck.pitchClasses == 0) {
            if (!laterOnset)
                break;
            // Nothing struck here: the section reaches to the end of the next note.
            const int64 stretched = std::min(int64(notes.At(later).end), position + kMaxSectionLength);
            section.length = stretched - position;
            section.struck = FindStruckNotes(notes, position, section.length, kTolerance, first);
            if (section.struck.pitchClasses == 0) {
                if (!sections.empty())
                    sections.back().length += stretched - position;
                position = stretched;
                continue;
            }
        }
        section.start = RoundTickToGrid(int32(position), kGrid);
        section.length = RoundTickToGrid64(section.length, kGrid);
        const bool last = section.length == 0;
        position += section.length;
        sections.push_back(section);
        if (last)
            break;
    }
    // The first section begins at the start and each reaches to the next one's start, so
    // that the chords tile the range also where an empty stretch was passed over.
    const int64 firstStart = RoundTickToGrid(int32(start), kGrid);
    if (!sections.empty() && sections[0].start != firstStart) {
        sections[0].length += sections[0].start - firstStart;
        sections[0].start = firstStart;
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i)
        sections[i].length = sections[i + 1].start - sections[i].start;
    return sections;
}

// What the chord lookup of a section reads of it: its pitch classes, how many there are
// and the pitch class of its bass (-1 without one).
int32 lookupKey(const StruckNotes& struck)
{
    const int32 bassClass = struck.bass < 0 ? -1 : PitchClassOf(struck.bass);
    return struck.pitchClasses | (bassClass + 1) << 12 | std::popcount(uint32(struck.pitchClasses)) << 16;
}

// The chords of the sections, each looked up once per key. The sections of a piece come
// back to the same pitch classes over the same bass again and again; each lookup starts
// from a major triad with the run's weights, so the chord found depends on the key alone.
class BlockChordLookup {
public:
    explicit BlockChordLookup(const int64* weights) : fWeights(weights) {}

    // The index of the section's chord in Chords().
    size_t ChordOf(const StruckNotes& struck)
    {
        const auto [known, added] = fIndexes.try_emplace(lookupKey(struck), fChords.size());
        if (added) {
            fChords.emplace_back();
            BasicChord& chord = fChords.back();
            chord.SetMajorTriad();
            StoreStruckEntries(fEntries, struck.pitchClasses);
            if (!FindChordForNotesForce(fEntries.notes, fEntries.notes.Count(), struck.bass, fWeights, chord))
                chord.SetMajorTriad();
        }
        return known->second;
    }

    const BasicChord& Chord(size_t index) const { return fChords[index]; }

private:
    const int64* fWeights;
    std::unordered_map<int32, size_t> fIndexes;
    std::vector<BasicChord> fChords;
    chordsection fEntries;
};

struct BlockChord {
    int64 start;
    int64 length;
    size_t chord;
};

} // namespace

void DetectBlockChords(const RecognitionNotes& notes, int32 start, int32 end, TObjectList<BasicChord*>& out,
    const int64* weights)
{
    const int64 limit = RecognitionLimit(notes, end);
    BlockChordLookup lookup(weights);
    std::vector<BlockChord> merged;
    for (const BlockSection& section : cutAtOnsets(notes, start, limit)) {
        const size_t chord = lookup.ChordOf(section.struck);
        // Neighbours of the same chord are one.
        if (!merged.empty() && (merged.back().chord == chord || sameChord(lookup.Chord(merged.back().chord), lookup.Chord(chord)))) {
            merged.back().length += section.length;
            continue;
        }
        merged.push_back({section.start, section.length, chord});
    }
    if (merged.empty()) {
        // Nothing struck in the range: one chord, of no notes, covers it.
        const int64 first = RoundTickToGrid(start, kGrid);
        merged.push_back({first, std::max<int64>(limit - first, kGrid), lookup.ChordOf(StruckNotes())});
    }
    out.MakeEmpty();
    out.SetGrowthStep(4096);
    for (const BlockChord& chord : merged)
        EmitChord(lookup.Chord(chord.chord), chord.start, chord.length, out);
}
