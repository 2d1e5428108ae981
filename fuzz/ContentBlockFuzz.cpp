// Fuzzes the re-encoding of content blocks: any block is kept as it came or replaced by a
// smaller 'JPG ' block with the same width and height, and nothing is read past its end.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/ContentBlock.h"
#include "files/PlimoExtractorInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    uint32 blockSize = uint32(size);
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr)
        return 0;
    if (size > 0)
        std::memcpy(block, data, size);
    if (CompactImageRecord(block, blockSize)) {
        ImageContentHeader before;
        ImageContentHeader after;
        if (!ReadContentHeader(data, uint32(size), &before) || !ReadContentHeader(block, blockSize, &after)
            || after.tag != kContentTagJPG || after.width != before.width || after.height != before.height
            || blockSize >= size)
            __builtin_trap();
    } else if (blockSize != size || (size > 0 && std::memcmp(block, data, size) != 0)) {
        __builtin_trap();
    }
    std::free(block);
    return 0;
}
