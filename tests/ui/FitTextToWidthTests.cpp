// Shortening texts with "..." to a width: copied when it fits, the end or the start kept
// otherwise, whole characters only, and "..." alone when nothing else fits.
#include <gtest/gtest.h>
#include <string>
#include "draw/RichText.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/FitTextToWidth.h"

namespace {

int32 widthOf(const PString& text)
{
    RichText rich(RichText::Escape(text.String()), nullptr, 0xFF000000);
    return rich.Width();
}

} // namespace

TEST(FitTextToWidth, KeepsTheStartOrTheEndWithinTheWidth)
{
    LoadTestFonts();
    RichText font("", nullptr, 0xFF000000);
    const char* name = "Grand piano [soft] velocity 64 \xC3\xA9t\xC3\xA9.wav";
    const int32 whole = widthOf(PString(name));
    PString out;
    EXPECT_TRUE(FitTextToWidth(&font, name, out, 0, whole, true));
    EXPECT_STREQ(out.String(), name);

    const int32 narrow = whole / 2;
    FitTextToWidth(&font, name, out, 0, narrow, true);
    EXPECT_TRUE(out.StartsWith("..."));
    EXPECT_TRUE(out.EndsWith("\xC3\xA9.wav"));
    EXPECT_LE(widthOf(out), narrow);
    // One more character would not fit.
    const std::string full(name);
    const std::string tail(out.String() + 3);
    const size_t at = full.size() - tail.size();
    EXPECT_GT(widthOf(PString(("..." + full.substr(at - 1)).c_str())), narrow);

    FitTextToWidth(&font, name, out, 0, narrow, false);
    EXPECT_TRUE(out.StartsWith("Grand piano"));
    EXPECT_TRUE(out.EndsWith("..."));
    EXPECT_LE(widthOf(out), narrow);

    // Cutting inside "é" is never done.
    for (int32 width = 1; width < whole; width += 7) {
        FitTextToWidth(&font, name, out, 0, width, width % 2 == 0);
        const std::string text(out.String());
        for (size_t i = 0; i < text.size(); i++) {
            if (uint8(text[i]) == 0xC3) {
                ASSERT_EQ(uint8(text[i + 1]), 0xA9) << width;
            }
        }
    }
    FitTextToWidth(&font, name, out, 0, 0, false);
    EXPECT_STREQ(out.String(), "...");
    FitTextToWidth(&font, name, out, 0, 0, true);
    EXPECT_STREQ(out.String(), "...");
}
