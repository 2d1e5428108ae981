// GlyphCache: glyph tables, pixel chunks and the lookup view.
#include "draw/GlyphCache.h"

#include <cstring>

// Codes 0 to 127 index the inline array, where a stored code of 0 marks an empty slot; code point
// 0 is therefore reported as missing even after Add. Other codes, negative ones included, go
// through a binary search of the overflow list.
const GlyphRecord* GlyphTable::Find(int32 code) const
{
    if (code >= 0 && code < 128)
        return fInline[code].code > 0 ? &fInline[code] : nullptr;
    const int32 index = overflowIndex(code);
    if (index < fOverflow.Count() && fOverflow.ItemAt(index)->code == code)
        return fOverflow.ItemAt(index);
    return nullptr;
}

// Adding a code that is already there resets its record in place, so pointers from earlier lookups
// stay usable but show the new glyph.
GlyphRecord* GlyphTable::Add(int32 code)
{
    GlyphRecord* record;
    if (code >= 0 && code < 128) {
        record = &fInline[code];
    } else {
        // The search result doubles as the insertion point, which keeps the list sorted for
        // overflowIndex.
        const int32 index = overflowIndex(code);
        if (index < fOverflow.Count() && fOverflow.ItemAt(index)->code == code) {
            record = fOverflow.ItemAt(index);
        } else {
            record = new GlyphRecord;
            fOverflow.AddItem(record, index);
        }
    }
    *record = GlyphRecord();
    record->code = code;
    return record;
}

// Counts the inline part alone; overflow records are counted by OverflowCount.
int32 GlyphTable::CountCached() const
{
    int32 count = 0;
    for (const GlyphRecord& record : fInline) {
        if (record.code > 0)
            ++count;
    }
    return count;
}

