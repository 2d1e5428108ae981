// BoxShrink: sums of factor rows per output row, then the means.
#include "draw/BoxShrink.h"

#include <algorithm>

BoxShrinker::BoxShrinker(int32 width, int32 channels, int32 factor)
    : fChannels(std::max(channels, 1)),
      fFactor(std::max(factor, 1)),
      fOutputWidth(std::max(width, 0) / std::max(factor, 1)),
      fSums(size_t(fOutputWidth) * size_t(fChannels))
{
}

bool BoxShrinker::AddRow(const uint8* row, uint8* out)
{
    if (fOutputWidth == 0)
        return false;
    uint64* sum = fSums.data();
    const uint8* source = row;
    for (int32 x = 0; x < fOutputWidth; ++x, sum += fChannels) {
        for (int32 i = 0; i < fFactor; ++i, source += fChannels) {
            for (int32 c = 0; c < fChannels; ++c)
                sum[c] += source[c];
        }
    }
    if (++fRows < fFactor)
        return false;
    const uint64 area = uint64(fFactor) * uint64(fFactor);
    for (size_t i = 0; i < fSums.size(); ++i)
        out[i] = uint8((fSums[i] + area / 2) / area);
    std::fill(fSums.begin(), fSums.end(), uint64(0));
    fRows = 0;
    return true;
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
