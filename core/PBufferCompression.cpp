// PBuffer: compressed blocks. A block is a tag, the raw size, the compressed size and a
// zlib stream; blocks with the default tag 'enc0' have the stream's first two words masked.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/PBuffer.h"

namespace {

constexpr int32 kBlockHeaderSize = 12;
constexpr int kCompressionLevel = 6;
// Deflate expands at most 1032 to 1: a raw size beyond that is a lie, refused before its
// memory is allocated.
constexpr uint64 kMaxInflateRatio = 1032;
constexpr uint64 kStreamOverhead = 64;
// The two masks of 'enc0' blocks; stored blocks depend on them, so they never change.
constexpr uint32 kMaskWords[2] = {0x5A3C96E1, 0xC3A5F00F};

void maskStreamHead(uint8* stream, uint32 streamSize)
{
    for (uint32 word = 0; word < 2; ++word) {
        for (uint32 byte = 0; byte < 4; ++byte) {
            const uint32 offset = word * 4 + byte;
            if (offset < streamSize)
                stream[offset] ^= uint8(kMaskWords[word] >> (8 * byte));
        }
    }
}

// Inflates exactly rawSize bytes; the stream may arrive in two pieces (the unmasked head
// and the rest) so a masked block is never copied whole. produced, when given, receives
// the bytes inflated before the stream ended or broke.
bool inflateStream(const uint8* head, uint32 headSize, const uint8* rest, uint32 restSize, uint8* output,
                   uint32 rawSize, uint32* produced = nullptr)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // zlib wants a writable output pointer even for no output.
    uint8 none = 0;
    stream.next_out = rawSize > 0 ? output : &none;
    stream.avail_out = rawSize;
    int result = Z_OK;
    const uint8* pieces[2] = {head, rest};
    const uint32 sizes[2] = {headSize, restSize};
    for (int i = 0; i < 2 && result == Z_OK; ++i) {
        stream.next_in = const_cast<Bytef*>(pieces[i]);
        stream.avail_in = sizes[i];
        while (result == Z_OK && stream.avail_in > 0)
            result = inflate(&stream, Z_NO_FLUSH);
    }
    if (result == Z_OK)
        result = inflate(&stream, Z_FINISH);
    const bool complete = result == Z_STREAM_END && stream.total_out == rawSize;
    if (produced != nullptr)
        *produced = uint32(stream.total_out);
    inflateEnd(&stream);
    return complete;
}

} // namespace

status_t PBuffer::Compress(PBuffer& target, uint32 tag) const
{
    int32 content = fPosition < fSize ? fPosition : fSize;
    if (content < 0 || fData == nullptr)
        content = 0;
    // Readers refuse larger blocks, so none is written.
    if (uint32(content) > kMaxBlockSize)
        return P_ERROR;
    const uLong bound = compressBound(uLong(content));
    // The block goes at the target's position: an empty target gets it at offset 0.
    const int32 start = target.fPosition > 0 ? target.fPosition : 0;
    if (bound > uLong(INT32_MAX - kBlockHeaderSize - start))
        return P_ERROR;
    if (target.Reserve(start + kBlockHeaderSize + int32(bound), 0) != P_OK)
        return P_ERROR;
    const uint32 blockTag = tag != 0 ? tag : kDefaultBlockTag;
    uint8* header = target.fData + start;
    uLongf compressedSize = bound;
    const Bytef* source = content > 0 ? fData : reinterpret_cast<const Bytef*>("");
    if (compress2(header + kBlockHeaderSize, &compressedSize, source, uLong(content), kCompressionLevel) != Z_OK)
        return P_ERROR;
    const uint32 words[3] = {blockTag, uint32(content), uint32(compressedSize)};
    std::memcpy(header, words, sizeof(words));
    if (blockTag == kDefaultBlockTag)
        maskStreamHead(header + kBlockHeaderSize, uint32(compressedSize));
    target.fPosition = start + kBlockHeaderSize + int32(compressedSize);
    return P_OK;
}

PBuffer* PBuffer::Compressed() const
{
    auto* block = new PBuffer();
    Compress(*block, 0);
    return block;
}

status_t PBuffer::Uncompress(PBuffer& source, bool withoutTag)
{
    uint32 tag = 0;
    uint32 rawSize = 0;
    uint32 compressedSize = 0;
    if (!withoutTag)
        source.ReadUInt32(tag);
    source.ReadUInt32(rawSize).ReadUInt32(compressedSize);
    if (rawSize > kMaxBlockSize || compressedSize > kMaxBlockSize)
        return P_ERROR;
    if (compressedSize > uint32(source.Remaining())) {
        // A block cut short: nothing after it can be read either.
        source.fPosition = source.fSize;
        return P_ERROR;
    }
    const uint8* stream = source.fData + source.fPosition;
    source.fPosition += int32(compressedSize);
    if (rawSize > uint64(compressedSize) * kMaxInflateRatio + kStreamOverhead)
        return P_ERROR;

    uint8 head[8] = {};
    const uint32 headSize = compressedSize < sizeof(head) ? compressedSize : uint32(sizeof(head));
    std::memcpy(head, stream, headSize);
    if (tag == kDefaultBlockTag)
        maskStreamHead(head, headSize);

    PBuffer result;
    if (result.Reserve(int32(rawSize), 0) != P_OK)
        return P_ERROR;
    if (!inflateStream(head, headSize, stream + headSize, compressedSize - headSize, result.fData, rawSize))
        return P_ERROR;
    result.fPosition = 0;
    MoveAssign(result);
    return P_OK;
}

int32 PBuffer::UncompressReadable(PBuffer& source)
{
    uint32 tag = 0;
    uint32 rawSize = 0;
    uint32 compressedSize = 0;
    source.ReadUInt32(tag).ReadUInt32(rawSize).ReadUInt32(compressedSize);
    const uint32 available = std::min(compressedSize, uint32(source.Remaining()));
    const uint8* stream = source.fData + source.fPosition;
    source.fPosition = source.fSize;
    if (rawSize > kMaxBlockSize || compressedSize > kMaxBlockSize)
        return -1;
    // No more than the bytes there can give.
    rawSize = uint32(std::min<uint64>(rawSize, uint64(available) * kMaxInflateRatio + kStreamOverhead));

    uint8 head[8] = {};
    const uint32 headSize = std::min(available, uint32(sizeof(head)));
    if (headSize > 0)
        std::memcpy(head, stream, headSize);
    if (tag == kDefaultBlockTag)
        maskStreamHead(head, headSize);
    PBuffer result;
    if (result.Reserve(int32(rawSize), 0) != P_OK)
        return -1;
    uint32 produced = 0;
    inflateStream(head, headSize, stream + headSize, available - headSize, result.fData, rawSize, &produced);
    result.fSize = int32(produced);
    result.fPosition = 0;
    MoveAssign(result);
    return int32(produced);
}
