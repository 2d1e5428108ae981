// Wildcard masks, path tests, copies into folders, folder paths, free file names, and a
// buffer written to a file and read back.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/PBuffer.h"
#include "core/PFile.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Matches masks against names, then works on real files in a TempFolder for the path tests,
// copies, free names and buffer files. The file tests build a small tree with WriteFile and
// std::filesystem, call the function, and where it changes the disk look at the result there as
// well as at the returned value. Tests and copies answer with a bool; making folders, finding free
// names and moving buffers answer with P_OK or P_ERROR.
TEST(MatchWildcard, Cases)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A question mark takes one character but here not a dot, so "?.txt" refuses "..txt", while
    // "*.*" also takes names without a dot. A part that fails has to be tried again from the next
    // place: in "kikick" the match from place 0 breaks at the third letter, and the one from place
    // 2 succeeds. Likewise "*x" on "abxcx" must not stop at the first x.
    const Case cases[] = {
        {"*.WAV", "kick.wav", true},
        {"*.wav", "KICK.WAV", true},
        {"?.txt", "..txt", false},
        {"?.txt", "a.txt", true},
        {"a*b*c", "aXbYbZc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"ab*", "ab", true},
        {"*", "", true},
        {"", "", true},
        {"*.*", "README", true},
        {"*.*", ".hidden", true},
        {"k?ck*", "KICK 01.aif", true},
        {"*.wav", "kick.wav.bak", false},
        {"*x", "abxcx", true},
        // Only ASCII letters fold.
        {"\xc3\xa4*", "\xc3\x84.wav", false},
        // A part between two stars, anywhere in the name.
        {"*kick*", "Big KICK 01.wav", true},
        {"*kick*", "kick", true},
        {"*kick*", "kic", false},
        {"*kick*", "", false},
        {"*kick*", "kikick", true},
        {"*k.w*", "kick.wav", true},
        {"*\xc3\xa4*", "B\xc3\x84r", false},
        {"*ki?k*", "a kick", true},
        {"*KiCk*", "xxkICKyy", true},
        {"*_1*", "snare_1.wav", true},
        {"*aab*", "aaab", true},
        {"*ck*", "c", false},
        {"*ck*", "xcxcxck", true},
        {"**", "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    EXPECT_FALSE(MatchWildcard(nullptr, "a"));
}

TEST(MatchNameEnding, Cases)
{
    // The name comes first here and the mask second, the reverse of MatchWildcard; the star in
    // front of the ending may be left out.
    EXPECT_TRUE(MatchNameEnding("Kick.WAV", "*.wav"));
    EXPECT_TRUE(MatchNameEnding("Kick.WAV", "*wav"));
    EXPECT_TRUE(MatchNameEnding("Kick.WAV", ".wav"));
    EXPECT_FALSE(MatchNameEnding("Kick.aif", "*.wav"));
    // The name is shorter than the ending, so a comparison from the back must not run past its
    // start.
    EXPECT_FALSE(MatchNameEnding("av", "*.wav"));
}

TEST(FolderFunctions, PathTestsAndStatus)
{
    TempFolder folder;
    WriteFile(folder / "file", "12345");
    std::filesystem::create_directory(folder / "dir");
    std::filesystem::create_directory_symlink(folder / "dir", folder / "dirlink");
    chmod((folder / "file").c_str(), 0444);

    EXPECT_TRUE(FileExists((folder / "file").c_str()));
    EXPECT_FALSE(FileExists((folder / "dir").c_str()));
    EXPECT_TRUE(IsFolderPath((folder / "dir").c_str()));
    EXPECT_TRUE(IsFolderPath((folder / "dirlink").c_str()));
    EXPECT_TRUE(PathIsDirectory((folder / "dir").c_str()));
    // PathIsDirectory looks at the link itself, while IsFolderPath and StatPath follow it to the
    // folder.
    EXPECT_FALSE(PathIsDirectory((folder / "dirlink").c_str()));
    EXPECT_FALSE(PathIsDirectory((folder / "missing").c_str()));
    EXPECT_FALSE(FileExists(nullptr));

    // isFolder starts as true so that the false below has to come from StatPath; outputs the
    // caller does not want are passed as null.
    bool isFolder = true;
    int64 size = 0;
    int64 modified = 0;
    ASSERT_TRUE(StatPath((folder / "file").c_str(), &isFolder, &size, nullptr, &modified));
    EXPECT_FALSE(isFolder);
    EXPECT_EQ(size, 5);
    EXPECT_GT(modified, 1600000000);
    ASSERT_TRUE(StatPath((folder / "dirlink").c_str(), &isFolder, nullptr, nullptr, nullptr));
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(StatPath((folder / "missing").c_str(), nullptr, nullptr, nullptr, nullptr));
}

TEST(FolderFunctions, CreateDirectoryPathMakesMissingParents)
{
    TempFolder folder;
    const std::string deep = folder / "a/b/c";
    EXPECT_EQ(CreateDirectoryPath(deep.c_str()), P_OK);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A folder that is already there counts as success, so callers need not test for it first.
    EXPECT_EQ(CreateDirectoryPath(deep.c_str()), P_OK);
    // Under a file nothing can be made; the caller sees that by opening the path.
    WriteFile(folder / "file", "x");
    CreateDirectoryPath((folder / "file/sub").c_str());
    EXPECT_FALSE(IsFolderPath((folder / "file/sub").c_str()));
}

TEST(FolderFunctions, MakeUniqueFileName)
{
    TempFolder folder;
    WriteFile(folder / "take.wav", "x");
    WriteFile(folder / "take(1).wav", "x");
    WriteFile(folder / "notes", "x");
    // Taken even though it cannot be opened for writing.
    WriteFile(folder / "locked.wav", "x");
    chmod((folder / "locked.wav").c_str(), 0);
    // The link has no target, so a test that follows links would call the name free; the entry
    // itself exists, and the path becomes dangling(1).wav.
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling.wav");

    struct Case {
        std::string path;
        std::string expected;
    };
    // The number goes before the extension, or at the end where there is none, and counts up to
    // the first free one: take.wav and take(1).wav exist, so take(2).wav is next. A free path
    // stays as it is.
    const Case cases[] = {
        {folder / "take.wav", folder / "take(2).wav"},
        {folder / "notes", folder / "notes(1)"},
        {folder / "free.wav", folder / "free.wav"},
        {folder / "locked.wav", folder / "locked(1).wav"},
        {folder / "dangling.wav", folder / "dangling(1).wav"},
    };
    for (const Case& c : cases) {
        PString path(c.path.c_str());
        EXPECT_EQ(path.MakeUniqueFileName(), P_OK) << c.path;
        EXPECT_EQ(std::string(path.String()), c.expected);
    }

    // Past "(300)" the counting goes on.
    WriteFile(folder / "many.wav", "x");
    for (int i = 1; i <= 301; ++i)
        WriteFile(folder / ("many(" + std::to_string(i) + ").wav"), "x");
    PString many((folder / "many.wav").c_str());
    EXPECT_EQ(many.MakeUniqueFileName(), P_OK);
    EXPECT_EQ(std::string(many.String()), folder / "many(302).wav");
}

TEST(FolderFunctions, CopyFileAndFolderInto)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "src/inner");
    std::filesystem::create_directory(folder / "dest");
    WriteFile(folder / "src/one.wav", "one");
    WriteFile(folder / "src/two.wav", "two");
    WriteFile(folder / "src/inner/deep.wav", "deep");

    EXPECT_TRUE(CopyFileInto((folder / "src/one.wav").c_str(), (folder / "dest").c_str(), true));
    EXPECT_EQ(ReadFile(folder / "dest/one.wav"), "one");
    EXPECT_TRUE(CopyFileInto((folder / "src/two.wav").c_str(), (folder / "dest/").c_str(), false));
    EXPECT_EQ(ReadFile(folder / "dest/two.wav"), "two");
    WriteFile(folder / "src/one.wav", "changed");
    // With true as the last argument an existing file is kept and the copy fails; with false, as
    // below, it is replaced.
    EXPECT_FALSE(CopyFileInto((folder / "src/one.wav").c_str(), (folder / "dest").c_str(), true));
    EXPECT_EQ(ReadFile(folder / "dest/one.wav"), "one");
    EXPECT_TRUE(CopyFileInto((folder / "src/one.wav").c_str(), (folder / "dest").c_str(), false));
    EXPECT_EQ(ReadFile(folder / "dest/one.wav"), "changed");
    EXPECT_FALSE(CopyFileInto((folder / "src/missing").c_str(), (folder / "dest").c_str(), false));

    // The copy goes into a folder named after the source, dest/src, and takes the files directly
    // in it; the subfolder inner is left out.
    EXPECT_TRUE(CopyFolderInto((folder / "src").c_str(), (folder / "dest").c_str()));
    EXPECT_EQ(ReadFile(folder / "dest/src/two.wav"), "two");
    EXPECT_FALSE(std::filesystem::exists(folder / "dest/src/inner"));
    // The files are there now: copying again reports them.
    EXPECT_FALSE(CopyFolderInto((folder / "src").c_str(), (folder / "dest").c_str()));
}

