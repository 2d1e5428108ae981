// The chunk node and the chunk tree: layout, reading (also of hostile files), placing.
#include "audio/files/ChunkTree.h"

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "tests/support/TempFolder.h"
#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"
#include "core/ByteOrder.h"

namespace {

// A chunk constructed with a parent still has depth 0: the constructor stores the parent pointer
// but does not derive the depth from it. New chunks also start with both dirty flags clear,
// whether or not they are given data.
TEST(AudioFileChunk, Constructors)
{
    const AudioFileChunk empty;
    EXPECT_EQ(empty.id, 0u);
    EXPECT_EQ(empty.formType, 0u);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(empty.offset, 0);
    EXPECT_EQ(empty.parent, nullptr);
    EXPECT_EQ(empty.depth, 0);
    EXPECT_FALSE(empty.headerDirty);
    EXPECT_FALSE(empty.dataDirty);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.kind, 0u);

    AudioFileChunk parent;
    const AudioFileChunk plain(FourCC("data"), 0, 12, 44, &parent);
    EXPECT_EQ(plain.parent, &parent);
    EXPECT_EQ(plain.depth, 0);
    EXPECT_FALSE(plain.headerDirty || plain.dataDirty);
    EXPECT_EQ(plain.data, nullptr);
    // Left uninitialized because only its address is compared, never its contents.
    uint8 block[4];
    const AudioFileChunk withData(FourCC("fmt "), 0, 4, 20, &parent, block);
    EXPECT_EQ(withData.data, block);
    EXPECT_EQ(withData.depth, 0);
    EXPECT_FALSE(withData.headerDirty || withData.dataDirty);
}

// Gives each test a temporary folder and writes fixtures into it. The counter makes the names
// file0, file1 and so on, so a test that writes several files never overwrites one that is still
// open. GoogleTest builds a new fixture object for each test, so the count starts again at 0.
class ChunkTreeTest : public testing::Test {
protected:
    std::string write(const Bytes& bytes)
    {
        const std::string path = fFolder / ("file" + std::to_string(fCount++));
        WriteFileBytes(path, bytes);
        return path;
    }

    testing_support::TempFolder fFolder;
    int fCount = 0;
};

