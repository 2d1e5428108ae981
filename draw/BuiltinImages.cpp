// Built-in TGA blocks as bitmaps, and the shared list behind BitmapForTGA.
#include "draw/BuiltinImages.h"

#include <mutex>

#include "core/TObjectList.h"
#include "draw/PBitmap.h"

namespace {

constexpr int32 kHeaderSize = 18;

int32 readLittle16(const uint8* bytes)
{
    return int32(bytes[0]) | int32(bytes[1]) << 8;
}

struct MadeBitmaps {
    std::mutex lock;              // guards bitmaps
    TObjectList<PBitmap*> bitmaps{true};
};

MadeBitmaps& madeBitmaps()
{
    static MadeBitmaps made;
    return made;
}

} // namespace

int32 IconCacheEntry::Width() const
{
    return readLittle16(fBlock + 12);
}

int32 IconCacheEntry::Height() const
{
    return readLittle16(fBlock + 14);
}

void IconCacheEntry::ToBitmap(PBitmap& bitmap) const
{
    const PRect bounds(0, 0, float(Width()), float(Height()));
    // The bitmap's pixels are not const, but nothing draws into these.
    bitmap.SetTo(bounds, bounds, 4, const_cast<uint8*>(fBlock + kHeaderSize));
}

std::unique_ptr<PBitmap> IconCacheEntry::NewBitmap() const
{
    auto bitmap = std::make_unique<PBitmap>();
    ToBitmap(*bitmap);
    bitmap->ownsPixels = false;
    return bitmap;
}

PBitmap* BitmapForTGA(const uint8* block)
{
    MadeBitmaps& made = madeBitmaps();
    std::lock_guard<std::mutex> locker(made.lock);
    const uint8* pixels = block + kHeaderSize;
    for (PBitmap* bitmap : made.bitmaps) {
        if (bitmap->pixels == pixels)
            return bitmap;
    }
    PBitmap* bitmap = IconCacheEntry(block).NewBitmap().release();
    made.bitmaps.Add(bitmap);
    return bitmap;
}
