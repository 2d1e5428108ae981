// Whole resizes of generated images: exact sizes, edge cases of the sizes and factors,
// what filtering must keep (constants, averages, ramps), rounding, and workloads.
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "draw/ImageResizer.h"
#include "draw/ColorOKLab.h"
#include "draw/ImageResizerLines.h"
#include "draw/PBitmap.h"

namespace {

using Generator = std::function<uint8(int32 x, int32 y, int32 element)>;

// Builds tightly packed rows with the elements of a pixel side by side. At width 10 with 3
// elements, element 1 of pixel (2, 1) is byte (1 x 10 + 2) x 3 + 1 = 37.
std::vector<uint8> makeImage(int32 width, int32 height, int32 elements, const Generator& gen)
{
    std::vector<uint8> image(size_t(width) * height * elements);
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            for (int32 c = 0; c < elements; c++)
                image[(size_t(y) * width + x) * elements + c] = gen(x, y, c);
    return image;
}

// Fills destinations before a resize, so a byte that still holds it was most likely not written.
constexpr uint8 kCanary = 0xA5;

struct Resized
{
    status_t status;
    std::vector<uint8> pixels;  // the destination plus a canary tail
    int32 width, height, elements;
    // Uses the same packed layout as makeImage and checks no bounds, so the caller keeps to the
    // destination's size.
    uint8 At(int32 x, int32 y, int32 c = 0) const
    {
        return pixels[(size_t(y) * width + x) * elements + c];
    }
    // Checks the bytes after the last pixel, which a resize must leave alone. With an empty
    // destination that is the whole buffer.
    bool TailIntact() const
    {
        for (size_t i = size_t(width) * height * elements; i < pixels.size(); i++)
            if (pixels[i] != kCanary)
                return false;
        return true;
    }
};

// Passes scanline 0, meaning packed source rows. A k of 0 takes the factors from the sizes. The
// destination sizes must not be negative, since they size the buffer; negative source sizes are
// passed on for the resizer to judge.
Resized resize(const ImageResizer& resizer, const std::vector<uint8>& source, int32 sw,
               int32 sh, int32 dw, int32 dh, int32 elements, double k = 0.0,
               ImageResizer::Vars* vars = nullptr)
{
    // The 64 spare bytes also guarantee that pixels[0] exists when the destination has no pixels
    // or elements is 0.
    Resized out{P_OK, std::vector<uint8>(size_t(dw) * dh * elements + 64, kCanary), dw, dh,
                elements};
    out.status = resizer.ResizeImage(source.data(), sw, sh, 0, out.pixels.data(), dw, dh,
                                     elements, k, vars);
    return out;
}

TEST(ImageResizer, ConstantImagesStayConstantInEveryModeAndSize)
{
    struct Case { int32 sw, sh, dw, dh, elements; };
    const Case cases[] = {
        {1, 1, 16, 16, 4},      // factor 0 both ways: one pixel repeated
        {8, 8, 8, 8, 1},
        {10, 7, 33, 21, 3},     // enlarging
        {30, 30, 20, 20, 2},    // 1 < k < 2
        {90, 60, 20, 13, 4},    // low-pass with decimation
        {700, 5, 9, 3, 1},      // past 34: a half-band step first
        {3, 200, 1, 1, 1},
        {2, 1, 1, 5, 2},        // tiny lines: the filters reach far past both ends
        {1, 3, 40, 1, 1},
        {5, 5, 1, 1, 4},
    };
    const ImageResizer resizer;
    for (const Case& c : cases)
    {
        // Every mode must give the same result here: the mode may change how the filters are
        // built, but not the level of a flat image.
        for (int32 mode : {-1, 0, 1, 2, 3, 4, 5, 6, 7})
        {
            // New Vars for each run, so nothing carries over from one mode or size to the next.
            ImageResizer::Vars vars;
            vars.buildMode = mode;
            // The largest value is 40 + 70 x 3 = 250, which fits a byte and stays below 255, so
            // clamping cannot hide an overshoot.
            const auto source = makeImage(c.sw, c.sh, c.elements,
                                          [](int32, int32, int32 e) { return uint8(40 + 70 * e); });
            const Resized out = resize(resizer, source, c.sw, c.sh, c.dw, c.dh, c.elements, 0.0,
                                       &vars);
            ASSERT_EQ(out.status, P_OK);
            // The filters reach past the ends of short lines, so an overrun of the output is
            // checked in every combination.
            EXPECT_TRUE(out.TailIntact());
            for (int32 y = 0; y < c.dh; y++)
                for (int32 x = 0; x < c.dw; x++)
                    for (int32 e = 0; e < c.elements; e++)
                        ASSERT_NEAR(out.At(x, y, e), 40 + 70 * e, 1)
                            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh
                            << " mode " << mode << " at " << x << "," << y << "," << e;
        }
    }
}

TEST(ImageResizer, OnePixelGivesAUniformOutput)
{
    const ImageResizer resizer;
    // The elements differ, so mixing them up would show, and 255 sits at the clamping limit.
    const std::vector<uint8> pixel = {200, 10, 90, 255};
    const Resized out = resize(resizer, pixel, 1, 1, 16, 16, 4);
    ASSERT_EQ(out.status, P_OK);
    // All pixels must equal the first exactly; the tolerance below applies only to the level they
    // share.
    for (int32 y = 0; y < 16; y++)
        for (int32 x = 0; x < 16; x++)
            for (int32 c = 0; c < 4; c++)
                ASSERT_EQ(out.At(x, y, c), out.At(0, 0, c));
    EXPECT_NEAR(out.At(0, 0, 0), 200, 1);
    EXPECT_NEAR(out.At(0, 0, 3), 255, 1);
}

TEST(ImageResizer, SameSizeKeepsTheImage)
{
    const ImageResizer resizer;
    // The highest value is 23 x 5 + 16 x 3 = 163, so the ramp never wraps in its byte.
    const auto ramp = makeImage(24, 17, 1, [](int32 x, int32 y, int32) { return uint8(x * 5 + y * 3); });
    const Resized out = resize(resizer, ramp, 24, 17, 24, 17, 1);
    for (int32 y = 0; y < 17; y++)
        for (int32 x = 0; x < 24; x++)
            EXPECT_NEAR(out.At(x, y), x * 5 + y * 3, 1) << x << "," << y;
}

TEST(ImageResizer, DownscaledCheckerboardAverages)
{
    const ImageResizer resizer;
    // Neighbours alternate between 0 and 255, the finest pattern possible. Anything left of it
    // after shrinking would show as a departure from the mean, 127.5.
    const auto board = makeImage(128, 96, 1, [](int32 x, int32 y, int32) {
        return uint8(((x + y) & 1) * 255);
    });
    for (int32 mode : {-1, 0, 1, 4})
    {
        ImageResizer::Vars vars;
        vars.buildMode = mode;
        // The factor is 8 both ways (128 / 16 and 96 / 12), so each output pixel stands for 64
        // source pixels, half of them white.
        const Resized out = resize(resizer, board, 128, 96, 16, 12, 1, 0.0, &vars);
        // Away from the edges, where repeating the border pixel breaks the pattern.
        for (int32 y = 2; y < 10; y++)
            for (int32 x = 2; x < 14; x++)
                EXPECT_NEAR(out.At(x, y), 127.5, 2.0) << mode << " at " << x << "," << y;
    }
}

TEST(ImageResizer, RampKeepsItsSlopeAndFactorSignSetsTheOffset)
{
    // Value 3x: with k = 2 output j is centred between source 2j and 2j + 1 (6j + 1.5);
    // k = -2 has no centring (6j); k = 0 from the sizes behaves as k = 2.
    const ImageResizer resizer;
    // 3 x 79 = 237 still fits a byte, so the ramp is straight over its whole width.
    const auto ramp = makeImage(80, 4, 1, [](int32 x, int32, int32) { return uint8(3 * x); });
    struct Case { double k; double offset; };
    for (const Case& c : {Case{2.0, 1.5}, Case{-2.0, 0.0}, Case{0.0, 1.5}})
    {
        // For output 10, k = 2 averages source pixels 20 and 21, valued 60 and 63, to 61.5; k = -2
        // gives 60.
        const Resized out = resize(resizer, ramp, 80, 4, 40, 2, 1, c.k);
        // Four pixels at each end are left out, because the repeated border pixel bends the ramp
        // there.
        for (int32 j = 4; j < 36; j++)
            EXPECT_NEAR(out.At(j, 1), 6.0 * j + c.offset, 1.0) << c.k << " at " << j;
    }
    // Enlarging from the sizes maps the first and last pixels onto each other.
    const Resized wide = resize(resizer, ramp, 80, 4, 159, 4, 1);
    // The step is (80 - 1) / (159 - 1) = 0.5 source pixels, and at 3 per pixel the output rises by
    // 1.5.
    for (int32 j = 8; j < 150; j++)
        EXPECT_NEAR(wide.At(j, 0), 1.5 * j, 1.0) << j;
}

TEST(ImageResizer, PassbandIsFlat)
{
    // A sine well below the output's Nyquist frequency comes out as the same sine sampled
    // on the output grid; the correction filter makes up for what the other steps take off.
    struct Case { int32 sourceWidth, destinationWidth; double period; };
    // The cases cover equal size, enlarging by 2 and by an uneven factor, and shrinking by 1.5 and
    // by 6.
    const Case cases[] = {
        {200, 200, 6.0}, {200, 400, 5.0}, {200, 517, 4.0}, {300, 200, 12.0}, {600, 100, 60.0},
    };
    const ImageResizer resizer;
    for (const Case& c : cases)
    {
        // Runs from 28 to 228, so neither end is clipped and any error comes from the filtering or
        // the rounding.
        const auto sine = [&c](double x) { return 128.0 + 100.0 * std::sin(2.0 * M_PI * x / c.period); };
        const auto wave = makeImage(c.sourceWidth, 1, 1, [&](int32 x, int32, int32) {
            return uint8(std::lround(sine(x)));
        });
        const Resized out = resize(resizer, wave, c.sourceWidth, 1, c.destinationWidth, 1, 1);
        // Equal sizes count as not enlarging, which gives k = 1 and offset 0.
        const bool enlarging = c.sourceWidth < c.destinationWidth;
        // Enlarging maps the end pixels onto each other, hence the sizes less one: 200 to 400
        // gives 199 / 399. Shrinking uses the plain ratio.
        const double k = enlarging ? (c.sourceWidth - 1.0) / (c.destinationWidth - 1.0)
                                   : double(c.sourceWidth) / c.destinationWidth;
        // Shrinking centres each output pixel over the k source pixels it covers: for 300 to 200,
        // k is 1.5 and the offset 0.25.
        const double offset = enlarging ? 0.0 : (k - 1.0) / 2.0;
        double worst = 0.0;
        // Only the middle three quarters are compared, away from the repeated border pixels.
        for (int32 j = c.destinationWidth / 8; j < c.destinationWidth * 7 / 8; j++)
            worst = std::max(worst, std::fabs(out.At(j, 0) - sine(j * k + offset)));
        // The limit is 2.5% of the sine's amplitude of 100 and includes the rounding to bytes on
        // input and output.
        EXPECT_LT(worst, 2.5) << c.sourceWidth << " -> " << c.destinationWidth;
    }
}

TEST(ImageResizer, EveryElementIsFilteredAlike)
{
    const ImageResizer resizer;
    // The factor c + 1 gives each element its own pattern, so leakage between neighbours would
    // change the result.
    const auto source = makeImage(50, 40, 4, [](int32 x, int32 y, int32 c) {
        return uint8((x * 4 + y) * (c + 1) % 200);
    });
    const Resized all = resize(resizer, source, 50, 40, 21, 17, 4);
    for (int32 c = 0; c < 4; c++)
    {
        // Captures c and ignores the generator's own element argument, which is always 0 for a
        // one-element image.
        const auto plane = makeImage(50, 40, 1, [c](int32 x, int32 y, int32) {
            return uint8((x * 4 + y) * (c + 1) % 200);
        });
        const Resized one = resize(resizer, plane, 50, 40, 21, 17, 1);
        // The match is exact, not near: the number of elements must not affect the arithmetic on
        // any one of them.
        for (int32 y = 0; y < 17; y++)
            for (int32 x = 0; x < 21; x++)
                ASSERT_EQ(all.At(x, y, c), one.At(x, y)) << c;
    }
}

TEST(ImageResizer, EmptySizesAndBadArguments)
{
    const ImageResizer resizer;
    // Filled with a value other than zero, so zeros in a destination must come from the resizer
    // and not from the source.
    const std::vector<uint8> source(64, 99);
    // No source pixels: an all-zero destination of exactly its size.
    Resized out = resize(resizer, source, 0, 5, 6, 4, 2);
    EXPECT_EQ(out.status, P_OK);
    // The buffer started as canaries, so zeros here show that the resizer cleared the destination
    // itself.
    for (int32 i = 0; i < 6 * 4 * 2; i++)
        ASSERT_EQ(out.pixels[size_t(i)], 0);
    EXPECT_TRUE(out.TailIntact());
    // No destination pixels: nothing is written.
    out = resize(resizer, source, 4, 4, 0, 3, 1);
    EXPECT_EQ(out.status, P_OK);
    EXPECT_TRUE(out.TailIntact());
    // With height 3 but width 0 the buffer is all tail, so its first byte must still be the
    // canary.
    EXPECT_EQ(out.pixels[0], kCanary);
    // Elements outside 1..4 and negative sizes are refused untouched.
    for (int32 elements : {0, 5})
    {
        out = resize(resizer, source, 2, 2, 2, 2, elements);
        EXPECT_EQ(out.status, P_BAD_VALUE);
        EXPECT_EQ(out.pixels[0], kCanary);
    }
    // Only a source size is negative, because the helper needs valid destination sizes for its
    // buffer.
    out = resize(resizer, source, -2, 2, 2, 2, 1);
    EXPECT_EQ(out.status, P_BAD_VALUE);
    EXPECT_EQ(out.pixels[0], kCanary);
}

TEST(ImageResizer, SourceScanlineSkipsRowPadding)
{
    const ImageResizer resizer;
    const int32 scanline = 13;      // 10 pixels of 1 element and 3 of padding
    // The padding is 255 and the pixels will be 60, so reading even a little padding would lift
    // the result beyond the tolerance.
    std::vector<uint8> padded(size_t(scanline) * 6, 255);
    for (int32 y = 0; y < 6; y++)
        for (int32 x = 0; x < 10; x++)
            padded[size_t(y) * scanline + x] = 60;
    std::vector<uint8> out(5 * 3, 0);
    // Calls the resizer directly, because the helper always passes 0 for the scanline.
    ASSERT_EQ(resizer.ResizeImage(padded.data(), 10, 6, scanline, out.data(), 5, 3, 1, 0.0),
              P_OK);
    for (uint8 value : out)
        EXPECT_NEAR(value, 60, 1);
}

TEST(ImageResizer, RoundingIsHalfAwayFromZeroAndClamped)
{
    struct Case { float in; double multiplier; float out; };
    // With multiplier 17 the value is rounded to a whole number of steps: 25 / 17 = 1.47 gives 17,
    // 26 / 17 = 1.53 gives 34, and 250 / 17 = 14.7 gives 15 steps, 255. Negative values and NaN
    // end at 0.
    const Case cases[] = {
        {254.5f, 1.0, 255.0f}, {0.5f, 1.0, 1.0f}, {0.49f, 1.0, 0.0f}, {127.5f, 1.0, 128.0f},
        {-0.4f, 1.0, 0.0f}, {-7.0f, 1.0, 0.0f}, {300.0f, 1.0, 255.0f}, {NAN, 1.0, 0.0f},
        {25.0f, 17.0, 17.0f}, {26.0f, 17.0, 34.0f}, {250.0f, 17.0, 255.0f},
    };
    for (const Case& c : cases)
    {
        float value = c.in;
        // Works in place on an array, here of length 1, and the last argument is the upper limit.
        RoundAndClamp(&value, 1, c.multiplier, 255.0);
        EXPECT_EQ(value, c.out) << c.in << " x" << c.multiplier;
    }
    // A 4-bit result lands on multiples of 17.
    const ImageResizer coarse(4, 8);
    const auto ramp = makeImage(32, 2, 1, [](int32 x, int32, int32) { return uint8(x * 8); });
    const Resized out = resize(coarse, ramp, 32, 2, 20, 2, 1);
    // Four bits give 15 steps over 255, and 255 / 15 = 17.
    for (int32 x = 0; x < 20; x++)
        EXPECT_EQ(out.At(x, 0) % 17, 0) << x;
}

TEST(ImageResizer, SRGBFilteringKeepsConstantsAndRoundTrips)
{
    // 10 and 11 lie on either side of the point where the sRGB curve changes from its straight
    // part to its power part (0.04045 x 255 = 10.3), so both branches and their join are covered.
    for (int32 v : {0, 1, 10, 11, 128, 254, 255})
    {
        float linear = SRGBToLinear(float(v) / 255.0f);
        LinearToSRGB(&linear, 1, 255.0);
        EXPECT_NEAR(linear, v, 0.05) << v;
    }
    const ImageResizer resizer;
    ImageResizer::Vars vars;
    vars.useSRGBGamma = true;
    const auto source = makeImage(40, 30, 3, [](int32, int32, int32 c) { return uint8(30 + 90 * c); });
    // Shrinks the width and enlarges the height in one call, so both kinds of step run in linear
    // light.
    const Resized out = resize(resizer, source, 40, 30, 17, 45, 3, 0.0, &vars);
    for (int32 y = 0; y < 45; y++)
        for (int32 x = 0; x < 17; x++)
            for (int32 c = 0; c < 3; c++)
                ASSERT_NEAR(out.At(x, y, c), 30 + 90 * c, 1);
    // Half black, half white lines averaged in linear light come out brighter than 128.
    const auto lines = makeImage(8, 64, 1, [](int32, int32 y, int32) { return uint8((y & 1) * 255); });
    const Resized blended = resize(resizer, lines, 8, 64, 8, 8, 1, 0.0, &vars);
    // Half of full light is 0.5 linear, and the sRGB curve turns that into about 0.735 x 255 =
    // 188; averaging the bytes directly would give 128.
    EXPECT_NEAR(blended.At(4, 4), 188, 3);
}

// Runs every workload but the first on its own thread.
class ThreadedPool : public ImageResizer::ThreadPool
{
public:
    int32 SuggestedWorkloadCount() const override { return 3; }
    void AddWorkload(ImageResizer::Workload* workload) override { fWorkloads.push_back(workload); }
    void StartAllWorkloads() override
    {
        // The pointer is captured by value, since the loop variable is gone before a thread may
        // get to run.
        for (ImageResizer::Workload* workload : fWorkloads)
            fThreads.emplace_back([workload] { workload->Process(); });
    }
    void WaitAllWorkloadsDone() override
    {
        // Each thread must be joined before the list is cleared, because destroying a joinable
        // std::thread ends the program. Clearing then lets the pool be started again.
        for (std::thread& thread : fThreads)
            thread.join();
        fThreads.clear();
    }
    // Drops only the pointers; the workloads themselves are not deleted.
    void RemoveAllWorkloads() override { fWorkloads.clear(); }

private:
    std::vector<ImageResizer::Workload*> fWorkloads;
    std::vector<std::thread> fThreads;
};

TEST(ImageResizer, WorkloadsOnThreadsGiveTheSameImage)
{
    const ImageResizer resizer;
    // An uneven pattern and odd sizes, so that work split at the wrong row or handled twice would
    // change some bytes.
    const auto source = makeImage(61, 47, 3, [](int32 x, int32 y, int32 c) {
        return uint8((x * x + y * 7 + c * 50) % 256);
    });
    const Resized alone = resize(resizer, source, 61, 47, 23, 31, 3);
    ThreadedPool pool;
    ImageResizer::Vars vars;
    vars.threadPool = &pool;
    const Resized threaded = resize(resizer, source, 61, 47, 23, 31, 3, 0.0, &vars);
    // Compares the whole buffers, canary tail included, byte for byte: splitting the work must not
    // alter the rounding either.
    EXPECT_EQ(alone.pixels, threaded.pixels);
}

TEST(ImageResizer, ResizesBitmaps)
{
    const ImageResizer resizer;
    PBitmap source(PRect(0, 0, 30, 20), 4);
    for (int32 y = 0; y < 20; y++)
        for (int32 x = 0; x < 30; x++)
            source.SetPixel(x, y, 0x80336699);
    PBitmap target(PRect(0, 0, 12, 12), 4);
    ASSERT_EQ(resizer.ResizeBitmap(source, target), P_OK);
    for (int32 y = 0; y < 12; y++)
        for (int32 x = 0; x < 12; x++)
            ASSERT_EQ(target.GetPixel(x, y), 0x80336699u);
    PBitmap mask(PRect(0, 0, 4, 4), 1);
    // Bitmaps of different depths are refused; there is no conversion from 4 bytes a pixel to 1.
    EXPECT_EQ(resizer.ResizeBitmap(source, mask), P_BAD_VALUE);
}

} // namespace