// The first overflow record whose code point is not below the given one.
int32 GlyphTable::overflowIndex(int32 code) const
{
    // With codes 160, 233 and 8364 stored, 233 gives index 1 and 300 gives 2, where it would be
    // inserted. A code above them all gives Count(), so callers check the bound before reading.
    int32 low = 0;
    int32 high = fOverflow.Count();
    while (low < high) {
        const int32 middle = (low + high) / 2;
        if (fOverflow.ItemAt(middle)->code < code)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

GlyphCache::GlyphCache()
{
    fEntries.SetGrowthStep(128);
}

GlyphCacheEntry* GlyphCache::AddEntry(int32 index)
{
    fEntries.Insert(GlyphCacheEntry(), index);
    // An insertion shifts the entries behind it, so the remembered index could now name a
    // different key.
    fLastEntry = -1;
    // An index outside the array, such as -1, means the new entry went to the end.
    return &fEntries[index < 0 || index >= fEntries.Count() ? fEntries.Count() - 1 : index];
}

const GlyphCacheEntry* GlyphCache::EntryAt(int32 index) const
{
    if (index < 0 || index >= fEntries.Count())
        return nullptr;
    return &fEntries[index];
}

// Width and size are compared exactly, so callers must pass the same float values each time to
// reach the same entry. A hit is remembered for the next call; a miss leaves the remembered index
// alone.
int32 GlyphCache::entryIndex(FT_Face face, float width, float size)
{
    auto matches = [&](int32 index) {
        const GlyphCacheEntry& entry = fEntries[index];
        return entry.face == face && entry.width == width && entry.size == size;
    };
    if (fLastEntry >= 0 && fLastEntry < fEntries.Count() && matches(fLastEntry))
        return fLastEntry;
    for (int32 i = 0; i < fEntries.Count(); ++i) {
        if (matches(i)) {
            fLastEntry = i;
            return i;
        }
    }
    return -1;
}

const GlyphCacheEntry* GlyphCache::FindEntry(FT_Face face, float width, float size)
{
    const int32 index = entryIndex(face, width, size);
    return index < 0 ? nullptr : &fEntries[index];
}

// The entry of the key, made when there is none yet.
GlyphCacheEntry& GlyphCache::entryFor(FT_Face face, float width, float size)
{
    const int32 index = entryIndex(face, width, size);
    if (index >= 0)
        return fEntries[index];
    // The reference returned here points into fEntries, so it must not be kept across another
    // addition.
    GlyphCacheEntry* entry = AddEntry(-1);
    entry->face = face;
    entry->width = width;
    entry->size = size;
    entry->table = std::make_unique<GlyphTable>();
    entry->chunkSize = kChunkSize;
    return *entry;
}

// Leaves the advance untouched when it returns false, and never creates an entry, unlike
// AddMeasuredAdvance.
bool GlyphCache::FindMeasuredAdvance(FT_Face face, float width, float size, int32 code,
    int32* advance)
{
    const int32 index = entryIndex(face, width, size);
    if (index < 0)
        return false;
    const auto& advances = fEntries[index].measuredAdvances;
    const auto found = advances.find(code);
    if (found == advances.end())
        return false;
    *advance = found->second;
    return true;
}

void GlyphCache::AddMeasuredAdvance(FT_Face face, float width, float size, int32 code,
    int32 advance)
{
    entryFor(face, width, size).measuredAdvances[code] = advance;
}

// Room for the bytes in the entry's current chunk, starting a new chunk when they do not
// fit before its reserved end. A glyph too large for any chunk gets a block of its own,
// and the current chunk stays current.
uint8* GlyphCache::reserve(GlyphCacheEntry& entry, int32 bytes)
{
    // The limit is 32768 - 16 = 32752 bytes: a 200 x 200 glyph needs 40000 and gets its own block.
    if (bytes > entry.chunkSize - kChunkReserve) {
        auto block = std::make_unique<uint8[]>(size_t(bytes));
        uint8* start = block.get();
        // The block goes in before the last chunk because writePos and bytesLeft describe the last
        // one. With no chunk yet it becomes the last itself, but bytesLeft is still 0, so the next
        // small glyph starts a proper chunk.
        const auto position = entry.chunks.empty() ? entry.chunks.end() : entry.chunks.end() - 1;
        entry.chunks.insert(position, std::move(block));
        return start;
    }
    // A fresh chunk has 32768 bytes left, so a glyph of exactly 32752 still fits. Space left in
    // the previous chunk is not used again.
    if (entry.chunks.empty() || entry.bytesLeft - kChunkReserve < bytes) {
        entry.chunks.push_back(std::make_unique<uint8[]>(size_t(entry.chunkSize)));
        entry.writePos = entry.chunks.back().get();
        entry.bytesLeft = entry.chunkSize;
    }
    uint8* start = entry.writePos;
    entry.writePos += bytes;
    entry.bytesLeft -= bytes;
    return start;
}

// Pixels are stored without row padding, one byte per pixel. Adding a code again takes new space;
// the old pixels stay in their chunk until the entry goes.
const uint8* GlyphCache::AddGlyph(FT_Face face, float width, float size, int32 code,
    int32 left, int32 top, int32 advanceX, int32 advanceY, const uint8* pixels,
    int32 bitmapWidth, int32 rows, int32 pitch)
{
    GlyphCacheEntry& entry = entryFor(face, width, size);

    if (bitmapWidth < 0)
        bitmapWidth = 0;
    if (rows < 0)
        rows = 0;
    const int32 bytes = bitmapWidth * rows;
    // A blank glyph such as a space takes no room. Its pointer may be null if the entry has no
    // chunk yet, so presence is judged by the record, not by the pixels.
    uint8* copy = bytes > 0 ? reserve(entry, bytes) : entry.writePos;
    if (bytes > 0) {
        if (pitch == bitmapWidth) {
            std::memcpy(copy, pixels, size_t(bytes));
        } else {
            // FreeType's pitch is negative for bitmaps stored bottom row first.
            for (int32 row = 0; row < rows; ++row)
                std::memcpy(copy + row * bitmapWidth, pixels + row * pitch, size_t(bitmapWidth));
        }
    }

    // Add resets the record, so every field is filled in again after it. The casts keep 16 bits,
    // so larger values would not survive.
    GlyphRecord* record = entry.table->Add(code);
    record->advanceX = int16(advanceX);
    record->advanceY = int16(advanceY);
    record->left = int16(left);
    record->top = int16(top);
    record->pixels = copy;
    record->width = uint16(bitmapWidth);
    record->rows = uint16(rows);
    return copy;
}

const GlyphRecord* GlyphCache::FindRecord(FT_Face face, float width, float size, int32 code)
{
    const int32 index = entryIndex(face, width, size);
    if (index < 0)
        return nullptr;
    return fEntries[index].table->Find(code);
}

PBitmap* GlyphCache::FindGlyph(FT_Face face, float width, float size, int32 code,
    int32* left, int32* top, int32* advanceX, int32* advanceY)
{
    const GlyphRecord* record = FindRecord(face, width, size, code);
    if (record == nullptr)
        return nullptr;
    const PRect bounds(0, 0, record->width, record->rows);
    // The view borrows the cached pixels, and the const_cast only satisfies SetTo; writing through
    // the view would change the cached glyph.
    fView.SetTo(bounds, bounds, 1, const_cast<uint8*>(record->pixels));
    *left = record->left;
    *top = record->top;
    *advanceX = record->advanceX;
    *advanceY = record->advanceY;
    return &fView;
}
