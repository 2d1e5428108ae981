// The font files built into the program (linked in by EmbeddedFonts.S): Roboto in eight
// styles, the "Xolonium" display face and the symbol face used for missing characters.
#pragma once

#include "core/Types.h"

enum class EmbeddedFace : int32 {
    RobotoRegular,
    RobotoItalic,
    RobotoBold,
    RobotoBoldItalic,
    RobotoMedium,
    RobotoMediumItalic,
    RobotoLight,
    RobotoLightItalic,
    XoloniumBold,
    Symbol,
    Count
};

struct EmbeddedFontData {
    const uint8* bytes;
    size_t size;
};

// The whole font file of a built-in face; empty for an out-of-range value.
EmbeddedFontData EmbeddedFontFile(EmbeddedFace face);
