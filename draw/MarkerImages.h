// The phrase editor's note marker diamonds, 16 x 16 pixels, as built-in TGA blocks (made
// at build time by draw/tools/MakeMarkerImages.cpp): weak and medium accents, other
// notes, selected notes. Use them through BitmapForTGA.
#pragma once

#include "core/Types.h"

constexpr int32 kMarkerTGASize = 18 + 16 * 16 * 4;

extern const uint8 kWeakAccentMarkerTGA[kMarkerTGASize];
extern const uint8 kMediumAccentMarkerTGA[kMarkerTGASize];
extern const uint8 kStrongMarkerTGA[kMarkerTGASize];
extern const uint8 kSelectedMarkerTGA[kMarkerTGASize];
