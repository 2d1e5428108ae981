// Compressed blocks: the header, masking of 'enc0' blocks, the size caps, blocks cut
// short or corrupt, and the source position after each.
#include <zlib.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/PBuffer.h"

namespace {

// Fills a growing buffer, whose Size() may exceed the text while Position() marks its end.
// Compress packs up to the position, which is why the raw size in a block's header equals the
// length of the text.
PBuffer contentOf(const std::string& text)
{
    PBuffer buffer;
    buffer.AddData(text.data(), int32(text.size()));
    return buffer;
}

// Compares against Size(), which is exact for an uncompressed buffer. A buffer from contentOf may
// have spare room behind its text and would not pass.
bool holds(const PBuffer& buffer, const std::string& text)
{
    return buffer.Size() == int32(text.size()) && std::memcmp(buffer.Data(), text.data(), text.size()) == 0;
}

uint32 wordAt(const PBuffer& buffer, int32 offset)
{
    // Copied with memcpy because a header word need not be aligned. The caller must keep offset +
    // 4 within the buffer.
    uint32 word = 0;
    std::memcpy(&word, buffer.Data() + offset, 4);
    return word;
}

TEST(PBufferCompression, TaggedBlockIsAPlainZlibStream)
{
    // The number cycles through 0 to 16, which gives 4703 bytes of highly repetitive text, so that
    // the limit of a quarter of the size is met with ease.
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "sample " + std::to_string(i % 17) + ";";
    const PBuffer content = contentOf(text);
    PBuffer block;
    ASSERT_EQ(content.Compress(block, 'Sett'), P_OK);
    EXPECT_EQ(std::memcmp(block.Data(), "tteS", 4), 0);
    // The header has 12 bytes: the tag at 0, the raw size at 4 and the compressed size at 8. The
    // stream starts at 12, so the block ends at the compressed size plus 12.
    EXPECT_EQ(wordAt(block, 4), uint32(text.size()));
    const uint32 compressedSize = wordAt(block, 8);
    EXPECT_EQ(block.Position(), int32(compressedSize) + 12);
    EXPECT_LT(compressedSize, text.size() / 4);

    // Any zlib reader inflates the stream after the header.
    std::string inflated(text.size(), 0);
    // Goes in as the room in the output and comes back as the number of bytes inflated.
    uLongf inflatedSize = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize, block.Data() + 12,
                         compressedSize),
              Z_OK);
    EXPECT_EQ(inflated, text);

    // The constructor reads a block from the current position of its source, hence the rewind. It
    // leaves the new buffer at position 0, ready for reading, and the source just behind the
    // block.
    block.SetPosition(0);
    PBuffer back(&block);
    EXPECT_EQ(back.Position(), 0);
    EXPECT_EQ(back.Size(), int32(text.size()));
    EXPECT_EQ(std::memcmp(back.Data(), text.data(), text.size()), 0);
    EXPECT_EQ(block.Position(), int32(compressedSize) + 12);
}

TEST(PBufferCompression, DefaultTagIsMasked)
{
    const PBuffer content = contentOf("masked block content, masked block content");
    // Compressed returns a heap buffer that the caller deletes. Without an argument it uses the
    // tag 'enc0', stored last character first.
    PBuffer* block = content.Compressed();
    EXPECT_EQ(std::memcmp(block->Data(), "0cne", 4), 0);
    // The masked head is no zlib header any more.
    EXPECT_NE(block->Data()[12], 0x78);
    block->SetPosition(0);
    PBuffer back;
    // No key or mode is passed: the tag in the block is enough for Uncompress to undo the masking
    // before it inflates.
    ASSERT_EQ(back.Uncompress(*block), P_OK);
    EXPECT_TRUE(holds(back, "masked block content, masked block content"));
    delete block;
}

