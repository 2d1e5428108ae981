// GlyphCache storage: keys, the inline and overflow tables, chunk use and glyphs too
// large for a chunk, with glyph pixels made up by the test.
#include "draw/GlyphCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Stands in for a FreeType face: the cache only compares the pointers.
FT_Face fakeFace(uintptr_t n)
{
    // The result points at no object, so it must never be dereferenced. Numbers from 1 up give
    // distinct, non-null values.
    return reinterpret_cast<FT_Face>(n * 64);
}

// Byte i is seed + 7i, wrapped to 8 bits: seed 1 gives 1, 8, 15 and so on. Neighbouring bytes
// differ, so a copy shifted by a byte or taken from another glyph fails the comparison.
std::vector<uint8> pattern(int32 bytes, uint8 seed)
{
    auto pixels = std::vector<uint8>(size_t(bytes));
    for (int32 i = 0; i < bytes; ++i)
        pixels[size_t(i)] = uint8(seed + i * 7);
    return pixels;
}

TEST(GlyphCache, EntriesAreKeyedByFaceWidthAndSize)
{
    GlyphCache cache;
    const auto pixels = pattern(4, 1);
    cache.AddGlyph(fakeFace(1), 0, 12, 'a', 0, 0, 7, 0, pixels.data(), 2, 2, 2);
    cache.AddGlyph(fakeFace(1), 9, 12, 'a', 0, 0, 5, 0, pixels.data(), 2, 2, 2);
    cache.AddGlyph(fakeFace(2), 0, 12, 'a', 0, 0, 6, 0, pixels.data(), 2, 2, 2);
    cache.AddGlyph(fakeFace(1), 0, 12.5f, 'a', 0, 0, 8, 0, pixels.data(), 2, 2, 2);
    cache.AddGlyph(fakeFace(1), 0, 12, 'b', 0, 0, 9, 0, pixels.data(), 2, 2, 2);
    // Five glyphs make four entries, because 'a' and 'b' share face 1, width 0 and size 12.
    EXPECT_EQ(cache.CountEntries(), 4);

    struct Lookup {
        uintptr_t face;
        float width, size;
        int32 code, advance;
    };
    // An advance of -1 marks an expected miss. Face 2 has an entry but no 'b' in it, while face 3
    // has no entry at all. The other advances are all different, so a hit in the wrong entry shows
    // up.
    const Lookup lookups[] = {
        {1, 0, 12, 'a', 7}, {1, 9, 12, 'a', 5}, {2, 0, 12, 'a', 6}, {1, 0, 12.5f, 'a', 8},
        {1, 0, 12, 'b', 9}, {2, 0, 12, 'b', -1}, {3, 0, 12, 'a', -1},
    };
    for (const Lookup& l : lookups) {
        // Left uninitialised on purpose of the lookup: they are read only once the view is known
        // to be non-null.
        int32 left, top, advanceX, advanceY;
        PBitmap* view = cache.FindGlyph(fakeFace(l.face), l.width, l.size, l.code, &left, &top,
            &advanceX, &advanceY);
        if (l.advance < 0) {
            EXPECT_EQ(view, nullptr);
            continue;
        }
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(advanceX, l.advance);
        EXPECT_EQ(view->Width(), 2);
        EXPECT_EQ(view->Height(), 2);
    }
}

