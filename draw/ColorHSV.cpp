// Conversions between RGB and byte-scaled HSV and HSL, and HSV adjustments of colours.
#include "draw/ColorHSV.h"

#include <algorithm>

namespace {

// The hue shared by HSV and HSL: 42.5 steps per sector, wrapped by 255.
uint8 byteHue(uint8 red, uint8 green, uint8 blue, uint8 max, uint8 min)
{
    // The operands are promoted to int, so a negative difference survives. Both callers handle max
    // == min themselves, because d would be zero here.
    float d = float(max - min);
    float h;
    // On a tie the earlier test wins: yellow (255, 255, 0) takes the red branch, h = 1, and 42.5
    // is cut to 42.
    if (red == max)
        h = float(green - blue) / d;
    else if (green == max)
        h = float(blue - red) / d + 2;
    else
        h = float(red - green) / d + 4;
    h *= 42.5f;
    // Only the red branch goes negative, when blue exceeds green. For (255, 0, 128), h is about
    // -21.3 and becomes 233.
    if (h < 0)
        h += 255;
    if (h > 255)
        h -= 255;
    return uint8(h);
}

// unpack fills this by position, so the member order must match its initialiser list.
struct HSV {
    uint8 hue, saturation, value, alpha;
};

HSV unpack(uint32 packed)
{
    return {uint8(packed >> 16), uint8(packed >> 8), uint8(packed), uint8(packed >> 24)};
}

HSV colorToHSV(uint32 color)
{
    HSV hsv;
    RGBToHSV(uint8(color >> 16), uint8(color >> 8), uint8(color), hsv.hue, hsv.saturation,
             hsv.value);
    hsv.alpha = uint8(color >> 24);
    return hsv;
}

uint32 hsvToColor(const HSV& hsv)
{
    uint8 red, green, blue;
    HSVToRGB(hsv.hue, hsv.saturation, hsv.value, red, green, blue);
    return (uint32(hsv.alpha) << 24) | (uint32(red) << 16) | (uint32(green) << 8) | blue;
}

// The colour of hsv after `change` has adjusted it.
template <typename Change>
uint32 adjusted(HSV hsv, Change change)
{
    // hsv is a by-value copy, so the change never reaches the caller's colour.
    change(hsv);
    return hsvToColor(hsv);
}

// A negative amount lowers the component, stopping at 0; 200 raised by 100 gives 255.
uint8 raised(uint8 component, int32 amount)
{
    return uint8(std::clamp(component + amount, 0, 255));
}

// A negative amount raises the component, which is why the result is capped too: 200 lowered by
// -100 gives 255.
uint8 lowered(uint8 component, int32 amount)
{
    return component < amount ? 0 : uint8(std::min(component - amount, 255));
}

} // namespace

void RGBToHSV(uint8 red, uint8 green, uint8 blue, uint8& hue, uint8& saturation,
              uint8& value)
{
    uint8 max = std::max({red, green, blue});
    uint8 min = std::min({red, green, blue});
    value = max;
    saturation = max == 0 ? 0 : uint8(float(max - min) * 255 / float(max));
    // Saturation is at least 1 whenever max and min differ, so zero means exactly a grey or black,
    // and byteHue never divides by zero.
    hue = saturation == 0 ? 0 : byteHue(red, green, blue, max, min);
}

void HSVToRGB(uint8 hue, uint8 saturation, uint8 value, uint8& red, uint8& green,
              uint8& blue)
{
    if (saturation == 0) {
        red = green = blue = value;
        return;
    }
    // Hue 42 gives h = 0.988, sector 0, so yellow comes back with green near 252 instead of 255:
    // the byte round trip is lossy.
    float h = float(hue) * 6 / 255;
    int sector = int(h);
    float f = h - float(sector);
    float s = float(saturation) / 255;
    float v = float(value) / 255;
    // p is the lowest channel, q falls from value to p across a sector and t rises from p to
    // value. All three are truncated.
    uint8 p = uint8((1 - s) * v * 255);
    uint8 q = uint8((1 - f * s) * v * 255);
    uint8 t = uint8((1 - (1 - f) * s) * v * 255);
    switch (sector) {
    case 1: red = q; green = value; blue = p; break;
    case 2: red = p; green = value; blue = t; break;
    case 3: red = p; green = q; blue = value; break;
    case 4: red = t; green = p; blue = value; break;
    case 5: red = value; green = p; blue = q; break;
    default: red = value; green = t; blue = p; break; // sectors 0 and 6
    }
}

uint32 ColorToPackedHSV(uint32 color)
{
    HSV hsv = colorToHSV(color);
    return (uint32(hsv.alpha) << 24) | (uint32(hsv.hue) << 16) |
           (uint32(hsv.saturation) << 8) | hsv.value;
}

uint32 RGBToPackedHSV(uint32 color)
{
    return ColorToPackedHSV(color);
}

uint32 PackedHSVToColor(uint32 packed)
{
    return hsvToColor(unpack(packed));
}

