// GlyphCache: every glyph the program has rendered, kept for the life of the font
// manager and keyed by face, width and size; pixels live in shared 32 KB chunks.
// Not locked itself: the font manager's face lock guards every use.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "draw/PBitmap.h"

typedef struct FT_FaceRec_* FT_Face;

struct GlyphRecord {
    int32 code = 0; // 0: empty
    int16 advanceX = 0;
    int16 advanceY = 0;
    // Pixels from the pen to the bitmap's left column, and from the face's ascent line
    // down to its first row. 16 bits, so glyphs of very large fonts keep their place.
    int16 left = 0;
    int16 top = 0;
    const uint8* pixels = nullptr; // not owned: in a chunk of the cache entry
    uint16 width = 0;
    uint16 rows = 0;
};

// Code points 0 to 127 by direct index; higher ones in a list sorted by code point.
class GlyphTable {
public:
    const GlyphRecord* Find(int32 code) const;
    // The record for the code point, made empty first when it is new.
    GlyphRecord* Add(int32 code);
    int32 CountCached() const;
    int32 OverflowCount() const { return fOverflow.Count(); }
    const GlyphRecord* OverflowAt(int32 index) const { return fOverflow.ItemAt(index); }

private:
    int32 overflowIndex(int32 code) const;

    GlyphRecord fInline[128];
    TObjectList<GlyphRecord*> fOverflow;
};

struct GlyphCacheEntry {
    FT_Face face = nullptr;
    float width = 0;
    float size = 0;
    std::unique_ptr<GlyphTable> table;
    // Every chunk of the entry, oldest first; the last one is being filled.
    std::vector<std::unique_ptr<uint8[]>> chunks;
    uint8* writePos = nullptr;
    int32 chunkSize = 0;
    int32 bytesLeft = 0;
    // Advances that measuring looked up for glyphs not rendered yet, so that measuring
    // a long list loads each glyph once.
    std::unordered_map<int32, int32> measuredAdvances;
};

class GlyphCache {
public:
    static constexpr int32 kChunkSize = 32768;
    // The end of every chunk stays free, as the chunks were laid out with a link area.
    static constexpr int32 kChunkReserve = 16;

    GlyphCache();

    // Copies the glyph's rows (pitch bytes apart in the source) and records it; returns
    // the address of the copied pixels.
    const uint8* AddGlyph(FT_Face face, float width, float size, int32 code, int32 left,
        int32 top, int32 advanceX, int32 advanceY, const uint8* pixels, int32 bitmapWidth,
        int32 rows, int32 pitch);
    // The shared view bitmap pointed at the glyph, or null when it is not cached. The
    // view is valid until the next lookup.
    PBitmap* FindGlyph(FT_Face face, float width, float size, int32 code, int32* left,
        int32* top, int32* advanceX, int32* advanceY);
    const GlyphRecord* FindRecord(FT_Face face, float width, float size, int32 code);

    // The advance measuring found for a glyph that is not rendered: false when unknown.
    bool FindMeasuredAdvance(FT_Face face, float width, float size, int32 code, int32* advance);
    void AddMeasuredAdvance(FT_Face face, float width, float size, int32 code, int32 advance);

    // A zeroed entry inserted at the index (or appended for -1); valid until the next add.
    GlyphCacheEntry* AddEntry(int32 index);
    int32 CountEntries() const { return fEntries.Count(); }
    const GlyphCacheEntry* EntryAt(int32 index) const;
    const GlyphCacheEntry* FindEntry(FT_Face face, float width, float size);

private:
    int32 entryIndex(FT_Face face, float width, float size);
    GlyphCacheEntry& entryFor(FT_Face face, float width, float size);
    uint8* reserve(GlyphCacheEntry& entry, int32 bytes);

    TArray<GlyphCacheEntry> fEntries;
    int32 fLastEntry = -1; // text runs use one key, so the last hit is tried first
    PBitmap fView;
};