TEST_F(ChunkTreeTest, LayoutOfAReadFile)
{
    // The path returned by write() is a temporary that lives until the end of this declaration, so
    // its c_str() is valid for the whole constructor call.
    WAVFile file(write(Wav({Chunk("fmt ", WavFormat(1, 2, 44100, 16), false), Chunk("data", Filled(1000, 1), false)}))
                     .c_str(),
        0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    ChunkTree& tree = file.Chunks();
    // The root, the RIFF container, the format chunk and the data chunk, in file order.
    ASSERT_EQ(tree.CountChunks(), 4);
    const AudioFileChunk* root = tree.ChunkAt(0);
    EXPECT_EQ(root->id, FourCC("FILE"));
    EXPECT_EQ(root->formType, FourCC("FILE"));
    // The root spans the whole file: 12 bytes of RIFF header and type, 8 + 16 for the format chunk
    // and 8 + 1000 for the data.
    EXPECT_EQ(root->size, 1044u);
    EXPECT_EQ(root->offset, 0);
    EXPECT_EQ(tree.RootSize(), 1044u);
    const AudioFileChunk* riff = tree.ChunkAt(1);
    // Offsets point behind the 8-byte chunk header. The RIFF contents begin at 8 with the type
    // field, which its size counts: 1044 - 8 = 1036. The format data then begin at 8 + 4 + 8 = 20
    // and the sound data at 20 + 16 + 8 = 44.
    EXPECT_EQ(riff->offset, 8);
    EXPECT_EQ(riff->size, 1036u);
    EXPECT_EQ(riff->depth, 1);
    EXPECT_EQ(riff->formType, FourCC("WAVE"));
    EXPECT_EQ(tree.ChunkAt(2)->offset, 20);
    EXPECT_EQ(tree.ChunkAt(2)->depth, 2);
    EXPECT_EQ(tree.ChunkAt(2)->kind, uint32(kChunkKindWAVFormat));
    EXPECT_EQ(tree.ChunkAt(3)->offset, 44);
    EXPECT_EQ(tree.ChunkAt(3)->depth, 2);
    // The container's size is recomputed from its contents; plain chunks keep their headers.
    EXPECT_TRUE(riff->headerDirty);
    EXPECT_FALSE(tree.ChunkAt(2)->headerDirty || tree.ChunkAt(3)->headerDirty);
    EXPECT_TRUE(tree.LayoutMatchesFile());
    EXPECT_EQ(tree.IndexOfChunkId(FourCC("data")), 3);
    EXPECT_EQ(tree.IndexOfChunkId(FourCC("smpl")), -1);
}

TEST_F(ChunkTreeTest, OddChunkCountsItsPadByte)
{
    WAVFile file(write(Wav({Chunk("odd ", Filled(17, 7), false), Chunk("fmt ", WavFormat(1, 1, 8000, 8), false),
                     Chunk("data", Filled(4, 0x80), false)}))
                     .c_str(),
        0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    const ChunkTree& tree = file.Chunks();
    // The file's size field says 17, but the tree's size includes the pad byte, so the next
    // chunk's data begin 18 + 8 bytes further on.
    EXPECT_EQ(tree.ChunkAt(2)->size, 18u);
    EXPECT_EQ(tree.ChunkAt(3)->offset, tree.ChunkAt(2)->offset + 18 + 8);
    // Four bytes of 8-bit mono are four frames. This also shows that the chunks behind the odd one
    // were found.
    EXPECT_EQ(file.FrameCount(), 4);
}

TEST_F(ChunkTreeTest, InfoListsLoadTheirTexts)
{
    const Bytes info = Container("LIST", "INFO", Join({Chunk("INAM", Text("Song"), false), Chunk("IART", Text("Me"), false)}), false);
    // This list stands before the INFO list and also holds a text, so it would shift the indexes
    // below if its label were counted as an info text.
    const Bytes other = Container("LIST", "adtl", Join({Chunk("labl", Text("cue1"), false), Chunk("smpl", Filled(8, 0), false)}), false);
    WAVFile file(write(Wav({Chunk("fmt ", WavFormat(1, 1, 8000, 8), false), other, info, Chunk("data", {1, 2}, false)})).c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    const ChunkTree& tree = file.Chunks();
    // The label in the adtl list is not loaded, while the smpl chunk in the same list is: loading
    // depends on the chunk's id as well as on its list.
    EXPECT_EQ(tree.FindChunk(FourCC("labl"))->data, nullptr);
    EXPECT_NE(tree.FindChunk(FourCC("smpl"))->data, nullptr);
    uint32 id = 0;
    const uint8* name = file.TextChunkAt(0, &id);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(id, uint32('INAM'));
    // The text in the file has no terminating zero, so the comparison gives the length itself.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 4), "Song");
    EXPECT_EQ(file.TextChunkAt(1, &id)[0], 'M');
    EXPECT_EQ(id, uint32('IART'));
    // An index behind the last text yields null, which is how a caller can tell where the texts
    // end.
    EXPECT_EQ(file.TextChunkAt(2, &id), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.FindChunkData('IART')), 2), "Me");
    EXPECT_EQ(file.FrameCount(), 2);
}

// Adding a text to an AIFF file must append its chunk, because anything placed before the sound
// data would move them. The offsets taken before the change are compared with those after it.
TEST_F(ChunkTreeTest, TextChunkGoesAfterTheSoundData)
{
    AIFFFile file(write(Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 2, 16, Rate44100()), true), Chunk("SSND", Filled(12, 0), true)})).c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    ChunkTree& tree = file.Chunks();
    const int64 commOffset = tree.FindChunk(FourCC("COMM"))->offset;
    const int64 soundOffset = tree.FindChunk(FourCC("SSND"))->offset;
    // The caller passes the RIFF id INAM, and the tree of an AIFF file receives a NAME chunk
    // instead.
    ASSERT_EQ(file.SetTextChunk('INAM', "Intro"), 0);
    ASSERT_EQ(tree.CountChunks(), 5);
    const AudioFileChunk* name = tree.ChunkAt(4);
    EXPECT_EQ(name->id, FourCC("NAME"));
    // The five letters of "Intro" plus a pad byte.
    EXPECT_EQ(name->size, 6u);
    EXPECT_TRUE(name->headerDirty && name->dataDirty);
    // The 12 bytes of the sound chunk end at soundOffset + 12, and the new chunk's own header
    // takes another 8.
    EXPECT_EQ(name->offset, soundOffset + 12 + 8);
    EXPECT_EQ(tree.FindChunk(FourCC("COMM"))->offset, commOffset);
    EXPECT_EQ(tree.FindChunk(FourCC("SSND"))->offset, soundOffset);
    // The form type, then each chunk with its header: 8 + 18 for COMM, 8 + 12 for SSND and 8 + 6
    // for NAME.
    EXPECT_EQ(tree.ChunkAt(1)->size, 4u + 26 + 20 + 14);
}

