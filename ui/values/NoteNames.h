// The names of the MIDI note numbers 0 to 127 as sliders show and read them: the pitch
// class, then the octave (note / 12 - 1), so 0 is "C-1", 60 "C4" and 127 "G9".
#pragma once

// Black keys as C#, D#, F#, G#, A#: the spelling sliders write.
extern const char* const kSharpNoteNames[128];
// Black keys as Db, Eb, Gb, Ab, Bb: read as well.
extern const char* const kFlatNoteNames[128];
