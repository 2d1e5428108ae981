// The built-in tunings, from the six-string guitar to pedal steel and bass, with the open notes
// named in their display names.
#include <initializer_list>

#include "music/chords/NoteNames.h"
#include "music/guitar/GuitarTuning.h"

namespace {

// Turns a constant table of names and open notes into the list of guitar_tuning objects that
// GetGuitarTunings hands out. The first call runs buildTunings, which copies each row into a
// tuning and lets displayName add the note names; later calls return the same list. Rows without
// notes become entries with a string count of 0 and keep their text unchanged, which is how
// separators and headings travel in the same list.
struct BuiltinTuning {
    const char* name;
    std::initializer_list<uint8> openNotes;
};

// The finished list keeps the order of these rows. A row may hold at most 12 notes, because
// buildTunings fills one slot per note. Notes stand in string order, which does not have to rise:
// the 4-string cuatro ends with 66, 59.
const BuiltinTuning kBuiltinTunings[] = {
    {"Standard Tuning", {40, 45, 50, 55, 59, 64}},
    {"Bass Guitar Standard Tuning", {28, 33, 38, 43}},
    {"4-string Cuatro Tuning", {57, 62, 66, 59}},
    {"5-string Bass Guitar Standard Tuning", {23, 28, 33, 38, 43}},
    {"6-string Bass Guitar Standard Tuning", {23, 28, 33, 38, 43, 48}},
    {"7-string Standard Tuning", {35, 40, 45, 50, 55, 59, 64}},
    {"8-string Standard Tuning", {30, 35, 40, 45, 50, 55, 59, 64}},
    {"8-string Pedal Steel B6 Tuning", {47, 50, 54, 56, 59, 62, 66, 68}},
    {"8-string Pedal Steel E7 Tuning", {47, 50, 52, 56, 59, 64, 68, 62}},
    {"10-string Pedal Steel E9 Tuning", {47, 50, 52, 54, 56, 59, 64, 68, 63, 66}},
    {"10-string Pedal Steel C6 Tuning", {36, 41, 45, 48, 52, 55, 57, 60, 64, 62}},
    {"10-string Cuatro Tuning", {59, 47, 64, 52, 57, 57, 62, 62, 67, 67}},
    {"12-string Pedal Steel Universal E9/B6 Tuning", {48, 52, 54, 56, 59, 61, 64, 66, 68, 71, 63, 62}},
    {"-", {}},
    {"-6-string tunings:", {}},
    {"Drop D Tuning", {38, 45, 50, 55, 59, 64}},
    {"Open D Tuning", {38, 45, 50, 54, 57, 62}},
    {"Open G Tuning", {38, 43, 50, 55, 59, 62}},
    {"Open E Tuning", {40, 47, 52, 56, 59, 64}},
    {"DADGAD Tuning", {38, 45, 50, 55, 57, 62}},
    {"Open C Tuning", {36, 43, 48, 55, 60, 64}},
    {"Drop C Tuning", {36, 43, 48, 53, 57, 62}},
    {"Double Drop D Tuning", {38, 45, 50, 55, 59, 62}},
    {"Half Step Down Tuning", {39, 44, 49, 54, 58, 63}},
    {"Whole Step Down Tuning", {38, 43, 48, 53, 57, 62}},
    {"Open A Tuning", {36, 45, 50, 55, 59, 64}},
    {"Open E Minor Tuning", {40, 47, 52, 55, 59, 64}},
    {"Open D Minor Tuning", {38, 45, 50, 53, 57, 62}},
    {"Open G Minor Tuning", {38, 43, 50, 53, 57, 62}},
    {"Dobro Open G Tuning", {38, 43, 50, 55, 59, 62}},
    {"Dobro High G Tuning", {38, 43, 50, 55, 59, 67}},
    {"New Standard Tuning", {38, 45, 52, 59, 64, 69}},
    {"Nashville Tuning", {52, 59, 64, 69, 74, 79}},
    {"All Fourths Tuning", {36, 41, 46, 51, 56, 61}},
    {"Open C Minor Tuning", {36, 43, 48, 51, 55, 60}},
    {"C6 Tuning", {48, 55, 60, 64, 67, 72}},
    {"CGCGCE Tuning", {48, 55, 60, 67, 72, 76}},
    {"Open D Minor 7 Tuning", {38, 45, 50, 53, 57, 69}},
    {"Open E Major Tuning", {40, 47, 54, 59, 64, 69}},
    {"Open G Major Tuning", {38, 43, 47, 50, 55, 59}},
    {"Open A Minor Tuning", {36, 45, 52, 57, 64, 69}},
    {"Open A Major Tuning", {36, 45, 52, 56, 61, 64}},
    {"Open B Minor Tuning", {38, 47, 54, 59, 62, 69}},
    {"Open C6 Tuning", {48, 55, 60, 64, 67, 71}},
    {"-", {}},
    {"-Bass tunings:", {}},
    {"Bass Drop D Tuning", {26, 33, 38, 43}},
    {"Bass Drop C Tuning", {24, 31, 36, 41}},
    {"Bass Half-Step Down (Eb) Tuning", {27, 32, 37, 42}},
    {"Bass Whole-Step Down (D) Tuning", {26, 31, 36, 41}},
    {"Bass C-G-D-A Tuning", {24, 31, 38, 45}},
};

// "Standard Tuning (E2 A2 D3 G3 B3 E4)".
PString displayName(const char* name, const guitar_tuning& tuning)
{
    // Reads the notes from the tuning, so stringCount and openNotes have to be filled first. The
    // row {26, 33, 38, 43} becomes "Bass Drop D Tuning (D1 A1 D2 G2)".
    PString text(name);
    text.Append(" (");
    for (int32 i = 0; i < tuning.stringCount; ++i) {
        PString note;
        GetNoteName(note, tuning.openNotes[i], true, nullptr, false);
        if (i > 0)
            text.AppendChar(' ');
        text.AppendString(note);
    }
    text.AppendChar(')');
    return text;
}

TArray<guitar_tuning> buildTunings()
{
    TArray<guitar_tuning> tunings;
    for (const BuiltinTuning& builtin : kBuiltinTunings) {
        guitar_tuning tuning;
        tuning.stringCount = int8(builtin.openNotes.size());
        int32 string = 0;
        for (uint8 note : builtin.openNotes)
            tuning.openNotes[string++] = note;
        // A new guitar_tuning starts with six default notes, so the unused slots are cleared:
        // without this a four-string bass would keep 59 and 64 in slots 4 and 5.
        for (; string < kGuitarMaxStrings; ++string)
            tuning.openNotes[string] = 0;
        // The names are complete before the list is published, so no thread sees half of one.
        tuning.name = tuning.stringCount > 0 ? displayName(builtin.name, tuning) : PString(builtin.name);
        tunings.Add(tuning);
    }
    return tunings;
}

} // namespace

const TArray<guitar_tuning>& GetGuitarTunings()
{
    // Callers share this one list by reference and may keep the reference without copying, until
    // static objects are destroyed at exit.
    static const TArray<guitar_tuning> tunings = buildTunings();
    return tunings;
}
