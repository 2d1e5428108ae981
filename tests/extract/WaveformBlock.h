// Waveform blocks as the tests read them: the header and the points, taken over from the
// malloc'd block the builder or the extractor handed out (which is freed).
#pragma once

#include <cstdlib>
#include <vector>

#include "core/ByteOrder.h"
#include "files/PlimoExtractorInfo.h"

struct WaveformBlock {
    uint32 tag = 0;
    int32 points = 0;
    int32 channels = 0;
    uint32 size = 0;
    // Per point and channel one mean ('PCMW') or a peak and an RMS ('PCMM').
    std::vector<int16> values;

    bool Envelope() const { return tag == kContentTagEnvelope; }
    int32 ValuesPerPoint() const { return channels * (Envelope() ? 2 : 1); }
    int16 Mean(int32 point, int32 channel) const { return values[size_t(point * channels + channel)]; }
    int16 Peak(int32 point, int32 channel) const { return values[size_t((point * channels + channel) * 2)]; }
    int16 RMS(int32 point, int32 channel) const { return values[size_t((point * channels + channel) * 2 + 1)]; }

    // Frees data.
    static WaveformBlock Take(void* data, uint32 size)
    {
        WaveformBlock block;
        block.size = size;
        WaveformContentHeader header;
        if (ReadContentHeader(data, size, &header)) {
            block.tag = header.tag;
            block.points = header.points;
            block.channels = header.channels;
            const uint8* bytes = static_cast<const uint8*>(data) + kContentHeaderSize;
            for (uint32 at = kContentHeaderSize; at + 2 <= size; at += 2, bytes += 2)
                block.values.push_back(int16(ReadLittleEndian16(bytes)));
        }
        std::free(data);
        return block;
    }
};
