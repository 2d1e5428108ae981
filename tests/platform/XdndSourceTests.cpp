// The file list offered to other programs: file URIs, percent-encoded, CR LF after each.
#include <gtest/gtest.h>

#include "platform/XdndSource.h"

namespace {

TEST(XdndSourceTests, FileUriList)
{
    struct Case {
        std::vector<std::string> paths;
        std::string list;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/home/me/kick.wav"}, "file:///home/me/kick.wav\r\n"},
        {{"/home/me/My Loops/kick #1.wav", "/tmp/100%"},
            "file:///home/me/My%20Loops/kick%20%231.wav\r\nfile:///tmp/100%25\r\n"},
        // UTF-8 bytes, a backslash (an ordinary name character here) and a line break.
        {{"/m\xc3\xbasica/a\\b\nc"}, "file:///m%C3%BAsica/a%5Cb%0Ac\r\n"},
        // A relative path or an empty one makes no file URI.
        {{"loops/kick.wav", "", "/x"}, "file:///x\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FileUriList(c.paths), c.list);
}

} // namespace
