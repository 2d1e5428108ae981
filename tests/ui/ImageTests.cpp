// UIImage: private copies and owned bitmaps shown live, views cut to their source and
// copied row by row, the scrolled and opaque drawing, the fixed source size, the colour
// key, and a replacement dropped while another thread holds the window lock.
#include <gtest/gtest.h>

#include <thread>

#include "core/PThread.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIImage.h"

namespace {

// A bitmap whose pixel (x, y) is 0xff000000 + x * 256 + y + 1 (never zero, never alike).
PBitmap* numberedBitmap(int32 width, int32 height)
{
    auto* bitmap = new PBitmap(PRect(0, 0, float(width), float(height)), 4);
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            bitmap->SetPixel(x, y, 0xff000000 + uint32(x) * 256 + uint32(y) + 1);
    return bitmap;
}

// The value expected at (x, y) of a numberedBitmap, so both formulas must change together. Pixel
// (3, 2) gives 0xff000000 + 768 + 3 = 0xff000303.
uint32 numbered(int32 x, int32 y)
{
    return 0xff000000 + uint32(x) * 256 + uint32(y) + 1;
}

// Draws the image into a fresh 40 x 40 canvas of opaque white.
PBitmap* drawn(UIImage& image)
{
    // The caller owns the canvas and must delete it; the tests put it in a unique_ptr. No numbered
    // pixel of the small bitmaps here is white, so white marks what the image left undrawn.
    auto* canvas = new PBitmap(PRect(0, 0, 40, 40), 4);
    PBitmap::FillRect(*canvas, canvas->Bounds(), 0, 0xffffffff);
    image.Draw(*canvas, canvas->Bounds());
    return canvas;
}

TEST(ImageTests, BitmapNotOwnedIsCopiedAndOwnedOneIsShownLive)
{
    PBitmap* shared = numberedBitmap(4, 3);
    UIImage copied(PRect(0, 0, 4, 3), shared, false);
    EXPECT_TRUE(copied.HasPrivateCopy());
    // Changing the bitmap after construction and then deleting it shows that the image reads its
    // own pixels: (1, 1) must still have its number, not red.
    shared->SetPixel(1, 1, 0xffff0000);
    delete shared;
    std::unique_ptr<PBitmap> canvas(drawn(copied));
    EXPECT_EQ(canvas->GetPixel(1, 1), numbered(1, 1));
    EXPECT_EQ(canvas->GetPixel(3, 2), numbered(3, 2));
    // Column 4 is the first one right of the 4-pixel-wide image, so it stays white.
    EXPECT_EQ(canvas->GetPixel(4, 2), 0xffffffffu);

    PBitmap* owned = numberedBitmap(4, 3);
    UIImage live(PRect(0, 0, 4, 3), owned, true);
    EXPECT_FALSE(live.HasPrivateCopy());
    // The image owns the bitmap by now, so the test keeps the pointer just to write through it and
    // does not delete it.
    owned->SetPixel(1, 1, 0xffff0000);
    canvas.reset(drawn(live));
    EXPECT_EQ(canvas->GetPixel(1, 1), 0xffff0000u);
}

TEST(ImageTests, PartialViewsAreCutToTheSourceAndCopiedRowByRow)
{
    struct Case {
        int32 width, height;
        int32 viewWidth, viewHeight;
        bool owned;
    };
    // The source is always 6 x 4. A request of 10 x 10 is cut to that, 0 x 0 stands for the whole
    // source, and 6 x 2 takes full rows but fewer of them.
    const std::vector<Case> cases = {
        {3, 2, 3, 2, false},
        {3, 2, 3, 2, true},
        {6, 2, 6, 2, true},
        {10, 10, 6, 4, false},
        {10, 10, 6, 4, true},
        {0, 0, 6, 4, false},
    };
    for (const Case& c : cases) {
        UIImage image(PRect(0, 0, 6, 4), "picture", numberedBitmap(6, 4), true, PPoint(0, 0),
            0, 0);
        PBitmap* source = numberedBitmap(6, 4);
        // The point (2, 1) is where the view is drawn, not an offset into the source: source pixel
        // (0, 0) appears at canvas (2, 1), and the last one of a 6 x 4 view at (7, 4).
        image.SetBitmap(source, c.owned, PPoint(2, 1), c.width, c.height);
        // Deleting the source before drawing makes the pixel checks below depend on the image's
        // own copy.
        if (!c.owned)
            delete source;
        ASSERT_NE(image.View(), nullptr);
        EXPECT_EQ(image.View()->Width(), c.viewWidth);
        EXPECT_EQ(image.View()->Height(), c.viewHeight);
        std::unique_ptr<PBitmap> canvas(drawn(image));
        for (int32 y = 0; y < c.viewHeight; y++)
            for (int32 x = 0; x < c.viewWidth; x++)
                ASSERT_EQ(canvas->GetPixel(x + 2, y + 1), numbered(x, y))
                    << c.width << "x" << c.height << " at " << x << "," << y;
        // The first pixels right of and below the view must still be white. For the 3 x 2 view
        // these are (5, 1) and (2, 3).
        EXPECT_EQ(canvas->GetPixel(c.viewWidth + 2, 1), 0xffffffffu);
        EXPECT_EQ(canvas->GetPixel(2, c.viewHeight + 1), 0xffffffffu);
    }
}

TEST(ImageTests, DataPositionScrollsByWholePixels)
{
    // The position is rounded to the nearest pixel, not cut off: 10.6 shifts by 11, so canvas (5,
    // 1) shows source (16, 1), well inside the 30 columns.
    const std::vector<std::pair<float, int32>> cases = {{10.4f, 10}, {10.6f, 11}, {0, 0}};
    for (const auto& [position, shift] : cases) {
        UIImage image(numberedBitmap(30, 2), true);
        image.SetFrame(PRect(0, 0, 30, 2));
        image.SetDataPosition(PPoint(position, 0), false);
        std::unique_ptr<PBitmap> canvas(drawn(image));
        EXPECT_EQ(canvas->GetPixel(0, 0), numbered(shift, 0)) << position;
        EXPECT_EQ(canvas->GetPixel(5, 1), numbered(5 + shift, 1)) << position;
    }
}

TEST(ImageTests, DrawnAreaEndsOpaqueOverTransparentPixels)
{
    auto* clear = new PBitmap(PRect(0, 0, 3, 3), 4);
    clear->SetPixel(1, 1, 0x80ff0000);
    UIImage image(clear, true);
    image.SetFrame(PRect(0, 0, 3, 3));
    PBitmap canvas(PRect(0, 0, 5, 5), 4);
    // The canvas starts with alpha 0, so an alpha of 0xff afterwards can come only from the
    // drawing. Pixel (3, 3) lies outside the 3 x 3 image and keeps its 0.
    PBitmap::FillRect(canvas, canvas.Bounds(), 0, 0x00336699);
    image.Draw(canvas, canvas.Bounds());
    EXPECT_EQ(canvas.GetPixel(0, 0), 0xff336699u);
    EXPECT_EQ(canvas.GetPixel(1, 1) >> 24, 0xffu);
    // Half-transparent red over 0x33 gives about 0x99. Testing for more than 0x33 shows that
    // blending took place without tying the test to its rounding.
    EXPECT_GT((canvas.GetPixel(1, 1) >> 16) & 0xff, 0x33u);
    EXPECT_EQ(canvas.GetPixel(3, 3), 0x00336699u);
}

TEST(ImageTests, SourceSizeStaysWhenTheBitmapIsReplaced)
{
    UIImage image(numberedBitmap(12, 7), true);
    image.ResetPreferredSize();
    float width, height, minWidth, maxHeight;
    image.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 7);
    // The 12 x 7 of the first bitmap remains the preferred size, the limits and the data
    // rectangle, even though the new bitmap is 30 x 30.
    image.SetBitmap(numberedBitmap(30, 30), true, PPoint(0, 0), 0, 0);
    image.ResetPreferredSize();
    image.GetPreferredSize(&width, &height);
    image.GetSizeLimits(&minWidth, nullptr, nullptr, &maxHeight, nullptr, nullptr);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(minWidth, 12);
    EXPECT_EQ(maxHeight, 7);
    EXPECT_EQ(image.DataRect().right, 12);
}

