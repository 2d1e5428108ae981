// UICaptionListItem in a list on the test window: the caption measured as the text row
// measures its text, the sub-element under the caption, the caption's colours, the help
// text of a cut-off caption and the accessory beside it.
#include <gtest/gtest.h>

#include <string>

#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "tests/ui/ListRowTestSupport.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UICaptionListItem.h"
#include "ui/widgets/UITextListItem.h"

namespace {

// Turns a missing help text into an empty string, so that tests can compare both alike; building a
// std::string from null is undefined.
std::string helpOf(const UIElement* element)
{
    const char* text = element->HelpText();
    return text != nullptr ? text : "";
}

TEST(CaptionListItemTests, CaptionIsMeasuredAsATextRow)
{
    LoadTestFonts();
    // A short text, one with descenders and an empty one, which must still get the height of a
    // text row.
    for (const char* text : {"Hx", "a longer caption with gj", ""}) {
        UICaptionListItem caption(text, nullptr, 0xFFFF0000);
        UITextListItem reference(text, nullptr);
        caption.ResetPreferredSize();
        reference.ResetPreferredSize();
        float cw = 0, ch = 0, rw = 0, rh = 0;
        caption.GetPreferredSize(&cw, &ch);
        reference.GetPreferredSize(&rw, &rh);
        EXPECT_EQ(cw, rw) << text;
        EXPECT_EQ(ch, rh) << text;
        EXPECT_EQ(caption.TextY(), reference.TextY()) << text;
        // Without a sub-element the caption takes up the whole row, so its height equals that of
        // the reference row.
        EXPECT_EQ(caption.CaptionHeight(), rh) << text;
    }
}

TEST(CaptionListItemTests, SubElementSitsUnderTheCaption)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(12, 10, 0);
    UIListItem* parent = w.list->AddTextItem("parent");
    auto* row = new UICaptionListItem("Caption", nullptr, 0xFFFF0000);
    row->SetBackgroundColors(0xFF000000, 0xFF000000);
    w.list->AddItem(row, -1, parent);
    // Measured before the sub-element is added; the heights expected later are this one plus 30
    // and then plus 5.
    const float captionOnly = row->Frame().Height();
    auto* swatch = new Swatch(40, 30, 0xFF00FF00);
    row->SetSubElement(swatch);
    EXPECT_EQ(swatch->Parent(), row);
    EXPECT_EQ(row->Frame().Height(), captionOnly + 30);
    // The left edge 22 is the 12 and 10 given to SetSpacing, for a row one level below its parent;
    // 40 more gives 62. The top is where the caption ends.
    EXPECT_EQ(swatch->Frame(), PRect(22, row->Frame().top + captionOnly, 62,
                                   row->Frame().top + captionOnly + 30));
    w.window->DrawPass();
    const PBitmap& surface = *w.window->Surface();
    // The swatch is the only green thing in the row, so the area of green pixels must match its
    // frame exactly.
    EXPECT_EQ(InkIn(surface, row->Frame(), kGreen), swatch->Frame());
    const PRect caption = InkIn(surface, row->Frame(), kRed);
    ASSERT_TRUE(caption.IsValid());
    EXPECT_LE(caption.bottom, swatch->Frame().top);
    EXPECT_GE(caption.left, 22);
    // Scrolling moves the sub-element with its row.
    w.list->AddItem(new UICaptionListItem("below", nullptr, 0xFFFF0000));
    // At a height of 40 the rows no longer fit, which gives the list something to scroll. The
    // check after it compares the swatch with its row, not with a fixed position.
    w.list->ResizeTo(300, 40, true);
    w.list->SetDataPosition(PPoint(0, 10), true);
    EXPECT_EQ(swatch->Frame().top, row->Frame().top + captionOnly);
    // A new sub-element replaces the old one.
    auto* second = new Swatch(10, 5, 0xFF0000FF);
    row->SetSubElement(second);
    EXPECT_EQ(row->CountChildren(), 1);
    // The old swatch has left the row by now and is not used again.
    EXPECT_EQ(row->ChildAt(0), second);
    EXPECT_EQ(row->Frame().Height(), captionOnly + 5);
}

