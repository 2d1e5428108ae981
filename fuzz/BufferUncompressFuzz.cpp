// Fuzzes PBuffer::Uncompress and UncompressReadable: block after block read from any bytes,
// with and without the tag word, what a damaged block gives, and a compress and uncompress
// round trip of the input itself.
#include <cstring>
#include <vector>

#include "core/PBuffer.h"

namespace {

void readBlocks(const std::vector<uint8>& bytes, bool withoutTag)
{
    PBuffer source;
    source.SetView(bytes.data(), int32(bytes.size()));
    // Each block moves the position forward or ends at the source's end.
    for (int32 blocks = 0; blocks < 64 && source.Remaining() > 0; ++blocks) {
        const int32 before = source.Position();
        PBuffer block;
        if (block.Uncompress(source, withoutTag) == P_OK && block.Position() != 0)
            __builtin_trap();
        if (source.Position() < before || source.Position() > source.Size())
            __builtin_trap();
        if (source.Position() == before)
            break;
    }
}

// At most the raw size, read from position 0; the source ends.
void readDamagedBlock(const std::vector<uint8>& bytes)
{
    PBuffer source;
    source.SetView(bytes.data(), int32(bytes.size()));
    PBuffer block;
    const int32 got = block.UncompressReadable(source);
    if (got >= 0 && (block.Size() != got || block.Position() != 0))
        __builtin_trap();
    if (source.Position() != source.Size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::vector<uint8> bytes(data, data + size);
    readBlocks(bytes, false);
    readBlocks(bytes, true);
    readDamagedBlock(bytes);

    // What compresses reads back unchanged.
    PBuffer content;
    content.AddData(data, int32(size));
    PBuffer block;
    if (content.Compress(block, 0) != P_OK)
        __builtin_trap();
    block.SetPosition(0);
    PBuffer back(&block);
    if (back.Size() != int32(size) || (size > 0 && std::memcmp(back.Data(), data, size) != 0))
        __builtin_trap();
    return 0;
}
