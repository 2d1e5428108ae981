// The type text of a file, found from its name alone.
#pragma once

#include "core/PString.h"

// The shared MIME database's description of the name's type ("WAV audio"); else the
// extension in capitals and " File" ("XYZ File"); "File" for a name without extension.
PString FileTypeName(const char* name);
