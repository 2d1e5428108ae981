// PBitmap construction, ownership, pixel addressing and the clipping step of all drawing.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Manages a bitmap's geometry and pixel memory and turns coordinates into pixel addresses. Copying
// gives a view, since ownsPixels stays false; only Allocate and Clone make a bitmap responsible
// for freeing its memory. Float coordinates are relative to the origin (x, y), while GetPixel and
// SetPixel count columns and rows from 0. VisibleRect joins a rectangle, the clip and the bitmap's
// area into the range a painter may walk.
PBitmap::PBitmap(const PBitmap& other)
    : x(other.x), y(other.y), width(other.width), height(other.height), clip(other.clip),
      bytesPerPixel(other.bytesPerPixel), pixels(other.pixels)
{
}

PBitmap::PBitmap(const PRect& rect, int32 bpp, uint8* memory)
{
    SetTo(rect, rect, bpp, memory);
}

PBitmap::PBitmap(const PRect& rect, const PRect& clipRect, int32 bpp, uint8* memory)
{
    SetTo(rect, clipRect, bpp, memory);
}

// Allocate reads ownsPixels before setting it, which works here because the member initialisers
// have already made it false.
PBitmap::PBitmap(const PRect& rect, int32 bpp)
{
    Allocate(rect, bpp);
}

// Owned pixels must come from the malloc family, as allocateZeroed's do, because they are released
// with free.
PBitmap::~PBitmap()
{
    if (ownsPixels)
        std::free(pixels);
}

// Overwrites the pointer without freeing anything. On an owning bitmap the old pixels must be
// released and ownsPixels cleared first, as Allocate does, or the destructor would free the new
// memory instead.
void PBitmap::SetTo(const PRect& rect, const PRect& clipRect, int32 bpp, uint8* memory)
{
    x = rect.left;
    y = rect.top;
    width = rect.IntegerWidth();
    height = rect.IntegerHeight();
    clip = clipRect;
    bytesPerPixel = bpp;
    pixels = memory;
}

namespace {

uint8* allocateZeroed(int32 width, int32 height, int32 bytesPerPixel)
{
    // A negative size would become a huge number in the conversion to size_t.
    if (width < 0 || height < 0 || bytesPerPixel < 0)
        return nullptr;
    size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    // calloc(0) may return null; a bitmap without area still gets a valid pointer.
    return static_cast<uint8*>(std::calloc(std::max<size_t>(bytes, 1), 1));
}

} // namespace

void PBitmap::Allocate(const PRect& rect, int32 bpp)
{
    // A bitmap allocated again drops the pixels it owned before.
    if (ownsPixels)
        std::free(pixels);
    ownsPixels = false;
    // Sets the geometry first, because the allocation is sized from the width and height that
    // SetTo derives from the rectangle.
    SetTo(rect, rect, bpp, nullptr);
    pixels = allocateZeroed(width, height, bpp);
    if (!pixels) {
        // The size can now differ from the one asked for, so callers must use the bitmap's own
        // width and height afterwards.
        PRect fallback(0, 0, 100, 100);
        SetTo(fallback, fallback, bpp, nullptr);
        pixels = allocateZeroed(width, height, bpp);
    }
    if (!pixels) {
        PRect none(0, 0, 0, 0);
        SetTo(none, none, 0, nullptr);
    }
    ownsPixels = pixels != nullptr;
}

std::unique_ptr<PBitmap> PBitmap::Clone() const
{
    uint8* copy = allocateZeroed(width, height, bytesPerPixel);
    if (!copy)
        return nullptr;
    if (pixels)
        std::memcpy(copy, pixels, size_t(ByteSize()));
    // The copy constructor yields a view of the original pixels; the next two lines turn it into
    // the owner of the copy. Cloning a view therefore also gives an independent bitmap.
    auto clone = std::make_unique<PBitmap>(*this);
    clone->pixels = copy;
    clone->ownsPixels = true;
    return clone;
}

uint32 PBitmap::PixelAt(const PPoint& point) const
{
    if (!pixels || !Bounds().Contains(point))
        return 0;
    size_t offset = (size_t(int32(point.x - x)) + size_t(int32(point.y - y)) * size_t(width)) *
                    size_t(bytesPerPixel);
    // Four bytes are read whatever the pixel size, but never past the end of the pixels.
    size_t available = std::min<size_t>(4, size_t(ByteSize()) - offset);
    uint32 value = 0;
    std::memcpy(&value, pixels + offset, available);
    return value;
}