TEST(ImageTests, PixelsAreKeyedInTheCallersBufferAndCutToIt)
{
    uint32 pixels[4 * 3];
    for (int32 i = 0; i < 12; i++)
        pixels[i] = 0xff000000 + uint32(i);
    // Index 5 is pixel (1, 1) in rows of 4. It holds the key colour, and keying clears its alpha
    // in this very array, leaving 0x0000ff00.
    pixels[5] = 0xff00ff00;
    UIImage keyed(PRect(0, 0, 4, 3), "keyed", pixels, 4, 3, true, PPoint(0, 0),
        PRect(0, 0, -1, -1), 0, 0, true, 0xff00ff00);
    EXPECT_EQ(pixels[5], 0x0000ff00u);
    // Shown whole and in place, the image uses the caller's array directly, so the array has to
    // outlive it.
    EXPECT_FALSE(keyed.HasPrivateCopy());

    struct Case {
        PRect source;
        int32 viewWidth, viewHeight;
        bool inPlace;
        int32 left, top, width, height;
    };
    // A source of (0, 0, -1, -1) means the whole buffer, and a view size of 0 sets no limit. (2,
    // 1, 40, 40) is cut to the 2 x 2 pixels left in the buffer, and a 9 x 9 view to 4 x 3.
    const std::vector<Case> cases = {
        {PRect(1, 1, 3, 3), 0, 0, true, 1, 1, 2, 2},
        {PRect(2, 1, 40, 40), 0, 0, false, 2, 1, 2, 2},
        {PRect(0, 0, -1, -1), 9, 9, false, 0, 0, 4, 3},
        {PRect(0, 0, -1, -1), 2, 0, true, 0, 0, 2, 3},
    };
    for (const Case& c : cases) {
        UIImage image(PRect(0, 0, 4, 3), "part", pixels, 4, 3, c.inPlace, PPoint(0, 0),
            c.source, c.viewWidth, c.viewHeight, false, 0);
        ASSERT_NE(image.View(), nullptr);
        // A part of the buffer is copied even when in-place use is asked for.
        EXPECT_TRUE(image.HasPrivateCopy());
        ASSERT_EQ(image.View()->Width(), c.width);
        ASSERT_EQ(image.View()->Height(), c.height);
        for (int32 y = 0; y < c.height; y++)
            for (int32 x = 0; x < c.width; x++)
                EXPECT_EQ(image.View()->GetPixel(x, y), pixels[(c.top + y) * 4 + c.left + x]);
    }
    // Nothing is checked afterwards; the call just has to return when given a null pointer.
    UIImage::SetAlphaOfColor(0, 1, nullptr, 5);
}

