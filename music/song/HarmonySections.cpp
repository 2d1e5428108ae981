// The operations of one melody section: metre weighting, pitch-class weights, the main note,
// thinning and pitch-class comparisons; and the comparators the section lists sort with.
#include "music/song/HarmonySections.h"

#include <cmath>
#include <limits>

#include "core/TickGrid.h"

namespace {

// Added to 1 by a note's place in the grid's four steps.
constexpr float kMetreFactors[4] = {0.4f, -0.1f, 0.3f, 0.0f};
// The float just below 0.4: a note off every step of the grid.
constexpr float kOffGridFactor = 0.39999998f;
// Applied once to notes at the highest or lowest pitch of a section, on top of the metre factor.
constexpr float kOuterPitchFactor = 1.2f;

// Weights are compared as whole thousandths, so 1.2341 and 1.2349 both give 1234 and count as
// equal. Values too large or too small for int32 are clamped before the cast.
int32 thousandths(float weight)
{
    const double scaled = double(weight) * 1000.0;
    // A weight that is not a number ranks as 0 rather than reaching an undefined conversion.
    if (!(scaled == scaled))
        return 0;
    if (scaled >= double(std::numeric_limits<int32>::max()))
        return std::numeric_limits<int32>::max();
    if (scaled <= double(std::numeric_limits<int32>::min()))
        return std::numeric_limits<int32>::min();
    return int32(scaled);
}

// Callers take pitch % 12 after this test; a negative pitch would give a negative remainder and so
// a bad index or shift.
bool isPitch(int32 pitch)
{
    return pitch >= 0 && pitch <= 127;
}

void deleteAll(TList<harm_note*>& list)
{
    for (harm_note* note : list)
        delete note;
    list.MakeEmpty();
}

} // namespace

note_section_harm::~note_section_harm()
{
    DeleteNotes();
}

void note_section_harm::DeleteNotes()
{
    deleteAll(notes);
    deleteAll(pitchSummary);
}

// WeightNotesByMetre divides the result by four, so the steps are 64, 128 or 256 ticks, depending
// on the section's length.
int32 note_section_harm::GetMetreGrid() const
{
    if (length <= 256)
        return 256;
    if (length <= 512)
        return 512;
    return 1024;
}

// Multiplies the stored weights in place, so a second call compounds the first.
void note_section_harm::WeightNotesByMetre(int32 grid)
{
    // At least 1, since it is used as a divisor below.
    const int32 step = grid / 4 > 0 ? grid / 4 : 1;
    int32 highest = 0;
    int32 lowest = 127;
    for (harm_note* note : notes) {
        // Starts are rounded to 64 ticks first, so slightly uneven playing still meets a step.
        // With grid 1024 the step is 256: a note at 512 is on step 2 and gets 1.3, while one at
        // 320 is off the steps and gets about 0.4.
        const int32 position = RoundTickToGrid(note->start, 64);
        if (PositiveModulo(position, step) != 0)
            note->weight *= kOffGridFactor;
        else
            note->weight *= 1.0f + kMetreFactors[PositiveModulo(position / step, 4)];
        if (note->pitch > highest)
            highest = note->pitch;
        if (note->pitch < lowest)
            lowest = note->pitch;
    }
    // Needs a loop of its own, because the outer pitches are known only after the first has seen
    // the whole section.
    for (harm_note* note : notes) {
        if (note->pitch == highest || note->pitch == lowest)
            note->weight *= kOuterPitchFactor;
    }
}

// The entries are new notes that sum weight and length per pitch class, so the section's own notes
// stay unchanged. An entry keeps the pitch and start of the first note found in its class.
void note_section_harm::GetPitchClassWeights(TObjectList<harm_note*>& out) const
{
    out.MakeEmpty();
    harm_note* byClass[12] = {};
    for (const harm_note* note : notes) {
        harm_note*& entry = byClass[PitchClassOf(note->pitch)];
        if (entry == nullptr) {
            entry = new harm_note(*note);
            out.Add(entry);
        } else {
            entry->weight += note->weight;
            entry->length += note->length;
        }
    }
    out.Sort([](const harm_note* a, const harm_note* b) { return CompareByWeight(a, b) < 0; });
}

harm_note* note_section_harm::GetMainNote()
{
    if (notes.IsEmpty())
        return nullptr;
    // A single note is returned without weighting, so its weight stays as it was.
    if (notes.Count() == 1)
        return notes.First();
    WeightNotesByMetre(GetMetreGrid());
    TObjectList<harm_note*> classes;
    GetPitchClassWeights(classes);
    const int32 mainClass = PitchClassOf(classes.First()->pitch);
    // Returns the first note in list order of the heaviest class, which need not be the heaviest
    // note: two Cs of weight 1.0 outweigh one E of 1.5. The note still belongs to the section.
    const int32 index = notes.FindFrom([&](const harm_note* note) { return PitchClassOf(note->pitch) == mainClass; }, 0);
    return notes.ItemAt(index);
}

