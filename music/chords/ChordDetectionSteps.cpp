// Chord recognition: the steps the bar and block-chord methods share.
#include <algorithm>

#include "music/chords/ChordDetectionSteps.h"

#include "music/chords/ChordTypeLibrary.h"

namespace {

// The drop levels' shares of a section's weight.
constexpr float kDropShares[4] = {0, 0.02f, 0.05f, 0.20f};

int32 maskOfEntries(const chordsection& section)
{
    int32 mask = 0;
    for (const notequality& entry : section.notes)
        mask |= 1 << (11 - entry.pitchClass);
    return mask;
}

// A found "5th" becomes "Major" or "Minor" on its root when the piece uses that third.
void useThird(BasicChord& chord, const int64* weights)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr || weights == nullptr || !chord.name.Equals("5th") || chord.noteCount != 2)
        return;
    const int32 root = PitchClassOf(chord.root);
    const char* triad = weights[PitchClassOf(root + 4)] != 0 ? "Major"
        : weights[PitchClassOf(root + 3)] != 0             ? "Minor"
                                                           : nullptr;
    if (triad != nullptr && library->FindChordByName(triad, &chord) == 0)
        chord.root = int16(root);
}

void lookUp(chordsection& section, int32 count, uint32 options, const int64* weights)
{
    section.detected = FindChordForSection(section.notes, count, section.bass, section.chord);
    if (section.detected && (options & cdo_two_note_major_minor))
        useThird(section.chord, weights);
}

} // namespace

int64 RecognitionLimit(const RecognitionNotes& notes, int32 end)
{
    const int64 latest = notes.LatestEnd();
    return end > 0 && end < latest ? end : latest;
}

void SettleChord(chordsection& section, uint32 options, const int64* weights)
{
    float sum = 0;
    for (const notequality& entry : section.notes)
        sum += entry.weight;
    section.weightSum = sum;
    const bool twoNotes = (options & (cdo_two_note_chords | cdo_two_note_major_minor)) != 0;
    int32 count = section.notes.Count();
    if (count < (twoNotes ? 2 : 3))
        return;
    const uint32 dropLevel = options & 3;
    if (count >= 4 && dropLevel != 0) {
        while (count > 3 && section.notes[count - 1].weight < kDropShares[dropLevel] * sum)
            --count;
        section.notes.SetCount(count);
        if (count == 3)
            lookUp(section, count, options, weights);
        return;
    }
    lookUp(section, count, options, weights);
}

void SettleLastResort(chordsection& section)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    const int32 bass = section.bass < 0 ? -1 : PitchClassOf(section.bass);
    if (library == nullptr || library->FindSimplestChordByMaskIncludingNotes(maskOfEntries(section), bass, &section.chord) != 0)
        section.chord.SetMajorTriad();
}

void EmitChord(const BasicChord& chord, int64 start, int64 length, TObjectList<BasicChord*>& out)
{
    // Joining equal chords, or reaching to the next onset over a long empty stretch, can
    // make a section longer than a chord's 32-bit length holds: it goes out as several
    // chords of the same kind, so the chords still tile the range exactly.
    int64 position = start;
    const int64 end = start + length;
    do {
        auto* copy = new BasicChord(chord);
        copy->position = int32(position);
        copy->length = int32(std::min(end - position, kMaxSectionLength));
        out.Add(copy);
        position += copy->length;
    } while (position < end);
}

void EmitChords(const Sections& sections, TObjectList<BasicChord*>& out)
{
    out.MakeEmpty();
    out.SetGrowthStep(4096);
    for (const auto& section : sections)
        EmitChord(section->chord, section->start, section->length, out);
}
