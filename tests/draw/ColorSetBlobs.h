// Test helpers that make and read colour-set blobs byte by byte, independently of the
// manager's own writer.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/ByteOrder.h"
#include "draw/UIColorManager.h"

inline void appendWord(std::vector<uint8>& blob, uint32 value)
{
    const size_t at = blob.size();
    blob.resize(at + 4);
    WriteLittleEndian32(blob.data() + at, value);
}

// "V4cs" and the pairs of id and value.
inline std::vector<uint8> colorSet(std::initializer_list<std::pair<uint32, uint32>> pairs)
{
    std::vector<uint8> blob = {'V', '4', 'c', 's'};
    for (const auto& [id, value] : pairs) {
        appendWord(blob, id);
        appendWord(blob, value);
    }
    return blob;
}

inline uint32 wordAt(const std::vector<uint8>& blob, size_t at)
{
    return ReadLittleEndian32(blob.data() + at);
}

inline std::vector<uint8> blobOf(const UIColorManager& manager)
{
    std::vector<uint8> blob(static_cast<size_t>(manager.ColorSetSize()));
    manager.WriteColorSet(blob.data());
    return blob;
}
