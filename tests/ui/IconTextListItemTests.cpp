// UIIconTextListItem in a list on the test window: the lead and second elements before
// the text, the height raised to a line, the background left out when it resolves to 0,
// and the width the text needs.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "tests/ui/ListRowTestSupport.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UIIconTextListItem.h"

namespace {

// Line height of the font manager's current font; a null halfLeading is passed straight on. The
// tests load the test fonts before calling it, as the result depends on them.
float lineHeight(float* halfLeading = nullptr)
{
    return FontManager::Get()->LineHeight(halfLeading, nullptr);
}

TEST(IconTextListItemTests, ElementsLeadTheText)
{
    LoadTestFonts();
    const float h = lineHeight();
    struct Case {
        bool lead, second;
        float textX; // where the text starts at depth 1 with indents 10 and 10
    };
    // The lead element takes a slot one line height wide whatever its own width, while the second
    // takes just its own 14 pixels. With both, the text starts at 20 + h + 14, not at 20 + 8 + 14.
    const Case cases[] = {
        {false, false, 20},
        {true, false, 20 + h},
        {false, true, 20 + 14},
        {true, true, 20 + h + 14},
    };
    for (const Case& c : cases) {
        ListWindow w(0, PRect(0, 0, 300, 200));
        w.list->SetSpacing(10, 10, 0);
        UIListItem* parent = w.list->AddTextItem("parent");
        auto* lead = c.lead ? new Swatch(8, 8, 0xFF00FF00) : nullptr;
        auto* second = c.second ? new Swatch(14, 6, 0xFF0000FF) : nullptr;
        auto* row = new UIIconTextListItem("Hx", lead, second);
        row->SetColors(0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000);
        w.list->AddItem(row, -1, parent);
        w.window->DrawPass();
        const PBitmap& surface = *w.window->Surface();
        const PRect frame = row->Frame();
        EXPECT_EQ(row->TextIndent(), c.textX);
        const PRect text = InkIn(surface, frame, kRed);
        ASSERT_TRUE(text.IsValid());
        EXPECT_GE(text.left, c.textX);
        // Ink need not begin exactly at the text origin, since a glyph has some space on its left,
        // so up to 4 pixels are let through. TextIndent above is compared exactly.
        EXPECT_LT(text.left, c.textX + 4);
        if (c.lead) {
            EXPECT_EQ(lead->Parent(), row);
            EXPECT_EQ(InkIn(surface, frame, kGreen), PRect(20, frame.top, 28, frame.top + 8));
        }
        if (c.second) {
            // The second element is placed after the whole line-high slot, so it starts at 20 + h
            // even though the lead's ink ends at 28.
            const float left = 20 + (c.lead ? h : 0);
            EXPECT_EQ(InkIn(surface, frame, kBlue), PRect(left, frame.top, left + 14, frame.top + 6));
        }
    }
}

TEST(IconTextListItemTests, HeightIsAtLeastALine)
{
    LoadTestFonts();
    float halfLeading = 0;
    const float line = lineHeight(&halfLeading);
    UIIconTextListItem row("Hx", nullptr, nullptr);
    row.ResetPreferredSize();
    float width = 0, height = 0;
    row.GetPreferredSize(&width, &height);
    EXPECT_GE(height, line);
    EXPECT_EQ(row.TextY(), halfLeading);
    EXPECT_EQ(width, float(RichText("Hx").Width()));
    // Two line heights and 10 pixels are counted on top of the text even though this row has
    // neither element, so the result is wider than the preferred width checked above.
    EXPECT_EQ(row.WidthForText(), 2 * line + float(RichText("Hx").Width()) + 10);
}

TEST(IconTextListItemTests, BackgroundResolvingToZeroIsNotDrawn)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(0, 0, 0);
    auto* row = new UIIconTextListItem("x", nullptr, nullptr);
    // The third colour is the background of the unselected row, here 0, and the fourth that of the
    // selected one.
    row->SetColors(0xFFFF0000, 0xFFFF0000, 0, 0xFF00FF00);
    w.list->AddItem(row);
    w.window->DrawPass();
    const PBitmap& surface = *w.window->Surface();
    const uint32 listBackground = UIColorManager::Get()->GetColor(0xF60000) | 0xFF000000;
    // x = 290 lies far right of the one-letter text, so the pixel shows background only. Alpha is
    // set on both sides, which leaves just the colour to compare.
    EXPECT_EQ(surface.PixelAt(PPoint(290, row->Frame().top + 1)) | 0xFF000000, listBackground);
    row->Select();
    w.window->DrawPass();
    EXPECT_EQ(surface.PixelAt(PPoint(290, row->Frame().top + 1)), 0xFF00FF00u);
    EXPECT_STREQ(w.list->ItemAt(0)->FilterText().String(), "x");
}

} // namespace
