// The icon provider: cache identity and keys, relative sizes, unknown and waveform codes,
// template formatting and colours, thick-line coverage, and the cache under threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/IconTemplates.h"
#include "draw/PBitmap.h"
#include "draw/ThickLines.h"
#include "draw/UIColorManager.h"

namespace {

// CacheKeysAndSizes depends on that default: it expects this token and 0xFFFFFFFF to end at one
// cached bitmap.
constexpr uint32 kNormalText = 0xF30000; // the "Normal text" token, white by default

class IconProviderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and sets up the shared FontManager. Icon sizes
    // relative to the line height can only be checked with fixed numbers because the height is
    // pinned here.
    static void SetUpTestSuite()
    {
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
        // Line spacing that makes the default line 17 pixels high, whatever the face.
        PFont* font = fonts->DefaultFont();
        // A fatal assertion returns from this function, so Release is not reached with a null
        // font.
        ASSERT_NE(font, nullptr);
        // The extra spacing is zeroed first so that the next call measures the face alone. For a
        // face 14 pixels high the spacing set below is 3, which makes 17.
        fonts->SetLineSpacing(0);
        const float unspaced = fonts->LineHeight(nullptr, font);
        // DefaultFont hands out a reference that has to be given back once the measuring is done.
        font->Release();
        fonts->SetLineSpacing(int32(17 - unspaced));
        fonts->SetScale(fonts->ScaleFactor(), -100); // drops the cached line height
        // The 17 and 15 pixel sizes in CacheKeysAndSizes rest on this value, so a wrong height
        // stops the suite here instead of showing up as odd icon sizes.
        ASSERT_EQ(fonts->LineHeight(nullptr, nullptr), 17);
        // Made before any thread asks for a colour.
        UIColorManager::Get();
    }
};

// Counts pixels whose alpha is not zero. A faint edge pixel counts as much as an opaque one, and
// colour plays no part, so most callers compare with a loose lower bound.
int32 countVisible(const PBitmap& bitmap)
{
    int32 count = 0;
    for (int32 row = 0; row < bitmap.height; ++row)
        for (int32 column = 0; column < bitmap.width; ++column)
            count += (bitmap.GetPixel(column, row) >> 24) != 0 ? 1 : 0;
    return count;
}

// Compares all four bytes, alpha included, and lets each differ by at most 2. Against 0xFF2080FF,
// 0xFF1F82FF passes (differences -1 and 2), while 0xFF2083FF fails.
bool nearColor(uint32 pixel, uint32 expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // The shift binds tighter than the mask, so each side is one byte. Both become int before
        // the subtraction, otherwise a negative difference would wrap to a huge unsigned value.
        const int difference = int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF);
        if (difference < -2 || difference > 2)
            return false;
    }
    return true;
}

// Missing pixels make this false, so two failed drawings never count as equal. The sizes are
// compared before memcmp, which reads a's byte count from both buffers; the depth is not compared,
// so pass bitmaps of one depth.
bool samePixels(const PBitmap& a, const PBitmap& b)
{
    return a.width == b.width && a.height == b.height && a.pixels != nullptr &&
           b.pixels != nullptr && std::memcmp(a.pixels, b.pixels, size_t(a.ByteSize())) == 0;
}

TEST_F(IconProviderTest, CacheKeysAndSizes)
{
    // The arguments after the colour are height, then width.
    PBitmap* database = GetIcon('dbas', 0xFF102030, 16, 16);
    ASSERT_NE(database, nullptr);
    // A width of 0 means as wide as high, so this asks for the same 16 x 16 entry. Comparing
    // pointers proves that the cache was hit, which equal pixels would not.
    EXPECT_EQ(GetIcon('xxxx', 0xFF102030, 16, 0), database) << "'xxxx' is the default icon";

    // Height 0 is relative too: 17 + 0 gives 17, and the width then follows the height.
    PBitmap* folder = GetIcon('fold', kNormalText, 0, 0);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->width, 17);
    EXPECT_EQ(folder->height, 17);
    EXPECT_EQ(GetIcon('fold', kNormalText, 0, 0), folder);
    EXPECT_EQ(GetIcon('fold', 0xFFFFFFFF, 0, 0), folder) << "keyed by the resolved colour";
    EXPECT_EQ(GetIcon('fold', 0xFFFFFFFF, 17, 17), folder) << "and by the absolute size";
    EXPECT_NE(GetIcon('fold', 0xFFFF0000, 0, 0), folder);

    // 17 - 2 gives 15, and the width of 0 takes the resolved height, not the -2 that was passed.
    PBitmap* smaller = GetIcon('fold', kNormalText, -2, 0);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->height, 15) << "a height below 8 is relative to the line height";
    EXPECT_EQ(smaller->width, 15);
    // Unequal sides show that height comes before width; a swap would give 16 x 24.
    PBitmap* wide = GetIcon('fold', kNormalText, 16, 24);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 24);
    EXPECT_EQ(wide->height, 16);
}