// Where the tree places each chunk is where the file has it: a loaded chunk's data are the
// bytes at its offset, and nothing lies past the end of the file.
void expectTreeDescribesFile(const ChunkTree& tree, const Bytes& bytes, const char* name)
{
    // Starts at 1 because the root stands for the file itself and has no header in it.
    for (int32 i = 1; i < tree.CountChunks(); ++i) {
        const AudioFileChunk* chunk = tree.ChunkAt(i);
        // Must be an ASSERT: it returns before the comparison below could form iterators past the
        // end of the bytes. It leaves only this helper, so the calling test goes on.
        ASSERT_LE(chunk->offset + int64(chunk->size), int64(bytes.size())) << name << ", chunk " << i;
        // Chunks whose data were not loaded have a null pointer, and only their bounds can be
        // checked.
        if (chunk->data != nullptr) {
            EXPECT_EQ(Bytes(chunk->data, chunk->data + chunk->size), Bytes(bytes.begin() + chunk->offset, bytes.begin() + chunk->offset + chunk->size))
                << name << ", chunk " << i;
        }
    }
}

// Chunks with a container's id that are read as plain data (a nested form, a list too small
// for its type) keep their size in the layout; stray bytes at a list's end are skipped.
TEST_F(ChunkTreeTest, PlainChunksWithContainerIdsKeepTheirPlace)
{
    const Bytes samples = {0x12, 0x34, 0x56, 0x78};
    const Bytes comm = Chunk("COMM", AiffCommon(1, 2, 16, Rate44100()), true);
    // The eight zero bytes are the offset and block size fields that precede the samples in an
    // SSND chunk.
    const Bytes sound = Chunk("SSND", Join({Filled(8, 0), samples}), true);
    const Bytes fmt = Chunk("fmt ", WavFormat(1, 1, 8000, 16), false);
    const Bytes data = Chunk("data", samples, false);
    struct Case {
        const char* name;
        bool aiff;
        Bytes bytes;
        // False only for the last case. Its list ends in four stray bytes, too few for an 8-byte
        // chunk header, so the tree has no chunk for them. The frames must still be read
        // correctly.
        bool layoutMatches;
    };
    const Case cases[] = {
        {"AIFF with a nested FORM of odd size", true, Aiff("AIFF", {Chunk("FORM", Filled(1, 'A'), true), comm, sound}), true},
        {"AIFF with a nested FORM holding a form type", true, Aiff("AIFF", {Container("FORM", "AIFF", Filled(4, 1), true), comm, sound}), true},
        {"WAV with a nested RIFF of odd size", false, Wav({fmt, Chunk("RIFF", Filled(5, 'R'), false), data}), true},
        {"WAV with a list too small for its type", false, Wav({fmt, Chunk("LIST", Filled(2, 'L'), false), data}), true},
        {"WAV with a list of type 0", false, Wav({fmt, Chunk("LIST", Filled(12, 0), false), data}), true},
        {"WAV with stray bytes at a list's end", false,
            Wav({fmt, Container("LIST", "adtl", Join({Chunk("labl", Text("cue1"), false), Filled(4, 'x')}), false), data}), false},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.bytes);
        // Reads the two frames through the file's own reader: AIFF samples are big-endian.
        auto check = [&](auto& file, auto readFrames, const std::vector<int16>& expected) {
            ASSERT_EQ(file.Status(), kAudioFileOK) << c.name;
            expectTreeDescribesFile(file.Chunks(), c.bytes, c.name);
            EXPECT_EQ(file.Chunks().LayoutMatchesFile(), c.layoutMatches) << c.name;
            std::vector<int16> frames(4, 0);
            // Goes in as the room in the buffer and comes back as the frames read. Asking for four
            // when the file holds two reveals a reader that runs on into other bytes.
            int32 count = 4;
            ASSERT_EQ(readFrames(file, frames.data(), &count), 0) << c.name;
            // A negative count would turn into a huge size_t, so it is raised to 0 first.
            frames.resize(size_t(std::max(count, 0)));
            EXPECT_EQ(frames, expected) << c.name;
        };
        if (c.aiff) {
            AIFFFile file(path.c_str(), 0);
            check(file, [](AIFFFile& f, int16* frames, int32* count) { return f.ReadFrames16(frames, count); }, {0x1234, 0x5678});
        } else {
            WAVFile file(path.c_str(), 0);
            check(file, [](WAVFile& f, int16* frames, int32* count) { return f.ReadFrames(frames, count); }, {0x3412, 0x7856});
        }
    }
    // The smallest file that showed it: a COMM of size 0 after a nested FORM of size 1.
    const Bytes smallest = Join({Text("FORM"), BE32(22), Text("AIFF"), Chunk("FORM", Filled(1, 0), true), Chunk("COMM", {}, true)});
    // 8 bytes of header plus the declared 22: the type takes 4, the nested FORM 8 + 1 + 1 and the
    // empty COMM 8. Because COMM ends exactly at the file's end, placing it even one byte too far
    // fails the bounds check.
    ASSERT_EQ(smallest.size(), 30u);
    AIFFFile file(write(smallest).c_str(), 0);
    expectTreeDescribesFile(file.Chunks(), smallest, "30 bytes");
    EXPECT_TRUE(file.Chunks().LayoutMatchesFile());
}

