// Whole-file reading and writing, handles, number readers and file-name cleaning.
#include "core/FileFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/WritersAtOnce.h"

namespace {

// Runs the file functions on real files, each test in a folder of its own under /tmp that SetUp
// makes and TearDown deletes with all it holds. writeFile makes input through the standard
// library, so that a mistake shared by the reader and writer under test cannot cancel itself out.
// Failed reads, writes and opens are told by -1, and the tests check that next to the good
// results. A buffer that ReadWholeFile hands out belongs to the caller and is released with
// std::free.
class FileFunctionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/plimo-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    std::string pathOf(const char* name) const { return fFolder + "/" + name; }

    void writeFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string fFolder;
};

TEST_F(FileFunctionsTest, ReadWholeFileSizeLimit)
{
    struct Case {
        int64 size;
        int64 expected;
    };
    for (const Case& c : {Case{0, 0}, Case{5, 5}, Case{kReadWholeFileLimit, kReadWholeFileLimit},
             Case{kReadWholeFileLimit + 1, -1}}) {
        const std::string path = pathOf("whole");
        writeFile(path, std::string(size_t(c.size), 'x'));
        // A pointer that is not null to begin with proves that ReadWholeFile sets it to null on
        // failure; left at 1 it would reach std::free below.
        uint8* buffer = reinterpret_cast<uint8*>(1);
        EXPECT_EQ(ReadWholeFile(path.c_str(), &buffer), c.expected) << c.size;
        // An empty file gives 0 and a buffer that is not null, so a null buffer means failure
        // alone.
        EXPECT_EQ(buffer == nullptr, c.expected < 0) << c.size;
        if (buffer != nullptr && c.size > 0) {
            EXPECT_EQ(buffer[c.size - 1], 'x');
        }
        std::free(buffer);
    }
    uint8* buffer = nullptr;
    EXPECT_EQ(ReadWholeFile(pathOf("missing").c_str(), &buffer), -1);
    EXPECT_EQ(ReadWholeFile(fFolder.c_str(), &buffer), -1);
    EXPECT_EQ(buffer, nullptr);
}

// The head is what the file holds up to the count asked, whether the file is shorter,
// exactly as long or longer; a folder gives none.
TEST_F(FileFunctionsTest, FileHeadsHoldTheFirstBytesUpToTheCount)
{
    constexpr int64 kAsked = 4096;
    for (const int64 size : {int64(0), int64(3), kAsked - 1, kAsked, kAsked + 1, 3 * kAsked}) {
        std::string content(size_t(size), 'x');
        // The letters repeat every 26 places and 4096 is no multiple of 26, so bytes taken from
        // the second block would show: place 4096 holds 'o', not 'a' (4096 % 26 is 14).
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = char('a' + i % 26);
        const std::string path = pathOf(("head" + std::to_string(size)).c_str());
        writeFile(path, content);
        std::vector<char> head(size_t(kAsked) + 1, '#');
        const int64 expected = std::min(size, kAsked);
        ASSERT_EQ(ReadFileHead(path.c_str(), head.data(), kAsked), expected) << size;
        EXPECT_EQ(std::string(head.data(), size_t(expected)), content.substr(0, size_t(expected))) << size;
        // The byte after the expected ones must be untouched: place 3 for a file of 3 bytes, and
        // place 4096, the spare one, for the longer files.
        EXPECT_EQ(head[size_t(expected)], '#') << size;
    }
    char head[4];
    EXPECT_EQ(ReadFileHead(fFolder.c_str(), head, sizeof head), -1);
}

TEST_F(FileFunctionsTest, SpecialFilesAreRefusedWithoutBlocking)
{
    // A FIFO with no writer would block a plain open for reading forever.
    const std::string fifo = pathOf("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // /dev/null opens without waiting and reads as empty, so a plain read would give 0; the -1
    // shows that the kind of file is checked.
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        uint8* buffer = nullptr;
        EXPECT_EQ(ReadWholeFile(path.c_str(), &buffer), -1) << path;
        char head[4];
        EXPECT_EQ(ReadFileHead(path.c_str(), head, sizeof head), -1) << path;
    }
}

