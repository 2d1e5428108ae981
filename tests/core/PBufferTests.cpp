// PBuffer: growth, typed round trips, bounded reads, chunks, the 'PBuf' archive, the
// C-array dump; PBlockAllocator.
#include "core/PBuffer.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/PBlockAllocator.h"
#include "core/PString.h"

namespace {

// A view of bytes that outlive it.
PBuffer viewOf(const std::string& bytes)
{
    // A view has exactly the size of its bytes, while a buffer filled by Add calls has spare room.
    // The tests that check reading up to the end therefore use views.
    PBuffer view;
    view.SetView(bytes.data(), int32(bytes.size()));
    return view;
}

// Takes literals, which live as long as the program; through the other overload the view would
// point into a temporary string that is already gone. The length stops at the first zero, so bytes
// with zeros inside need the std::string form.
PBuffer viewOf(const char* literal)
{
    PBuffer view;
    view.SetView(literal, int32(std::strlen(literal)));
    return view;
}

TEST(PBuffer, GrowthAndReserve)
{
    PBuffer buffer;
    buffer.AddUInt8(7);
    // Size() counts the spare room: growing adds 16384 bytes to what is needed, here 1. Position()
    // is the end of the content.
    EXPECT_EQ(buffer.Size(), 16385);
    EXPECT_EQ(buffer.Position(), 1);
    // The content would end at 20001, past the 16385 bytes at hand, so the buffer grows to 20001 +
    // 16384 = 36385 bytes. The byte written first has to survive the growth.
    buffer.AddData(std::string(20000, 'x').data(), 20000);
    EXPECT_EQ(buffer.Size(), 20001 + 16384);
    EXPECT_EQ(buffer.ByteAt(0), 7);

    // Reserve(0) empties the content and keeps the memory.
    const uint8* memory = buffer.Data();
    EXPECT_EQ(buffer.Reserve(0, 0), P_OK);
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Data(), memory);
    // Adding after the reset must use the kept memory again, so the address does not change.
    buffer.AddInt32(5);
    EXPECT_EQ(buffer.Data(), memory);

    // A buffer that never held anything gets memory from Reserve(0, 0) too, although its content
    // is empty.
    PBuffer fresh;
    EXPECT_EQ(fresh.Reserve(0, 0), P_OK);
    EXPECT_NE(fresh.Data(), nullptr);
    EXPECT_EQ(fresh.ByteAt(3), 0);
}

TEST(PBuffer, TypedValuesRoundTripLittleEndian)
{
    PBuffer buffer;
    // The values are stored without padding: 1 + 1 + 2 + 2 + 4 bytes come before the
    // four-character code, which puts it at offset 10. Negative numbers and numbers with the top
    // bit set show whether a read mixes up signed and unsigned types.
    buffer.AddInt8(-1)
        .AddUInt8(200)
        .AddInt16(-2)
        .AddUInt16(0xBEEF)
        .AddInt32(-3)
        .AddUInt32('Sett')
        .AddInt64(-4)
        .AddUInt64(0x0102030405060708ULL)
        .AddFloat(0.25f)
        .AddDouble(-8.5)
        .AddCString("text")
        .AddString(PString("more"))
        .AddRect(PRect(1, 2, 3, 4));
    // Four-character codes are stored with their last character first.
    EXPECT_EQ(std::memcmp(buffer.Data() + 10, "tteS", 4), 0);

    buffer.SetPosition(0);
    int8 i8;
    uint8 u8;
    int16 i16;
    uint16 u16;
    int32 i32;
    uint32 u32;
    int64 i64;
    uint64 u64;
    float f;
    double d;
    PString text;
    PString more;
    PRect rect;
    // The data carries no type marks, so the reads have to follow the order and the types of the
    // writes exactly; one wrong type would shift all later values.
    buffer.ReadInt8(i8).ReadUInt8(u8).ReadInt16(i16).ReadUInt16(u16).ReadInt32(i32).ReadUInt32(u32);
    buffer.ReadInt64(i64).ReadUInt64(u64).ReadFloat(f).ReadDouble(d).ReadString(text).ReadPString(more);
    buffer.ReadRect(rect);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -3);
    EXPECT_EQ(u32, uint32('Sett'));
    EXPECT_EQ(i64, -4);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(d, -8.5);
    EXPECT_STREQ(text.String(), "text");
    EXPECT_STREQ(more.String(), "more");
    EXPECT_EQ(rect, PRect(1, 2, 3, 4));
}

