// The rating stars and the check box: what a click, a right click and the wheel store,
// what they draw (compared pixel by pixel with the full and the empty look), the help
// texts, the mixed look and read-only elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "browser/UICheckTag.h"
#include "browser/UIRating.h"
#include "tests/ui/WidgetTestSupport.h"

namespace {

// Calls the mouse handlers of the rating and check elements directly, without a window, and reads
// back the bound variable, a counter raised by the change callback, the help text and the drawn
// pixels. Editable elements mostly work on a variable of the test through a pointer, the others
// are built from a plain value. Looks are compared by drawing elements alone at the origin, so no
// stored reference image is needed. The fonts have to be loaded before anything is measured or
// drawn, which side() does.
constexpr uint32 kLeft = 1;
constexpr uint32 kRight = 2;

// The side of one star: the line height of the test fonts cut to whole pixels, so star borders
// fall on pixel borders. Tests that ignore the result call it just to load the fonts.
float side()
{
    return float(int32(LoadTestFonts()->LineHeight(nullptr, nullptr)));
}

// The element drawn alone at the origin, one pixel per entry, row by row.
std::vector<uint32> pixelsOf(UIElement& element)
{
    float width = 0, height = 0;
    element.GetPreferredSize(&width, &height);
    // This replaces the element's frame. Mouse positions used after a call must fit a frame at the
    // origin, not one set earlier.
    element.SetFrame(PRect(0, 0, width, height));
    PBitmap bitmap(PRect(0, 0, width, height), 4);
    bitmap.clip = bitmap.Bounds();
    element.Draw(bitmap, bitmap.Bounds());
    std::vector<uint32> pixels;
    for (int32 y = 0; y < bitmap.Height(); y++)
        for (int32 x = 0; x < bitmap.Width(); x++)
            pixels.push_back(bitmap.GetPixel(x, y));
    return pixels;
}

// Columns [from, to) of a drawing width pixels wide.
std::vector<uint32> columns(const std::vector<uint32>& pixels, int32 width, int32 from, int32 to)
{
    // The width must be the true width of the drawing, since rows are found by dividing the pixel
    // count by it. Both parts of a comparison need the same range.
    std::vector<uint32> part;
    for (size_t row = 0; row < pixels.size() / size_t(width); row++)
        for (int32 x = from; x < to; x++)
            part.push_back(pixels[row * size_t(width) + size_t(x)]);
    return part;
}

std::string helpOf(UIElement& element)
{
    // The text is read after the element has been asked about a point inside it. A null text comes
    // back as "", so the two look the same to the tests.
    element.HelpTextAt(PPoint(1, 1));
    return element.HelpText() != nullptr ? element.HelpText() : "";
}

} // namespace

