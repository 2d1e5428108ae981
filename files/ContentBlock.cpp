// Re-encoding 'RGB ' thumbnails as 'JPG ' blocks.
#include "files/ContentBlock.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <stb/stb_image_write.h>

#include "files/PlimoExtractorInfo.h"

namespace {

constexpr int32 kJpegQuality = 90;

// The encoder hands over its output in pieces and calls this for each one. The context is the
// vector given to stbi_write_jpg_to_func.
void appendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<uint8>*>(context);
    const auto* first = static_cast<const uint8*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

} // namespace

bool CompactImageRecord(void*& block, uint32& size)
{
    ImageContentHeader header;
    if (block == nullptr || !ReadContentHeader(block, size, &header) || header.tag != kContentTagRGB)
        return false;
    if (header.width <= 0 || header.height <= 0)
        return false;
    // Counted in 64 bits: 65536 x 65536 x 3 is 12884901888, which would wrap in 32 bits and slip
    // past the size check below.
    const uint64 pixelBytes = uint64(header.width) * uint64(header.height) * 3;
    if (kContentHeaderSize + pixelBytes > size)
        return false;

    std::vector<uint8> jpeg;
    jpeg.reserve(size_t(pixelBytes / 8));
    const auto* pixels = static_cast<const uint8*>(block) + kContentHeaderSize;
    if (stbi_write_jpg_to_func(appendBytes, &jpeg, header.width, header.height, 3, pixels, kJpegQuality) == 0)
        return false;
    // An equal size is refused too, so a replaced block is always strictly smaller than the one
    // that came in.
    if (jpeg.empty() || jpeg.size() + kContentHeaderSize >= size)
        return false;
    void* compact = std::malloc(jpeg.size() + kContentHeaderSize);
    if (compact == nullptr)
        return false;
    // Only the tag changes; width and height carry over from the old header.
    header.tag = kContentTagJPG;
    WriteContentHeader(compact, header);
    std::memcpy(static_cast<uint8*>(compact) + kContentHeaderSize, jpeg.data(), jpeg.size());
    // The old block goes only after the new one is complete, so each return of false above leaves
    // block and size untouched.
    std::free(block);
    block = compact;
    size = uint32(jpeg.size() + kContentHeaderSize);
    return true;
}
