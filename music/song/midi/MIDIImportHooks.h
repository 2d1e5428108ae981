// The MIDI file reader's hooks that fill a MIDIFileImport.
#pragma once

#include "core/Types.h"

class MIDIFileImport;

// Parses the bytes into the import with a reader of its own.
void ReadMIDIImport(MIDIFileImport& import, const uint8* bytes, int64 size);
