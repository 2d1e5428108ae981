// The built-in colour presets as colour-set blobs, assembled on each request.
#pragma once

#include <vector>

#include "core/Types.h"

// Fills blob with the preset's colour set; false (and an empty blob) for an unknown name.
// Names compare case-sensitively.
bool BuildColorPreset(const char* presetName, std::vector<uint8>& blob);
