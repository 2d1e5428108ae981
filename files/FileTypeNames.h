// The type text of a file, found from its name alone.
#pragma once

#include "core/PString.h"

// The shared MIME database's description of the name's type ("WAV audio"); else the
// extension in capitals and " File" ("XYZ File"); "File" for a name without extension.
PString FileTypeName(const char* name);
// The type text of a pipe, a socket or a device (by its st_mode bits), whatever its name
// says: the shared MIME database's description with a capital ("Pipe", "Character device");
// "Device" when the database has none.
PString SpecialEntryTypeName(uint32 mode);
