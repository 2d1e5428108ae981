// Integer arithmetic on 32-bit ARGB colours (alpha in bits 24-31, then red, green, blue):
// mixing, alpha, luminance and distance. Called per primitive and per pixel: no tables,
// no allocation.
#pragma once

#include "core/Types.h"

// a mixed toward b's red, green and blue by b's alpha; a's alpha is kept.
uint32 BlendColors(uint32 a, uint32 b);
// The same with the given alpha byte, or a's alpha when alpha is -1.
uint32 BlendColorsSetAlpha(uint32 a, uint32 b, int32 alpha);
// An opaque colour takes the alpha; any other has its alpha multiplied by alpha / 256.
uint32 ApplyAlpha(uint32 color, uint8 alpha);
// (76 R + 152 G + 28 B) >> 8.
uint8 ColorLuminance(uint32 color);
// Scales the three bytes toward a target luminance, lifting dark channels first so that
// none of them is pushed far past 255.
void AdjustToLuminance(uint8& red, uint8& green, uint8& blue, uint8 target);
// Sum of the absolute differences of red, green and blue (0 to 765).
int32 ColorDistance(uint32 a, uint32 b);
