// BoxShrink: sums of factor rows per output row, then the means.
#include "draw/BoxShrink.h"

#include <algorithm>

BoxShrinker::BoxShrinker(int32 width, int32 channels, int32 factor, int32 sampleBytes)
    : fChannels(std::max(channels, 1)),
      fFactor(std::max(factor, 1)),
      fSampleBytes(sampleBytes == 2 ? 2 : 1),
      fOutputWidth(std::max(width, 0) / std::max(factor, 1)),
      fSums(size_t(fOutputWidth) * size_t(fChannels))
{
}

template <int32 kSampleBytes>
void BoxShrinker::addSamples(const uint8* row)
{
    uint64* sum = fSums.data();
    const uint8* source = row;
    for (int32 x = 0; x < fOutputWidth; ++x, sum += fChannels) {
        for (int32 i = 0; i < fFactor; ++i) {
            for (int32 c = 0; c < fChannels; ++c, source += kSampleBytes)
                sum[c] += kSampleBytes == 2 ? uint32(source[0]) << 8 | source[1] : source[0];
        }
    }
}

bool BoxShrinker::AddRow(const uint8* row, uint8* out)
{
    if (fOutputWidth == 0)
        return false;
    if (fSampleBytes == 2)
        addSamples<2>(row);
    else
        addSamples<1>(row);
    if (++fRows < fFactor)
        return false;
    // A 16-bit sample is its 8-bit value times 257.
    const uint64 divisor = uint64(fFactor) * uint64(fFactor) * (fSampleBytes == 2 ? 257 : 1);
    for (size_t i = 0; i < fSums.size(); ++i)
        out[i] = uint8((fSums[i] + divisor / 2) / divisor);
    std::fill(fSums.begin(), fSums.end(), uint64(0));
    fRows = 0;
    return true;
}

int32 BoxShrinkFactor(int32 width, int32 height, int32 minWidth, int32 minHeight)
{
    const int32 covering = std::min(width / std::max(minWidth, 1), height / std::max(minHeight, 1));
    return std::max<int32>(1, covering / 2);
}

bool BoxShrink(const uint8* pixels, int32 width, int32 height, int32 channels, int32 factor, uint8* out)
{
    if (pixels == nullptr || out == nullptr || factor < 1 || channels < 1 || factor > width || factor > height)
        return false;
    BoxShrinker shrinker(width, channels, factor);
    const size_t stride = size_t(width) * size_t(channels);
    const size_t outStride = size_t(shrinker.OutputWidth()) * size_t(channels);
    uint8* target = out;
    for (int32 y = 0; y < height / factor * factor; ++y) {
        if (shrinker.AddRow(pixels + size_t(y) * stride, target))
            target += outStride;
    }
    return true;
}
