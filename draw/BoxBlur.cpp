// Running-sum box blur: two 32-bit sums per run carry two channels each (blue with red,
// green with alpha), and every division is a multiplication by a 16.16 reciprocal.
#include "draw/BoxBlur.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::array<int32, 512> makeReciprocals()
{
    std::array<int32, 512> entries{};
    entries[0] = 65536;
    for (int32 n = 1; n < 512; ++n)
        entries[n] = 65536 / n;
    return entries;
}

// One pair of channels from its 16-bit sum: the high channel keeps 8 bits, the low one 7.
uint32 averagePair(uint32 sum, uint32 reciprocal)
{
    uint32 highHalf = (sum >> 16) >> 1;
    uint32 lowHalf = (sum & 0xFFFF) >> 1;
    uint32 high = ((reciprocal * highHalf) >> 15) & 0xFF;
    uint32 low = 2 * (((reciprocal * lowHalf) >> 16) & 0x7F);
    return (high << 16) | low;
}

struct RunSums {
    uint32 redBlue = 0;
    uint32 alphaGreen = 0;

    void Add(uint32 pixel)
    {
        redBlue += pixel & 0x00FF00FF;
        alphaGreen += (pixel >> 8) & 0x00FF00FF;
    }

    void Remove(uint32 pixel)
    {
        redBlue -= pixel & 0x00FF00FF;
        alphaGreen -= (pixel >> 8) & 0x00FF00FF;
    }

    uint32 Average(int32 entry) const
    {
        uint32 r = uint32(BoxBlurReciprocals[entry]);
        return averagePair(redBlue, r) | (averagePair(alphaGreen, r) << 8);
    }
};

// One run of n pixels, `step` pixels apart in the source and `outStep` in the output.
void blurRun(const uint32* source, int32 step, uint32* output, int32 outStep, int32 n,
             int32 window)
{
    int32 c = std::min(n, std::min(window, 255)) / 2;
    if (c == 0) {
        // A single pixel has no neighbour to average with.
        for (int32 k = 0; k < n; ++k)
            output[k * outStep] = source[k * step];
        return;
    }
    RunSums sums;
    for (int32 k = 0; k < c; ++k)
        sums.Add(source[k * step]);
    for (int32 k = 0; k < c; ++k) {
        sums.Add(source[(k + c) * step]);
        output[k * outStep] = sums.Average(c + 1 + k);
    }
    for (int32 k = c; k < n - c; ++k) {
        sums.Add(source[(k + c) * step]);
        sums.Remove(source[(k - c) * step]);
        output[k * outStep] = sums.Average(2 * c);
    }
    for (int32 k = n - c; k < n; ++k) {
        sums.Remove(source[(k - c) * step]);
        output[k * outStep] = sums.Average(2 * c - 1 - (k - (n - c)));
    }
}

} // namespace

const std::array<int32, 512> BoxBlurReciprocals = makeReciprocals();

void BoxBlurRows(uint32* destination, int32 destinationStride, const uint32* source,
                 int32 width, int32 rows, int32 sourceStride, int32 window)
{
    for (int32 row = 0; row < rows; ++row) {
        const uint32* in = source + size_t(row) * size_t(sourceStride);
        uint32* out = destination + size_t(row) * size_t(destinationStride);
        if (window <= 1)
            std::memcpy(out, in, size_t(std::max(0, std::min(width, destinationStride))) * 4);
        else
            blurRun(in, 1, out, 1, width, window);
    }
}

void BoxBlurColumns(uint32* destination, int32 destinationStride, const uint32* source,
                    int32 width, int32 rows, int32 sourceStride, int32 window)
{
    for (int32 column = 0; column < width; ++column) {
        const uint32* in = source + column;
        uint32* out = destination + column;
        if (window <= 1) {
            for (int32 row = 0; row < rows; ++row)
                out[size_t(row) * size_t(destinationStride)] = in[size_t(row) * size_t(sourceStride)];
        } else {
            blurRun(in, sourceStride, out, destinationStride, rows, window);
        }
    }
}

bool BoxBlurPixels(uint32* destination, int32 destinationStride, const uint32* source,
                   int32 width, int32 rows, int32 sourceStride, int32 window)
{
    BoxBlurRows(destination, destinationStride, source, width, rows, sourceStride, window);
    if (width <= 0 || rows <= 0)
        return true;
    // The vertical pass cannot read values it has already overwritten.
    std::unique_ptr<uint32[]> scratch(new (std::nothrow) uint32[size_t(width) * size_t(rows)]);
    if (!scratch)
        return false;
    for (int32 row = 0; row < rows; ++row)
        std::memcpy(scratch.get() + size_t(row) * size_t(width),
                    destination + size_t(row) * size_t(destinationStride), size_t(width) * 4);
    BoxBlurColumns(destination, destinationStride, scratch.get(), width, rows, width, window);
    return true;
}

void GreyPixelSpan(uint32* pixels, int32 count)
{
    for (int32 i = 0; i < count; ++i) {
        uint32 p = pixels[i];
        uint32 grey = (76 * ((p >> 16) & 0xFF) + 152 * ((p >> 8) & 0xFF) + 28 * (p & 0xFF)) >> 8;
        pixels[i] = 0xFF000000 + grey * 0x010101;
    }
}