uint8* PBitmap::PixelAtXY(float px, float py) const
{
    float fx = std::floor(px), fy = std::floor(py);
    if (!pixels || fx < x || fx >= x + float(width) || fy < y || fy >= y + float(height))
        return nullptr;
    size_t column = size_t(int32(fx - x));
    size_t row = size_t(int32(fy - y));
    return pixels + (column + row * size_t(width)) * size_t(bytesPerPixel);
}

// Tests the clip rectangle alone, so the clip must lie within the bitmap's area for the address to
// be valid. PixelAtXY tests the area and ignores the clip.
uint8* PBitmap::PixelAddress(float px, float py) const
{
    float fx = std::floor(px), fy = std::floor(py);
    if (!pixels || !clip.Contains(PPoint(fx, fy)))
        return nullptr;
    size_t column = size_t(int32(fx - x));
    size_t row = size_t(int32(fy - y));
    return pixels + (column + row * size_t(width)) * size_t(bytesPerPixel);
}

uint32 PBitmap::GetPixel(int32 column, int32 row) const
{
    if (!pixels || column < 0 || column >= width || row < 0 || row >= height)
        return 0;
    size_t index = size_t(column) + size_t(row) * size_t(width);
    if (bytesPerPixel == 4)
        return Pixels(pixels)[index];
    // Below four bytes per pixel only the first byte is read, and SetPixel likewise stores only
    // the low byte of its value.
    return pixels[index * size_t(bytesPerPixel)];
}

void PBitmap::SetPixel(int32 column, int32 row, uint32 value)
{
    if (!pixels || column < 0 || column >= width || row < 0 || row >= height)
        return;
    size_t index = size_t(column) + size_t(row) * size_t(width);
    if (bytesPerPixel == 4)
        Pixels(pixels)[index] = value;
    else
        pixels[index * size_t(bytesPerPixel)] = uint8(value);
}

PRect PBitmap::VisibleRect(const PRect& rect, uint8** firstPixel, int32* rowSkip) const
{
    if (!rect.IsNonEmpty() || !clip.IsNonEmpty() || !pixels)
        return PRect();
    float left = std::max({rect.left, clip.left, x});
    float top = std::max({rect.top, clip.top, y});
    float right = std::min({rect.right, clip.right, x + float(width)});
    float bottom = std::min({rect.bottom, clip.bottom, y + float(height)});
    if (!(left < right && top < bottom))
        return PRect();
    left = std::floor(left);
    top = std::floor(top);
    right = std::ceil(right);
    bottom = std::ceil(bottom);
    // With x = 0.5, left is floored to 0 and the difference of -0.5 truncates to column 0, not -1.
    // For a width of 10 the right edge, 10.5 rounded up to 11, is then cut back to 10.
    int32 column = int32(left - x);
    int32 row = int32(top - y);
    // Only an origin off the pixel grid can round past the last column or row; keep the
    // walk inside the pixels.
    right = std::min(right, left + float(width - column));
    bottom = std::min(bottom, top + float(height - row));
    if (firstPixel)
        *firstPixel = pixels + (size_t(column) + size_t(row) * size_t(width)) *
                                   size_t(bytesPerPixel);
    if (rowSkip)
        *rowSkip = width - int32(right - left);
    return PRect(left, top, right, bottom);
}

// Moves the pixel at (column, row) to (height - 1 - row, column), so the top-left one lands at the
// top right. Both bitmaps need 4-byte pixels and separate memory, since source pixels are still
// read after the first writes.
void PBitmap::RotateInto(PBitmap& target) const
{
    if (!pixels || !target.pixels)
        return;
    const uint32* source = Pixels(pixels);
    uint32* rotated = Pixels(target.pixels);
    for (int32 row = 0; row < height; ++row) {
        int32 targetColumn = height - 1 - row;
        // Skips the row instead of ending the loop, because the target column falls with each row
        // and later rows may still fit a narrower target.
        if (targetColumn >= target.width)
            continue;
        for (int32 column = 0; column < width && column < target.height; ++column)
            rotated[size_t(targetColumn) + size_t(column) * size_t(target.width)] =
                source[size_t(column) + size_t(row) * size_t(width)];
    }
}