TEST_F(IconProviderTest, UnknownCodes)
{
    // Other tests in the same process may already have filled the cache, so only the change in the
    // count means anything.
    const int32 cached = CountCachedIcons();
    EXPECT_EQ(GetIcon('nope', 0xFF000000, 16, 0), nullptr);
    EXPECT_EQ(CountCachedIcons(), cached) << "an unknown code is not cached";

    // The two entry points differ on an unknown code: GetIcon returns null, while this one falls
    // back to a drawing.
    std::unique_ptr<PBitmap> unknown = RenderIconBitmap('nope', 0xFF000000, 16, 0);
    std::unique_ptr<PBitmap> first = RenderIconBitmap('add!', 0xFF000000, 16, 0);
    ASSERT_TRUE(unknown && first);
    EXPECT_TRUE(samePixels(*unknown, *first)) << "an unknown code renders the first icon";
    // Without this, two blank bitmaps would satisfy the comparison above.
    EXPECT_GT(countVisible(*first), 20);
    EXPECT_EQ(CountCachedIcons(), cached) << "RenderIconBitmap does not cache";
}

TEST_F(IconProviderTest, WaveformCodes)
{
    struct Case {
        uint32 code;
        int width;
        int height;
        // Waveform icons are one and a half times as wide as asked: 20 becomes 30, and 2 becomes
        // 3.
        int32 expectedWidth;
        bool drawsSomething;
    };
    const Case cases[] = {
        {'!sin', 20, 16, 30, true},  {'!sqr', 20, 16, 30, true}, {'!sad', 20, 16, 30, true},
        {'!sau', 20, 16, 30, true},  {'!tri', 20, 16, 30, true}, {'!si2', 20, 16, 30, true},
        {'!si3', 20, 16, 30, true},  {'!siR', 20, 16, 30, true}, {'!rnd', 20, 16, 30, true},
        {'!xyz', 20, 16, 30, false}, {'!sin', 2, 16, 3, false},
    };
    for (const Case& c : cases) {
        PBitmap* icon = GetIcon(c.code, 0xFF00FF00, c.height, c.width);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, c.expectedWidth);
        EXPECT_EQ(icon->height, c.height);
        // An unknown waveform, or one too narrow to draw, still gives a bitmap of the right size,
        // only blank. That differs from an unknown template code, for which GetIcon returns null.
        EXPECT_EQ(countVisible(*icon) > 0, c.drawsSomething) << std::hex << c.code;
        // The blank bitmaps are cached as well, so a second request returns the same pointer in
        // every case.
        EXPECT_EQ(GetIcon(c.code, 0xFF00FF00, c.height, c.width), icon);
    }
    // The sine crosses the middle line at its start and peaks a quarter along.
    PBitmap* sine = GetIcon('!sin', 0xFF00FF00, 16, 20);
    // The bitmap is 30 wide, so xr is 29, and 29 / 4 falls in column 7.
    EXPECT_EQ(sine->GetPixel(7, 1), 0xFF00FF00u) << "top of the wave: x = xr / 4 = 7.25";
    // Column 22 lies about three quarters along (21.75), where the sine is in its trough, so the
    // top must be empty.
    EXPECT_EQ(sine->GetPixel(22, 1) >> 24, 0u);
    // Here the width comes before the height, the reverse of GetIcon. The caller owns this bitmap,
    // whereas GetIcon returns a pointer into the cache.
    std::unique_ptr<PBitmap> direct = DrawWaveformIcon('!sqr', 20, 16, 0xFF00FF00);
    EXPECT_EQ(direct->GetPixel(5, 1), 0xFF00FF00u) << "the square's top line";
    // Columns 5 and 20 lie in different halves of the 30 pixels, so the two checks catch both
    // levels of the wave.
    EXPECT_EQ(direct->GetPixel(20, 15), 0xFF00FF00u) << "the square's bottom line";
}

