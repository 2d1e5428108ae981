// Fuzzes chord names: any text read with the built-in chord types, formatted in every naming
// mode with and without a scale (always within the name buffer), and read back.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTypeTestLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestChordTypes library;
    const std::string text(reinterpret_cast<const char*>(data), size);
    BasicChord chord(text.c_str());
    FuzzCheck(chord.IsSet());
    FuzzCheck(chord.noteCount <= BasicChord::kMaxNotes);
    Scale scale("Major", 0, nullptr);
    scale.SetRoot(size % 12);
    for (int32 mode : {0, 1, 2, 3, 7, 15}) {
        for (const Scale* with : {static_cast<const Scale*>(nullptr), static_cast<const Scale*>(&scale)}) {
            PString name;
            chord.FormatName(name, mode, with, true, true, true, true);
            FuzzCheck(name.Length() < BasicChord::kNameBufferSize);
            chord.FormatShortName(name, mode, with);
            FuzzCheck(std::strlen(chord.nameBuffer) < size_t(BasicChord::kNameBufferSize));
            BasicChord again(name.String());
            FuzzCheck(again.IsSet());
        }
    }
    chord.UpdateAbsoluteNotes(&scale);
    FuzzCheck(chord.renderedCount <= BasicChord::kMaxRenderedNotes);
    PString dump;
    chord.Dump(dump);
    return 0;
}