void note_section_harm::DropIrrelevantNotes()
{
    // This weighting adds to any done before, for example by GetMainNote.
    WeightNotesByMetre(GetMetreGrid());
    TObjectList<harm_note*> classes;
    GetPitchClassWeights(classes);
    while (classes.Count() > 3) {
        const int16 weakestPitch = classes.Last()->pitch;
        // The index advances only when nothing was removed, because the following note moves into
        // the freed place.
        for (int32 i = 0; i < notes.Count();) {
            if (notes.ItemAt(i)->pitch == weakestPitch)
                delete notes.RemoveItemAt(i);
            else
                ++i;
        }
        classes.RemoveItemAt(classes.Count() - 1);
    }
}

// counts may be null; otherwise it must have room for twelve values. Pitches outside 0..127 are
// left out.
int32 note_section_harm::CountPitchClasses(int32* counts) const
{
    int32 perClass[12] = {};
    int32 distinct = 0;
    for (const harm_note* note : notes) {
        if (!isPitch(note->pitch))
            continue;
        // The old count is compared, so a class adds to distinct only at its first note.
        if (perClass[note->pitch % 12]++ == 0)
            ++distinct;
    }
    if (counts != nullptr) {
        for (int32 i = 0; i < 12; ++i)
            counts[i] = perClass[i];
    }
    return distinct;
}

int32 note_section_harm::GetPitchClassMask() const
{
    int32 mask = 0;
    for (const harm_note* note : notes) {
        // Class 0 is the highest of twelve bits and class 11 the lowest. Pitches 60, 64 and 67
        // give 2048 + 128 + 16 = 2192, and octave doublings change nothing.
        if (isPitch(note->pitch))
            mask |= 2048 >> (note->pitch % 12);
    }
    return mask;
}

// Counts the classes found in just one of the two sections, so 0 means equal sets. C E G against A
// C E has one on either side and returns 2.
int32 note_section_harm::ComparePitchClasses(const note_section_harm& other, int32* onlyHere,
    int32* onlyThere) const
{
    const int32 here = GetPitchClassMask();
    const int32 there = other.GetPitchClassMask();
    const int32 hereOnly = __builtin_popcount(uint32(here & ~there));
    const int32 thereOnly = __builtin_popcount(uint32(there & ~here));
    if (onlyHere != nullptr)
        *onlyHere = hereOnly;
    if (onlyThere != nullptr)
        *onlyThere = thereOnly;
    return hereOnly + thereOnly;
}

// Merges by exact pitch, unlike GetPitchClassWeights, so octaves stay separate. The old entries
// are deleted first, which invalidates pointers to them.
void note_section_harm::RebuildPitchSummary()
{
    deleteAll(pitchSummary);
    for (const harm_note* note : notes) {
        const int32 index = pitchSummary.FindFrom([&](const harm_note* entry) { return entry->pitch == note->pitch; }, 0);
        if (index < 0) {
            pitchSummary.Add(new harm_note(*note));
        } else {
            harm_note* entry = pitchSummary.ItemAt(index);
            entry->weight += note->weight;
            entry->length += note->length;
        }
    }
    pitchSummary.Sort([](const harm_note* a, const harm_note* b) { return CompareByWeight(a, b) < 0; });
}

// Deletes the sections together with their notes, then empties the list so that it holds no
// dangling pointers.
void DeleteHarmonySections(TList<note_section_harm*>& sections)
{
    for (note_section_harm* section : sections)
        delete section;
    sections.MakeEmpty();
}

// The result lies between floor and floor + 11. For pitch 64 and floor 55 the classes are 4 and 7:
// 55 - 7 + 4 = 52 falls below the floor, so 12 is added and 64 comes out.
int16 PitchClassAtOrAbove(int16 pitch, int16 floor)
{
    const int32 pitchClass = PitchClassOf(pitch);
    const int32 floorClass = PitchClassOf(floor);
    int32 result = int32(floor) - floorClass + pitchClass;
    if (pitchClass < floorClass)
        result += 12;
    return int16(result);
}

// Negative means a sorts first: the heavier note, or the earlier one when the weights tie.
int CompareByWeight(const harm_note* a, const harm_note* b)
{
    const int32 weightA = thousandths(a->weight);
    const int32 weightB = thousandths(b->weight);
    if (weightA != weightB)
        return weightA > weightB ? -1 : 1;
    if (a->start != b->start)
        return a->start < b->start ? -1 : 1;
    return 0;
}

int CompareSectionsByStart(const note_section_harm* a, const note_section_harm* b)
{
    if (a->start != b->start)
        return a->start < b->start ? -1 : 1;
    return 0;
}