TEST_F(IconProviderTest, TemplateOrdersAndColour)
{
    // A square filling the whole view, with placeholders in each order.
    struct Case {
        const char* svg;
        // Names the sequence of format arguments: 0 is colour, height, width; 1 is height, width;
        // 2 is width, height; 3 is width, height, colour; 4 is as 3 with the colour twice. It must
        // match the placeholders in the text.
        int32 order;
        // Orders 1 and 2 pass no colour, so those cases expect the template's own blue, not the
        // requested red.
        uint32 expected;
    };
    const Case cases[] = {
        {"<svg fill=\"#%02X%02X%02X\" height=\"%d\" width=\"%d\" viewBox=\"0 0 4 4\">"
         "<rect width=\"4\" height=\"4\"/></svg>", 0, 0xFFFF0000},
        {"<svg height=\"%d\" width=\"%d\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\" "
         "fill=\"#0000FF\"/></svg>", 1, 0xFF0000FF},
        {"<svg width=\"%d\" height=\"%d\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\" "
         "fill=\"#0000FF\"/></svg>", 2, 0xFF0000FF},
        {"<svg width=\"%d\" height=\"%d\" fill=\"#%02X%02X%02X\" viewBox=\"0 0 4 4\">"
         "<rect width=\"4\" height=\"4\"/></svg>", 3, 0xFFFF0000},
        {"<svg width=\"%d\" height=\"%d\" fill=\"#%02X%02X%02X\" stroke=\"#%02X%02X%02X\" "
         "viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\"/></svg>", 4, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        // The colour's alpha is dropped: the template gets #FF0000.
        std::unique_ptr<PBitmap> bitmap = RenderSVGTemplate(c.svg, c.order, 8, 6, 0x80FF0000);
        ASSERT_NE(bitmap->pixels, nullptr) << "order " << c.order;
        // Height 8 and width 6 differ, so an order that swaps them is caught here.
        EXPECT_EQ(bitmap->width, 6);
        EXPECT_EQ(bitmap->height, 8);
        // A square view scaled into 6 x 8 may cover only 6 of the 8 rows. Row 4 is inside them
        // whether they sit at the top, middle or bottom.
        EXPECT_EQ(bitmap->GetPixel(3, 4), c.expected) << "order " << c.order;
    }
}

TEST_F(IconProviderTest, TemplateFailuresGiveBitmapsWithoutPixels)
{
    const char* square = "<svg width=\"%d\" height=\"%d\" viewBox=\"0 0 4 4\"><rect "
                         "width=\"4\" height=\"4\"/></svg>";
    struct Case {
        const char* svg;
        int32 order;
    };
    const Case cases[] = {
        {square, 5},           // an unknown order leaves the text empty
        {square, -1},
        {"not svg at all", 2}, // no picture in the text
    };
    for (const Case& c : cases) {
        // Only one capture can be active at a time. Reading it below ends it, so every case starts
        // its own.
        testing::internal::CaptureStdout();
        std::unique_ptr<PBitmap> bitmap = RenderSVGTemplate(c.svg, c.order, 12, 10, 0xFF000000);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open SVG image.\n");
        // A failure still returns a bitmap object with the asked size, so callers have to test its
        // pixels, not the pointer.
        EXPECT_EQ(bitmap->pixels, nullptr);
        EXPECT_EQ(bitmap->width, 10);
        EXPECT_EQ(bitmap->height, 12);
    }
}

TEST_F(IconProviderTest, DrawingsLargerThanTheBitmapAreCut)
{
    // The drawing claims 40 x 40, the bitmap 8 x 8: only the bitmap's share is written.
    std::unique_ptr<PBitmap> bitmap = RenderSVGTemplate(
        "<svg width=\"40\" height=\"40\"><rect width=\"40\" height=\"40\" fill=\"#00FF00\"/>"
        "</svg>", 2, 8, 8, 0);
    // The text has no placeholders, so the sizes that order 2 supplies go unused and the drawing
    // keeps its own 40 x 40.
    ASSERT_NE(bitmap->pixels, nullptr);
    // 8 x 8 is 64, so the drawing is cut at the edges and not scaled or shifted.
    EXPECT_EQ(countVisible(*bitmap), 64);
}

TEST_F(IconProviderTest, ThickLineCoverage)
{
    // A horizontal segment; the pixels of column 5 sit at the listed distances.
    struct Case {
        float segmentY;
        int32 row;
        uint32 expectedAlpha;
    };
    const Case cases[] = {
        {2.4f, 2, 0xFF}, // distance 0.4: inside the line
        {2.0f, 3, 127},  // distance 1.0: (1.5 - 1.0) x 255, truncated
        {1.5f, 3, 0},    // distance 1.5: untouched
        {2.0f, 2, 0xFF},
    };
    for (const Case& c : cases) {
        // Each case gets a new, transparent bitmap, so the alpha read back is the coverage of this
        // one line.
        PBitmap bitmap(PRect(0, 0, 10, 6), 4);
        TArray<LineSegment> segments;
        segments.Add(LineSegment{0, c.segmentY, 9, c.segmentY});
        DrawThickPolyline(bitmap, segments, 1.0f, 0xFF336699, 0);
        const uint32 pixel = bitmap.GetPixel(5, c.row);
        EXPECT_EQ(pixel >> 24, c.expectedAlpha) << "segment at " << c.segmentY;
        // An untouched pixel has no colour to compare.
        if (c.expectedAlpha != 0) {
            // The colour stays whole even where alpha is 127: coverage goes into alpha alone and
            // is not multiplied into the colour.
            EXPECT_EQ(pixel & 0xFFFFFF, 0x336699u);
        }
    }

    // Two segments meeting in a point: the joint is written once, not darkened.
    PBitmap joined(PRect(0, 0, 10, 10), 4);
    TArray<LineSegment> polyline;
    polyline.Add(LineSegment{1, 1, 5, 5});
    polyline.Add(LineSegment{5, 5, 9, 1});
    // Half alpha makes a double write visible: blending 128 over 128 would give about 192, far
    // outside the tolerance.
    DrawThickPolyline(joined, polyline, 1.0f, 0x80FFFFFF, 1);
    EXPECT_NEAR(double(joined.GetPixel(5, 5) >> 24), 128, 2) << "blended once";

    // The graph form agrees with the polyline on a line sorted by x.
    PBitmap graph(PRect(0, 0, 10, 10), 4);
    PBitmap reference(PRect(0, 0, 10, 10), 4);
    TArray<LineSegment> rising;
    rising.Add(LineSegment{0, 8, 3, 6});
    rising.Add(LineSegment{3, 6, 6, 2});
    rising.Add(LineSegment{6, 2, 9, 1});
    // The segments must run in order of x, as these do: 0 to 3, 3 to 6, 6 to 9.
    DrawThickGraphLine(graph, rising, 1.0f, 0xFF000000, 0);
    DrawThickPolyline(reference, rising, 1.0f, 0xFF000000, 0);
    EXPECT_TRUE(samePixels(graph, reference));
}

TEST_F(IconProviderTest, SpecialTemplates)
{
    // 'live' takes the colour twice, 'Plmr' keeps its own colours. The rasteriser works on
    // premultiplied coverage, so only whole pixels show the colour, and within rounding.
    PBitmap* live = GetIcon('live', 0xFF2080FF, 24, 24);
    ASSERT_NE(live, nullptr);
    EXPECT_GT(countVisible(*live), 40);
    for (int32 row = 0; row < live->height; ++row)
        for (int32 column = 0; column < live->width; ++column)
            if ((live->GetPixel(column, row) >> 24) == 0xFF) {
                // The fatal form stops at the first wrong pixel instead of reporting hundreds.
                ASSERT_TRUE(nearColor(live->GetPixel(column, row), 0xFF2080FF))
                    << std::hex << live->GetPixel(column, row);
            }
}

TEST_F(IconProviderTest, TheLogoKeepsItsOwnColours)
{
    std::unique_ptr<PBitmap> red = RenderIconBitmap('Plmr', 0xFFFF0000, 32, 0);
    std::unique_ptr<PBitmap> blue = RenderIconBitmap('Plmr', 0xFF0000FF, 32, 0);
    // The comparison below would also pass for two blank drawings; 200 of the 1024 pixels rules
    // that out.
    EXPECT_GT(countVisible(*red), 200);
    // Equal pixels for red and blue requests show that the colour argument has no effect on this
    // template.
    EXPECT_TRUE(samePixels(*red, *blue));
    // Yellow at the top, red at the bottom of its stem.
    EXPECT_GT(red->GetPixel(10, 5) >> 8 & 0xFF, 0xA0u);
    // The green byte tells the two apart: it is high in yellow and low in red.
    EXPECT_LT(red->GetPixel(10, 27) >> 8 & 0xFF, 0x60u);
}

// Every row of the table draws something in the asked size and colour at both sizes the
// interface uses most; the table keeps its shape (row count and parameter orders).
TEST_F(IconProviderTest, EveryTemplateDraws)
{
    // The totals in this test are exact, so adding, removing or reordering parameters of a
    // template means updating them too.
    ASSERT_EQ(CountIconTemplates(), 198);
    int32 orderCounts[5] = {};
    int32 gridOf24 = 0;
    for (int32 i = 0; i < CountIconTemplates(); ++i) {
        const IconTemplate& row = IconTemplateAt(i);
        gridOf24 += std::strstr(row.svg, "viewBox=\"0 0 24 24\"") != nullptr ? 1 : 0;
        // These bounds must be fatal and come first, because the value indexes the five counters
        // below.
        ASSERT_GE(row.parameterOrder, 0);
        ASSERT_LE(row.parameterOrder, 4);
        ++orderCounts[row.parameterOrder];
        for (int size : {16, 32}) {
            std::unique_ptr<PBitmap> icon =
                RenderSVGTemplate(row.svg, row.parameterOrder, size, size, 0xFF40C0A0);
            ASSERT_NE(icon->pixels, nullptr) << "row " << i;
            // The limit grows with the size: more than 8 visible pixels at 16, more than 16 at 32.
            EXPECT_GT(countVisible(*icon), size / 2) << "row " << i << " at " << size;
            // The logo ignores the asked colour, so only the colour check is skipped; it has
            // already been counted and drawn.
            if (row.code == 'Plmr')
                continue;
            for (int32 y = 0; y < size; ++y) {
                for (int32 x = 0; x < size; ++x) {
                    const uint32 pixel = icon->GetPixel(x, y);
                    if ((pixel >> 24) == 0xFF) {
                        ASSERT_TRUE(nearColor(pixel, 0xFF40C0A0))
                            << "row " << i << std::hex << " " << pixel;
                    }
                }
            }
        }
    }
    // 36 + 161 + 1 makes 198, the whole table, so no row uses order 1 or 2.
    EXPECT_EQ(orderCounts[0], 36);
    EXPECT_EQ(orderCounts[3], 161);
    EXPECT_EQ(orderCounts[4], 1);
    EXPECT_EQ(gridOf24, 135);
}

TEST_F(IconProviderTest, CacheIdentityAcrossThreads)
{
    constexpr int kThreads = 8;
    // Sized before the threads start and never resized, so each thread can write its own slot
    // without a lock.
    std::vector<PBitmap*> seen(kThreads, nullptr);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&seen, &ready, i] {
            ready.fetch_add(1);
            // Spins until all eight threads have arrived, so that their requests overlap instead
            // of running one after another.
            while (ready.load() < kThreads) {
            }
            // No other test here asks for this code, so the entry is not yet cached by them and
            // the threads compete to create it.
            seen[size_t(i)] = GetIcon('gear', 0xFF123456, 40, 0);
        });
    }
    // Joining must come before the slots are read; it is what makes the threads' writes visible
    // here.
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    // One shared pointer means that a single bitmap was kept, even if several threads found the
    // entry missing.
    for (PBitmap* bitmap : seen)
        EXPECT_EQ(bitmap, seen[0]);
}

} // namespace