TEST(ImageTests, ReplacementIsDroppedWhileAnotherThreadHoldsTheWindowLock)
{
    auto* window = new TestWindow(PRect(0, 0, 100, 100));
    auto* root = new UIElement(2, "root", 0, 0);
    window->SetRootElement(root, false, true, false);
    auto* image = new UIImage(numberedBitmap(4, 4), true);
    root->AddChild(image);
    const PBitmap* before = image->View();

    uint32 other = 0;
    // The thread serves only to supply an id other than this thread's. Joining it first ensures
    // that the id is written before it is read, and binding the lock to it makes the lock count as
    // held elsewhere.
    std::thread([&other] { other = CurrentThreadId(); }).join();
    window->WindowLock()->SetBoundThread(other);
    PBitmap* refused = numberedBitmap(2, 2);
    EXPECT_FALSE(image->SetBitmap(refused, true, PPoint(0, 0), 0, 0));
    EXPECT_EQ(image->View(), before);
    // A refused bitmap stays with the caller even though ownership was offered, so the test must
    // free it.
    delete refused;

    // Binding to 0 frees the lock, so the same kind of call now succeeds and the image takes the
    // new bitmap over.
    window->WindowLock()->SetBoundThread(0);
    EXPECT_TRUE(image->SetBitmap(numberedBitmap(2, 2), true, PPoint(0, 0), 0, 0));
    EXPECT_EQ(image->View()->Width(), 2);
    delete window;
}

} // namespace
