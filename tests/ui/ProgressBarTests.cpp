// UIProgressBar: sizing from the UI font size, the bar panel covering the background panel
// up to the value, and SetValue's invalidation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "draw/FontManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIProgressBar.h"

namespace {

const PRect kFrame(2, 1, 103, 11); // 101 pixels wide

std::unique_ptr<PBitmap> drawBar(float value, uint32 barColor = 0xffd02020)
{
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, 110, 14), 4);
    PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, 0xff406080);
    UIProgressBar bar(barColor);
    bar.ResetPreferredSize();
    bar.SetFrame(kFrame);
    bar.SetValue(value);
    bar.Draw(*bitmap, bitmap->Bounds());
    return bitmap;
}

bool sameColumn(const PBitmap& a, const PBitmap& b, float x)
{
    for (float y = 0; y < float(a.Height()); y++)
        if (a.PixelAt(PPoint(x, y)) != b.PixelAt(PPoint(x, y)))
            return false;
    return true;
}

} // namespace

TEST(ProgressBarTests, SizeFollowsTheUIFontSize)
{
    LoadTestFonts();
    UIProgressBar bar(0xf10000);
    EXPECT_EQ(bar.CornerRadius(), 3);
    bar.ResetPreferredSize();
    const float height = UIScale(0.7f);
    float width, preferredHeight, minWidth, maxWidth, minHeight, maxHeight;
    bar.GetPreferredSize(&width, &preferredHeight);
    bar.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    EXPECT_EQ(width, UIScale(10));
    EXPECT_EQ(preferredHeight, height);
    EXPECT_EQ(minHeight, height);
    EXPECT_EQ(maxHeight, height);
    EXPECT_EQ(minWidth, 16);
    EXPECT_EQ(maxWidth, 64000);
    EXPECT_EQ(bar.CornerRadius(), int32(std::floor(height / 2)));
}

TEST(ProgressBarTests, TheBarCoversThePanelUpToTheValue)
{
    LoadTestFonts();
    const auto empty = drawBar(0);
    const auto full = drawBar(1);
    // Both panels differ on every column of the frame but its rounded-off corners' edge.
    for (float x = kFrame.left + 4; x < kFrame.right - 4; x++)
        ASSERT_FALSE(sameColumn(*empty, *full, x)) << x;
    // At 0 the bar's colour shows nowhere.
    EXPECT_TRUE(sameColumn(*empty, *drawBar(0, 0xff00ff00), 50));

    struct Case {
        float value;
        float end; // the first column that shows the background panel
    };
    // floor(101 x value + 0.5) columns from the frame's left edge.
    for (const Case c : {Case{0.5f, kFrame.left + 51}, Case{0.25f, kFrame.left + 25},
             Case{0.999f, kFrame.left + 101}}) {
        SCOPED_TRACE(c.value);
        const auto half = drawBar(c.value);
        for (float x = 0; x < float(half->Width()); x++) {
            const bool bar = x >= kFrame.left && x < c.end;
            ASSERT_TRUE(sameColumn(*half, bar ? *full : *empty, x)) << x;
        }
    }
}

TEST(ProgressBarTests, DrawingLeavesTheClipAsItWas)
{
    LoadTestFonts();
    PBitmap bitmap(PRect(0, 0, 110, 14), 4);
    const PRect clip = bitmap.clip;
    UIProgressBar bar(0xf10000);
    bar.SetFrame(kFrame);
    bar.SetValue(0.3f);
    bar.Draw(bitmap, bitmap.Bounds());
    EXPECT_EQ(bitmap.clip, clip);
}

TEST(ProgressBarTests, SetValueInvalidatesTheBar)
{
    LoadTestFonts();
    auto* window = new TestWindow(PRect(0, 0, 200, 100));
    auto* root = new UIElement(PRect(0, 0, 200, 100), "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    auto* bar = new UIProgressBar(0xf10000);
    root->AddChildQuietly(bar);
    bar->SetFrame(kFrame);
    window->PlatformShow();
    window->DrawPass();
    ASSERT_FALSE(window->InvalidRect().Intersection(kFrame).IsNonEmpty());
    bar->SetValue(0.75f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.75f);
    EXPECT_EQ(window->InvalidRect().Union(kFrame), window->InvalidRect());
    delete window;
}
