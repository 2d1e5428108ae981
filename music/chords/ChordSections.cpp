// Chord recognition: weighing a section's pitch classes and looking up its chord.
#include <algorithm>
#include <array>

#include "music/chords/ChordRecognition.h"
#include "music/chords/ChordTypeLibrary.h"

namespace {

// Shares of the section's weight below which an entry counts as noise, and the entries that
// always stay.
constexpr float kNoiseShare = 0.01f;
// Even an entry below the noise share survives among the first three, so a section with one long
// note and two very short ones keeps all three pitch classes.
constexpr int32 kKeptEntries = 3;

// Puts the section back to "nothing recognised": bass -1 means no note seen yet, and the major
// triad is only a placeholder while detected is false. Both ways of preparing a section start
// here, so nothing from an earlier use of the same section stays behind.
void resetSection(chordsection& section, int64 start, int64 length)
{
    section.start = start;
    section.length = length;
    section.detected = false;
    section.chord.SetMajorTriad();
    section.bass = -1;
    // Room for the twelve pitch classes at once: sections are many and short-lived.
    section.notes.SetCount(0);
    section.notes.Reserve(12);
    section.weightSum = 0;
}

// The entries of the pitch classes that occur (in pitch-class order), heaviest first; equal
// weights keep pitch-class order.
void storeEntries(chordsection& section, const std::array<float, 12>& weights, const std::array<bool, 12>& present)
{
    // The presence flags decide what is stored, not the weights, so a pitch class that occurs with
    // a total weight of 0 still gets its entry.
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (present[size_t(pitchClass)])
            section.notes.Add(notequality{pitchClass, weights[size_t(pitchClass)]});
    }
    std::stable_sort(section.notes.begin(), section.notes.end(),
        [](const notequality& a, const notequality& b) { return a.weight > b.weight; });
    section.weightSum = 0;
    for (const notequality& entry : section.notes)
        section.weightSum += entry.weight;
}

// C is bit 11 and B is bit 0, the layout of the masks in ChordTypeLibrary: C, E and G give bits
// 11, 7 and 4, which is 0x890. The struck pitch classes run the other way (bit 0 is C), so the two
// kinds must not be mixed.
int32 maskOf(const TArray<notequality>& notes, int32 count)
{
    int32 mask = 0;
    for (int32 i = 0; i < count && i < notes.Count(); ++i)
        mask |= 1 << (11 - notes[i].pitchClass);
    return mask;
}

// A candidate of the forced lookup with its absolute notes.
BasicChord placed(const BasicChord& type, int32 root)
{
    BasicChord chord(type);
    chord.root = int16(root);
    chord.UpdateAbsoluteNotes(nullptr);
    return chord;
}

// The triad on p that the pitch classes present in the piece suggest for a lone pitch class.
const char* triadForLonePitchClass(int32 p, const int64* weights)
{
    // Each row holds the distances in semitones from p to the other two notes. The order is the
    // priority: the first row with both notes present wins, so "Major" beats "Minor" when the
    // piece has both thirds.
    static constexpr struct {
        int32 lower;
        int32 upper;
        const char* name;
    } kRows[] = {{4, 7, "Major"}, {4, 8, "Augmented"}, {4, 6, "Flat 5th"}, {3, 7, "Minor"}, {3, 6, "Diminished"},
        {3, 5, "Minor Add 4th"}, {2, 7, "Sus 2"}, {2, 6, "Sus 2 b5"}, {5, 7, "Sus 4"}, {5, 6, "Sus 4 b5"}};
    if (weights == nullptr)
        return "Major";
    auto present = [&](int32 above) { return weights[PitchClassOf(p + above)] >= 1; };
    for (const auto& row : kRows) {
        if (present(row.lower) && present(row.upper))
            return row.name;
    }
    return "Major";
}

} // namespace

// Each note adds its length to its pitch class, but a note that crosses an edge of the section
// adds only half of the part inside. In a section from 0 to 960, a note from 240 to 720 weighs
// 480, while one from 480 to 1440 weighs 0.5 * 480 = 240.
void PrepareChordSection(const RecognitionNotes& notes, chordsection& section, int64 start, int64 length)
{
    resetSection(section, start, length);
    const int64 end = start + length;
    std::array<float, 12> weights{};
    std::array<bool, 12> present{};
    // Reused by every weighing of the thread.
    thread_local std::vector<const noteinfo*> touching;
    notes.CollectTouching(start, end, touching);
    for (const noteinfo* note : touching) {
        double weight;
        // Tested first, so a note that crosses both edges is handled here; min then cuts its end
        // to the section, and it counts half the section's length.
        if (note->start < start)
            weight = 0.5 * double(std::min<int64>(note->end, end) - start);
        else if (note->end > end)
            weight = 0.5 * double(end - note->start);
        else
            weight = double(int64(note->end) - note->start);
        const int32 pitchClass = PitchClassOf(note->pitch);
        weights[size_t(pitchClass)] += float(weight);
        present[size_t(pitchClass)] = true;
        if (section.bass < 0 || note->pitch < section.bass)
            section.bass = note->pitch;
    }
    storeEntries(section, weights, present);
    // The entries are sorted heaviest first, so cutting from the tail is enough and the loop can
    // stop at the first entry that stays. With a sum of 1000, a fifth entry of 8 goes and one of
    // 12 stays. weightSum keeps the total from before the cut.
    int32 count = section.notes.Count();
    while (count > kKeptEntries && section.notes[count - 1].weight < kNoiseShare * section.weightSum)
        --count;
    section.notes.SetCount(count);
}

