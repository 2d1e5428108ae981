// PURL: the parts of URLs with and without scheme, user information and port.
#include "core/PURL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const char* answer)
{
    return answer != nullptr ? answer : "(null)";
}

TEST(PURL, Parts)
{
    struct Case {
        const char* url;
        const char* scheme;
        const char* user;
        const char* password;
        const char* host;
        const char* port;
        const char* path;
        int32 portNumber;
    };
    const Case cases[] = {
        {"ftp://nas:2121/music/song.mid", "ftp", "", "", "nas", "2121", "/music/song.mid", 2121},
        {"ftp://ann:secret@nas:2121/music/song.mid", "ftp", "ann", "secret", "nas", "2121", "/music/song.mid", 2121},
        {"ftp://ann@nas:2121/music/song.mid", "ftp", "ann", "", "nas", "2121", "/music/song.mid", 2121},
        {"HTTPS://example.org/a?q=1", "HTTPS", "", "", "example.org", "", "/a?q=1", 80},
        {"ftp://nas", "ftp", "", "", "nas", "", "/", 21},
        {"file:///home/x.wav", "file", "", "", "", "", "/home/x.wav", 3888},
        {"nas/a", "", "", "", "nas", "", "/a", 3888},
        {"http://host/a@b", "http", "", "", "host", "", "/a@b", 80}, // an '@' in the path is not user information
        {"", "", "", "", "", "", "/", 3888},
        {"smb://nas:99999999999/x", "smb", "", "", "nas", "99999999999", "/x", 2147483647},
    };
    for (const auto& c : cases) {
        PURL url(c.url);
        EXPECT_EQ(text(url.Scheme()), c.scheme) << c.url;
        EXPECT_EQ(text(url.User()), c.user) << c.url;
        EXPECT_EQ(text(url.Password()), c.password) << c.url;
        EXPECT_EQ(text(url.Host()), c.host) << c.url;
        EXPECT_EQ(text(url.Port()), c.port) << c.url;
        EXPECT_EQ(text(url.Path()), c.path) << c.url;
        EXPECT_EQ(url.PortNumber(), c.portNumber) << c.url;
        EXPECT_STREQ(url.String(), c.url);
    }
}

TEST(PURL, SlashesAndPrefixes)
{
    PURL url("ftp://nas:2121/music/song.mid");
    EXPECT_EQ(text(url.PathPart(0)), "music");
    EXPECT_EQ(text(url.PathPart(1)), "song.mid");
    EXPECT_EQ(text(url.PathPart(2)), "(null)");
    EXPECT_EQ(text(url.PathPart(-1)), "(null)");
    EXPECT_EQ(text(url.Prefix(0)), "ftp://nas:2121");
    EXPECT_EQ(text(url.Prefix(1)), "ftp://nas:2121/music");
    EXPECT_EQ(text(url.Prefix(2)), "(null)");
    EXPECT_EQ(text(url.AfterSlash(0)), "music/song.mid");
    EXPECT_EQ(text(url.AfterSlash(1)), "song.mid");
    EXPECT_EQ(text(url.AfterSlash(2)), "(null)");
    EXPECT_EQ(text(url.AfterSlash(-1)), "(null)");

    PURL bare("ftp://nas");
    EXPECT_EQ(text(bare.PathPart(0)), "(null)");
}

TEST(PURL, SchemeKinds)
{
    struct Case {
        const char* url;
        bool http;
        bool ftp;
        bool file;
    };
    const Case cases[] = {
        {"http://a", true, false, false}, {"HTTPS://a", true, false, false}, {"Ftp://a", false, true, false},
        {"ftps://a", false, true, false}, {"file:///a", false, false, true}, {"htt://a", false, false, false},
        {"nas/http", false, false, false},
    };
    for (const auto& c : cases) {
        PURL url(c.url);
        EXPECT_EQ(url.IsHttp(), c.http) << c.url;
        EXPECT_EQ(url.IsFtp(), c.ftp) << c.url;
        EXPECT_EQ(url.IsFile(), c.file) << c.url;
    }
}

TEST(PURL, BuildingAndChanging)
{
    PURL url;
    url.SetTo("ftp", "nas", "a", nullptr);
    EXPECT_STREQ(url.String(), "ftp://nas/a");
    url.AppendPath("//b");
    EXPECT_STREQ(url.String(), "ftp://nas/a/b");
    EXPECT_STREQ(url.Host(), "nas");
    url.AppendPath("");
    url.AppendPath(nullptr);
    EXPECT_STREQ(url.String(), "ftp://nas/a/b");
    url.SetTo("http", "host", nullptr, "x");
    EXPECT_STREQ(url.String(), "http://host/x");

    // Copies are independent; setting a URL from its own text is safe.
    PURL copy(url);
    copy.SetTo(copy.AfterSlash(0));
    EXPECT_STREQ(copy.String(), "x");
    EXPECT_STREQ(url.String(), "http://host/x");
    copy = url;
    EXPECT_STREQ(copy.Host(), "host");
    url.SetTo(nullptr);
    EXPECT_STREQ(url.String(), "");
    EXPECT_STREQ(copy.String(), "http://host/x");
}

TEST(PURL, AnswerBufferIsReused)
{
    PURL url("ftp://a-long-host-name.example.org/x");
    const char* host = url.Host();
    const char* scheme = url.Scheme();
    EXPECT_EQ(host, scheme); // a shorter answer reuses the buffer
    EXPECT_STREQ(scheme, "ftp");
}

} // namespace