TEST(PBuffer, ReadsNeverPassTheSize)
{
    const std::string bytes("\x01\x02\x03", 3);
    PBuffer view = viewOf(bytes);
    // Starts at 99 so that the 0 below must come from the failed read.
    int32 value = 99;
    view.SetPosition(3);
    view.ReadInt32(value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(view.Position(), 3);

    // A value that would run past the end reads as 0 and consumes the rest.
    view.SetPosition(1);
    // Two bytes are left where four are needed. They are not used as part of a value; they are
    // skipped, and the position ends at 3.
    view.ReadInt32(value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(view.Position(), 3);

    // A text without its zero ends at the size.
    const std::string unterminated("abc");
    PBuffer textView = viewOf(unterminated);
    EXPECT_STREQ(textView.ReadNewString().String(), "abc");
    EXPECT_EQ(textView.Position(), 3);
    // At the end of the data a text read gives an empty string and does not move.
    EXPECT_STREQ(textView.ReadNewString().String(), "");

    PRect rect(5, 5, 5, 5);
    view.SetPosition(0);
    // Three bytes cannot fill even the first float, so it reads as 0 and uses them up; the other
    // sides then read 0 at the end.
    view.ReadRect(rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 0);
}

TEST(PBuffer, ReadStringIntoACharacterArray)
{
    // Length 10 includes the literal's own closing zero, so both texts in it are terminated.
    const std::string bytes("abcdef\0gh", 10);
    PBuffer view = viewOf(bytes);
    char text[4];
    // The array takes three characters and a zero, but the whole stored text is consumed: six
    // characters and their zero put the position at 7, where the next text starts. The part that
    // did not fit is lost.
    view.ReadString(text, sizeof(text));
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(view.Position(), 7);
}

TEST(PBuffer, ChunksAndCopies)
{
    PBuffer inner;
    inner.AddCString("chunk");
    PBuffer outer;
    // A chunk is a 4-byte count followed by the content up to the position, here 6 bytes with the
    // closing zero. The 42 behind it shows that reading the chunk stops at the right place.
    outer.AddChunk(inner).AddInt32(42);
    outer.SetPosition(0);

    PBuffer target;
    EXPECT_EQ(outer.ReadChunk(target), P_OK);
    EXPECT_EQ(target.Position(), 6);
    EXPECT_EQ(std::memcmp(target.Data(), "chunk", 6), 0);
    int32 after = 0;
    outer.ReadInt32(after);
    EXPECT_EQ(after, 42);

    // A count that runs past the buffer is refused without reading outside it.
    const std::string bad("\xff\x00\x00\x00" "abc", 7);
    // The count says 255 with only 3 bytes behind it. The literal is split before "abc" because a,
    // b and c are hex digits and would otherwise become part of the last escape.
    PBuffer badView = viewOf(bad);
    PBuffer untouched;
    EXPECT_EQ(badView.ReadChunk(untouched), P_ERROR);
    EXPECT_EQ(untouched.Position(), 0);
    // A refused chunk uses up the rest of the source, so a second attempt fails at the end.
    EXPECT_EQ(badView.Position(), 7);
    EXPECT_EQ(badView.ReadChunk(untouched), P_ERROR);

    PBuffer rest;
    PBuffer source = viewOf("0123456789");
    // From position 4 the three copies take "45", then "6789", then nothing, since a count beyond
    // the end is cut to what is left. The result is 6 bytes long.
    source.SetPosition(4);
    source.CopyTo(rest, 2);
    source.CopyRestTo(rest);
    source.CopyTo(rest, 5);
    EXPECT_EQ(rest.Position(), 6);
    EXPECT_EQ(std::memcmp(rest.Data(), "456789", 6), 0);

    // Appending a buffer to itself.
    rest.AppendBuffer(rest);
    // The source grows while it is being copied, so the append must take the original 6 bytes only
    // and must survive its own memory being moved.
    EXPECT_EQ(rest.Position(), 12);
    EXPECT_EQ(std::memcmp(rest.Data(), "456789456789", 12), 0);
    PBuffer joined(inner, rest);
    EXPECT_EQ(joined.Position(), 18);
}

TEST(PBuffer, CompareSkipAndByteAt)
{
    PBuffer a = viewOf("abc");
    PBuffer b = viewOf("abd");
    PBuffer shorter = viewOf("zz");
    PBuffer empty;
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    // Length decides before content: two bytes sort before three, although 'z' is greater than
    // 'a'. Bytes are compared only between buffers of equal size.
    EXPECT_TRUE(shorter.IsLess(a));
    EXPECT_TRUE(empty.IsLess(shorter));
    EXPECT_TRUE(empty.IsEqual(PBuffer()));
    EXPECT_TRUE(a.IsNotEqual(b));
    EXPECT_TRUE(a.IsEqual(PBuffer(a)));

    // An index out of range is moved to the nearest end, -5 to the first byte and 50 to the last.
    // An empty buffer has no nearest byte and gives 0.
    EXPECT_EQ(a.ByteAt(-5), 'a');
    EXPECT_EQ(a.ByteAt(50), 'c');
    EXPECT_EQ(empty.ByteAt(0), 0);

    PBuffer words;
    words.AddUInt32(1).AddUInt32('Sett').AddUInt32(2).AddUInt32(3);
    PBuffer search;
    // The view ends after the four words, so a search without a match stops at 16 - 4 = 12 and
    // does not run through spare room.
    search.SetView(words.Data(), words.Position());
    search.SkipTo('Sett');
    EXPECT_EQ(search.Position(), 4);
    // The position stays on the match and not behind it, so the same search finds the same word
    // again. A caller that wants the next match has to step over this one first.
    search.SkipTo('Sett');
    EXPECT_EQ(search.Position(), 4);
    // Without a match the position stops 4 bytes before the end.
    search.SkipTo('none');
    EXPECT_EQ(search.Position(), 12);
}

TEST(PBuffer, AssignMoveAndViews)
{
    const std::string bytes("view bytes");
    PBuffer view = viewOf(bytes);
    EXPECT_TRUE(view.IsBorrowed());
    PBuffer copy;
    // Assigning from a view copies the bytes, so the copy no longer depends on the viewed string.
    copy.Assign(view);
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.Data(), view.Data());
    EXPECT_TRUE(copy.IsEqual(view));

    PBuffer moved;
    moved.MoveAssign(copy);
    // Moving hands over the memory and leaves the source without any.
    EXPECT_EQ(copy.Data(), nullptr);
    EXPECT_EQ(moved.Size(), 10);

    // Writing to a view copies it first: the viewed memory is never changed.
    view.SetPosition(10);
    view.AddUInt8('!');
    EXPECT_FALSE(view.IsBorrowed());
    EXPECT_EQ(bytes, "view bytes");
}

TEST(PBuffer, ArchiveRoundTripAndBadRecords)
{
    PBuffer original;
    original.AddCString("archived content");
    PBuffer archive;
    original.Archive(archive);
    // An empty buffer is archived as a record too, so the archive holds two records, read back one
    // after the other below.
    PBuffer().Archive(archive);
    archive.SetPosition(0);

    PBuffer restored;
    EXPECT_EQ(restored.Unarchive(archive), P_OK);
    // Only the content is archived, not the spare room, so the restored size equals the original
    // position.
    EXPECT_EQ(restored.Size(), original.Position());
    EXPECT_EQ(restored.Position(), original.Position());
    EXPECT_STREQ(reinterpret_cast<const char*>(restored.Data()), "archived content");
    PBuffer empty;
    EXPECT_EQ(empty.Unarchive(archive), P_OK);
    EXPECT_EQ(empty.Size(), 0);
    // Both records have been read, and no third one follows.
    EXPECT_EQ(empty.Unarchive(archive), P_ERROR);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // A record begins with 16 bytes, the tag and three int32 values. The second case claims 16
    // bytes of content with 3 present, the third a content length of -1.
    const Case cases[] = {
        {"wrong tag", std::string("fuBX\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
        {"content past the end", std::string("fuBP\x10\0\0\0\x10\0\0\0\0\0\0\0abc", 19)},
        {"negative content", std::string("fuBP\0\0\0\0\xff\xff\xff\xff\0\0\0\0", 16)},
        {"empty source", std::string()},
    };
    for (const Case& c : cases) {
        PBuffer source = viewOf(c.bytes);
        PBuffer target;
        target.AddInt32(77);
        EXPECT_EQ(target.Unarchive(source), P_ERROR) << c.name;
        // A refused record changes neither side: the target keeps its 4 bytes, and the source
        // stays at 0 for another attempt. ReadChunk differs here, since it moves its source even
        // on failure.
        EXPECT_EQ(target.Position(), 4) << c.name;
        EXPECT_EQ(source.Position(), 0) << c.name;
    }
}

TEST(PBuffer, CArrayDump)
{
    PBuffer buffer;
    buffer.AddUInt8(1).AddUInt8(2).AddUInt8(3);
    // Rows of two: the comma stands before the line break, and the last value has none.
    EXPECT_STREQ(buffer.FormatAsCArray("x", 2).String(), "uint8 x[3]={\n\t0x01,0x02,\n\t0x03\n};\n");
    // The count is an exact multiple of the row length, the case in which a stray comma or an
    // empty last row could appear.
    PBuffer exact;
    exact.AddUInt8(0xAB).AddUInt8(0xCD);
    EXPECT_STREQ(exact.FormatAsCArray("y", 2).String(), "uint8 y[2]={\n\t0xAB,0xCD\n};\n");
}

TEST(PBlockAllocator, BlocksAndPieces)
{
    // With a first size of 0 no block exists until the first request, which then gets a block of
    // the regular size. 100 of 4096 bytes leave 3996, so nothing is added for alignment.
    PBlockAllocator lazy(0, 4096);
    EXPECT_EQ(lazy.CountBlocks(), 0);
    EXPECT_EQ(lazy.TotalSize(), 0u);
    void* first = lazy.Allocate(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lazy.TotalSize(), 4096u);
    EXPECT_EQ(lazy.FreeInLastBlock(), 3996u);

    PBlockAllocator eager(256, 1024);
    EXPECT_EQ(eager.CountBlocks(), 1);
    auto* a = static_cast<char*>(eager.AllocateCopy(6, "hello"));
    // The 6 copied bytes leave 250 in the first block, one fewer than asked for. A second block of
    // 1024 is opened, and the pointer into the first one stays valid.
    auto* b = static_cast<char*>(eager.Allocate(251));
    EXPECT_EQ(eager.CountBlocks(), 2);
    EXPECT_STREQ(a, "hello");
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(eager.TotalSize(), 256u + 1024u);
    EXPECT_EQ(eager.FreeInLastBlock(), 1024u - 251u);
    // A request larger than a block would overrun it.
    EXPECT_EQ(eager.Allocate(2000), nullptr);
}

} // namespace