TEST(GlyphCache, ViewShowsTheCopiedRowsWithoutThePitchPadding)
{
    GlyphCache cache;
    // Three rows of 3 pixels, 5 bytes apart in the source.
    const uint8 source[] = {1, 2, 3, 99, 99, 4, 5, 6, 99, 99, 7, 8, 9, 99, 99};
    // The last three arguments are width, height and source pitch. The stored copy is packed, so
    // its rows start 3 bytes apart and the 99s are dropped.
    const uint8* copy = cache.AddGlyph(fakeFace(1), 0, 12, 0x1F3B5, -3, 200, 11, 0, source, 3, 3, 5);
    EXPECT_EQ(std::vector<uint8>(copy, copy + 9), (std::vector<uint8>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    int32 left, top, advanceX, advanceY;
    PBitmap* view = cache.FindGlyph(fakeFace(1), 0, 12, 0x1F3B5, &left, &top, &advanceX, &advanceY);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(left, -3);
    EXPECT_EQ(top, 200); // beyond the 8-bit range large fonts overflowed
    EXPECT_EQ(advanceX, 11);
    EXPECT_EQ(advanceY, 0);
    EXPECT_EQ(view->ClipRect(), PRect(0, 0, 3, 3));
    // The view points straight at the stored pixels, not at another copy of them.
    EXPECT_EQ(view->pixels, copy);
}

TEST(GlyphTable, InlineCodesAndASortedOverflowList)
{
    GlyphCache cache;
    std::vector<int32> codes = {127, 128, 0x266D, 0x2669, 0x1F3B5, 200, 0xE9, 'A', 0x10FFFF};
    // The fixed seed repeats the same insertion order on each run with a given standard library,
    // so a failure can be reproduced. Shuffling keeps the ordering check below from passing merely
    // because codes arrived sorted.
    std::shuffle(codes.begin(), codes.end(), std::mt19937(7));
    const uint8 pixel = 255;
    for (int32 code : codes)
        cache.AddGlyph(fakeFace(1), 0, 12, code, 0, 0, code % 50, 0, &pixel, 1, 1, 1);

    const GlyphCacheEntry* entry = cache.FindEntry(fakeFace(1), 0, 12);
    ASSERT_NE(entry, nullptr);
    const GlyphTable& table = *entry->table;
    // Codes 127 and 128 sit on either side of the split: 127 is held inline, 128 is the smallest
    // in the overflow list.
    EXPECT_EQ(table.CountCached(), 2); // 'A' and 127
    ASSERT_EQ(table.OverflowCount(), 7);
    // Strictly increasing codes also rule out duplicates.
    for (int32 i = 1; i < table.OverflowCount(); ++i)
        EXPECT_LT(table.OverflowAt(i - 1)->code, table.OverflowAt(i)->code);
    for (int32 code : codes) {
        const GlyphRecord* record = table.Find(code);
        ASSERT_NE(record, nullptr) << code;
        // The advance was derived from the code when it was added, for example 127 gives 27, so a
        // search that lands on a neighbouring record is caught.
        EXPECT_EQ(record->advanceX, code % 50);
    }
    EXPECT_EQ(table.Find('B'), nullptr);
    // 129 falls between the stored 128 and 200, so the search has to reject a near miss inside the
    // list.
    EXPECT_EQ(table.Find(129), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);
}

TEST(GlyphCache, AGlyphThatDoesNotFitBeforeTheReserveStartsANewChunk)
{
    GlyphCache cache;
    // The first two glyphs take usable - 100 and 100 bytes, filling the chunk exactly up to the
    // reserve. This shows that an exact fit still counts as fitting.
    const int32 usable = GlyphCache::kChunkSize - GlyphCache::kChunkReserve;
    const auto big = pattern(usable - 100, 3);
    const auto small = pattern(100, 5);
    const auto tooMany = pattern(101, 9);

    const uint8* first = cache.AddGlyph(fakeFace(1), 0, 12, 'a', 0, 0, 1, 0, big.data(), usable - 100, 1, usable - 100);
    const uint8* second = cache.AddGlyph(fakeFace(1), 0, 12, 'b', 0, 0, 1, 0, small.data(), 100, 1, 100);
    // The pointer is used again after the third glyph. That glyph has the same face, width and
    // size, so it goes into this entry and adds no other.
    const GlyphCacheEntry* entry = cache.FindEntry(fakeFace(1), 0, 12);
    EXPECT_EQ(entry->chunks.size(), 1u);
    EXPECT_EQ(second, first + usable - 100);

    const uint8* third = cache.AddGlyph(fakeFace(1), 0, 12, 'c', 0, 0, 1, 0, tooMany.data(), 101, 1, 101);
    EXPECT_EQ(entry->chunks.size(), 2u);
    EXPECT_EQ(third, entry->chunks.back().get());
    // Pointers returned earlier must still show their pixels after the second chunk is added.
    EXPECT_EQ(std::vector<uint8>(first, first + big.size()), big);
    EXPECT_EQ(std::vector<uint8>(second, second + 100), small);
    EXPECT_EQ(std::vector<uint8>(third, third + 101), tooMany);
}

TEST(GlyphCache, AGlyphLargerThanAChunkGetsABlockOfItsOwn)
{
    GlyphCache cache;
    const auto small = pattern(50, 1);
    // 300 x 250 is 75000 bytes, which has to stay above the chunk size for this test to reach the
    // large-glyph case.
    const auto huge = pattern(300 * 250, 2);
    const uint8* before = cache.AddGlyph(fakeFace(1), 0, 300, 'a', 0, 0, 1, 0, small.data(), 50, 1, 50);
    const uint8* glyph = cache.AddGlyph(fakeFace(1), 0, 300, 'W', 5, 40, 280, 0, huge.data(), 300, 250, 300);
    const uint8* after = cache.AddGlyph(fakeFace(1), 0, 300, 'b', 0, 0, 1, 0, small.data(), 50, 1, 50);

    EXPECT_EQ(std::vector<uint8>(glyph, glyph + huge.size()), huge);
    // The chunk being filled stays in use after the large glyph.
    EXPECT_EQ(after, before + 50);
    EXPECT_EQ(std::vector<uint8>(before, before + 50), small);
    int32 left, top, advanceX, advanceY;
    PBitmap* view = cache.FindGlyph(fakeFace(1), 0, 300, 'W', &left, &top, &advanceX, &advanceY);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Width(), 300);
    EXPECT_EQ(view->Height(), 250);
    EXPECT_EQ(advanceX, 280);
}

TEST(GlyphCache, AddEntryInsertsZeroedEntries)
{
    GlyphCache cache;
    // Index -1 appends, while index 0 below inserts in front of what is already there.
    GlyphCacheEntry* last = cache.AddEntry(-1);
    last->size = 10;
    GlyphCacheEntry* first = cache.AddEntry(0);
    EXPECT_EQ(first->face, nullptr);
    EXPECT_EQ(first->size, 0);
    EXPECT_EQ(first->bytesLeft, 0);
    EXPECT_EQ(first->table, nullptr);
    ASSERT_EQ(cache.CountEntries(), 2);
    // The size of 10 marks the older entry. Finding it through its index shows that the insertion
    // moved it from 0 to 1.
    EXPECT_EQ(cache.EntryAt(1)->size, 10);
    // An index equal to the count gives null.
    EXPECT_EQ(cache.EntryAt(2), nullptr);
}

} // namespace
