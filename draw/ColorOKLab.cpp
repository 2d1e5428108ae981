// sRGB transfer, OKLab matrices (linear sRGB to LMS, cube root, LMS to Lab, and back with
// cubes) and the OKLCH conversions built on them.
#include "draw/ColorOKLab.h"

#include <cmath>

#include "draw/ColorHSV.h"

namespace {

constexpr float kGreyChroma = 1e-5f;

template <typename T>
T toLinear(T x)
{
    // Negated so that NaN, which fails every comparison, also returns 0.
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // The T casts keep the float version in single precision. Below the threshold the curve is a
    // straight line, which avoids an infinitely steep start in the inverse.
    if (x >= T(0.04045))
        return std::pow((x + T(0.055)) / T(1.055), T(2.4));
    return x / T(12.92);
}

template <typename T>
T fromLinear(T x)
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    if (x >= T(0.0031308))
        return T(1.055) * std::pow(x, T(1) / T(2.4)) - T(0.055);
    return T(12.92) * x;
}

// The linear value of each sRGB byte, strictly ascending from exactly 0 to exactly 1, as the
// search in LinearToSRGBByte requires.
struct LinearTable {
    double entries[256];
    LinearTable()
    {
        for (int i = 0; i < 256; ++i)
            entries[i] = SRGBToLinear(double(i) / 255);
    }
};

// LinearToSRGB clamps first, so an out-of-gamut channel is cut to 0 or 255 and cannot spill into
// its neighbours when packed. Truncates: linear 0.5 gives 187, where LinearToSRGBByte gives 188.
uint32 linearToByte(float linear)
{
    return uint32(LinearToSRGB(linear) * 255);
}

} // namespace

float SRGBToLinear(float x)
{
    return toLinear(x);
}

double SRGBToLinear(double x)
{
    return toLinear(x);
}

float LinearToSRGB(float x)
{
    return fromLinear(x);
}

double LinearToSRGB(double x)
{
    return fromLinear(x);
}

uint8 LinearToSRGBByte(double x)
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 255;
    // Built once, on the first call that gets this far.
    static const LinearTable table;
    const double* t = table.entries;
    int i = 0;
    // Binary search for the largest i with t[i] <= x; the steps add up to 255. For x = 0.5 it
    // stops at 187, and the final comparison picks 188 because t[188] is slightly nearer.
    for (int step = 128; step >= 1; step /= 2) {
        if (x >= t[i + step])
            i += step;
    }
    // x < 1 = t[255] keeps i at most 254.
    return uint8(t[i + 1] - x >= x - t[i] ? i : i + 1);
}

void LinearRGBToOKLab(float red, float green, float blue, float& L, float& a, float& b)
{
    float l = 0.4122214708f * red + 0.5363325363f * green + 0.0514459929f * blue;
    float m = 0.2119034982f * red + 0.6806995451f * green + 0.1073969566f * blue;
    float s = 0.0883024619f * red + 0.2817188376f * green + 0.6299787005f * blue;
    // cbrt also accepts negative input, where pow with a fractional exponent would give NaN.
    l = std::cbrt(l);
    m = std::cbrt(m);
    s = std::cbrt(s);
    // The LMS weights each sum to about 1 and the a and b weights to about 0, so a grey gets its
    // cube root as L: linear 0.125 gives 0.5.
    L = 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s;
    a = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
    b = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
}

// Nothing is clamped here: colours outside sRGB give channels below 0 or above 1, left to the
// caller.
void OKLabToLinearRGB(float L, float a, float b, float& red, float& green, float& blue)
{
    float l = L + 0.3963377774f * a + 0.2158037573f * b;
    float m = L - 0.1055613458f * a - 0.0638541728f * b;
    float s = L - 0.0894841775f * a - 1.2914855480f * b;
    l = l * l * l;
    m = m * m * m;
    s = s * s * s;
    red = 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
    green = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
    blue = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
}

void ColorToHCL(uint32 color, float& hue, float& chroma, float& lightness, float& alpha)
{
    float red = SRGBToLinear(float((color >> 16) & 0xFF) / 255);
    float green = SRGBToLinear(float((color >> 8) & 0xFF) / 255);
    float blue = SRGBToLinear(float(color & 0xFF) / 255);
    float L, a, b;
    LinearRGBToOKLab(red, green, blue, L, a, b);
    chroma = std::sqrt(a * a + b * b);
    // Greys have no hue; the rounding residue of the matrices would otherwise point
    // them at about 90 degrees. Far below one step of an 8-bit channel.
    if (chroma < kGreyChroma) {
        hue = 0;
    } else {
        hue = std::atan2(b, a) * 57.295776f;
        // atan2 returns -180 to 180 degrees; pure blue comes out near -96 and is stored as about
        // 264.
        if (hue < 0)
            hue += 360;
    }
    lightness = L;
    // Alpha is not gamma-encoded, so it is only scaled.
    alpha = float(color >> 24) / 255;
}

ui_hcl_color ColorToHCL(uint32 color)
{
    ui_hcl_color hcl;
    ColorToHCL(color, hcl.hue, hcl.chroma, hcl.lightness, hcl.alpha);
    return hcl;
}

uint32 HCLToColor(const ui_hcl_color& hcl)
{
    return HCLToColor(hcl.hue, hcl.chroma, hcl.lightness, hcl.alpha);
}

uint32 HCLToColor(float hue, float chroma, float lightness, float alpha)
{
    // Sine and cosine are periodic, so hues outside 0 to 360 work too.
    float radians = hue * 0.017453294f;
    float red, green, blue;
    OKLabToLinearRGB(lightness, chroma * std::cos(radians), chroma * std::sin(radians), red,
                     green, blue);
    // Truncated like the channels: alpha 0.5 becomes 127.
    uint32 alphaByte = uint32(int32(alpha * 255));
    return (alphaByte << 24) | (linearToByte(red) << 16) | (linearToByte(green) << 8) |
           linearToByte(blue);
}

ui_hcl_color HSVToHCL(uint8 hue, uint8 saturation, uint8 value)
{
    uint8 red, green, blue;
    HSVToRGB(hue, saturation, value, red, green, blue);
    // The top byte is set to 0xFF, so the returned alpha is 1.
    return ColorToHCL(0xFF000000 | (uint32(red) << 16) | (uint32(green) << 8) | blue);
}
