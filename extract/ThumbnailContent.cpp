// Thumbnail blocks and their pixels.
#include "extract/ThumbnailContent.h"

#include <cstdlib>
#include <memory>

#include "draw/PBitmap.h"
#include "files/PlimoExtractorInfo.h"

// Builds the uncompressed thumbnail block and fills it from a picture. NewRGBContent checks the
// sides, allocates the block and writes its header; MakeRGBContentOverCheckerboard blends on a
// canvas of its own, then packs that canvas into the block. The content pointer is set only on
// success, and the caller then owns the block.
uint8* NewRGBContent(int32 width, int32 height, uint32* size)
{
    if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX)
        return nullptr;
    // The side limit keeps this within uint32: 32767 x 32767 x 3 is 3221028867, below 4294967295.
    const uint32 bytes = uint32(width) * uint32(height) * 3 + kContentHeaderSize;
    auto* block = static_cast<uint8*>(std::malloc(bytes));
    if (block == nullptr)
        return nullptr;
    WriteContentHeader(block, ImageContentHeader{kContentTagRGB, int16(width), int16(height)});
    *size = bytes;
    return block;
}

int32 MakeRGBContentOverCheckerboard(const PBitmap& picture, void** content, uint32* size)
{
    const size_t count = size_t(picture.width) * size_t(picture.height);
    std::unique_ptr<uint32[]> canvasWords(new (std::nothrow) uint32[count]);
    // A refused canvas means no block is allocated, so the early return has nothing to free.
    uint8* block = canvasWords != nullptr ? NewRGBContent(picture.width, picture.height, size) : nullptr;
    if (block == nullptr)
        return -1;
    PBitmap canvas(picture.Bounds(), 4, reinterpret_cast<uint8*>(canvasWords.get()));
    canvas.FillCheckerboard();
    PBitmap::BlitAlpha(canvas, picture, canvas.Bounds(), 1);
    uint8* out = block + kContentHeaderSize;
    for (size_t i = 0; i < count; ++i, out += 3) {
        // The top byte is dropped: 0xFF112233 is stored as the bytes 0x11, 0x22, 0x33.
        const uint32 pixel = canvasWords[i];
        out[0] = uint8(pixel >> 16);
        out[1] = uint8(pixel >> 8);
        out[2] = uint8(pixel);
    }
    *content = block;
    return 0;
}

void SwapRedBlue32(uint8* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        const uint8 red = pixels[0];
        pixels[0] = pixels[2];
        pixels[2] = red;
    }
}
