// File names of the data folder's named files (tab sets, column presets): the name made
// safe for a file name and cut so that the whole name with its extension fits.
#pragma once

#include "core/PString.h"

// The name through PString::SafeFileName, cut on a UTF-8 boundary so that it and the
// extension take at most 255 bytes, then the extension.
PString DataFileName(const PString& name, const char* extension);