TEST(RatingEditorTests, ClicksAndTheWheelStoreStarsWithinZeroToFive)
{
    const float s = side();
    int64 rating = 0;
    int32 changes = 0;
    // The editable stars and the read-only ones below share one variable, so a click on the first
    // shows up in the help text of the second.
    UIRating stars(&rating, true, false, [&changes] { changes++; });
    stars.SetFrame(PRect(10, 5, 10 + 5 * s, 5 + s));
    UIRating shown(&rating, false, false, nullptr);

    // The frame starts at x = 10, and a click counts the star it falls in: 3.5 sides from the left
    // lie in the fourth star and store 4, 0.2 sides store 1, 4.9 sides store 5.
    stars.MouseDown(PPoint(10 + 3.5f * s, 6), kLeft, 1, 0);
    EXPECT_EQ(rating, 4);
    stars.MouseDown(PPoint(10 + 0.2f * s, 6), kLeft, 1, 0);
    EXPECT_EQ(rating, 1);
    stars.MouseDown(PPoint(10 + 4.9f * s, 6), kLeft, 1, 0);
    EXPECT_EQ(rating, 5);
    EXPECT_EQ(helpOf(shown), "5-start rating");
    // A right click clears the rating wherever it lands, here on the third star.
    stars.MouseDown(PPoint(10 + 2.5f * s, 6), kRight, 1, 0);
    EXPECT_EQ(rating, 0);
    EXPECT_EQ(helpOf(shown), "Unrated");
    EXPECT_EQ(helpOf(stars), "Edit rating");
    EXPECT_EQ(changes, 4);

    struct Turn {
        int64 start;
        float delta;
        int32 notches;
        int64 end;
        int32 changes;
    };
    // Only turns that alter the value are reported. From 4, three notches up give 5 at the first
    // and then stay at the limit, so there is one change; a delta of 0 does nothing.
    const Turn turns[] = {{4, 1, 3, 5, 1}, {1, -1, 3, 0, 1}, {5, 0, 1, 5, 0}, {0, -1, 1, 0, 0}, {2, 1, 2, 4, 2}};
    for (const Turn& t : turns) {
        rating = t.start;
        changes = 0;
        for (int32 i = 0; i < t.notches; i++)
            stars.MouseWheel(stars.Frame().Center(), t.delta, 0);
        EXPECT_EQ(rating, t.end) << t.start << " turned " << t.delta;
        EXPECT_EQ(changes, t.changes);
    }
}

TEST(RatingEditorTests, ReadOnlyStarsIgnoreTheMouseAndStarsDrawTheValue)
{
    const float s = side();
    UIRating readOnly(int64(3), false);
    readOnly.SetFrame(PRect(0, 0, 5 * s, s));
    readOnly.MouseDown(PPoint(4.5f * s, 1), kLeft, 1, 0);
    readOnly.MouseWheel(PPoint(1, 1), 1, 0);
    EXPECT_EQ(readOnly.Value(), 3);
    EXPECT_EQ(helpOf(readOnly), "3-start rating");

    float width = 0, height = 0;
    readOnly.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, 5 * s);
    EXPECT_EQ(height, s);

    UIRating empty(int64(0), false), full(int64(5), false);
    const auto three = pixelsOf(readOnly), none = pixelsOf(empty), all = pixelsOf(full);
    // With three stars set, the drawing must equal the full one left of 3 sides and the empty one
    // from there on.
    const int32 w = int32(5 * s), cut = int32(3 * s);
    EXPECT_NE(none, all);
    EXPECT_EQ(columns(three, w, 0, cut), columns(all, w, 0, cut));
    EXPECT_EQ(columns(three, w, cut, w), columns(none, w, cut, w));

    // A mixed element works without a variable and looks like neither 0 nor 5 stars.
    UIRating mixed(nullptr, true, true, nullptr);
    EXPECT_NE(pixelsOf(mixed), none);
    EXPECT_NE(pixelsOf(mixed), all);
}

