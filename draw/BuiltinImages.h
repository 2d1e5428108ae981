// Bitmaps over images kept inside the program as uncompressed 32-bit TGA blocks: an 18-byte
// header (width at byte 12, height at byte 14, both 16-bit little-endian; nothing else of
// it is read) and then width x height pixels in the bitmap's ARGB byte order, top row
// first. The pixels are read as 32-bit words, so a block's byte 18 must lie on a 4-byte
// boundary. The bitmaps show the program's constant data in place: use them only as
// sources of blits, never draw into them.
#pragma once

#include <memory>

#include "core/Types.h"

class PBitmap;

// The process-wide bitmap over the block, made on first request; the same block always
// gives the same bitmap (owned by the program, never delete it), two blocks with equal
// bytes give two. Thread-safe: a mutex guards the list of bitmaps made.
PBitmap* BitmapForTGA(const uint8* block);

// An image embedded in the program (the drag cursor overlay and the like), read the same
// way; the block must outlive every bitmap made over it.
class IconCacheEntry {
public:
    explicit IconCacheEntry(const uint8* block) : fBlock(block) {}

    int32 Width() const;
    int32 Height() const;
    // Points the bitmap at the pixels with the header's size, 4 bytes per pixel, origin
    // (0, 0) and the whole image as clip; its ownsPixels flag is left as it was.
    void ToBitmap(PBitmap& bitmap) const;
    // A new bitmap over the pixels that does not own them.
    std::unique_ptr<PBitmap> NewBitmap() const;

private:
    const uint8* fBlock; // not owned: the program's constant data
};
