// Hands out the font files that EmbeddedFonts.S placed between start and end symbols.
#include "draw/fonts/EmbeddedFonts.h"

// Declares a start and an end symbol for each font and gathers the pairs in a table indexed by
// EmbeddedFace. EmbeddedFontFile returns a pointer straight into the program's own data, so
// nothing is copied and callers must not free it. C linkage keeps the symbol names plain, as the
// assembler file has to spell them.
#define PLIMO_DECLARE_FONT(name) extern "C" const uint8 name##_start[], name##_end[];
PLIMO_DECLARE_FONT(plimo_font_roboto_regular)
PLIMO_DECLARE_FONT(plimo_font_roboto_italic)
PLIMO_DECLARE_FONT(plimo_font_roboto_bold)
PLIMO_DECLARE_FONT(plimo_font_roboto_bold_italic)
PLIMO_DECLARE_FONT(plimo_font_roboto_medium)
PLIMO_DECLARE_FONT(plimo_font_roboto_medium_italic)
PLIMO_DECLARE_FONT(plimo_font_roboto_light)
PLIMO_DECLARE_FONT(plimo_font_roboto_light_italic)
PLIMO_DECLARE_FONT(plimo_font_xolonium_bold)
PLIMO_DECLARE_FONT(plimo_font_symbol)
#undef PLIMO_DECLARE_FONT

namespace {

#define PLIMO_FONT_RANGE(name) {name##_start, name##_end}
// A half-open range: end is the address just past the last byte.
struct FontRange {
    const uint8* start;
    const uint8* end;
};

// In the order of EmbeddedFace.
const FontRange kFonts[] = {
    PLIMO_FONT_RANGE(plimo_font_roboto_regular),
    PLIMO_FONT_RANGE(plimo_font_roboto_italic),
    PLIMO_FONT_RANGE(plimo_font_roboto_bold),
    PLIMO_FONT_RANGE(plimo_font_roboto_bold_italic),
    PLIMO_FONT_RANGE(plimo_font_roboto_medium),
    PLIMO_FONT_RANGE(plimo_font_roboto_medium_italic),
    PLIMO_FONT_RANGE(plimo_font_roboto_light),
    PLIMO_FONT_RANGE(plimo_font_roboto_light_italic),
    PLIMO_FONT_RANGE(plimo_font_xolonium_bold),
    PLIMO_FONT_RANGE(plimo_font_symbol),
};
#undef PLIMO_FONT_RANGE

// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(sizeof(kFonts) / sizeof(kFonts[0]) == size_t(EmbeddedFace::Count));

} // namespace

EmbeddedFontData EmbeddedFontFile(EmbeddedFace face)
{
    const int32 index = int32(face);
    // Count is itself an enum value but has no row, so it is refused too.
    if (index < 0 || index >= int32(EmbeddedFace::Count))
        return {nullptr, 0};
    const FontRange& range = kFonts[index];
    // Start 0x1000 and end 0x1400 would give 1024 bytes.
    return {range.start, size_t(range.end - range.start)};
}
