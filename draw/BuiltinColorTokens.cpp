// The colour manager's built-in tokens with their default values, in definition order.
// Defaults that name another token are links (token number in bits 16-23, transformation in
// bits 0-11); ids ending in 0xFFFF are numbers.
#include "draw/UIColorManager.h"

namespace {

struct BuiltinToken {
    uint32 id;
    uint32 value;
    const char* name;
};

const BuiltinToken kBuiltinTokens[] = {
    {0xF00000, 0xFF1F1F1F, "Window background"},
    {0xF10000, 0xFF089EFD, "Global selection active"},
    {0xF20000, 0xFF999999, "Global selection inactive"},
    {0xF30000, 0xFFFFFFFF, "Normal text"},
    {0xF40000, 0xFFFFFFFF, "Text on active selection"},
    {0xF50000, 0xFFAAAAAA, "Text on inactive selection"},
    {0xF60000, 0xF00000, "List background"},
    {0xF70000, 0xF10000, "List selection active"},
    {0xF80000, 0xF20000, "List selection inactive"},
    {0xF90000, 0xF30000, "List text normal"},
    {0xFA0000, 0xF40000, "List text on active selection"},
    {0xFB0000, 0xF50000, "List text on inactive selection"},
    {0xFC0000, 0xF10000, "List collapse triangle"},
    // The trailing blank is part of the name that stored themes and editors show.
    {0xFD0000, 0xFF076AFF, "Pop-up help background "},
    {0xFE0000, 0xFFFFFFFF, "Pop-up help text"},
    {0xFF0000, 0xFFCCCCCC, "Label color"},
    {0xE40000, 0xF00000, "Slider background"},
    {0xE50000, 0xFF0085E3, "Slider selected range"},
    {0xE60000, 0xF30000, "Slider text normal"},
    {0xE70000, 0xFFA0A0A0, "Slider min/max text"},
    {0x87FFFF, 5, "Slider corner rounding"},
    {0x880000, 0x20FFFFFF, "Slider edge color"},
    {0xE00000, 0xF0024E, "Tab unselected"},
    {0xE10000, 0xFF089EFD, "Tab selected"},
    {0xE20000, 0xFFE6E6E6, "Tab unselected text"},
    {0xE30000, 0xFF000000, "Tab selected text"},
    {0xEEFFFF, 1, "Tab unselected shading"},
    {0xEFFFFF, 2, "Tab selected shading"},
    {0xE80000, 0xF00000, "Text field normal"},
    {0xE90000, 0xFFFFFFFF, "Text field selected"},
    {0xEA0000, 0xF30000, "Text field text normal"},
    {0xEB0000, 0xFF000000, "Text field text selected"},
    {0xEC0000, 0xF00134, "Text field border normal"},
    {0xED0000, 0xF10000, "Text field border selected"},
    {0xB00000, 0xF00000, "Button background"},
    {0xB10000, 0x20FFFFFF, "Button hover"},
    {0xB20000, 0xFFECECEC, "Button text"},
    {0xB40000, 0xFF747474, "Button edge"},
    {0xB5FFFF, 1, "Button edge width"},
    {0xB3FFFF, 4, "Button corner rounding"},
    {0xB6FFFF, 1, "Button shading"},
    {0xA00000, 0xFFFFFFFF, "SVG button color (restart)"},
    {0xA10000, 0xF10000, "SVG button selected color (restart)"},
    {0xA30000, 0xF00134, "SVG button hover color"},
    {0xAE0000, 0xFFED4B4B, "Error message background"},
    {0xAF0000, 0xFF0070D3, "Info message background"},
    {0xBB0000, 0xF00000, "Menu item background"},
    {0xBC0000, 0xB20000, "Menu item text"},
    {0xBD0000, 0xF10000, "Menu item selected background"},
    {0xBE0000, 0xBC0000, "Menu item selected text"},
    {0xBF0000, 0xB2024E, "Menu item disabled text"},
    {0xC00000, 0xF10000, "Selected button background"},
    {0xC20000, 0xF40000, "Selected button text"},
    {0xC40000, 0xFF808080, "Selected button edge"},
    {0xC5FFFF, 1, "Selected button edge width"},
    {0xC3FFFF, 4, "Selected button corner rounding"},
    {0xC6FFFF, 1, "Selected button shading"},
    {0x800000, 0xF0011A, "Scrollbar background"},
    {0x810000, 0x80014E, "Scrollbar knob color"},
    {0x820000, 0x810000, "Scrollbar knob hover color"},
    {0x830000, 0x800182, "Scrollbar knob drag color"},
    {0x84FFFF, 0, "Scrollbar width"},
    {0x85FFFF, 2, "Scrollbar bevel strength"},
    {0x860000, 0x800268, "Scrollbar arrow color"},
    {0x3B0000, 0xFF089EFD, "Modal pop-up edge color"},
    {0x3CFFFF, 2, "Modal pop-up edge width"},
    {0x3DFFFF, 8, "Modal pop-up corner rounding"},
};

static_assert(sizeof(kBuiltinTokens) / sizeof(kBuiltinTokens[0]) == 67);

} // namespace

void UIColorManager::DefineTokens()
{
    for (const BuiltinToken& token : kBuiltinTokens)
        DefineToken(token.id, token.value, token.name);
}
