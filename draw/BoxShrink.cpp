// BoxShrink: sums of factor rows per output row, then the means.
#include "draw/BoxShrink.h"

#include <algorithm>
#include <vector>

bool BoxShrink(const uint8* pixels, int32 width, int32 height, int32 channels, int32 factor, uint8* out)
{
    if (pixels == nullptr || out == nullptr || factor < 1 || channels < 1 || factor > width || factor > height)
        return false;
    const int32 outWidth = width / factor;
    const int32 outHeight = height / factor;
    const size_t outStride = size_t(outWidth) * size_t(channels);
    const size_t stride = size_t(width) * size_t(channels);
    std::vector<uint32> sums(outStride);
    const uint32 area = uint32(factor) * uint32(factor);
    for (int32 y = 0; y < outHeight; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32 row = 0; row < factor; ++row) {
            const uint8* source = pixels + size_t(y * factor + row) * stride;
            uint32* sum = sums.data();
            for (int32 x = 0; x < outWidth; ++x, sum += channels) {
                for (int32 i = 0; i < factor; ++i, source += channels) {
                    for (int32 c = 0; c < channels; ++c)
                        sum[c] += source[c];
                }
            }
        }
        uint8* target = out + size_t(y) * outStride;
        for (size_t i = 0; i < outStride; ++i)
            target[i] = uint8((sums[i] + area / 2) / area);
    }
    return true;
}
