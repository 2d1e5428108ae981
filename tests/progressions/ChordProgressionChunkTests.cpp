// The chunk 'cprg': round trips, alignment and the length field, and the chunks a reader
// refuses or reads in part.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "tests/progressions/ProgressionTestSupport.h"

namespace {

using Bytes = std::vector<uint8>;

// Writes progressions into a buffer, spoils or cuts the bytes where a case asks for it, and reads
// them back through a second buffer set on those bytes. In the table test the progression that
// reads already holds a name and two chords, so the result shows how far a failed read got before
// it stopped. The byte offsets used here rest on the layout of the chunk: length at 0, tag at 4,
// version at 8, and the name from 12, followed by a chunk for each chord.
Bytes writtenBytes(const PBuffer& buffer)
{
    return Bytes(buffer.Data(), buffer.Data() + buffer.Position());
}

int32 int32At(const Bytes& bytes, size_t offset)
{
    int32 value = 0;
    // Copied instead of read through a cast pointer, as the offset may not be aligned for an
    // int32. The value is taken in the byte order of the machine.
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The offset of the n-th 'chrd' tag (bytes "drhc") from the given offset on.
size_t chordTagOffset(const Bytes& bytes, int32 n)
{
    int32 seen = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        // The counter moves only on a match, because && skips seen++ otherwise. With n = 1 the
        // first tag raises it to 1 and the second tag ends the search.
        if (std::memcmp(bytes.data() + i, "drhc", 4) == 0 && seen++ == n)
            return i;
    }
    ADD_FAILURE() << "no chord chunk " << n;
    return 0;
}

std::unique_ptr<ChordProgression> verse()
{
    auto progression = std::make_unique<ChordProgression>();
    progression->SetName("Verse \xC3\xBC");
    FillProgression(*progression, {{"C", 512}, {"Am7", 256}, {"F/A", 768}});
    progression->UpdateStarts();
    progression->GetChord(1)->ApplyInversionPreset(1, nullptr);
    // The chunk does not carry the harmony value: it is set here, reads back as 0, and the two
    // progressions still compare equal.
    for (int32 i = 0; i < progression->CountChords(); ++i)
        progression->GetChord(i)->harmony = 3.5f;
    return progression;
}

Bytes chunkOf(const ChordProgression& progression, int32 leadingBytes = 0)
{
    PBuffer buffer;
    // Moves the chunk off the four-byte grid. The filler is not zero, so it can be told from the
    // padding that follows it.
    for (int32 i = 0; i < leadingBytes; ++i)
        buffer.AddUInt8(0xAB);
    EXPECT_EQ(progression.WriteChunk(&buffer), 0);
    return writtenBytes(buffer);
}

using ChordProgressionChunk = ProgressionTest;

TEST_F(ChordProgressionChunk, WrittenAndReadBack)
{
    struct Case {
        const char* what;
        std::function<Bytes()> bytes;
        int32 readFrom;
        int32 status;
        const char* name;
        int32 chords;
        // Further checks of the bytes and of what was read.
        std::function<void(const Bytes&, const ChordProgression&, const PBuffer&)> check;
    };
    const Case cases[] = {
        {"round trip", [] { return chunkOf(*verse()); }, 0, 0, "Verse \xC3\xBC", 3,
            [](const Bytes& bytes, const ChordProgression& read, const PBuffer& buffer) {
                EXPECT_TRUE(read == *verse());
                EXPECT_EQ(StartsOf(read), (std::vector<int32>{0, 512, 768}));
                EXPECT_EQ(LengthsOf(read), (std::vector<int32>{512, 256, 768}));
                for (int32 i = 0; i < read.CountChords(); ++i)
                    EXPECT_EQ(read.GetChord(i)->harmony, 0.0f);
                EXPECT_EQ(buffer.Position(), int32(bytes.size()));
                // The length field counts the whole chunk, its own four bytes included.
                EXPECT_EQ(int32At(bytes, 0), int32(bytes.size()));
                EXPECT_EQ(std::memcmp(bytes.data() + 4, "cprg", 4), 0);
                EXPECT_EQ(int32At(bytes, 8), 1);
            }},
        {"at an odd position", [] { return chunkOf(*verse(), 1); }, 1, 0, "Verse \xC3\xBC", 3,
            [](const Bytes& bytes, const ChordProgression&, const PBuffer& buffer) {
                // Bytes 1 to 3 pad up to the chunk start, the end is padded too.
                EXPECT_EQ(bytes[0], 0xAB);
                EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
                EXPECT_EQ(bytes.size() % 4, 0u);
                // The length is counted from the aligned start at 4, so the filler byte and its
                // three bytes of padding are not part of it.
                EXPECT_EQ(int32At(bytes, 4), int32(bytes.size()) - 4);
                EXPECT_EQ(std::memcmp(bytes.data() + 8, "cprg", 4), 0);
                EXPECT_EQ(buffer.Position(), int32(bytes.size()));
            }},
        {"257 chords", [] {
             // Writing this many chords succeeds, as chunkOf checks, but reading them is refused.
             // The name has been taken over by then and the old chords are gone, hence "Long" with
             // no chords.
             ChordProgression many;
             many.SetName("Long");
             for (int32 i = 0; i < 257; ++i)
                 FillProgression(many, {{"C", 1}});
             return chunkOf(many);
         },
            0, -1, "Long", 0, nullptr},
        {"data ending after the name", [] {
             Bytes bytes = chunkOf(*verse());
             // Keeps the 12 bytes before the name, its 8 bytes (the last letter takes two) and one
             // more for the closing zero, 21 in all. Data that ends there reads as a progression
             // without chords, although the length field promises more.
             bytes.resize(12 + std::strlen("Verse \xC3\xBC") + 1);
             return bytes;
         },
            0, 0, "Verse \xC3\xBC", 0, nullptr},
        {"the tag reversed", [] {
             Bytes bytes = chunkOf(*verse());
             // The tag is checked before anything is replaced, so the reader keeps its name and
             // both chords.
             std::memcpy(bytes.data() + 4, "gprc", 4);
             return bytes;
         },
            0, -1, "Before", 2, nullptr},
        {"another version", [] {
             Bytes bytes = chunkOf(*verse());
             // The low byte of the version, which turns 1 into 2. This too is refused before the
             // progression is touched.
             bytes[8] = 2;
             return bytes;
         },
            0, -1, "Before", 2, nullptr},
        {"fewer than eight bytes", [] { return Bytes{8, 0, 0, 0, 'g', 'r'}; }, 0, -1, "Before", 2, nullptr},
        {"a chord chunk spoiled in the middle", [] {
             Bytes bytes = chunkOf(*verse());
             // Spoils the tag of the second chord, as n counts from zero. Chords are added one at
             // a time, so the name and the first chord are already in place when the read fails,
             // and they stay.
             bytes[chordTagOffset(bytes, 1)] = 'X';
             return bytes;
         },
            0, -1, "Verse \xC3\xBC", 1,
            [](const Bytes&, const ChordProgression& read, const PBuffer&) {
                EXPECT_EQ(NamesOf(read), (std::vector<std::string>{"C"}));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = c.bytes();
        PBuffer buffer;
        buffer.SetView(bytes.data(), int32(bytes.size()));
        buffer.SetPosition(c.readFrom);
        ChordProgression read;
        read.SetName("Before");
        FillProgression(read, {{"E"}, {"A"}});
        EXPECT_EQ(read.ReadChunk(&buffer), c.status);
        EXPECT_STREQ(read.GetName(), c.name);
        EXPECT_EQ(read.CountChords(), c.chords);
        // A row with nullptr holds an empty function, and calling that would throw.
        if (c.check)
            c.check(bytes, read, buffer);
    }
}

TEST_F(ChordProgressionChunk, ABufferWithoutDataIsRefused)
{
    ChordProgression read;
    PBuffer empty;
    EXPECT_EQ(read.ReadChunk(&empty), -1);
    EXPECT_EQ(read.ReadChunk(nullptr), -1);
    // A position past the end after alignment.
    const Bytes bytes = {0, 0};
    PBuffer shortBuffer;
    shortBuffer.SetView(bytes.data(), 2);
    // Aligning position 1 gives 4, which lies beyond the two bytes of data.
    shortBuffer.SetPosition(1);
    EXPECT_EQ(read.ReadChunk(&shortBuffer), -1);
}

TEST_F(ChordProgressionChunk, ChunksFollowEachOther)
{
    // Two progressions written one after the other read back in turn.
    PBuffer buffer;
    const std::unique_ptr<ChordProgression> first = verse();
    ChordProgression second;
    second.SetName("B");
    FillProgression(second, {{"Dm7", 128}});
    first->WriteChunk(&buffer);
    second.WriteChunk(&buffer);
    const Bytes bytes = writtenBytes(buffer);
    PBuffer reader;
    reader.SetView(bytes.data(), int32(bytes.size()));
    ChordProgression a;
    ChordProgression b;
    ASSERT_EQ(a.ReadChunk(&reader), 0);
    // Starts where the first read stopped, so it succeeds only if that read ended exactly behind
    // its own chunk, padding included.
    ASSERT_EQ(b.ReadChunk(&reader), 0);
    EXPECT_EQ(reader.Position(), int32(bytes.size()));
    EXPECT_TRUE(a == *first);
    EXPECT_TRUE(b == second);
    EXPECT_STREQ(b.GetName(), "B");
}

} // namespace
