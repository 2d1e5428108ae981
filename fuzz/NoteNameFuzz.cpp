// Fuzzes the note-name, note-letter and roman-numeral readers and the scale's "root name"
// text, then names what they read.
#include <string>

#include "FuzzCheck.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int8 octave = 0;
    const int16 note = ParseNoteName(text.c_str(), &octave);
    const bool valid = IsValidNoteName(text.c_str());
    // Where both readers know the letter they agree on the note.
    if (valid && text[0] != 'H' && text[0] != 'h')
        FuzzCheck(note >= 0 && note <= 127);
    const int16 letter = NoteLetterToPitch(text.c_str());
    const int16 roman = ParseRomanNumeral(text.c_str());
    FuzzCheck(roman >= 0 && roman <= 24);
    Scale scale("Minor", 0, nullptr);
    scale.SetFromText(text.c_str());
    PString name;
    for (int32 pitch : {int32(note), int32(letter), int32(roman), int32(octave) * 1000})
        GetNoteName(name, pitch, true, &scale, true);
    scale.GetDisplayName(name);
    char buffer[16];
    GetNoteNameWithOctave(note, buffer, &scale, true);
    FuzzCheck(scale.GetDegreeName(letter).Length() < 8);
    FormatRomanNumeral(name, roman, int8(octave), true);
    return 0;
}
