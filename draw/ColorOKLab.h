// The sRGB transfer functions and the perceptual OKLab space with its polar form OKLCH
// (ui_hcl_color), for the colour selector, token editing and OKLCH gradients.
#pragma once

#include "core/Types.h"

// An OKLCH colour: hue in degrees (0 to 360), chroma and lightness in OKLab units
// (lightness 0 to 1 for displayable colours), alpha 0 to 1.
struct ui_hcl_color {
    float hue = 0;
    float chroma = 0;
    float lightness = 0;
    float alpha = 1;
};

// sRGB transfer (IEC 61966-2-1), clamped to 0..1; NaN gives 0.
float SRGBToLinear(float x);
double SRGBToLinear(double x);
float LinearToSRGB(float x);
double LinearToSRGB(double x);
// The sRGB byte whose linear value is nearest; a tie gives the lower byte.
uint8 LinearToSRGBByte(double linear);

void LinearRGBToOKLab(float red, float green, float blue, float& L, float& a, float& b);
void OKLabToLinearRGB(float L, float a, float b, float& red, float& green, float& blue);

void ColorToHCL(uint32 color, float& hue, float& chroma, float& lightness, float& alpha);
ui_hcl_color ColorToHCL(uint32 color);
// Channels are clamped and truncated; the alpha is not clamped, so pass 0 to 1.
uint32 HCLToColor(const ui_hcl_color& hcl);
uint32 HCLToColor(float hue, float chroma, float lightness, float alpha);
// OKLCH of the opaque colour HSVToRGB gives.
ui_hcl_color HSVToHCL(uint8 hue, uint8 saturation, uint8 value);
