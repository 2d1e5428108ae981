// PFont on its own: the markup of style flags and the rescaling of sizes and widths.
#include "draw/PFont.h"

#include <gtest/gtest.h>

#include "draw/FontManager.h"

namespace {

TEST(StyleMarkupTags, OpeningAndClosingTagsFollowOneOrder)
{
    struct Case {
        uint32 style;
        const char* opening;
        const char* closing;
    };
    // The bits are not those of the tag reader's table: there [m] is 0x08, while 0x105 lacks that
    // bit and still yields [m]. Ten bits are set in 0x7F7 but eight tags come out. Closing tags
    // keep the order of the opening ones instead of reversing it.
    const Case cases[] = {
        {0, "", ""},
        {0x105, "[b][m][u]", "[/b][/m][/u]"},
        {0x7F7, "[b][i][m][k][l][n][u][t]", "[/b][/i][/m][/k][/l][/n][/u][/t]"},
        {P_FONT_NO_ANTIALIAS | P_FONT_HALF_WIDTH, "", ""},
    };
    for (const Case& c : cases) {
        // Both strings start filled, so the function has to replace their contents, even when the
        // style has no tag.
        PString opening("left over");
        PString closing("left over");
        StyleMarkupTags(c.style, opening, closing);
        EXPECT_STREQ(opening.String(), c.opening) << std::hex << c.style;
        EXPECT_STREQ(closing.String(), c.closing) << std::hex << c.style;
    }
}

TEST(PFont, RescaleFollowsTheFactorOrTheNewBaseSize)
{
    struct Case {
        float size, width;
        int32 oldFactor, newFactor, delta;
        float newSize, newWidth;
    };
    // A delta of -100 means no new base size, and the size follows the factors: 12 * 3 / 2 = 18.
    // Any other delta here sets the size to (12 + delta) * newFactor whatever it was before: 20
    // with delta 0 becomes 12, and delta 1 at factor 2 gives 26. The width keeps its ratio, 9 * 26
    // / 12 = 19.5, and a width of 0 stays 0.
    const Case cases[] = {
        {12, 9, 1, 2, -100, 24, 18},
        {24, 18, 2, 1, -100, 12, 9},
        {12, 0, 2, 3, -100, 18, 0},
        {12, 9, 1, 1, 2, 14, 10.5f},
        {20, 0, 1, 1, 0, 12, 0},
        {12, 9, 2, 2, 1, 26, 19.5f},
        {12, 9, 1, 1, -100, 12, 9},
    };
    for (const Case& c : cases) {
        // A font of no manager's list is deleted by its last release.
        auto* font = new PFont("system", 0, c.size, c.width, 0, nullptr, 0, nullptr);
        font->Rescale(c.oldFactor, c.newFactor, c.delta);
        EXPECT_FLOAT_EQ(font->Size(), c.newSize);
        EXPECT_FLOAT_EQ(font->Width(), c.newWidth);
        // A new font starts with one reference, so Retain makes two and two releases are needed.
        // The font must not be used after the second one.
        EXPECT_EQ(font->Retain()->RefCount(), 2);
        font->Release();
        font->Release();
    }
}

} // namespace