TEST_F(FileFunctionsTest, WriteWholeFileReplacesAndKeepsPermissions)
{
    const std::string path = pathOf("song.bin");
    // The old text has 25 bytes, so writing over it without cutting would leave its tail and a
    // size other than 3.
    writeFile(path, "a much longer old content");
    std::filesystem::permissions(path, std::filesystem::perms(0600));
    EXPECT_EQ(WriteWholeFile(path.c_str(), "new", 3), 3);
    uint8* buffer = nullptr;
    ASSERT_EQ(ReadWholeFile(path.c_str(), &buffer), 3);
    EXPECT_EQ(std::memcmp(buffer, "new", 3), 0);
    std::free(buffer);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder), {}), 1);

    EXPECT_EQ(WriteWholeFile(pathOf("none/x").c_str(), "x", 1), -1);
    EXPECT_EQ(WriteWholeFile(pathOf("empty").c_str(), nullptr, 0), 0);
    EXPECT_EQ(std::filesystem::file_size(pathOf("empty")), 0u);
}

// Writers of one file at the same time (the settings saved from two threads) each clear the
// others' leftovers as they start: a temporary written and waiting for its rename must not
// be taken for one. Every write goes through, and the file holds one writer's bytes whole.
TEST_F(FileFunctionsTest, WritersOfOneFileAtOnceAllReplaceIt)
{
    const std::string path = pathOf("settings");
    writeFile(path, "old");
    EXPECT_EQ(testing_support::FailuresOfWritersAtOnce(8, 300,
                  [&path](int writer) {
                      const std::string bytes(64, char('a' + writer));
                      return WriteWholeFile(path.c_str(), bytes.data(), int64(bytes.size())) == int64(bytes.size());
                  }),
        0);
    uint8* buffer = nullptr;
    ASSERT_EQ(ReadWholeFile(path.c_str(), &buffer), 64);
    // Which writer comes last is open, so the first byte names the winner and the other 63 must
    // agree with it; a mix of two writers would differ.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 64), std::string(64, char(buffer[0])));
    std::free(buffer);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder), {}), 1);
}

TEST_F(FileFunctionsTest, HandlesAndNumberReaders)
{
    const std::string path = pathOf("numbers");
    const int32 created = OpenFileUTF8(path.c_str(), kFileCreate, 0644);
    ASSERT_GE(created, 0);
    // The numbers lie lowest byte first: 78 56 34 12 reads as 0x12345678, CD AB as 0xABCD, and 7F
    // stands alone.
    const uint8 bytes[] = {0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x7F};
    EXPECT_EQ(WriteFileData(created, bytes, sizeof bytes), int64(sizeof bytes));
    EXPECT_NE(CloseFile(created), 0);

    const int32 handle = OpenFileUTF8(path.c_str(), kFileRead, 0644);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(ReadU32FromHandle(handle), 0x12345678u);
    EXPECT_EQ(ReadU16FromFd(handle), 0xABCDu);
    EXPECT_EQ(ReadU8FromHandle(handle), 0x7Fu);
    // All 7 bytes are used up; past the end the readers give 0, which a caller cannot tell from a
    // stored zero.
    EXPECT_EQ(ReadU32FromHandle(handle), 0u);
    // Origin 2 counts from the end, 7 - 3 = 4, and origin 1 from the current place, 4 + 1 = 5,
    // where the byte AB lies.
    EXPECT_EQ(SeekFile(handle, -3, 2), 4);
    EXPECT_EQ(SeekFile(handle, 1, 1), 5);
    EXPECT_EQ(ReadU8FromFd(handle), 0xABu);
    EXPECT_EQ(WriteFileData(handle, bytes, 1), -1);
    EXPECT_NE(CloseFile(handle), 0);

    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadU32FromStream(stream), 0x12345678u);
    EXPECT_EQ(ReadU16FromStream(stream), 0xABCDu);
    EXPECT_EQ(ReadU8FromStream(stream), 0x7Fu);
    EXPECT_EQ(ReadU8FromStream(stream), 0u);
    std::fclose(stream);

    EXPECT_EQ(OpenFileUTF8(pathOf("missing").c_str(), kFileReadWrite, 0644), -1);
    char head[4] = {};
    EXPECT_EQ(ReadFileHead(path.c_str(), head, 4), 4);
    EXPECT_EQ(ReadFileHead(pathOf("missing").c_str(), head, 4), -1);
    EXPECT_TRUE(CreateDirectoryUTF8(pathOf("sub").c_str()));
    EXPECT_FALSE(CreateDirectoryUTF8(pathOf("sub").c_str()));
}

TEST(SanitizeFileName, ReplacesReservedCharacters)
{
    char name[] = "a?b|c:d\"e*f<g>h/i\\j";
    EXPECT_EQ(SanitizeFileName(name), 0);
    // The colon and both kinds of slash stay, so a path passed in keeps its separators.
    EXPECT_STREQ(name, "a_b_c:d_e_f_g_h/i\\j");
}

} // namespace