// Wraps a small data chunk in the given number of lists, from the inside out. Each level adds 12
// bytes, so 200 levels make 2412 bytes.
Bytes nestedLists(int depth)
{
    Bytes inner = Chunk("data", Filled(4, 0), false);
    for (int i = 0; i < depth; ++i)
        inner = Container("LIST", "nest", inner, false);
    return inner;
}

TEST_F(ChunkTreeTest, HostileFiles)
{
    const Bytes fmt = Chunk("fmt ", WavFormat(1, 2, 44100, 16), false);
    const Bytes data40 = Chunk("data", Filled(40, 3), false);
    // 100000 empty chunks of 8 bytes each, appended in place.
    Bytes manyChunks;
    for (int i = 0; i < 100000; ++i)
        manyChunks.insert(manyChunks.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes bytes;
        int32 status;
        // With status OK this is the exact result expected of FrameCount(), so -1 there means that
        // no frame count is available. With any other status, -1 means that the count is not
        // checked.
        int64 frames;
    };
    // Sizes that reach past the end must be cut to the bytes present: 40 bytes at 4 bytes a frame
    // are 10 frames, and the odd 41st byte adds none.
    const Case cases[] = {
        {"RIFF size 0xFFFFFFFF", Wav({fmt, data40}, 0xFFFFFFFF), kAudioFileOK, 10},
        {"RIFF size 0 of a streamed file", Wav({fmt, data40}, 0), kAudioFileOK, 10},
        {"data size 0xFFFFFFFF", Wav({fmt, Chunk("data", Filled(40, 3), false, 0xFFFFFFFF)}), kAudioFileOK, 10},
        {"odd data size past the end", Wav({fmt, Chunk("data", Filled(41, 3), false, 0xFFFFFFFD)}), kAudioFileOK, 10},
        {"data cut off", Join({Wav({fmt, Chunk("data", Filled(40, 3), false, 400)})}), kAudioFileOK, 10},
        {"format chunk size 0x7FFFFFF0", Wav({Chunk("fmt ", WavFormat(1, 2, 44100, 16), false, 0x7FFFFFF0)}),
            kAudioFileOK, -1},
        {"format chunk of 14 bytes", Wav({Chunk("fmt ", Filled(14, 1), false), data40}), kAudioFileWrongFormat, -1},
        {"zero channels", Wav({Chunk("fmt ", WavFormat(1, 0, 44100, 16), false), data40}), kAudioFileUnsupported, -1},
        {"zero bits", Wav({Chunk("fmt ", WavFormat(1, 2, 44100, 0), false), data40}), kAudioFileUnsupported, -1},
        {"rate above 10 MHz", Wav({Chunk("fmt ", WavFormat(1, 2, 10000001, 16), false), data40}), kAudioFileUnsupported, 10},
        {"deeply nested lists", Wav({fmt, nestedLists(200)}), kAudioFileOK, -1},
        {"a hundred thousand chunks", Wav({fmt, manyChunks}), kAudioFileOK, -1},
        {"cut off in the header", Text("RIFF\x10\0\0\0WA"), kAudioFileWrongFormat, -1},
        {"empty file", {}, kAudioFileWrongFormat, -1},
        {"an AIFF file", Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 0, 16, Rate44100()), true)}), kAudioFileWrongFormat, -1},
    };
    for (const Case& c : cases) {
        WAVFile file(write(c.bytes).c_str(), 0);
        EXPECT_EQ(file.Status(), c.status) << c.name;
        if (c.status == kAudioFileOK || c.frames >= 0) {
            EXPECT_EQ(file.FrameCount(), c.frames) << c.name;
        }
        // Checked for rejected files too: the tree must stay within its limits and be readable
        // whatever the status.
        const ChunkTree& tree = file.Chunks();
        EXPECT_LE(tree.CountChunks(), ChunkTree::kMaxChunks + 1) << c.name;
        for (int32 i = 0; i < tree.CountChunks(); ++i) {
            EXPECT_LE(tree.ChunkAt(i)->depth, ChunkTree::kMaxDepth) << c.name;
            // The extra byte leaves room for a size rounded up to even at the end of a file of odd
            // length.
            EXPECT_LE(tree.ChunkAt(i)->offset + int64(tree.ChunkAt(i)->size), int64(c.bytes.size()) + 1) << c.name;
        }
        // Room for the 16 requested frames with up to four channels.
        int16 samples[64];
        int32 count = 16;
        // Reading may fail for these files, and count is looked at only on success. No case holds
        // more than 10 frames.
        if (file.ReadFrames(samples, &count) == 0) {
            EXPECT_LE(count, 10) << c.name;
        }
    }
}

} // namespace