// Takes the notes that start at or after start - tolerance and before end - tolerance, and end no
// later than end + tolerance. With start 0, length 480 and tolerance 20, that means starts from
// -20 to 459 and ends up to 500. first goes in as the index given to the search and comes back as
// the index found.
StruckNotes FindStruckNotes(const RecognitionNotes& notes, int64 start, int64 length, int32 tolerance, int32& first)
{
    const int64 end = start + length;
    StruckNotes struck;
    first = notes.FirstStartingFrom(start - tolerance, first);
    // Notes ending within the tolerance of the end start before it less the tolerance.
    const int32 last = notes.FirstStartingFrom(end - tolerance, first);
    for (int32 i = first; i < last; ++i) {
        const noteinfo& note = notes.At(i);
        if (note.end > end + tolerance)
            continue;
        struck.pitchClasses |= 1 << PitchClassOf(note.pitch);
        if (struck.bass < 0 || note.pitch < struck.bass)
            struck.bass = note.pitch;
    }
    return struck;
}

// Every struck class weighs 1, so the stable sort leaves the entries in pitch-class order and
// weightSum equals their number. Bass, bounds and the other fields of the section are left alone.
void StoreStruckEntries(chordsection& section, int32 pitchClasses)
{
    section.notes.SetCount(0);
    std::array<float, 12> weights{};
    std::array<bool, 12> present{};
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        present[size_t(pitchClass)] = (pitchClasses & (1 << pitchClass)) != 0;
        weights[size_t(pitchClass)] = present[size_t(pitchClass)] ? 1.0f : 0.0f;
    }
    storeEntries(section, weights, present);
}

// Lengths play no part here, so there is no noise cut: up to twelve entries can remain.
void PrepareChordSectionWithTolerance(const RecognitionNotes& notes, chordsection& section, int64 start,
    int64 length, int32 tolerance)
{
    resetSection(section, start, length);
    int32 first = 0;
    const StruckNotes struck = FindStruckNotes(notes, start, length, tolerance, first);
    section.bass = struck.bass;
    StoreStruckEntries(section, struck.pitchClasses);
}

// Looks first for an exact match on the bass, then for one on any root, and prefers the second
// only if it has fewer notes. Both cover the same pitch classes, so fewer notes means fewer
// doublings; on equal counts the chord found through the bass stays.
bool FindChordForSection(const TArray<notequality>& notes, int32 count, int32 bass, BasicChord& chord)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr)
        return false;
    const int32 mask = maskOf(notes, count);
    // A failed lookup leaves the chord as it was.
    if (library->FindChordByMaskAtRoot(mask, bass < 0 ? -1 : PitchClassOf(bass), &chord) != 0)
        return false;
    thread_local BasicChord anyRoot;
    if (library->FindChordByMaskAtRoot(mask, -1, &anyRoot) == 0 && anyRoot.noteCount < chord.noteCount)
        chord = anyRoot;
    return true;
}

// Goes from strict to loose: an exact match, then a triad for a lone pitch class, then the
// cheapest chord that contains all the entries. On false, chord is unchanged.
bool FindChordForNotesForce(const TArray<notequality>& notes, int32 count, int32 bass, const int64* weights,
    BasicChord& chord)
{
    if (FindChordForSection(notes, count, bass, chord))
        return true;
    count = std::min(count, notes.Count());
    if (count <= 0)
        return false;
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (count == 1) {
        const int32 p = notes[0].pitchClass;
        if (library == nullptr || library->FindChordByName(triadForLonePitchClass(p, weights), &chord) != 0)
            chord.SetMajorTriad();
        // Set after the lookup, because both the library type and the fallback triad bring a root
        // of their own.
        chord.root = int16(p);
        return true;
    }
    if (library == nullptr)
        return false;
    const int32 mask = maskOf(notes, count);
    // The order matters, since equal penalties go to the earlier candidate: major triads from C
    // up, then minor ones, then the other types in library order.
    std::vector<BasicChord> candidates;
    for (const char* triad : {"Major", "Minor"}) {
        BasicChord type;
        if (library->FindChordByName(triad, &type) != 0)
            continue;
        for (int32 root = 0; root < 12; ++root) {
            BasicChord candidate = placed(type, root);
            if ((candidate.GetPitchClassMask() & mask) == mask)
                candidates.push_back(candidate);
        }
    }
    std::vector<BasicChord*> others;
    // Basic types are skipped because the major and minor triads are already in the list. The
    // collected chords belong to this method, so each is copied and then deleted.
    library->CollectChordsContainingMask(mask, others, true);
    for (BasicChord* other : others) {
        candidates.push_back(*other);
        delete other;
    }
    if (candidates.empty())
        return false;
    const int32 bassClass = bass < 0 ? -1 : PitchClassOf(bass);
    // The lowest value wins. For C and E over bass C without weights, C major costs 3 * 3 = 9,
    // while A minor costs 9 + 1 + 1 = 11, as its root is neither among the entries nor the bass.
    // With weights, each chord note whose pitch class occurs in the piece takes off 2, so a larger
    // chord can make up part of its 3 per note.
    auto penalty = [&](const BasicChord& candidate) {
        const int32 root = PitchClassOf(candidate.root);
        int32 value = 3 * candidate.noteCount;
        value += (mask & (1 << (11 - root))) == 0 ? 1 : 0;
        value += root != bassClass ? 1 : 0;
        if (weights != nullptr) {
            for (int32 i = 0; i < candidate.absoluteCount; ++i)
                value -= weights[PitchClassOf(candidate.absoluteNotes[i])] != 0 ? 2 : 0;
        }
        return value;
    };
    size_t best = 0;
    int32 bestPenalty = penalty(candidates[0]);
    for (size_t i = 1; i < candidates.size(); ++i) {
        const int32 value = penalty(candidates[i]);
        if (value < bestPenalty) {
            bestPenalty = value;
            best = i;
        }
    }
    chord = candidates[best];
    return true;
}