uint32 PackedHSVToRGB(uint32 packed)
{
    return PackedHSVToColor(packed);
}

// A grey has hue 0, so raising its saturation tints it red: (128, 128, 128) with amount 100
// becomes (128, 77, 77).
uint32 IncreaseSaturation(uint32 color, int32 amount)
{
    return PackedHSVIncreaseSaturation(ColorToPackedHSV(color), amount);
}

uint32 DecreaseSaturation(uint32 color, int32 amount)
{
    return PackedHSVDecreaseSaturation(ColorToPackedHSV(color), amount);
}

uint32 SetSaturation(uint32 color, uint8 saturation)
{
    return PackedHSVSetSaturation(ColorToPackedHSV(color), saturation);
}

// Hue and saturation stay as they are, so black, having saturation 0, brightens to grey.
uint32 IncreaseBrightness(uint32 color, int32 amount)
{
    return adjusted(colorToHSV(color), [&](HSV& hsv) { hsv.value = raised(hsv.value, amount); });
}

uint32 SetBrightness(uint32 color, uint8 value)
{
    return adjusted(colorToHSV(color), [&](HSV& hsv) { hsv.value = value; });
}

uint32 RotateHue(uint32 color, int32 amount)
{
    return PackedHSVRotateHue(ColorToPackedHSV(color), amount);
}

// Takes packed HSV but returns an RGB colour, like the other PackedHSV adjustments below. The
// result must be packed again before another of them can use it.
uint32 PackedHSVIncreaseSaturation(uint32 packed, int32 amount)
{
    return adjusted(unpack(packed), [&](HSV& hsv) { hsv.saturation = raised(hsv.saturation, amount); });
}

uint32 PackedHSVDecreaseSaturation(uint32 packed, int32 amount)
{
    return adjusted(unpack(packed), [&](HSV& hsv) { hsv.saturation = lowered(hsv.saturation, amount); });
}

uint32 PackedHSVSetSaturation(uint32 packed, uint8 saturation)
{
    return adjusted(unpack(packed), [&](HSV& hsv) { hsv.saturation = saturation; });
}

// The sum wraps at 256 through the byte cast: 250 + 10 gives 4, and 5 - 10 gives 251. Greys don't
// change, since HSVToRGB ignores hue at saturation 0.
uint32 PackedHSVRotateHue(uint32 packed, int32 amount)
{
    return adjusted(unpack(packed), [&](HSV& hsv) { hsv.hue = uint8(hsv.hue + amount); });
}

uint32 PackedHSVLimitSaturation(uint32 packed, uint8 limit)
{
    return adjusted(unpack(packed), [&](HSV& hsv) { hsv.saturation = std::min(hsv.saturation, limit); });
}

void RGBToHSL(uint8 red, uint8 green, uint8 blue, uint8& hue, uint8& lightness,
              uint8& saturation)
{
    int32 max = std::max({red, green, blue});
    int32 min = std::min({red, green, blue});
    lightness = uint8((max + min) / 2);
    if (max == min) {
        saturation = 0;
        hue = 0;
        return;
    }
    // The sum limits the possible spread for dark colours, the distance from white for light ones.
    // Neither divisor can be zero once max and min differ. (255, 128, 128) has lightness 191,
    // range 128 and saturation 253.
    int32 range = (max + min) / 2 >= 128 ? 511 - max - min : max + min;
    saturation = uint8((max - min) * 255 / range);
    hue = byteHue(red, green, blue, uint8(max), uint8(min));
}

uint8 HSLChannel(float m1, float m2, float h)
{
    // HSLToRGB shifts the hue by up to 85 either way, so one wrap is enough.
    if (h > 255)
        h -= 255;
    else if (h < 0)
        h += 255;
    float value;
    // The channel climbs from m1 to m2 over one sector, holds for two, falls over one and rests at
    // m1 for the last two.
    if (h < 42.5f)
        value = m1 + (m2 - m1) * h / 42.5f;
    else if (h < 127.5f)
        value = m2;
    else if (h < 170)
        value = m1 + (m2 - m1) * (170 - h) / 42.5f;
    else
        value = m1;
    return uint8(std::clamp(value * 255, 0.0f, 255.0f));
}

void HSLToRGB(uint8 hue, uint8 lightness, uint8 saturation, uint8& red, uint8& green,
              uint8& blue)
{
    if (saturation == 0) {
        red = green = blue = lightness;
        return;
    }
    float l = lightness, s = saturation;
    // m2 is the highest channel and m1 the lowest, both scaled to 0..1 with lightness midway
    // between them. 65025 is 255 * 255. Lightness 191 with saturation 253 and hue 0 gives (254,
    // 127, 127).
    float m2 = lightness >= 128 ? (l + s - l * s / 255) / 255 : (s + 255) * l / 65025;
    float m1 = 2 * l / 255 - m2;
    red = HSLChannel(m1, m2, float(hue) + 85);
    green = HSLChannel(m1, m2, float(hue));
    blue = HSLChannel(m1, m2, float(hue) - 85);
}