TEST(PBufferCompression, EmptyContentAndReadingWithoutTag)
{
    PBuffer block;
    ASSERT_EQ(PBuffer().Compress(block, 'Sng5'), P_OK);
    EXPECT_EQ(wordAt(block, 4), 0u);
    // A zlib stream of nothing still takes 8 bytes: 2 of header, 2 of an empty deflate block and 4
    // of checksum. The whole block is therefore 20 bytes long.
    EXPECT_EQ(wordAt(block, 8), 8u);
    // With true as second argument Uncompress expects the tag to have been read already and starts
    // at the raw size, so the position is set behind the 4 tag bytes.
    block.SetPosition(4);
    PBuffer back;
    back.AddCString("old content");
    ASSERT_EQ(back.Uncompress(block, true), P_OK);
    EXPECT_EQ(back.Size(), 0);
    EXPECT_EQ(back.Position(), 0);
    EXPECT_EQ(block.Position(), 20);
}

TEST(PBufferCompression, BadBlocksAreRefused)
{
    PBuffer good;
    ASSERT_EQ(contentOf("some content to pack, some content to pack").Compress(good, 'Test'), P_OK);
    // The position is the true block length. The copy below is cut to it so that each damaged
    // source ends exactly where the block ends.
    const int32 blockSize = good.Position();
    const std::string goodBytes(reinterpret_cast<const char*>(good.Data()), size_t(blockSize));

    // Each case writes one word at an offset into a copy of the good block and cuts the copy to
    // sourceSize. positionAfter is where the failed read must leave the source.
    struct Case {
        const char* name;
        int32 offset;
        uint32 word;
        int32 sourceSize;
        int32 positionAfter;
    };
    // 100 MiB is 0x6400000, so 0x6400001 is the first size over the cap; such blocks are refused
    // with the position right behind the header. The other cases end at the end of the source. A
    // raw size of exactly 0x6400000 passes the cap and is refused only because so short a stream
    // cannot inflate to it. The last two rows rewrite the tag with its own value, so only their
    // length is wrong.
    const Case cases[] = {
        {"raw size over 100 MiB", 4, 0x6400001, blockSize, 12},
        {"compressed size over 100 MiB", 8, 0x6400001, blockSize, 12},
        {"block runs past the source", 8, uint32(blockSize), blockSize, blockSize},
        {"raw size too small", 4, 3, blockSize, blockSize},
        {"raw size too large", 4, 1000, blockSize, blockSize},
        {"raw size beyond what the stream can hold", 4, 0x6400000, blockSize, blockSize},
        {"corrupt stream", 12, 0xFFFFFFFF, blockSize, blockSize},
        {"cut short", 0, 'Test', blockSize - 5, blockSize - 5},
        {"header only", 0, 'Test', 6, 6},
    };
    for (const Case& c : cases) {
        std::string bytes = goodBytes.substr(0, size_t(c.sourceSize));
        if (c.offset + 4 <= c.sourceSize)
            std::memcpy(bytes.data() + c.offset, &c.word, 4);
        PBuffer source;
        // The view borrows the bytes and has exactly their size. A filled buffer could have spare
        // room behind the block, and the cut blocks would not look cut.
        source.SetView(bytes.data(), int32(bytes.size()));
        PBuffer target;
        // A failed read must leave the target as it was, so it holds a known text beforehand.
        target.AddCString("kept");
        EXPECT_EQ(target.Uncompress(source), P_ERROR) << c.name;
        EXPECT_EQ(source.Position(), c.positionAfter) << c.name;
        EXPECT_STREQ(reinterpret_cast<const char*>(target.Data()), "kept") << c.name;
    }

    // A reader skips a block that fails to inflate and reads the next one.
    PBuffer two;
    std::string corrupt = goodBytes;
    // Byte 20 lies inside the stream, 8 bytes behind the header. The sizes stay right, which is
    // what lets the reader find the end of the block.
    corrupt[20] ^= 0x55;
    two.AddData(corrupt.data(), int32(corrupt.size()));
    contentOf("second").Compress(two, 'Next');
    PBuffer source;
    // Sized by the position, so the source holds the two blocks and no spare room.
    source.SetView(two.Data(), two.Position());
    PBuffer target;
    EXPECT_EQ(target.Uncompress(source), P_ERROR);
    EXPECT_EQ(source.Position(), blockSize);
    ASSERT_EQ(target.Uncompress(source), P_OK);
    EXPECT_TRUE(holds(target, "second"));
}

} // namespace
