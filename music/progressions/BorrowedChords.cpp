// Chords borrowed from the parallel modes (modal interchange), and the progression variation
// that puts them in place of some of a progression's chords.
#include <vector>

#include "core/ByteScatter.h"
#include "core/RandomNumbers.h"
#include "core/TArray.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordSuggestions.h"
#include "music/progressions/SuggestionSupport.h"

namespace {

// One chord on offer. The degree counts from 0 and is compared with the root of the chord being
// replaced; the chord text is parsed for the scale test and is also the name handed out, so it has
// to be a spelling BasicChord can read.
struct BorrowedRow {
    int8 degree;
    const char* chord;
    float weight;
    const char* label;
    const char* description;
};

constexpr float kCommon = kCommonSuggestion;
constexpr float kLess = kLessCommonSuggestion;
constexpr float kRare = kRareSuggestion;

// By degree, in the order they are offered. A label names the first source mode and how many
// more the description lists.
constexpr BorrowedRow kBorrowedRows[] = {
    {0, "I", kCommon, "(Ionian +2)", "from Ionian (Natural Major), Lydian, Mixolydian"},
    {0, "Im", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Dorian, Phrygian"},
    {0, "Imaj7", kCommon, "(Ionian +1)", "from Ionian (Natural Major) and Lydian"},
    {0, "I7", kLess, "(Mixolydian)", "from Mixolydian"},
    {0, "Im7", kLess, "(Aeolian +2)", "from Aeolian (Natural Minor), Dorian, Phrygian"},
    {0, "Im6", kLess, "(Dorian +1)", "from Dorian, Melodic Minor"},
    {0, "Im7b5", kRare, "(Locrian)", "from Locrian"},
    {0, "Iminmaj7", kRare, "(Harm+Mel Minor)", "from Harmonic Minor, Melodic Minor"},
    {1, "II", kCommon, "(Lydian)", "from Lydian"},
    {1, "IIm", kCommon, "(Ionian +3)", "from Ionian (Natural Major), Dorian, Mixolydian, Melodic Minor"},
    {1, "bII", kCommon, "(Locrian +1)", "from Locrian, Phrygian"},
    {1, "II7", kCommon, "(Lydian)", "from Lydian"},
    {1, "IIm7", kCommon, "(Ionian +3)", "from Ionian (Natural Major), Dorian, Mixolydian, Melodic Minor"},
    {1, "IIm7b5", kCommon, "(Aeolian)", "from Aeolian (Natural Minor)"},
    {1, "bIImaj7", kCommon, "(Phrygian +1)", "from Phrygian, Locrian"},
    {2, "IIIm", kCommon, "(Ionian +2)", "from Ionian (Natural Major), Lydian, Phrygian"},
    {2, "bIII", kCommon, "(Dorian +2)", "from Dorian, Aeolian (Natural Minor), Phrygian"},
    {2, "IIIm7", kCommon, "(Ionian +2)", "from Ionian (Natural Major), Lydian, Melodic Minor"},
    {2, "bIIImaj7", kCommon, "(Dorian +1)", "from Dorian, Aeolian (Natural Minor)"},
    {2, "IIIm7b5", kLess, "(Mixolydian)", "from Mixolydian"},
    {2, "bIII7", kRare, "(Phrygian)", "from Phrygian"},
    {2, "bIIIm", kRare, "(Locrian)", "from Locrian"},
    {2, "bIIIm7", kRare, "(Locrian)", "from Locrian"},
    {3, "IV", kCommon, "(Ionian +2)", "from Ionian, Dorian, Mixolydian"},
    {3, "IVm", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Phrygian, Locrian"},
    {3, "IV7", kCommon, "(Dorian)", "from Dorian"},
    {3, "IVmaj7", kCommon, "(Ionian +1)", "from Ionian, Mixolydian"},
    {3, "IVm7", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Phrygian, Locrian"},
    {3, "IVm6", kCommon, "(Aeolian)", "from Aeolian (Natural Minor)"},
    {3, "#IVm7b5", kCommon, "(Lydian)", "from Lydian"},
    {4, "V", kCommon, "(Ionian +1)", "from Ionian, Lydian"},
    {4, "Vm", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Dorian, Mixolydian"},
    {4, "bV", kCommon, "(Locrian)", "from Locrian"},
    {4, "V7", kCommon, "(Ionian)", "from Ionian"},
    {4, "Vm7", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Dorian, Mixolydian"},
    {4, "bVmaj7", kCommon, "(Locrian)", "from Locrian"},
    {4, "Vmaj7", kRare, "(Lydian)", "from Lydian"},
    {4, "Vm7b5", kRare, "(Phrygian)", "from Phrygian"},
    {5, "VIm", kCommon, "(Ionian +2)", "from Ionian, Lydian, Mixolydian"},
    {5, "bVI", kCommon, "(Aeolian +2)", "from Aeolian (Natural Minor), Phrygian, Locrian"},
    {5, "VIm7", kCommon, "(Ionian +2)", "from Ionian, Lydian, Mixolydian"},
    {5, "bVImaj7", kCommon, "(Aeolian +1)", "from Aeolian (Natural Minor), Phrygian"},
    {5, "VIm7b5", kLess, "(Dorian)", "from Dorian"},
    {5, "bVI7", kRare, "(Locrian)", "from Locrian"},
    {6, "VIIm7b5", kCommon, "(Ionian)", "from Ionian"},
    {6, "bVIImaj7", kCommon, "(Mixolydian +1)", "from Mixolydian, Dorian"},
    {6, "VIIm", kRare, "(Lydian)", "from Lydian"},
    {6, "VIIm7", kRare, "(Lydian)", "from Lydian"},
    {6, "bVII7", kRare, "(Aeolian)", "from Aeolian (Natural Minor)"},
    {6, "bVIIm7", kRare, "(Phrygian +1)", "from Phrygian, Locrian"},
};
// Catches a row lost or added by mistake. The search walks the whole array and does not use the
// 50.
static_assert(sizeof(kBorrowedRows) / sizeof(kBorrowedRows[0]) == 50);

// An index below count from 15 bits of the process-wide generator.
int32 drawIndex(int32 count)
{
    // The low 15 bits give 32768 steps, from 0 up to 32767 / 32768, so x stays below 1.
    const double x = double(RandomUInt32() & 0x7FFF) / 32768.0;
    // The three highest draws (32765 to 32767) go straight to the last index; the rest scale down,
    // so count 8 with draw 16384 gives 4. A count of 0 would yield 0 or -1, so callers check for
    // an empty list first.
    return x > 0.9999 ? count - 1 : int32(double(count) * x);
}

// Bit n of the mask admits chords whose root is n: a mask of 17 (bits 0 and 4) admits roots 0 and
// 4.
bool isCandidate(const BasicChord* chord, int32 degreeMask)
{
    // The root is cut to five bits because shifting a 32-bit value by 32 or more is undefined; the
    // shift is done unsigned so that bit 31 works like the others.
    return ((uint32(degreeMask) >> (chord->root & 31)) & 1) != 0;
}

} // namespace

// Appends to the list without clearing it. The caller owns the new ChordInfo objects and has to
// delete them. Without a scale nothing is added.
void GetBorrowedChordSuggestions(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out)
{
    if (scale == nullptr)
        return;
    // The degree alone chooses the rows: its accidental and the chord's type play no part.
    const int32 degree = DegreeCopy(chord, scale).root;
    for (const BorrowedRow& row : kBorrowedRows) {
        if (row.degree != degree)
            continue;
        const BasicChord borrowed(row.chord);
        // A chord whose notes all lie in the scale is not borrowed, so it is left out: in a major
        // scale the row "I" is dropped, while "Im" stays because its minor third is foreign to the
        // scale.
        if (!scale->ContainsAllChordNotes(&borrowed))
            out.Add(new ChordInfo(row.chord, row.weight, row.label, row.description));
    }
}

// Adds the names to the end of the vector in table order and frees each suggestion once its name
// has been stored.
void ListBorrowedChordNames(const BasicChord& chord, const Scale& scale, std::vector<PString>& names)
{
    TList<ChordInfo*> suggestions;
    GetBorrowedChordSuggestions(chord, &scale, suggestions);
    for (ChordInfo* suggestion : suggestions) {
        names.push_back(suggestion->name);
        delete suggestion;
    }
}

// Renames up to count of the chords admitted by the mask, in place, and returns how many were
// renamed. That can be less than count, when there are too few candidates or when a chosen chord
// has nothing to borrow.
int32 ChordProgression::AddBorrowedChords(int32 count, int32 degreeMask, const Scale* scale)
{
    if (count <= 0)
        return 0;
    // The candidates are counted first because the chosen array has one slot for each of them, not
    // one for each chord of the progression.
    const int32 candidates = fChords.CountIf([degreeMask](const BasicChord* chord) {
        return isCandidate(chord, degreeMask);
    });
    TArray<uint8> chosen(candidates, candidates, TArray<uint8>::kDefaultGrowthStep);
    // The number is capped at the slots available: a count of 5 with 3 candidates asks for 3.
    ScatterValues(chosen, count < candidates ? count : candidates, 1, 0, nullptr);
    int32 candidate = 0;
    int32 replaced = 0;
    for (BasicChord* chord : fChords) {
        if (!isCandidate(chord, degreeMask))
            continue;
        // The index moves on for every candidate, chosen or not. It has to follow the same test as
        // the count above, or the slots would no longer line up with the chords.
        if (chosen[candidate++] == 0)
            continue;
        TList<ChordInfo*> suggestions;
        GetBorrowedChordSuggestions(*chord, scale, suggestions);
        // A chosen chord without suggestions keeps its name and is not counted, and no other
        // candidate takes its turn. With a null scale this happens to every chosen chord, so the
        // result is 0.
        if (suggestions.Count() > 0) {
            // Every suggestion has the same chance: the weights play no part here.
            chord->SetName(suggestions.ItemAt(drawIndex(suggestions.Count()))->name.String());
            ++replaced;
        }
        // Freed only after the rename, which reads the name out of one of these objects.
        for (ChordInfo* suggestion : suggestions)
            delete suggestion;
    }
    return replaced;
}
