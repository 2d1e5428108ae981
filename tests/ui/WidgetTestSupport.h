// Shared set-up of the widget tests: the fonts of the rich-text tests, and pixel helpers.
#pragma once

#include <algorithm>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "tests/draw/RichTextTestSupport.h"

// The font manager set up as the application does it.
inline FontManager* LoadTestFonts()
{
    return SharedFonts();
}

inline bool IsGrey(uint32 pixel)
{
    const uint32 red = (pixel >> 16) & 0xff;
    return red == ((pixel >> 8) & 0xff) && red == (pixel & 0xff);
}

// The smallest rectangle holding every pixel that matches; invalid when none does.
template <class Match> PRect InkBounds(const PBitmap& bitmap, Match match)
{
    PRect ink(0, 0, -1, -1);
    bool any = false;
    for (int32 y = 0; y < bitmap.Height(); y++) {
        for (int32 x = 0; x < bitmap.Width(); x++) {
            if (!match(bitmap.GetPixel(x, y)))
                continue;
            const PRect pixel(float(x), float(y), float(x + 1), float(y + 1));
            ink = any ? PRect(std::min(ink.left, pixel.left), std::min(ink.top, pixel.top),
                            std::max(ink.right, pixel.right), std::max(ink.bottom, pixel.bottom))
                      : pixel;
            any = true;
        }
    }
    return ink;
}
