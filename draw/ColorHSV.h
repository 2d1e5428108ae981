// Byte-scaled HSV and HSL: hue 0-255 for a full turn (six sectors of 42.5 steps; hue 255
// falls in sector 6, handled as sector 0), saturation, value and lightness 0-255. Packed
// HSV holds hue in bits 16-23, saturation 8-15, value 0-7 and the colour's alpha in
// 24-31. The colour forms keep the colour's alpha.
#pragma once

#include "core/Types.h"

void RGBToHSV(uint8 red, uint8 green, uint8 blue, uint8& hue, uint8& saturation,
              uint8& value);
void HSVToRGB(uint8 hue, uint8 saturation, uint8 value, uint8& red, uint8& green,
              uint8& blue);

uint32 ColorToPackedHSV(uint32 color);
uint32 RGBToPackedHSV(uint32 color);
uint32 PackedHSVToColor(uint32 packed);
uint32 PackedHSVToRGB(uint32 packed);

uint32 IncreaseSaturation(uint32 color, int32 amount);
uint32 DecreaseSaturation(uint32 color, int32 amount);
uint32 SetSaturation(uint32 color, uint8 saturation);
uint32 IncreaseBrightness(uint32 color, int32 amount);
uint32 SetBrightness(uint32 color, uint8 value);
uint32 RotateHue(uint32 color, int32 amount);

uint32 PackedHSVIncreaseSaturation(uint32 packed, int32 amount);
uint32 PackedHSVDecreaseSaturation(uint32 packed, int32 amount);
uint32 PackedHSVSetSaturation(uint32 packed, uint8 saturation);
uint32 PackedHSVRotateHue(uint32 packed, int32 amount);
uint32 PackedHSVLimitSaturation(uint32 packed, uint8 limit);

void RGBToHSL(uint8 red, uint8 green, uint8 blue, uint8& hue, uint8& lightness,
              uint8& saturation);
void HSLToRGB(uint8 hue, uint8 lightness, uint8 saturation, uint8& red, uint8& green,
              uint8& blue);
// One channel of HSLToRGB for the hue position h (-255 to 510), as a byte.
uint8 HSLChannel(float m1, float m2, float h);
