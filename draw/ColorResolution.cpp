// Resolving colour values through the token table: the lookup table, links between tokens
// and the transformations a reference carries.
#include "draw/UIColorManager.h"

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"

namespace {

// A chain of links without a cycle visits each of the 256 token numbers at most once, so a
// longer chain is a cycle. A theme file can hold one; it resolves to transparent black.
constexpr int32 kMaxLinks = 256;
constexpr uint32 kCycleColor = 0x00000000;

// Luminance above 140; ContrastingTextColor draws its line below 140, so 140 itself differs.
bool isBright(uint32 color)
{
    return ColorLuminance(color) > 140;
}

uint32 nibbleGrey(uint32 nibble)
{
    return 0xFF000000 | (nibble & 0xF) * 0x111111;
}

} // namespace

void UIColorManager::RebuildTable()
{
    if (fTableMarker != nullptr && fTableMarker == Items())
        return;
    for (ColorTokenEntry*& slot : fTable)
        slot = nullptr;
    // Ids with a non-zero top byte never match a reference, which has none.
    for (ColorTokenEntry* entry : *this) {
        if ((entry->id & 0xFF000000) == 0 && fTable[entry->id >> 16] == nullptr)
            fTable[entry->id >> 16] = entry;
    }
    fTableMarker = Items();
}

uint32 UIColorManager::GetColor(uint32 value)
{
    if (!IsColorTokenReference(value))
        return value;
    RebuildTable();

    // Follow the links, remembering each level's transformation; they apply innermost first.
    uint16 transforms[kMaxLinks];
    int32 depth = 0;
    uint32 color = value;
    for (;;) {
        const ColorTokenEntry* entry = fTable[(color >> 16) & 0xFF];
        if (entry == nullptr)
            break;
        if (IsNumberTokenId(entry->id)) {
            color = entry->Value();
            break;
        }
        if (depth == kMaxLinks)
            return kCycleColor;
        transforms[depth++] = uint16(color & 0xFFF);
        color = entry->Value();
        if (!IsColorTokenReference(color))
            break;
    }
    // A reference to an undefined token stays as it is: transparent when drawn.
    if (depth == 0)
        return color;
    while (depth > 0) {
        const uint32 transform = transforms[--depth];
        if (transform != 0)
            color = ApplyTransform(color, transform);
    }
    return color;
}

uint32* UIColorManager::GetColor(uint32 value, uint32* result)
{
    *result = GetColor(value);
    return result;
}

uint32 UIColorManager::ApplyTransform(uint32 color, uint32 transform)
{
    const uint32 amount = transform & 0xFF;
    switch ((transform >> 8) & 0xF) {
    case kTransformLighten:
        return BlendColors(color, amount << 24 | 0xFFFFFF);
    case kTransformDarken:
        return BlendColors(color, amount << 24);
    case kTransformSetAlpha:
        return amount << 24 | (color & 0xFFFFFF);
    case kTransformSaturate:
        return IncreaseSaturation(color, uint8(amount));
    case kTransformDesaturate:
        return DecreaseSaturation(color, uint8(amount));
    case kTransformSetSaturation:
        return SetSaturation(color, uint8(amount));
    case kTransformLimitSaturation:
        return PackedHSVLimitSaturation(ColorToPackedHSV(color), uint8(amount));
    case kTransformBlackOrWhiteByThreshold:
        return ColorLuminance(color) > amount ? 0xFF000000 : 0xFFFFFFFF;
    case kTransformGreyByBrightness:
        return isBright(color) ? nibbleGrey(amount) : nibbleGrey(amount >> 4);
    case kTransformRotateHue:
        return RotateHue(color, uint8(amount));
    case kTransformBlackOrWhite:
        return isBright(color) ? 0xFF000000 : 0xFFFFFFFF;
    case kTransformBlackOrWhiteWithAlpha:
        return isBright(color) ? amount << 24 : (amount << 24 | 0xFFFFFF);
    default:
        return color;
    }
}
