// Reading a regular file whole: its bytes with a zero after them, and a clear refusal, without
// blocking, of what is no regular file, of a file past the size limit and of a missing one.
#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(WholeFileRead, RegularFilesWholeAndEverythingElseRefused)
{
    TempFolder temp;
    const std::string text = "name=\"A\"; \r\n" + std::string(70000, 'x') + "\r\n";
    WriteFile(temp / "lines.txt", text);
    WriteFile(temp / "empty.txt", "");
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int64_t maxSize;
        int result;
        std::string bytes;
    };
    const Case cases[] = {
        {temp / "lines.txt", 1 << 20, 0, text},
        {temp / "lines.txt", int64_t(text.size()), 0, text},
        {temp / "lines.txt", int64_t(text.size()) - 1, -EFBIG, ""},
        {temp / "empty.txt", 100, 0, ""},
        {temp.Path(), 100, -EISDIR, ""},
        {temp / "pipe", 100, -ENXIO, ""},
        {temp / "missing.txt", 100, -ENOENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.maxSize));
        char* data = reinterpret_cast<char*>(1);
        int64_t size = -1;
        EXPECT_EQ(platform::ReadWholeRegularFile(c.path.c_str(), c.maxSize, &data, &size), c.result);
        if (c.result != 0) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data, size_t(size)), c.bytes);
        EXPECT_EQ(data[size], 0);
        std::free(data);
    }
}

} // namespace
