// Fuzzes the waveform builder: the first bytes choose the reported frame count, the points,
// the channels and how many frames each request delivers; the rest are the samples.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "extract/WaveformBuilder.h"
#include "files/PlimoExtractorInfo.h"

// Builds a waveform from a source that hands out the input's samples in small pieces, then checks
// the block's header and exact size. The reported frame count is chosen apart from the frames
// really present, so the source may run dry early or have samples left over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    uint32 reported;
    std::memcpy(&reported, data, 4);
    // Low byte first: bytes 0x34, 0x12 give 4660. The range is 0 to 65535, so points is never
    // negative.
    const int32 points = int32(uint16(data[4] | (data[5] << 8)));
    const int32 channels = 1 + data[6] % 8;
    const int64 chunk = 1 + data[7];
    const int16* samples = reinterpret_cast<const int16*>(data + 8);
    // Only whole frames count: 21 sample bytes hold 10 samples, which make 3 frames of 3 channels.
    const int64 frames = int64((size - 8) / 2) / channels;
    int64 position = 0;
    const AudioFrameSource source = [&](int16* out, int64 count) -> int64 {
        // Gives at most chunk frames (1 to 256) per call, and 0 once all are used.
        const int64 n = std::min({count, chunk, frames - position});
        std::memcpy(out, samples + position * channels, size_t(n * channels) * sizeof(int16));
        position += n;
        return n;
    };
    void* block = nullptr;
    uint32 blockSize = 0;
    const int32 status = BuildWaveformContent(&block, &blockSize, points, channels, reported % 20000, nullptr, source);
    if (status != 0) {
        // Failure is accepted only for zero points, and then no block may be left behind.
        if (points != 0 || block != nullptr)
            __builtin_trap();
        return 0;
    }
    WaveformContentHeader header;
    // For 10000 reported frames and 6 channels this is 4 * 4 = 16 bytes, so 100 points need 8 +
    // 1600 bytes.
    const uint32 perPoint = (reported % 20000 > 8192 ? 4u : 2u) * uint32(std::min(channels, 4));
    if (!ReadContentHeader(block, blockSize, &header) || header.points != points || blockSize != 8 + uint32(points) * perPoint)
        __builtin_trap();
    std::free(block);
    return 0;
}
