// PBitmap: the software canvas every element draws into, and the type of icons, glyphs
// and thumbnails. It owns its pixels or is a view over somebody else's (the owner must
// outlive every view). Pixels are 32-bit ARGB words with straight alpha (blue, green, red,
// alpha in memory) or 8-bit coverage values; rows are unpadded. The origin (x, y) places
// the first pixel in the caller's coordinates, and every painter clips through
// VisibleRect and paints nothing outside the clip rectangle.
//
// Fill modes shared by the painters: 0 store the colour, 1 blend it by its alpha, 2 set
// only the alpha byte, 3 multiply the alpha by the colour's alpha / 256; any other mode
// paints nothing.
#pragma once

#include <memory>

#include "core/Types.h"
#include "draw/PRect.h"

class PBitmap {
public:
    float x = 0;
    float y = 0;
    int32 width = 0;
    int32 height = 0;
    PRect clip = PRect(0, 0, 0, 0);
    int32 bytesPerPixel = 0; // 4 colour, 1 coverage, 0 empty
    uint8* pixels = nullptr; // owned only when ownsPixels is set
    bool ownsPixels = false;

    PBitmap() = default;
    // A view sharing the other's pixels.
    PBitmap(const PBitmap& other);
    // Views over outside memory.
    PBitmap(const PRect& rect, int32 bytesPerPixel, uint8* pixels);
    PBitmap(const PRect& rect, const PRect& clip, int32 bytesPerPixel, uint8* pixels);
    // An owning bitmap of zeroed pixels.
    PBitmap(const PRect& rect, int32 bytesPerPixel);
    ~PBitmap();
    PBitmap& operator=(const PBitmap&) = delete;

    // Takes over the geometry and pixel pointer; leaves ownsPixels alone.
    void SetTo(const PRect& rect, const PRect& clip, int32 bytesPerPixel, uint8* pixels);
    // Zeroed, owned pixels. When the memory is refused it falls back to 100 x 100 at
    // (0, 0), and when even that is refused the bitmap is left empty.
    void Allocate(const PRect& rect, int32 bytesPerPixel);
    // An owning copy of geometry and pixels; null when the memory is refused.
    std::unique_ptr<PBitmap> Clone() const;

    PRect Bounds() const { return PRect(x, y, x + float(width), y + float(height)); }
    PRect ClipRect() const { return clip; }
    int32 Width() const { return width; }
    int32 Height() const { return height; }
    int32 ByteSize() const { return bytesPerPixel * height * width; }

    // The pixel containing the point (four bytes, whatever the pixel size), 0 outside.
    uint32 PixelAt(const PPoint& point) const;
    // The pixel's address when it lies in the bitmap's area, else null.
    uint8* PixelAtXY(float px, float py) const;
    // The pixel's address when it lies in the clip rectangle, else null.
    uint8* PixelAddress(float px, float py) const;
    // By 0-based column and row, no origin; 0 and nothing outside the bitmap.
    uint32 GetPixel(int32 column, int32 row) const;
    void SetPixel(int32 column, int32 row, uint32 value);

    // The part of rect inside the bitmap and its clip rectangle, rounded outward to whole
    // pixels, or the empty rectangle. With it the address of its first pixel and the
    // pixels to skip after each row.
    PRect VisibleRect(const PRect& rect, uint8** firstPixel = nullptr,
                      int32* rowSkip = nullptr) const;

    // Writes this 32-bit bitmap into target (height x width) turned a quarter turn
    // clockwise.
    void RotateInto(PBitmap& target) const;

    // Blits from a source bitmap. The target rectangle's top-left pixel shows the top-left
    // pixel of the source's clip rectangle; only the part visible in both bitmaps is drawn.
    // Mode 1 blends by source alpha, any other mode copies. They return the source
    // rectangle drawn (in source coordinates), or the empty rectangle.
    static PRect BlitAlpha(PBitmap& target, const PBitmap& source, const PRect& targetRect,
                           int32 mode);
    static PRect BlitWithOpacity(PBitmap& target, const PBitmap& source,
                                 const PRect& targetRect, int32 mode, int32 opacity);
    // Draws a colour through a 1-byte coverage bitmap (a glyph), placed as the blits place
    // their source. These three return the target rectangle covered.
    static PRect DrawAlphaMask(PBitmap& target, const PBitmap& mask, const PRect& targetRect,
                               uint32 color);
    // Copies blue, green and red, keeping the target's alpha.
    static PRect CopyColorFrom(PBitmap& target, const PBitmap& source,
                               const PRect& targetRect);
    // Copies only the alpha.
    static PRect CopyAlphaFrom(PBitmap& target, const PBitmap& source,
                               const PRect& targetRect);

    // The pixel word at a visible address.
    static uint32* Pixels(uint8* address) { return reinterpret_cast<uint32*>(address); }
};
