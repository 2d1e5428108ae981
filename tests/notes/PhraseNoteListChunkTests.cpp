// PhraseNoteList's 'nlst' chunk: its bytes, byte-identical round trips with and without
// curves, records of the earlier untagged layout, 'PhNo' blocks of another version, counts
// larger than the bytes, and refused chunks.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"

namespace {

std::vector<uint8> bytesOf(const PBuffer& buffer)
{
    // The write position marks the end of the written bytes, so anything the buffer holds beyond
    // it is left out.
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

std::vector<uint8> written(const PhraseNoteList& list)
{
    PBuffer buffer;
    EXPECT_EQ(list.Write(buffer), P_OK);
    return bytesOf(buffer);
}

// The lowest byte goes first: 0x400 becomes 00 04 00 00.
void addWord(std::vector<uint8>& bytes, uint32 value)
{
    for (int32 shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8(value >> shift));
}

// The chunk's head: tag, version, length, count.
std::vector<uint8> chunkHead(int32 length, uint32 count, uint8 version = 1)
{
    // The tag is stored with its letters reversed. The head takes 4 + 1 + 4 + 4 = 13 bytes, which
    // puts the count's lowest byte at index 9, the byte other tests read or patch.
    std::vector<uint8> bytes = {'t', 's', 'l', 'n', version};
    addWord(bytes, uint32(length));
    addWord(bytes, count);
    return bytes;
}

// A record of the earlier layout: 18 values of 32 bits in its own order and two more bytes.
void addEarlierRecord(std::vector<uint8>& bytes, int32 start, int32 note, float expr)
{
    uint32 exprBits = 0;
    std::memcpy(&exprBits, &expr, sizeof exprBits);
    // Nearly every field gets a value of its own, so two fields read in the wrong order would show
    // up in the checks.
    const std::vector<uint32> values = {uint32(start), 16, 240, uint32(note), NOTE_ABSOLUTE | NOTE_SELECTED,
        uint32(-3), 5, 6, 7, 0x11223344, exprBits, uint32(note + 1), uint32(note + 2), uint32(-1), 8, 0x55667788,
        uint32(-2), 3};
    for (uint32 value : values)
        addWord(bytes, value);
    // These two bytes belong to the record, making it 18 * 4 + 2 = 74 bytes. If a reader left
    // them, the next record would start two bytes early.
    bytes.insert(bytes.end(), {0xAB, 0xCD});
}

status_t readInto(PhraseNoteList& list, const std::vector<uint8>& bytes, int32* position = nullptr)
{
    PBuffer buffer;
    // The buffer only views the caller's bytes, which must outlive it; here both last until the
    // read is done.
    buffer.SetView(bytes.data(), int32(bytes.size()));
    const status_t status = list.Read(buffer);
    if (position != nullptr)
        *position = buffer.Position();
    return status;
}

PhraseNoteList sampleList(bool withCurves)
{
    // One event on each multiple of 512 below 2048, four in all, before the chord and the deleted
    // event join them.
    PhraseNoteList list(2048, 512);
    PhraseNoteEvent chord;
    chord.Init(128, 64, -1, 2, -1, 1);
    chord.flags |= NOTE_FROM_TOP | NOTE_SELECTED;
    chord.level = 253;
    chord.expr = 0.8f;
    chord.articulation_bytes = 0x01020304;
    chord.articulation2_id = 77;
    list.InsertSorted(chord, false);
    PhraseNoteEvent deleted(900, 10, 61, 1);
    // The flags are replaced, not added to. A deleted event is still written and must come back,
    // since the round trip compares the counts and the flags of each event.
    deleted.flags = NOTE_DELETED;
    list.AddEvent(deleted);
    if (withCurves) {
        // The reference is taken after the last insertion, because a growing array may move its
        // elements and leave an earlier reference dangling.
        PhraseNoteEvent& curved = list.events[2];
        curved.curves = std::make_unique<MIDICCCurveSet>();
        MIDICCCurve* curve = curved.curves->AddCurve(11, 1, false, -1);
        curve->InsertPoint(0, 0.1f, 1.0f, 1, false);
        curve->InsertPoint(400, 0.9f, 0.5f, 4, false);
    }
    return list;
}

// The 15 bytes are the head of 13 and an end mark of two zero bytes. An event adds a block of 82
// bytes between them, opened by its own reversed tag.
TEST(PhraseNoteListChunk, EmptyListIs15Bytes)
{
    EXPECT_EQ(written(PhraseNoteList(0x400)),
        (std::vector<uint8>{'t', 's', 'l', 'n', 1, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::vector<uint8> one = written(PhraseNoteList(256, 256));
    ASSERT_EQ(one.size(), 13u + 82u + 2u);
    EXPECT_EQ(std::string(one.begin() + 13, one.begin() + 17), "oNhP");
    EXPECT_EQ(one[9], 1) << "the count";
}

TEST(PhraseNoteListChunk, RoundTripsAreByteIdentical)
{
    for (bool withCurves : {false, true}) {
        const PhraseNoteList list = sampleList(withCurves);
        const std::vector<uint8> first = written(list);
        // The list read into already has a length and events of its own, so the read must replace
        // them and not append.
        PhraseNoteList read(77, 7);
        int32 position = 0;
        ASSERT_EQ(readInto(read, first, &position), P_OK);
        EXPECT_EQ(position, int32(first.size())) << "the end mark is read";
        // Writing the read list again also covers what is inside the curves; the loop below only
        // checks whether an event has any.
        EXPECT_EQ(written(read), first) << withCurves;
        EXPECT_EQ(read.len, 2048);
        ASSERT_EQ(read.CountEvents(), list.CountEvents());
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const PhraseNoteEvent& a = list.events[i];
            const PhraseNoteEvent& b = read.events[i];
            EXPECT_EQ(b.start, a.start) << i;
            EXPECT_EQ(b.length, a.length) << i;
            EXPECT_EQ(b.flags, a.flags) << i;
            EXPECT_EQ(b.note_index, a.note_index) << i;
            EXPECT_EQ(b.steps, a.steps) << i;
            EXPECT_EQ(b.semi, a.semi) << i;
            EXPECT_EQ(b.oct, a.oct) << i;
            EXPECT_EQ(b.level, a.level) << i;
            EXPECT_EQ(b.expr, a.expr) << i;
            EXPECT_EQ(b.articulation_bytes, a.articulation_bytes) << i;
            EXPECT_EQ(b.articulation2_id, a.articulation2_id) << i;
            EXPECT_EQ(b.curves != nullptr, a.curves != nullptr) << i;
        }
    }
}

TEST(PhraseNoteListChunk, EarlierRecordsReadWithoutTheirEndMark)
{
    std::vector<uint8> bytes = chunkHead(1024, 2);
    addEarlierRecord(bytes, 256, 60, 0.5f);
    addEarlierRecord(bytes, -128, 72, 1.0f);
    ASSERT_EQ(bytes.size(), 13u + 2 * 74u);
    bytes.insert(bytes.end(), {0, 0});

    PhraseNoteList list;
    int32 position = 0;
    ASSERT_EQ(readInto(list, bytes, &position), P_OK);
    EXPECT_EQ(position, int32(bytes.size()) - 2) << "the end mark after earlier records stays unread";
    EXPECT_EQ(list.len, 1024);
    ASSERT_EQ(list.CountEvents(), 2);
    const PhraseNoteEvent& event = list.events[0];
    EXPECT_EQ(event.start, 256);
    EXPECT_EQ(event.offset, 16);
    EXPECT_EQ(event.length, 240);
    EXPECT_EQ(event.note_index, 60);
    EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_SELECTED);
    // The record holds -3 in 32 bits, and the level keeps only its low byte: 256 - 3 = 253.
    EXPECT_EQ(event.level, 253);
    EXPECT_EQ(event.controller_set, 5);
    EXPECT_EQ(event.articulation_group, 6);
    EXPECT_EQ(event.articulation_id, 7);
    EXPECT_EQ(event.articulation_bytes, 0x11223344);
    EXPECT_EQ(event.expr, 0.5f);
    EXPECT_EQ(event.note_source, 61);
    EXPECT_EQ(event.note_rendered, 62);
    EXPECT_EQ(event.oct, -1);
    EXPECT_EQ(event.articulation2_id, 8);
    EXPECT_EQ(event.articulation2_bytes, 0x55667788);
    EXPECT_EQ(event.steps, -2);
    EXPECT_EQ(event.semi, 3);
    EXPECT_EQ(event.guitar_position, 0x00FFFFFFu) << "fields the record lacks are at their defaults";
    // The second record is found only if the first took exactly 74 bytes, and its start shows that
    // negative positions survive.
    EXPECT_EQ(list.events[1].start, -128);
    EXPECT_EQ(list.events[1].note_index, 72);

    // A record cut short reads the rest of its fields as 0.
    std::vector<uint8> cut = chunkHead(1024, 1);
    addEarlierRecord(cut, 256, 60, 0.5f);
    // Nine whole values remain, up to the articulation id, and two bytes of the tenth. A value
    // that is only partly there reads as 0, not as the bytes that were left.
    cut.resize(13 + 4 * 9 + 2);
    PhraseNoteList shortList;
    ASSERT_EQ(readInto(shortList, cut), P_OK);
    ASSERT_EQ(shortList.CountEvents(), 1);
    EXPECT_EQ(shortList.events[0].articulation_id, 7);
    EXPECT_EQ(shortList.events[0].articulation_bytes, 0);
    EXPECT_EQ(shortList.events[0].expr, 0.0f);
    EXPECT_EQ(shortList.events[0].semi, 0);
}

TEST(PhraseNoteListChunk, BlockOfAnotherVersionAddsAnEmptyEvent)
{
    PBuffer block;
    PhraseNoteEvent(300, 100, 64, 90).Write(block);
    std::vector<uint8> bytes = chunkHead(512, 1);
    std::vector<uint8> blockBytes = bytesOf(block);
    // The version byte follows the four letters of the block's tag. The event still counts, but
    // none of the block's values, such as the start of 300, may reach it.
    blockBytes[4] = 2;
    bytes.insert(bytes.end(), blockBytes.begin(), blockBytes.end());

    PhraseNoteList list;
    ASSERT_EQ(readInto(list, bytes), P_OK);
    ASSERT_EQ(list.CountEvents(), 1);
    const PhraseNoteEvent& event = list.events[0];
    EXPECT_EQ(event.start, 0);
    EXPECT_EQ(event.length, 0);
    EXPECT_EQ(event.flags, 0u);
    EXPECT_EQ(event.note_index, 0);
    EXPECT_EQ(event.level, 255);
}

TEST(PhraseNoteListChunk, CountsBeyondTheBytesReadWhatIsThere)
{
    struct Case {
        const char* name;
        uint32 count;
        int32 events;
    };
    const std::vector<Case> cases = {
        {"2^31 - 1 events claimed", 0x7FFFFFFF, 1},
        {"2^31 events claimed (a negative count)", 0x80000000, 0},
        {"2^32 - 1 events claimed", 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        // 20 bytes: the head and 7 bytes of a first record.
        std::vector<uint8> bytes = chunkHead(1024, c.count);
        // These bytes do not begin with a block tag, so they are read as an earlier record. The
        // bytes run out within its second value, which still yields one event, and reading must
        // stop there whatever the count claims.
        bytes.insert(bytes.end(), {0x40, 0, 0, 0, 0x10, 0, 0});
        ASSERT_EQ(bytes.size(), 20u);
        PhraseNoteList list;
        ASSERT_EQ(readInto(list, bytes), P_OK) << c.name;
        EXPECT_EQ(list.CountEvents(), c.events) << c.name;
        // The capacity has to follow the bytes present; reserving for the claimed count would ask
        // for room for over two billion events.
        EXPECT_LE(list.events.Capacity(), 2) << c.name;
    }

    // Three blocks where five are claimed, and no end mark: three events, not five.
    PhraseNoteList three(1024, 256);
    // Dropping the event at 768 leaves those at 0, 256 and 512. The count is then raised from 3 to
    // 5 and the two bytes of the end mark are removed, so the data ends right after the third
    // block.
    three.events.RemoveAt(3);
    std::vector<uint8> bytes = written(three);
    bytes[9] = 5;
    bytes.resize(bytes.size() - 2);
    PhraseNoteList list;
    ASSERT_EQ(readInto(list, bytes), P_OK);
    EXPECT_EQ(list.CountEvents(), 3);
    EXPECT_EQ(list.events[2].start, 512);
}

TEST(PhraseNoteListChunk, RefusedChunksLeaveTheListAlone)
{
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"another tag", {'t', 's', 'l', 'x', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the tag alone", {'t', 's', 'l', 'n'}},
        {"version 2", chunkHead(0, 0, 2)},
        {"version 0", chunkHead(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The list is filled beforehand so that a read that cleared it before checking the tag and
        // version would be caught.
        PhraseNoteList list(1024, 512);
        EXPECT_EQ(readInto(list, c.bytes), P_ERROR) << c.name;
        EXPECT_EQ(list.len, 1024) << c.name;
        EXPECT_EQ(list.CountEvents(), 2) << c.name;
    }
}

} // namespace