TEST(CaptionListItemTests, ColoursByState)
{
    LoadTestFonts();
    ListWindow w(LIST_ODD_ROWS, PRect(0, 0, 300, 200));
    w.list->SetSpacing(0, 0, 0);
    auto* normal = new UICaptionListItem("Normal", nullptr, 0xFFFF0000);
    auto* selected = new UICaptionListItem("Selected", nullptr, 0xFFFF0000);
    normal->SetBackgroundColors(0xFF000000, 0xFF000000);
    selected->SetBackgroundColors(0xFF000000, 0xFF000000);
    // Red when not selected and blue when selected, so the colour found in the row shows which of
    // the two was used.
    selected->SetTextColors(0xFFFF0000, 0xFF0000FF);
    w.list->AddItem(normal);
    w.list->AddItem(selected);
    // AddItem returns the general item type. This row keeps its default backgrounds, so the
    // selection colour can be checked on it near the right edge; the comparison sets alpha on both
    // sides and thus looks at red, green and blue only.
    auto* tokens = static_cast<UICaptionListItem*>(
        w.list->AddItem(new UICaptionListItem("Tokens", nullptr, 0xF90000)));
    selected->Select();
    tokens->Select();
    w.window->DrawPass();
    const PBitmap& surface = *w.window->Surface();
    EXPECT_TRUE(InkIn(surface, normal->Frame(), kRed).IsValid());
    EXPECT_FALSE(InkIn(surface, normal->Frame(), kBlue).IsValid());
    EXPECT_TRUE(InkIn(surface, selected->Frame(), kBlue).IsValid());
    EXPECT_FALSE(InkIn(surface, selected->Frame(), kRed).IsValid());
    // Selected rows are never shaded: the selection colour runs to the strip's end.
    EXPECT_EQ(surface.PixelAt(PPoint(298, tokens->Frame().top)) | 0xFF000000,
        UIColorManager::Get()->GetColor(0xF70000) | 0xFF000000);
}

TEST(CaptionListItemTests, CutOffCaptionShowsItselfAsHelp)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 120, 100));
    w.list->SetSpacing(10, 10, 0);
    auto* fits = static_cast<UICaptionListItem*>(
        w.list->AddItem(new UICaptionListItem("short", nullptr, 0xF90000)));
    auto* cut = static_cast<UICaptionListItem*>(w.list->AddItem(
        new UICaptionListItem("a caption far too long for this list", nullptr, 0xF90000)));
    // HelpTextAt decides from the current width whether help is needed, so it must run before
    // helpOf reads the result, and again after SetText.
    fits->HelpTextAt(fits->Frame().LeftTop());
    cut->HelpTextAt(cut->Frame().LeftTop());
    EXPECT_EQ(helpOf(fits), "");
    EXPECT_EQ(helpOf(cut), "a caption far too long for this list");
    cut->SetText("tiny");
    cut->HelpTextAt(cut->Frame().LeftTop());
    EXPECT_EQ(helpOf(cut), "");
    // SetText changed what is displayed, but the text used for filtering is still the one from
    // construction.
    EXPECT_STREQ(cut->FilterText().String(), "a caption far too long for this list");
}

TEST(CaptionListItemTests, AccessoryBesideTheCaptionGrowsTheRow)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(8, 8, 0);
    auto* row = new UICaptionListItem("Caption", nullptr, 0xFFFF0000);
    auto* accessory = new Swatch(20, 60, 0xFF00FF00);
    row->SetAccessory(accessory, PPoint(150, 4));
    w.list->AddItem(row);
    // The accessory starts 4 below the row's top and is 60 high, so the row needs 64, more than
    // the caption alone.
    EXPECT_EQ(row->Frame().Height(), 64);
    w.window->DrawPass();
    // The offset counts from the row's content: 8 of spacing plus 150 gives 158, and the width of
    // 20 ends at 178.
    EXPECT_EQ(accessory->Frame(), PRect(158, row->Frame().top + 4, 178, row->Frame().top + 64));
    EXPECT_EQ(InkIn(*w.window->Surface(), row->Frame(), kGreen), accessory->Frame());
}

} // namespace
