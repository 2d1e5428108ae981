// UIIconListItem in a list on the test window: the height an icon asks for, where the icon
// and the text are drawn, the icon as drag image, ownership of adopted and copied icons,
// and icons from the icon provider.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/RichText.h"
#include "tests/ui/ListRowTestSupport.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UIIconListItem.h"

namespace {

// An opaque icon of one colour that the caller owns.
std::unique_ptr<PBitmap> solidIcon(int32 width, int32 height, uint32 color)
{
    auto icon = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    icon->clip = icon->Bounds();
    PBitmap::FillRect(*icon, icon->Bounds(), 0, color);
    return icon;
}

UIIconListItem* blackRow(const char* text, PBitmap* icon, bool owns, float position)
{
    auto* row = new UIIconListItem(text, icon, owns, position);
    row->SetColors(0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000);
    return row;
}

TEST(IconListItemTests, AnIconTallerThanTheTextSetsTheHeight)
{
    LoadTestFonts();
    UIIconListItem plain("text", nullptr, false, 0.5f);
    plain.ResetPreferredSize();
    float width = 0, textHeight = 0;
    plain.GetPreferredSize(&width, &textHeight);
    int32 textWidth = 0, unused = 0;
    RichText("text").Size(&textWidth, &unused);
    EXPECT_EQ(width, float(textWidth)); // outside a list: the text's width
    struct Case {
        int32 iconHeight;
        float expected;
    };
    const Case cases[] = {{4, textHeight}, {int32(textHeight) - 2, textHeight},
        {int32(textHeight), textHeight + 2}, {40, 42}};
    for (const Case& c : cases) {
        UIIconListItem row("text", solidIcon(8, c.iconHeight, 0xFF00FF00).release(), true, 0.5f);
        row.ResetPreferredSize();
        float w = 0, h = 0;
        row.GetPreferredSize(&w, &h);
        EXPECT_EQ(h, c.expected) << "icon height " << c.iconHeight;
    }
}

TEST(IconListItemTests, IconSitsInTheFreeHeightAndTheTextFollowsIt)
{
    LoadTestFonts();
    struct Case {
        float position;
        float top; // the icon's top within a 40-high row holding a 10-high icon
    };
    const Case cases[] = {{0, 1}, {0.5f, 15}, {0.33f, 9}, {1, 30}};
    for (const Case& c : cases) {
        ListWindow w(0, PRect(0, 0, 300, 200));
        w.list->SetSpacing(16, 16, 0);
        UIListItem* parent = w.list->AddItem(blackRow("top", nullptr, false, 0));
        UIIconListItem* row = blackRow("Hx", solidIcon(12, 10, 0xFF00FF00).release(), true,
            c.position);
        w.list->AddItem(row, -1, parent);
        row->ResizeTo(row->Frame().Width(), 40, true); // the list keeps a row's height
        w.list->Relayout(true);
        ASSERT_EQ(row->Frame().Height(), 40);
        w.window->DrawPass();
        const PBitmap& surface = *w.window->Surface();
        const PRect frame = row->Frame();
        const PRect icon = InkIn(surface, frame, kGreen);
        EXPECT_EQ(icon, PRect(32, frame.top + c.top, 44, frame.top + c.top + 10))
            << "position " << c.position;
        EXPECT_EQ(row->IconFrame(), icon);
        const PRect text = InkIn(surface, frame, kRed);
        ASSERT_TRUE(text.IsValid());
        // Depth 1 indents by 16 + 16; the text starts 10 pixels after the icon.
        EXPECT_GE(text.left, 54);
        EXPECT_LT(text.left, 58);
    }
}

TEST(IconListItemTests, DragImageIsTheIconHeldWhereItWasPressed)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(0, 0, 0);
    auto* row = static_cast<UIIconListItem*>(
        w.list->AddItem(blackRow("x", solidIcon(20, 16, 0xFF00FF00).release(), true, 0.5f)));
    const PRect icon = row->IconFrame();
    struct Case {
        PPoint press;
        PPoint offset;
    };
    const Case cases[] = {
        {icon.LeftTop(), PPoint(0, 0)},
        {icon.LeftTop() + PPoint(7, 5), PPoint(7, 5)},
        {icon.LeftTop() + PPoint(19, 15), PPoint(19, 15)},
        {icon.LeftTop() + PPoint(20, 5), PPoint(10, 8)}, // beside it: the centre
        {PPoint(200, icon.top), PPoint(10, 8)},
    };
    bool owns = true;
    PBitmap* own = row->Icon(&owns, nullptr);
    for (const Case& c : cases) {
        PBitmap image;
        bool ownsPixels = true;
        PPoint offset(-1, -1);
        ASSERT_TRUE(row->GetDragImage(&image, &ownsPixels, &offset, c.press));
        EXPECT_FALSE(ownsPixels);
        EXPECT_EQ(image.pixels, own->pixels);
        EXPECT_EQ(image.Bounds(), PRect(0, 0, 20, 16));
        EXPECT_EQ(offset, c.offset) << c.press.x << "," << c.press.y;
    }
    auto* bare = static_cast<UIIconListItem*>(w.list->AddItem(blackRow("y", nullptr, false, 0)));
    PBitmap image;
    bool ownsPixels = false;
    PPoint offset;
    EXPECT_FALSE(bare->GetDragImage(&image, &ownsPixels, &offset, bare->Frame().LeftTop()));
}