TEST(MultiRatingEditorTests, FractionsFillPartOfAStarAndClicksStoreReals)
{
    const float s = side();
    UIMultiRating half(2.5, false), empty(0.0, false), full(5.0, false);
    // The fill ends at the middle of the third star, rounded down to a pixel: with a side of 17
    // that is 42.5, so column 42 is the first empty one.
    const int32 w = int32(5 * s), cut = int32(std::floor(2.5f * s));
    const auto drawn = pixelsOf(half), none = pixelsOf(empty), all = pixelsOf(full);
    EXPECT_EQ(columns(drawn, w, 0, cut), columns(all, w, 0, cut));
    EXPECT_EQ(columns(drawn, w, cut, w), columns(none, w, cut, w));
    // Guards against a drawing that fills whole stars only: the left half of the third star must
    // differ from the empty look.
    EXPECT_NE(columns(drawn, w, int32(2 * s), cut), columns(none, w, int32(2 * s), cut));
    // Values outside the range still draw: not-a-number as no stars, 7 as five.
    UIMultiRating notANumber(std::nan(""), false), tooMany(7.0, false);
    EXPECT_EQ(pixelsOf(notANumber), none);
    EXPECT_EQ(pixelsOf(tooMany), all);
    EXPECT_EQ(helpOf(half), "2-start rating");

    double rating = 0;
    int32 changes = 0;
    UIMultiRating stars(&rating, true, true, [&changes] { changes++; });
    EXPECT_EQ(helpOf(stars), "Edit rating for multiple selection");
    stars.SetFrame(PRect(20, 0, 20 + 5 * s, s));
    stars.MouseDown(PPoint(20 + 3.2f * s, 1), kLeft, 1, 0);
    // Here the exact position is stored instead of a whole star. The tolerance covers the float
    // arithmetic of the click position.
    EXPECT_NEAR(rating, 3.2, 1e-5);
    EXPECT_FALSE(stars.IsMixed());
    EXPECT_EQ(helpOf(stars), "Edit rating");
    stars.MouseDown(PPoint(20 + 3.2f * s, 1), kRight, 1, 0);
    EXPECT_EQ(rating, 0);
    EXPECT_EQ(changes, 2);

    // A notch adds or takes one whole star and keeps the fraction, 1.25 to 2.25, unless a limit
    // cuts it: 4.5 gives 5 and 0.5 gives 0. These numbers are exact in binary, so they can be
    // compared for equality.
    const std::vector<std::pair<double, float>> turns = {{4.5, 1}, {0.5, -1}, {5, 1}, {0, -1}, {1.25, 1}};
    const double ends[] = {5, 0, 5, 0, 2.25};
    for (size_t i = 0; i < turns.size(); i++) {
        rating = turns[i].first;
        stars.MouseWheel(stars.Frame().Center(), turns[i].second, 0);
        EXPECT_EQ(rating, ends[i]) << turns[i].first;
    }
}

TEST(CheckTagEditorTests, AMixedBoxShowsItsOwnLookUntilTheFirstClick)
{
    side();
    int64 value = 1;
    int32 changes = 0;
    // The box is mixed over a stored 1, so the first click has something definite to turn over: it
    // gives 0 and ends the mixed state.
    UICheckTag box(&value, true, true, [&changes] { changes++; });
    UICheckTag on(int64(1), true), off(int64(0), true);
    const auto mixedLook = pixelsOf(box), onLook = pixelsOf(on), offLook = pixelsOf(off);
    EXPECT_NE(mixedLook, onLook);
    EXPECT_NE(mixedLook, offLook);

    box.MouseDown(PPoint(1, 1), kLeft, 1, 0);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(box.IsMixed());
    EXPECT_EQ(pixelsOf(box), offLook);
    // The wheel turns the box over too; a downward notch switches it on here, so the direction
    // does not stand for off.
    box.MouseWheel(PPoint(1, 1), -1, 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(pixelsOf(box), onLook);
    box.MouseDown(PPoint(1, 1), kRight, 1, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(changes, 3);

    UICheckTag again(&value, true, true, nullptr);
    // Setting a value from code ends the mixed look just as a click does.
    again.SetValue(1);
    EXPECT_FALSE(again.IsMixed());
    EXPECT_EQ(pixelsOf(again), onLook);
    EXPECT_EQ(helpOf(again), "");
}

TEST(CheckTagEditorTests, AReadOnlyBoxIgnoresTheMouse)
{
    side();
    UICheckTag readOnly(int64(1), false), editableOn(int64(1), true);
    // Both the click and the wheel would turn an editable box over, so a value still at 1 could
    // also come from two changes; the callback-free box is checked by value only.
    readOnly.MouseDown(PPoint(1, 1), kLeft, 1, 0);
    readOnly.MouseWheel(PPoint(1, 1), 1, 0);
    EXPECT_EQ(readOnly.Value(), 1);
    // A box that cannot be changed shows its on state in the inactive colour.
    EXPECT_NE(pixelsOf(readOnly), pixelsOf(editableOn));
}
