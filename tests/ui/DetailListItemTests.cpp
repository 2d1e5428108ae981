// UIDetailListItem in a list on the test window: the detail on a second line or beside the
// title, the selected, alternate and missing backgrounds, resizing to a new text, and the
// title, escaped brackets shown as brackets, as what the text filter reads.
#include <gtest/gtest.h>

#include "draw/ColorBlend.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "tests/ui/ListRowTestSupport.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UIDetailListItem.h"

namespace {

// Draws detail rows in a list window and reads the pixels back to find where the title and detail
// landed and which background was used. The helper here gives title and detail different pure
// colours on black, so the ink of each can be found by colour alone. Pixel checks need a draw pass
// after the rows are added. The resize test works on a row outside a list, and the filter test
// looks only at which rows stay shown.
UIDetailListItem* blackRow(const char* title, const char* detail, float offset)
{
    auto* row = new UIDetailListItem(title, detail, offset);
    row->SetTextColors(0xFFFF0000, 0xFF0000FF, 0xFF00FF00);
    row->SetBackgroundColors(0xFF000000, 0xFF000000);
    return row;
}

TEST(DetailListItemTests, DetailGoesOnASecondLineOrBesideTheTitle)
{
    LoadTestFonts();
    struct Case {
        float offset;
        bool secondLine;
    };
    // Offsets 0 and 0.5 put the detail on a second line; 40 and 120 are distances to the right of
    // the title's start.
    const Case cases[] = {{0, true}, {0.5f, true}, {40, false}, {120, false}};
    int32 titleWidth = 0, titleHeight = 0;
    RichText("Hx").Size(&titleWidth, &titleHeight);
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(20, 20, 0);
    float oneLine = 0;
    {
        // A row with its detail beside the title is measured for the one-line height, then removed
        // so that each case starts with an empty list.
        UIListItem* reference = w.list->AddItem(blackRow("Hx", "Hy", 200));
        oneLine = reference->Frame().Height();
        w.list->RemoveItem(reference, false);
    }
    for (const Case& c : cases) {
        auto* row = static_cast<UIDetailListItem*>(w.list->AddItem(blackRow("Hx", "Hy", c.offset)));
        w.window->DrawPass();
        const PBitmap& surface = *w.window->Surface();
        const PRect title = InkIn(surface, row->Frame(), kRed);
        const PRect detail = InkIn(surface, row->Frame(), kBlue);
        // Without ink of both colours the rectangles below would mean nothing, so the test stops
        // here.
        ASSERT_TRUE(title.IsValid() && detail.IsValid()) << "offset " << c.offset;
        // The title starts at the indent (20), past the H's side bearing at most.
        EXPECT_GE(title.left, 20) << c.offset;
        EXPECT_LT(title.left, 24) << c.offset;
        if (c.secondLine) {
            EXPECT_EQ(row->Frame().Height(), oneLine + float(titleHeight)) << c.offset;
            // Title and detail both start with H, so their side bearings are equal and the ink
            // edges can be compared exactly. The same holds for the tops, as H is the tallest
            // letter in both.
            EXPECT_EQ(detail.left, title.left) << c.offset;
            EXPECT_EQ(detail.top - title.top, row->DetailTop() - row->TextTop()) << c.offset;
            EXPECT_GE(detail.top, title.bottom) << c.offset;
        } else {
            EXPECT_EQ(row->Frame().Height(), oneLine) << c.offset;
            // The ink is exactly the offset apart: at 40, the blue starts 40 to the right of the
            // red.
            EXPECT_EQ(detail.left - title.left, c.offset) << c.offset;
            EXPECT_EQ(detail.top, title.top) << c.offset;
        }
        w.list->RemoveItem(row, false);
    }
}

TEST(DetailListItemTests, SelectedAlternateAndMissingBackgrounds)
{
    LoadTestFonts();
    ListWindow w(LIST_ODD_ROWS, PRect(0, 0, 300, 200));
    w.list->SetSpacing(20, 20, 0);
    UIColorManager* colors = UIColorManager::Get();
    // Alpha is forced to opaque here and on the pixels read below, so only the colours are
    // compared.
    const uint32 background = colors->GetColor(0xF60000) | 0xFF000000;
    const uint32 shaded = BlendColors(colors->GetColor(0xF60000), 0x20808080) | 0xFF000000;
    const uint32 selection = colors->GetColor(0xF70000) | 0xFF000000;
    UIListItem* parent = w.list->AddItem(new UIDetailListItem("parent", "", 0));
    UIListItem* child = w.list->AddItem(new UIDetailListItem("child", "", 0), -1, parent);
    // Two levels of nesting indent this row, so the case shows whether its selection still spans
    // the full width.
    auto* deep = static_cast<UIDetailListItem*>(
        w.list->AddItem(new UIDetailListItem("deep", "detail", 0), -1, child));
    auto* bare = static_cast<UIDetailListItem*>(w.list->AddItem(new UIDetailListItem("bare", "", 0)));
    // With zero backgrounds the row must show the list's plain colour, even where an odd row would
    // be shaded.
    bare->SetBackgroundColors(0, 0);
    deep->Select();
    w.window->DrawPass();
    struct Case {
        const char* name;
        UIListItem* row;
        uint32 expected;
    };
    const Case cases[] = {
        {"even row", parent, background},
        {"odd row", child, shaded},
        {"selected at depth 2, odd", deep, selection},
        {"odd row without a background", bare, background},
    };
    for (const Case& c : cases) {
        // One sample near each edge of the 300 wide window, one pixel below the row's top, finds a
        // background that stops at the indent or short of the right edge.
        for (float x : {1.0f, 298.0f}) {
            EXPECT_EQ(w.window->Surface()->PixelAt(PPoint(x, c.row->Frame().top + 1)) | 0xFF000000,
                c.expected)
                << c.name << " at x " << x;
        }
    }
    // Proves that the bare row is odd; on an even row the plain background would say nothing about
    // the missing shade.
    EXPECT_TRUE(bare->IsOdd());
}

TEST(DetailListItemTests, SetTextResizesOnlyARowThatFollowsItsText)
{
    LoadTestFonts();
    int32 longWidth = 0, longHeight = 0;
    RichText("a much longer title").Size(&longWidth, &longHeight);
    struct Case {
        uint32 flags;
        bool widthFollows, heightFollows;
    };
    // Width and height follow the text independently, each through its own flag.
    const Case cases[] = {{0, false, false}, {UI_ALLOW_H_RESIZE, true, false},
        {UI_ALLOW_V_RESIZE, false, true}, {UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE, true, true}};
    for (const Case& c : cases) {
        UIDetailListItem row("short", "detail", 100);
        row.SetFlags(row.Flags() | c.flags);
        // A size of 30 by 7 is unlike that of the text, so a side that was resized can be told
        // from one that was left alone.
        row.ResizeTo(30, 7, false);
        row.SetText("a much longer title");
        EXPECT_STREQ(row.Text(), "a much longer title");
        // The new width is the title's alone; the detail at offset 100 adds nothing to it.
        EXPECT_EQ(row.Frame().Width(), c.widthFollows ? float(longWidth) : 30) << c.flags;
        EXPECT_EQ(row.Frame().Height(), c.heightFollows ? float(longHeight) : 7) << c.flags;
    }
}

TEST(DetailListItemTests, TheTextFilterReadsTheTitle)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->AddItem(new UIDetailListItem("Kick", "808", 0));
    w.list->AddItem(new UIDetailListItem("Snare", "acoustic", 0));
    // Case is ignored: "KICK" finds "Kick".
    w.list->SetFilterText("KICK");
    EXPECT_TRUE(w.list->ItemAt(0)->IsShown());
    EXPECT_FALSE(w.list->ItemAt(1)->IsShown());
    // This word is in the second row's detail, and the row stays hidden because details aren't
    // searched.
    w.list->SetFilterText("acoustic");
    EXPECT_FALSE(w.list->ItemAt(1)->IsShown());
    // An escaped name is found by the brackets it shows.
    auto* draft = static_cast<UIDetailListItem*>(
        w.list->AddItem(new UIDetailListItem(RichText::Escape("[draft] tom").String(), "", 0)));
    // Escaping turns "[" into "[[]" and leaves "]" as it is, and Text() returns this escaped form.
    EXPECT_STREQ(draft->Text(), "[[]draft] tom");
    // The escaped text doesn't contain "[draft] t", so a match proves that the filter reads the
    // title as it is shown.
    w.list->SetFilterText("[DRAFT] t");
    EXPECT_TRUE(draft->IsShown());
    EXPECT_FALSE(w.list->ItemAt(0)->IsShown());
}

} // namespace
