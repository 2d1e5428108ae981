// FontManager::FitText: growing and shrinking a rich text's font to a box, within its
// limits, and giving up on a name that fixes the size.
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace {

// A size above zero is in points and a negative size is a pixel extent, so a larger font has a
// more negative size.
struct FitCase {
    const char* name;
    float size;
    float maxWidth;
    float maxHeight;
};

TEST(FitTextTest, EndsWithTheLargestSizeThatFits)
{
    SharedFonts();
    const FitCase cases[] = {
        {"system", 12, 400, 60},  // grows
        {"system", 40, 120, 200}, // shrinks to the width
        {"system", -12, 400, 60}, // a pixel extent grows from -12 to -13 and on
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size);
        FontHandle start = HeldFont(c.name, 0, c.size);
        ASSERT_NE(start, nullptr);
        RichText text("Fit me", start.get(), 0xFF000000);
        // FitText hands back a reference that the caller must release, and it also leaves the
        // fitted font installed in the text, which is why Measure below already uses the new size.
        PFont* fitted = SharedFonts()->FitText(text, c.maxWidth, c.maxHeight);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted, text.Font());
        int32 width = 0;
        int32 height = 0;
        text.Measure(&width, &height);
        EXPECT_LE(float(height), c.maxHeight);
        EXPECT_LE(float(width), c.maxWidth);
        // One point larger would not fit.
        const float size = fitted->Size();
        // The next size up depends on the sign: 20 is tried against 21, but -20 against -21.
        FontHandle larger = HeldFont(c.name, 0, size < 0 ? size - 1 : size + 1);
        RichText bigger("Fit me", larger.get(), 0xFF000000);
        int32 bw = 0;
        int32 bh = 0;
        bigger.Measure(&bw, &bh);
        // A size that reaches the limit exactly counts as too large here, although the fitted font
        // itself may equal it.
        EXPECT_TRUE(float(bw) >= c.maxWidth || float(bh) >= c.maxHeight) << size;
        fitted->Release();
    }
}

TEST(FitTextTest, StaysWithinItsSizeLimits)
{
    SharedFonts();
    FontHandle small = HeldFont("system", 0, 12);
    RichText grows("i", small.get(), 0xFF000000);
    PFont* large = SharedFonts()->FitText(grows, 100000, 100000);
    // The box is far too big to matter for one letter, so the upper size limit ends the growth, at
    // 200 give or take one.
    EXPECT_LE(large->Size(), 201);
    EXPECT_GE(large->Size(), 199);
    large->Release();

    FontHandle big = HeldFont("system", 0, 30);
    RichText shrinks("A rather long text to fit", big.get(), 0xFF000000);
    PFont* tiny = SharedFonts()->FitText(shrinks, 1, 1);
    // Nothing fits a box of 1 by 1, so shrinking stops at the lower limit of 3 and that font is
    // returned although it is still too large.
    EXPECT_EQ(tiny->Size(), 3);
    tiny->Release();
}

TEST(FitTextTest, AFixedSizeNameStopsAfterFiveUnchangedMeasurements)
{
    SharedFonts();
    FontHandle fixed = HeldFont("system+2", 0, 0);
    // The name sets the size itself, 12 + 2 = 14, whatever size is requested, so neither growing
    // nor shrinking can change a measurement.
    ASSERT_EQ(fixed->Size(), 14);
    RichText text("fixed", fixed.get(), 0xFF000000);
    PFont* fitted = SharedFonts()->FitText(text, 1000, 1000);
    EXPECT_EQ(fitted->Size(), 14);
    fitted->Release();
    PFont* shrunk = SharedFonts()->FitText(text, 1, 1);
    EXPECT_EQ(shrunk->Size(), 14);
    shrunk->Release();
}

} // namespace
