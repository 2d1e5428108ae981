// The phrase editor's note marker diamonds, 16 x 16 pixels, as built-in TGA blocks (made
// at build time by draw/tools/MakeMarkerImages.cpp): weak and medium accents, other
// notes, selected notes. Use them through BitmapForTGA.
#pragma once

#include "core/Types.h"

constexpr int32 kMarkerTGASize = 18 + 16 * 16 * 4;

// kMarkerTGASize bytes each, their pixels on a 4-byte boundary.
extern const uint8* const kWeakAccentMarkerTGA;
extern const uint8* const kMediumAccentMarkerTGA;
extern const uint8* const kStrongMarkerTGA;
extern const uint8* const kSelectedMarkerTGA;