TEST(PBufferFile, WrittenAndReadBack)
{
    TempFolder folder;
    const std::string path = folder / "buffer.bin";
    PBuffer buffer;
    buffer.AddUInt32('PBuf').AddCString("content").AddDouble(2.5);
    ASSERT_EQ(buffer.WriteToFile(path.c_str()), P_OK);
    // 4 bytes for the number, 8 for "content" with its closing zero and 8 for the double make 20.
    EXPECT_EQ(std::filesystem::file_size(path), 20u);

    PBuffer back;
    ASSERT_EQ(back.ReadFromFile(path.c_str()), P_OK);
    EXPECT_EQ(back.Size(), 20);
    EXPECT_EQ(back.Position(), 0);
    uint32 tag = 0;
    PString text;
    double value = 0;
    // Those 20 bytes leave no room for names or types, so the values have to be read in the order
    // they were added.
    back.ReadUInt32(tag).ReadString(text).ReadDouble(value);
    EXPECT_EQ(tag, uint32('PBuf'));
    EXPECT_STREQ(text.String(), "content");
    EXPECT_EQ(value, 2.5);

    PBuffer terminated;
    ASSERT_EQ(terminated.ReadFromFile(path.c_str(), true), P_OK);
    // The flag adds one zero byte after the 20 from the file and counts it in the size, so the
    // bytes can be used as a C string.
    EXPECT_EQ(terminated.Size(), 21);
    EXPECT_EQ(terminated.ByteAt(20), 0);

    // An empty buffer gives an empty file; folders and missing files fail.
    ASSERT_EQ(PBuffer().WriteToFile((folder / "empty").c_str()), P_OK);
    EXPECT_EQ(std::filesystem::file_size(folder / "empty"), 0u);
    EXPECT_EQ(buffer.WriteToFile(folder.Path().c_str()), P_ERROR);
    EXPECT_EQ(back.ReadFromFile((folder / "missing").c_str()), P_ERROR);
    EXPECT_EQ(back.ReadFromFile(folder.Path().c_str()), P_ERROR);
    // Neither failed read has changed the size, which is still that of the first read.
    EXPECT_EQ(back.Size(), 20);
}

} // namespace
