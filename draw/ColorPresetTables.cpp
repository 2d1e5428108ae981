// The fixed pairs of the built-in colour presets. A value below 0x1000000 (and not a small
// number on a 0xNNFFFF id) links to the token 0xNN0000 with the transformation in bits 0-11:
// 0x1NN lightens, 0x2NN darkens by NN/256.
#include "draw/ColorPresetTables.h"

namespace {

const ColorPair kPlimoBuiltins[] = {
    {0xF00000, 0xFF2F2F2F}, // Window background
    {0xF10000, 0xFF089EFD}, // Global selection active
    {0xF20000, 0xFF999999}, // Global selection inactive
    {0xF30000, 0xFFFFFFFF}, // Normal text
    {0xF40000, 0xFFFFFFFF}, // Text on active selection
    {0xF50000, 0xFFAAAAAA}, // Text on inactive selection
    {0xF60000, 0xF00000},   // List background
    {0xF70000, 0xF1024E},   // List selection active
    {0xF80000, 0xF20000},   // List selection inactive
    {0xF90000, 0xF30000},   // List text normal
    {0xFA0000, 0xF40000},   // List text on active selection
    {0xFB0000, 0xF50000},   // List text on inactive selection
    {0xFC0000, 0xF10000},   // List collapse triangle
    {0xFD0000, 0xFF104372}, // Pop-up help background
    {0xFE0000, 0xFFFFFFFF}, // Pop-up help text
    {0xFF0000, 0xFFCCCCCC}, // Label color
    {0xE40000, 0xFF404040}, // Slider background
    {0xE50000, 0xFF0070C0}, // Slider selected range
    {0xE60000, 0xF30000},   // Slider text normal
    {0xE70000, 0xFFC8C8C8}, // Slider min/max text
    {0x87FFFF, 5},          // Slider corner rounding
    {0x880000, 0x20FFFFFF}, // Slider edge color
    {0xE00000, 0xF0024E},   // Tab unselected
    {0xE10000, 0xF10000},   // Tab selected
    {0xE20000, 0xFFE6E6E6}, // Tab unselected text
    {0xE30000, 0xFF000000}, // Tab selected text
    {0xEEFFFF, 1},          // Tab unselected shading
    {0xEFFFFF, 3},          // Tab selected shading
    {0xE80000, 0xF00000},   // Text field normal
    {0xE90000, 0xFFFFFFFF}, // Text field selected
    {0xEA0000, 0xF30000},   // Text field text normal
    {0xEB0000, 0xFF000000}, // Text field text selected
    {0xEC0000, 0xF00134},   // Text field border normal
    {0xED0000, 0xF10000},   // Text field border selected
    {0xB00000, 0xFF606060}, // Button background
    {0xB10000, 0x30FFFFFF}, // Button hover
    {0xB20000, 0xFFFFFFFF}, // Button text
    {0xB40000, 0xFF747474}, // Button edge
    {0xB5FFFF, 0},          // Button edge width
    {0xB3FFFF, 4},          // Button corner rounding
    {0xB6FFFF, 0},          // Button shading
    {0xA00000, 0xFFFFFFFF}, // SVG button color (restart)
    {0xA10000, 0xF10000},   // SVG button selected color (restart)
    {0xA30000, 0xF00134},   // SVG button hover color
    {0xBB0000, 0xF00000},   // Menu item background
    {0xBC0000, 0xB20000},   // Menu item text
    {0xBD0000, 0xF10000},   // Menu item selected background
    {0xBE0000, 0xBC0000},   // Menu item selected text
    {0xBF0000, 0xB2024E},   // Menu item disabled text
    {0xC00000, 0xF10000},   // Selected button background
    {0xC20000, 0xF40000},   // Selected button text
    {0xC40000, 0xFF808080}, // Selected button edge
    {0xC5FFFF, 0},          // Selected button edge width
    {0xC3FFFF, 4},          // Selected button corner rounding
    {0xC6FFFF, 1},          // Selected button shading
    {0x800000, 0xF0011A},   // Scrollbar background
    {0x810000, 0x80014E},   // Scrollbar knob color
    {0x820000, 0x810000},   // Scrollbar knob hover color
    {0x830000, 0x800182},   // Scrollbar knob drag color
    {0x84FFFF, 16},         // Scrollbar width
    {0x85FFFF, 2},          // Scrollbar bevel strength
    {0x860000, 0x800268},   // Scrollbar arrow color
    {0x3B0000, 0xFF089EFD}, // Modal pop-up edge color
    {0x3CFFFF, 2},          // Modal pop-up edge width
    {0x3DFFFF, 8},          // Modal pop-up corner rounding
};

const ColorPair kPlimoApplication[] = {
    {0x010000, 0xFF089EFD}, // Size visualization (bottom bar for files)
    {0x020000, 0xFFFFF72B}, // Size visualization (bottom bar for folders)
    {0x030000, 0xFF00FF00}, // Date visualization (bottom bar)
    {0x040000, 0xFFFF0000}, // Tag visualization (bottom bar)
    {0x060000, 0xFFA0A0A0}, // Hidden files and folders
    {0x070000, 0xFFFF6060}, // System files and folders
    {0x080000, 0xFF30C1FF}, // Waveform Envelope
    {0x090000, 0xFFA8E6FF}, // Waveform RMS Envelope
    {0x0A0000, 0xFF2CEA4F}, // Waveforms
    {0x100000, 0xFF00E5FF}, // MIDI Track 1 notes
    {0x110000, 0xFF32FF00},
    {0x120000, 0xFFFFF200},
    {0x130000, 0xFFFFBB00},
    {0x140000, 0xFFFF0000},
    {0x150000, 0xFFFF00FF},
    {0x160000, 0xFFBF00FF},
    {0x170000, 0xFF383BFF},
    {0x180000, 0xFF00FFAE},
    {0x190000, 0xFFAEFF00},
    {0x1A0000, 0xFFFF8300},
    {0x1B0000, 0xFFFF8C8C},
    {0x1C0000, 0xFFE88CFF},
    {0x1D0000, 0xFF8CAEFF},
    {0x1E0000, 0xFF8CFFAE},
    {0x1F0000, 0xFFFFE08C}, // MIDI Track 16 notes
    {0x200000, 0xF00000},   // MIDI background
    {0x210000, 0x200134},   // MIDI grid
    {0x220000, 0x20014E},   // MIDI grid beat
    {0x230000, 0x20011A},   // MIDI shaded key
    {0x300000, 0xFF7FC5FF}, // Tab sets button
    {0x310000, 0xFFFF9393}, // Favourites button
    {0x320000, 0xFF7FFF8A}, // Add tab button
    {0x330000, 0xFF7FC5FF}, // Tab scroller button
    {0x340000, 0xFFFFBF49}, // Refresh button
    {0x350000, 0xFFFF6060}, // Hide path selector button
    {0x360000, 0xFF7FC5FF}, // Columns presets button
    {0x370000, 0xFF7FC5FF}, // Back button
    {0x380000, 0xFF7FC5FF}, // Open parent folder button
    {0x390000, 0xFF9BFFFF}, // Preview changes button
    {0x3A0000, 0xFF7FFF8A}, // OK button
    {0x3E0000, 0xFF7FC5FF}, // Info button
};

const ColorPair kMessageBackgrounds[] = {
    {0xAE0000, 0xFFD94343}, // Error message background
    {0xAF0000, 0xFF1565C0}, // Info message background
};

const ColorPair kDarkBuiltins[] = {
    {0xF00000, 0xFF3A3A3A}, {0xF10000, 0xFF089EFD}, {0xF20000, 0xFF707070}, {0xF30000, 0xFFFFFFFF},
    {0xF40000, 0xFFFFFFFF}, {0xF50000, 0xFFAAAAAA}, {0xF60000, 0xF0021A},   {0xF70000, 0xF10234},
    {0xF80000, 0xF20000},   {0xF90000, 0xF30000},   {0xFA0000, 0xF40000},   {0xFB0000, 0xF50000},
    {0xFC0000, 0xF10000},   {0xFD0000, 0xFF076AFF}, {0xFE0000, 0xFFFFFFFF}, {0xFF0000, 0xFFCCCCCC},
    {0xE40000, 0xF00000},   {0xE50000, 0xFF0070C0}, {0xE60000, 0xF30000},   {0xE70000, 0xFFA0A0A0},
    {0x87FFFF, 5},          {0x880000, 0x20FFFFFF}, {0xE00000, 0xF0024E},   {0xE10000, 0xFF089EFD},
    {0xE20000, 0xFFE6E6E6}, {0xE30000, 0xFF000000}, {0xEEFFFF, 1},          {0xEFFFFF, 3},
    {0xE80000, 0xF0021A},   {0xE90000, 0xFFFFFFFF}, {0xEA0000, 0xF30000},   {0xEB0000, 0xFF000000},
    {0xEC0000, 0xF00134},   {0xED0000, 0xF10000},   {0xB00000, 0xF00000},   {0xB10000, 0x20FFFFFF},
    {0xB20000, 0xFFFFFFFF}, {0xB40000, 0xFF747474}, {0xB5FFFF, 1},          {0xB3FFFF, 4},
    {0xB6FFFF, 1},          {0xA00000, 0xFFFFFFFF}, {0xA10000, 0xF10000},   {0xA30000, 0xF00134},
    {0xBB0000, 0xF00000},   {0xBC0000, 0xB20000},   {0xBD0000, 0xF10000},   {0xBE0000, 0xBC0000},
    {0xBF0000, 0xB2024E},   {0xC00000, 0xF10000},   {0xC20000, 0xF40000},   {0xC40000, 0xFF808080},
    {0xC5FFFF, 1},          {0xC3FFFF, 4},          {0xC6FFFF, 1},          {0x800000, 0xF0011A},
    {0x810000, 0x80014E},   {0x820000, 0x810000},   {0x830000, 0x800182},   {0x84FFFF, 0},
    {0x85FFFF, 2},          {0x860000, 0x800268},   {0x3B0000, 0xFF089EFD}, {0x3CFFFF, 2},
    {0x3DFFFF, 8},
};

// Light backgrounds take dark text; derived colours darken where the dark look lightens.
const ColorPair kLightBuiltins[] = {
    {0xF00000, 0xFFF0F0F0}, {0xF10000, 0xFF0B95FF}, {0xF20000, 0xFFCCCCCC}, {0xF30000, 0xFF000000},
    {0xF40000, 0xFF000000}, {0xF50000, 0xFF000000}, {0xF60000, 0xFFFFFFFF}, {0xF70000, 0xF10182},
    {0xF80000, 0xF20000},   {0xF90000, 0xF30000},   {0xFA0000, 0xF40000},   {0xFB0000, 0xF50000},
    {0xFC0000, 0xF10000},   {0xFD0000, 0xFF91CCEA}, {0xFE0000, 0xFF000000}, {0xFF0000, 0xFF474747},
    {0xE40000, 0xF00000},   {0xE50000, 0xF1014E},   {0xE60000, 0xF30000},   {0xE70000, 0xFF606060},
    {0x87FFFF, 5},          {0x880000, 0x20000000}, {0xE00000, 0xF0021A},   {0xE10000, 0xFFFFFFFF},
    {0xE20000, 0xFF474747}, {0xE30000, 0xFF000000}, {0xEEFFFF, 1},          {0xEFFFFF, 3},
    {0xE80000, 0xFFFFFFFF}, {0xE90000, 0xF10182},   {0xEA0000, 0xF30000},   {0xEB0000, 0xFF000000},
    {0xEC0000, 0xF00234},   {0xED0000, 0xF10000},   {0xB00000, 0xFFE1E1E1}, {0xB10000, 0x20000000},
    {0xB20000, 0xFF000000}, {0xB40000, 0xFFADADAD}, {0xB5FFFF, 1},          {0xB3FFFF, 4},
    {0xB6FFFF, 0},          {0xA00000, 0xFF474747}, {0xA10000, 0xF10000},   {0xA30000, 0xF0021A},
    {0xBB0000, 0xFFF9F9F9}, {0xBC0000, 0xB20000},   {0xBD0000, 0xF10182},   {0xBE0000, 0xBC0000},
    {0xBF0000, 0xB20182},   {0xC00000, 0xF10000},   {0xC20000, 0xFFFFFFFF}, {0xC40000, 0xFF808080},
    {0xC5FFFF, 1},          {0xC3FFFF, 4},          {0xC6FFFF, 0},          {0x800000, 0xF0020D},
    {0x810000, 0x80024E},   {0x820000, 0x800268},   {0x830000, 0x800282},   {0x84FFFF, 0},
    {0x85FFFF, 1},          {0x860000, 0x800282},   {0x3B0000, 0xFF0B95FF}, {0x3CFFFF, 2},
    {0x3DFFFF, 8},
};

// Deeper, more saturated colours that stay readable on a light background.
const ColorPair kLightApplication[] = {
    {0x010000, 0xFF0B95FF}, {0x020000, 0xFFE0A800}, {0x030000, 0xFF00A000}, {0x040000, 0xFFD00000},
    {0x060000, 0xFF909090}, {0x070000, 0xFFC03030}, {0x080000, 0xFF0078C8}, {0x090000, 0xFF60B0E0},
    {0x0A0000, 0xFF109030}, {0x100000, 0xFF0096A8}, {0x110000, 0xFF20A000}, {0x120000, 0xFFB0A000},
    {0x130000, 0xFFC08000}, {0x140000, 0xFFD00000}, {0x150000, 0xFFC000C0}, {0x160000, 0xFF8000C0},
    {0x170000, 0xFF2024D0}, {0x180000, 0xFF00A070}, {0x190000, 0xFF70A000}, {0x1A0000, 0xFFD06000},
    {0x1B0000, 0xFFD05050}, {0x1C0000, 0xFFA050C0}, {0x1D0000, 0xFF5070C0}, {0x1E0000, 0xFF40A070},
    {0x1F0000, 0xFFB09030}, {0x200000, 0xFFFFFFFF}, {0x210000, 0x200234},   {0x220000, 0x20024E},
    {0x230000, 0x20021A},   {0x300000, 0xFF1F6FB0}, {0x310000, 0xFFC04040}, {0x320000, 0xFF209030},
    {0x330000, 0xFF1F6FB0}, {0x340000, 0xFFC07800}, {0x350000, 0xFFC03030}, {0x360000, 0xFF1F6FB0},
    {0x370000, 0xFF1F6FB0},
};

const ColorPair kForeign[] = {
    {0x050000, 0xF10000},   {0x0B0000, 0x0A024E},   {0x0C0000, 0xF1014E},   {0x0D0000, 0xFFFF8C00},
    {0x0E0000, 0xFF00C0C0}, {0x0F0000, 0xF30000},   {0x240000, 0x20010D},   {0x250000, 0xF10000},
    {0x260000, 0xF10234},   {0x270000, 0xF30000},   {0x280000, 0xF30268},   {0x290000, 0xF50000},
    {0x2A0000, 0xFF30C1FF}, {0x2B0000, 0xFFFF6060}, {0x2C0000, 0xFF2CEA4F}, {0x2D0000, 0xFFFFBF49},
    {0x2E0000, 0x200000},   {0x2F0000, 0x2E0180},   {0x420000, 0xF00000},   {0x430000, 0xF0011A},
    {0x440000, 0xF00134},   {0x450000, 0xF0021A},   {0x460000, 0xF0024E},   {0x470000, 0xF10000},
    {0x480000, 0xF1014E},   {0x490000, 0xF10268},   {0x4A0000, 0xF30000},   {0x4B0000, 0xF30182},
    {0x4C0000, 0xF20000},   {0x4D0000, 0xFF0070D3}, {0x4E0000, 0xFFED4B4B}, {0x4F0000, 0xFF2CEA4F},
    {0x570000, 0xF20000},   {0x600000, 0xF00234},   {0x610000, 0xF30000},   {0x640000, 0xFF00E5FF},
    {0x650000, 0xFF32FF00}, {0x660000, 0xFFFFF200}, {0x670000, 0xFFFFBB00}, {0x680000, 0xFFFF0000},
    {0x690000, 0xFFFF00FF}, {0x6A0000, 0xFFBF00FF}, {0x6B0000, 0xFF383BFF}, {0x6C0000, 0xFF00FFAE},
    {0x6D0000, 0xFFAEFF00}, {0x6E0000, 0xFFFF8300}, {0x6F0000, 0xFFFF8C8C}, {0x970000, 0xB20000},
    {0x39FFFF, 3},          {0x5FFFFF, 6},
};

const ColorPair kHiddenScrollbar[] = {{0x84FFFF, 0}};

const ColorPair kDarkWithOrange[] = {{0xF10000, 0xFFFF8E00}, {0xE10000, 0xF10000}, {0xE50000, 0xF10000}};

const ColorPair kUmbrineDark[] = {
    {0xF00000, 0xFF2E3032}, {0xF10000, 0xFF3CBE27}, {0xF20000, 0xFF6A6D70}, {0xFF0000, 0xFFE1E1E1},
    {0xE50000, 0xF10000},   {0xE10000, 0xF10000},   {0xB00000, 0xFF636566}, {0xB6FFFF, 0},
    {0x3B0000, 0xFF3CBE27},
};

const ColorPair kDesert[] = {
    {0xF00000, 0xFFE7E4D8}, {0xF20000, 0xFFC9C4B0}, {0xF60000, 0xFFF4F1E6}, {0xB00000, 0xFFF9F9F9},
    {0xB6FFFF, 1},          {0xBB0000, 0xFFF4F1E6}, {0xE80000, 0xFFF4F1E6},
};

const ColorPair kOSYLight[] = {
    {0xF00000, 0xFFEBEBEB}, {0xF10000, 0xFF1181FF}, {0xF40000, 0xFFFFFFFF}, {0xF70000, 0xF10000},
    {0xE40000, 0xFFFFFFFF}, {0xE50000, 0xF10182},   {0xB00000, 0xFFFFFFFF}, {0xEFFFFF, 2},
    {0x3B0000, 0xFF1181FF},
};

static_assert(std::size(kPlimoBuiltins) == 65 && std::size(kPlimoApplication) == 41);
static_assert(std::size(kDarkBuiltins) == 65 && std::size(kLightBuiltins) == 65);
static_assert(std::size(kLightApplication) == 37 && std::size(kForeign) == 50);

} // namespace

constinit const std::span<const ColorPair> kPlimoBuiltinPairs(kPlimoBuiltins);
constinit const std::span<const ColorPair> kPlimoApplicationPairs(kPlimoApplication);
constinit const std::span<const ColorPair> kMessageBackgroundPairs(kMessageBackgrounds);
constinit const std::span<const ColorPair> kDarkBuiltinPairs(kDarkBuiltins);
constinit const std::span<const ColorPair> kLightBuiltinPairs(kLightBuiltins);
constinit const std::span<const ColorPair> kLightApplicationPairs(kLightApplication);
constinit const std::span<const ColorPair> kForeignPairs(kForeign);
constinit const std::span<const ColorPair> kHiddenScrollbarPairs(kHiddenScrollbar);
constinit const std::span<const ColorPair> kDarkWithOrangePairs(kDarkWithOrange);
constinit const std::span<const ColorPair> kUmbrineDarkPairs(kUmbrineDark);
constinit const std::span<const ColorPair> kDesertPairs(kDesert);
constinit const std::span<const ColorPair> kOSYLightPairs(kOSYLight);
