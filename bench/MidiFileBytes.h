// Building standard MIDI files in memory for the benchmarks: variable-length numbers and
// track chunks.
#pragma once

#include <cstdint>
#include <vector>

inline void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int count = 0;
    do {
        bytes[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        const uint8_t byte = bytes[--count];
        out.push_back(count > 0 ? byte | 0x80 : byte);
    }
}

// An "MTrk" chunk of the body, which ends with its end-of-track event.
inline void AppendTrackChunk(std::vector<uint8_t>& file, const std::vector<uint8_t>& body)
{
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(uint8_t(body.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
}
