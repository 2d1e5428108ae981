// Paths and file names on Linux: '/' separates, "//" starts a network path, '\' is a name byte.
#include "core/PString.h"

#include <gtest/gtest.h>

namespace {

// SafeFileName and Unquoted below use this pair too; there path holds any text, not only a path.
struct PathCase {
    const char* path;
    const char* expected;
};

TEST(PStringPaths, ParentPath)
{
    // The text is cut before its last '/', and a name directly under the root keeps "/" as its
    // parent. Without any '/' the parent is empty, not "/", so a relative name can be told from
    // one in the root.
    const PathCase cases[] = {
        {"/Music/a.wav", "/Music"},
        {"/Music/Kicks/", "/Music/Kicks"}, // a trailing separator ends an empty leaf
        {"/Music", "/"},                   // the root is the parent of what lies in it
        {"/", "/"},                        // and its own parent
        {"a.wav", ""},
        {"", ""},
        {"Music/a.wav", "Music"},
        {"/x\\y", "/"},                    // the backslash is a name character
        {"/a/b\\c/d", "/a/b\\c"},
        {"//nas/music", "//nas"},
        {"//nas", "/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.path).ParentPath().String(), c.expected) << c.path;
}

TEST(PStringPaths, LeafName)
{
    // The leaf is what follows the last '/', so a path ending in '/' has an empty one. That agrees
    // with ParentPath, which gives "/Music/Kicks" for "/Music/Kicks/".
    const PathCase cases[] = {
        {"/Music/a.wav", "a.wav"},
        {"a.wav", "a.wav"},
        {"Music/", ""},
        {"/", ""},
        {"", ""},
        {"/Music/a\\b.wav", "a\\b.wav"},
        {"C:", "C:"}, // no drive letters: an ordinary name
        {"//nas/music", "music"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.path).LeafName().String(), c.expected) << c.path;
}

TEST(PStringPaths, PathRoot)
{
    // Only a network path has a root of its own, made of "//" and the host name. Everything else
    // gets "/", including relative and empty text, so the result does not tell whether a path is
    // absolute.
    const PathCase cases[] = {
        {"/home/x", "/"},
        {"x", "/"},
        {"", "/"},
        {"C:\\x", "/"},
        {"//nas/music/a.wav", "//nas"},
        {"//nas", "//nas"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.path).PathRoot().String(), c.expected) << c.path;
    EXPECT_STREQ(PString::PathSeparator().String(), "/");
}

TEST(PStringPaths, KindTests)
{
    struct Case {
        const char* path;
        bool absolute;
        bool topLevel;
        bool driveRoot;
        bool network;
    };
    // In these rows the top-level and drive-root answers agree and hold for "/" alone. A network
    // path is absolute but is neither of the two.
    const Case cases[] = {
        {"/", true, true, true, false},
        {"/x", true, false, false, false},
        {"", false, false, false, false},
        {"x/y", false, false, false, false},
        {"//nas/music", true, false, false, true},
        {"//", true, false, false, true},
        {"\\\\nas\\music", false, false, false, false},
        {"C:", false, false, false, false},
        {"C:/", false, false, false, false},
    };
    for (const auto& c : cases) {
        const PString path(c.path);
        EXPECT_EQ(path.IsAbsolutePath(), c.absolute) << c.path;
        EXPECT_EQ(path.IsTopLevelPath(), c.topLevel) << c.path;
        EXPECT_EQ(path.IsDriveRoot(), c.driveRoot) << c.path;
        // IsRootPath answers for paths that start with "//" and is false for "/" itself.
        // IsLocalPath is its exact opposite, so empty and relative texts count as local.
        EXPECT_EQ(path.IsRootPath(), c.network) << c.path;
        EXPECT_EQ(path.IsLocalPath(), !c.network) << c.path;
    }
}

TEST(PStringPaths, IsPathInsideMatchesWholeComponents)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    // A matching prefix is not enough: "/musical/a.wav" starts with "/music", but the next byte is
    // 'a', not '/' or the end. A trailing '/' on either side makes no difference, a folder lies
    // inside itself, and an empty folder holds nothing although it is a prefix of any text.
    const Case cases[] = {
        {"/music/a.wav", "/music", true},
        {"/music", "/music", true},
        {"/music/", "/music", true},
        {"/musical/a.wav", "/music", false},
        {"/Music/a.wav", "/music", false}, // paths compare exactly
        {"/music/a.wav", "/music/", true},
        {"/anything", "/", true},
        {"/music", "", false},
        {"/mu", "/music", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PString(c.path).IsPathInside(PString(c.folder)), c.inside) << c.path << " in " << c.folder;
}

TEST(PStringPaths, IllegalCharsAreListedInFixedOrder)
{
    struct Case {
        const char* text;
        bool nameIllegal;
        const char* nameList;
        bool pathIllegal;
        const char* pathList;
    };
    // The list follows the fixed order and not the text: "a|b:c" reports ':' before '|'. The name
    // check refuses ':', '/' and '\\' in addition, and the path check lets all three through.
    const Case cases[] = {
        {"a|b:c", true, "':', '|'", true, "'|'"},
        {"a*b:c", true, "':', '*'", true, "'*'"},
        {"plain name.wav", false, "", false, ""},
        {"/music/a.wav", true, "'/'", false, ""},
        {"back\\slash", true, "'\\'", false, ""},
        {"`>?<", true, "'?', '<', '>', '`'", true, "'?', '<', '>', '`'"},
        {"q\"q", true, "'\"'", true, "'\"'"},
        {"", false, "", false, ""},
    };
    for (const auto& c : cases) {
        // Starting with old text shows that the list is replaced on each call, and emptied when
        // nothing illegal is found.
        PString list("stale");
        EXPECT_EQ(PString(c.text).HasIllegalFileNameChars(&list), c.nameIllegal) << c.text;
        EXPECT_STREQ(list.String(), c.nameList) << c.text;
        list = "stale";
        EXPECT_EQ(PString(c.text).HasIllegalPathChars(&list), c.pathIllegal) << c.text;
        EXPECT_STREQ(list.String(), c.pathList) << c.text;
        // The list is optional; the answer is the same without it.
        EXPECT_EQ(PString(c.text).HasIllegalFileNameChars(), c.nameIllegal) << c.text;
    }
}

TEST(PStringPaths, SafeFileName)
{
    // Each illegal or control byte becomes one '_', so the length in bytes stays the same: six
    // illegal bytes give six underscores. Different names can end up equal, "a:b" and "a?b" for
    // instance, so the result does not identify the original.
    const PathCase cases[] = {
        {"a:b?c", "a_b_c"},
        {"AC/DC - Live", "AC_DC - Live"},
        {"a\\b", "a_b"},
        {"tab\there\x1f", "tab_here_"},
        {"\"*<>|`", "______"},
        {"\xC3\xA9t\xC3\xA9.wav", "\xC3\xA9t\xC3\xA9.wav"}, // bytes 0x80 and above stay
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.path).SafeFileName().String(), c.expected) << c.path;
}

TEST(PStringPaths, LookAlikeEncoding)
{
    struct Case {
        const char* text;
        const char* encoded;    // EncodeFileNameChars
        const char* encodedAll; // EncodeAllFileNameChars
    };
    // The two encoders differ only on the backslash, which the first one keeps. A control byte has
    // no look-alike and becomes '_', so it cannot be decoded again. The literals are split before
    // "DC" and "b" because a hex escape takes in every hex digit that follows it.
    const Case cases[] = {
        {"AC/DC", "AC\xE2\xA7\xB8" "DC", "AC\xE2\xA7\xB8" "DC"},
        {"a\\b", "a\\b", "a\xE2\xA7\xB9" "b"},
        {"\"*:<>?`|", "\xE2\x80\x9D\xE2\x81\x8E\xEA\x9E\x89\xEF\xBC\x9C\xEF\xBC\x9E\xE2\x81\x87\xEF\xBD\x80\xC7\x80",
         "\xE2\x80\x9D\xE2\x81\x8E\xEA\x9E\x89\xEF\xBC\x9C\xEF\xBC\x9E\xE2\x81\x87\xEF\xBD\x80\xC7\x80"},
        {"line\nbreak", "line_break", "line_break"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(PString(c.text).EncodeFileNameChars().String(), c.encoded) << c.text;
        EXPECT_STREQ(PString(c.text).EncodeAllFileNameChars().String(), c.encodedAll) << c.text;
    }

    // Texts without control bytes and without look-alikes survive the round trip.
    const char* roundTrips[] = {
        "Group: Drums / Kicks?", "a\\b|c<d>e`f\"g*h", "\xC3\xA9l\xC3\xA9ment", "x", "",
    };
    for (const char* text : roundTrips) {
        // One decoder serves both encoders: it turns the backslash look-alike back and leaves a
        // plain backslash alone.
        EXPECT_STREQ(PString(text).EncodeFileNameChars().DecodeFileNameChars().String(), text);
        EXPECT_STREQ(PString(text).EncodeAllFileNameChars().DecodeFileNameChars().String(), text);
        // Only the full encoder can promise this. EncodeFileNameChars leaves the backslash in
        // "a\\b", and the file name check reports it as illegal.
        EXPECT_FALSE(PString(text).EncodeAllFileNameChars().HasIllegalFileNameChars()) << text;
    }
    // '_' is not decoded; a broken look-alike sequence is copied byte by byte.
    EXPECT_STREQ(PString("a_b\xE2\xA7").DecodeFileNameChars().String(), "a_b\xE2\xA7");
}

TEST(PStringPaths, Unquoted)
{
    // The quotes go only as a pair, so a text with just the opening or just the closing one is
    // returned as it is. A text of one single quote is the special case: that byte is both first
    // and last, and the result is empty.
    const PathCase cases[] = {
        {"\"/music/a b.wav\"", "/music/a b.wav"},
        {"\"/music/a.wav", "\"/music/a.wav"},
        {"/music/a.wav\"", "/music/a.wav\""},
        {"\"", ""},
        {"\"\"", ""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const PString text(c.path);
        EXPECT_STREQ(text.Unquoted().String(), c.expected) << c.path;
        // Unquoted returns a new string; the source must keep its quotes.
        EXPECT_STREQ(text.String(), c.path);
    }
}

} // namespace
