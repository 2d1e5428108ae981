// Colour mixing, alpha, luminance and distance.
#include "draw/ColorBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

uint32 channel(uint32 color, int shift)
{
    return (color >> shift) & 0xFF;
}

uint32 mixChannels(uint32 a, uint32 b)
{
    uint32 weight = b >> 24;
    uint32 mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((channel(a, shift) * (256 - weight) + channel(b, shift) * weight) >> 8)
                 << shift;
    return mixed;
}

} // namespace

uint32 BlendColors(uint32 a, uint32 b)
{
    return (a & 0xFF000000) | mixChannels(a, b);
}

uint32 BlendColorsSetAlpha(uint32 a, uint32 b, int32 alpha)
{
    uint32 resultAlpha = alpha == -1 ? (a & 0xFF000000) : (uint32(alpha & 0xFF) << 24);
    return resultAlpha | mixChannels(a, b);
}

uint32 ApplyAlpha(uint32 color, uint8 alpha)
{
    uint32 own = color >> 24;
    uint32 result = own == 0xFF ? alpha : (own * alpha) >> 8;
    return (result << 24) | (color & 0x00FFFFFF);
}

uint8 ColorLuminance(uint32 color)
{
    return uint8((76 * channel(color, 16) + 152 * channel(color, 8) + 28 * channel(color, 0)) >>
                 8);
}

void AdjustToLuminance(uint8& red, uint8& green, uint8& blue, uint8 target)
{
    float k = 0;
    for (;;) {
        int32 weighted = 76 * red + 152 * green + 28 * blue;
        if (weighted == 0)
            return; // black has no hue to scale
        k = float(target) * 256 / float(weighted);
        if (k * red <= 300 && k * green <= 300 && k * blue <= 300)
            break;
        // Lifting all three by 20 ends the loop: at 255 each, k is at most 1.
        red = uint8(std::min(red + 20, 255));
        green = uint8(std::min(green + 20, 255));
        blue = uint8(std::min(blue + 20, 255));
    }
    auto scaled = [k](uint8 value) {
        return uint8(std::clamp(std::floor(k * float(value)), 0.0f, 255.0f));
    };
    red = scaled(red);
    green = scaled(green);
    blue = scaled(blue);
}

int32 ColorDistance(uint32 a, uint32 b)
{
    int32 distance = 0;
    for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(int32(channel(a, shift)) - int32(channel(b, shift)));
    return distance;
}
