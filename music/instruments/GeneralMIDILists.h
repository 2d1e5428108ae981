// The two General MIDI instrument lists the program ships in "DB/Instruments": the 128
// programs, and the 47 drum sounds of notes 35 to 81, written from the code's tables by the
// library's own writer.
#pragma once

#include "core/Types.h"

// Writes "GeneralMIDI.tfINST" and "GeneralMIDIPercussion.tfINST" into the folder (plain
// text); 0, or -1 when a file could not be written.
status_t WriteGeneralMIDILists(const char* folder);
