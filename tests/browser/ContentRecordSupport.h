// Content records as the extractors write them, for the preview tests: a "Content" tag
// value (32-bit length, then the record) built from a kind, a header and data.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/Types.h"

// kind, then two 16-bit header values, then the data bytes.
inline std::vector<uint8> ContentTagValue(uint32 kind, uint16 first, uint16 second, const void* data, size_t size)
{
    const auto length = uint32(8 + size);
    std::vector<uint8> value(4 + length);
    std::memcpy(value.data(), &length, 4);
    std::memcpy(value.data() + 4, &kind, 4);
    std::memcpy(value.data() + 8, &first, 2);
    std::memcpy(value.data() + 10, &second, 2);
    if (size > 0)
        std::memcpy(value.data() + 12, data, size);
    return value;
}

inline std::vector<uint8> WaveformTagValue(uint32 kind, uint16 points, uint16 channels, const std::vector<int16>& values)
{
    return ContentTagValue(kind, points, channels, values.data(), values.size() * 2);
}

// A text record: the kind, the text and its zero byte.
inline std::vector<uint8> TextTagValue(uint32 kind, const std::string& text)
{
    const auto length = uint32(4 + text.size() + 1);
    std::vector<uint8> value(4 + length, 0);
    std::memcpy(value.data(), &length, 4);
    std::memcpy(value.data() + 4, &kind, 4);
    std::memcpy(value.data() + 8, text.data(), text.size());
    return value;
}