TEST(IconListItemTests, AdoptedIconsAreKeptAndBorrowedOnesCopied)
{
    LoadTestFonts();
    std::unique_ptr<PBitmap> borrowed = solidIcon(6, 6, 0xFF00FF00);
    UIIconListItem row("x", nullptr, false, 0.5f);
    bool owns = true;
    EXPECT_EQ(row.Icon(&owns, nullptr), nullptr);
    EXPECT_FALSE(owns);

    row.SetIcon(borrowed.get(), false, 0.25f);
    float position = 0;
    PBitmap* copy = row.Icon(&owns, &position);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, borrowed.get());
    EXPECT_NE(copy->pixels, borrowed->pixels);
    EXPECT_EQ(copy->GetPixel(3, 3), borrowed->GetPixel(3, 3));
    EXPECT_TRUE(owns);
    EXPECT_EQ(position, 0.25f);

    // Replacing the copy frees it, adopting hands the bitmap over; the leak check of the
    // sanitizer build sees any that is not freed.
    PBitmap* adopted = solidIcon(8, 8, 0xFF0000FF).release();
    row.SetIcon(adopted, true, 1);
    EXPECT_EQ(row.Icon(&owns, nullptr), adopted);
    EXPECT_TRUE(owns);
    row.SetIcon(adopted, true, 0); // the same bitmap again stays
    EXPECT_EQ(row.Icon(&owns, &position), adopted);
    EXPECT_EQ(position, 0);
    row.SetIcon(borrowed.get(), false, 0.5f);
    EXPECT_NE(row.Icon(nullptr, nullptr), borrowed.get());
    row.SetIcon(nullptr, true, 0.5f);
    EXPECT_EQ(row.Icon(&owns, nullptr), nullptr);
    EXPECT_FALSE(owns);
}

TEST(IconListItemTests, ShowsAnIconOfTheProviderInItsColours)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(0, 0, 0);
    PBitmap* folder = GetIcon('fold', 0xFF00FF00, 16, 0);
    ASSERT_NE(folder, nullptr);
    auto* row = new UIIconListItem(RichText::Escape("[b]name").String(), folder, false, 0.5f);
    row->SetColors(0xFFFF0000, 0xFF0000FF, 0xFF000000, 0xFF400000);
    w.list->AddItem(row);
    w.window->DrawPass();
    const PBitmap& surface = *w.window->Surface();
    const PRect icon = InkIn(surface, row->Frame(), kGreen);
    EXPECT_TRUE(icon.IsValid());
    EXPECT_LE(icon.right, 16);
    // The escaped bracket is drawn as text: the label is wider than "name" alone.
    const PRect text = InkIn(surface, row->Frame(), kRed);
    EXPECT_GT(text.Width(), float(RichText("name").Width()));
    row->Select();
    w.window->DrawPass();
    // Blended, so an opaque colour may come out a step darker.
    const uint32 selected = surface.PixelAt(PPoint(290, row->Frame().top + 1));
    EXPECT_NEAR(double((selected >> 16) & 0xFF), 0x40, 1);
    EXPECT_EQ(selected & 0xFFFF, 0u);
    EXPECT_TRUE(InkIn(surface, row->Frame(), kBlue).IsValid());
}

} // namespace
