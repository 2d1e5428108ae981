// Rename patterns: placeholders, numbering, name clashes, and the new names handed to
// the file operations, which refuse what is not one plain name.
#include "files/RenamePatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "tests/files/FileOperationsFixture.h"

namespace {

// Feeds names and a pattern to ApplyRenameNumbering and compares the new names and the clash
// message. Most cases are rows of one table, run by a parameterised test through rename(), which
// turns the plain strings into the entries and lists the function takes. Further tests pass a
// FileCache to supply tag values, or fill the folder until no free number is left. The last one
// hands the generated names to the file operations and looks at the files on disk.
struct RenameCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> files;
    std::vector<std::string> others;
    std::vector<std::string> expected;
    const char* message;
};

// Runs the pattern over entries of the names (size 1536, files with the tags of a cache).
std::vector<std::string> rename(const RenameCase& c, PString& message, FileCache* tags = nullptr)
{
    // Sized once and never grown: selected keeps pointers to these elements, which a reallocation
    // would leave dangling.
    std::vector<FileInfo> entries(c.files.size());
    TList<FileInfo*> selected;
    for (size_t i = 0; i < c.files.size(); ++i) {
        entries[i].name.Set(c.files[i].c_str());
        entries[i].size = 1536;
        entries[i].file_cache = tags;
        selected.Add(&entries[i]);
    }
    TObjectList<PString*> others;
    for (const std::string& other : c.others)
        others.Add(new PString(other.c_str()));
    TObjectList<PString*> newNames;
    message = ApplyRenameNumbering(selected, newNames, others, PString(c.pattern));
    std::vector<std::string> names;
    for (const PString* name : newNames)
        names.emplace_back(name->String());
    return names;
}

class RenamePatternTest : public testing::TestWithParam<RenameCase> {};

TEST_P(RenamePatternTest, NewNames)
{
    const RenameCase& c = GetParam();
    PString message;
    EXPECT_EQ(rename(c, message), c.expected);
    EXPECT_STREQ(message.String(), c.message);
}

// In "two_placeholders" the numbers run on across both places and files: 1 and 2 for the first
// file, 3 and 4 for the second. In "clash_twice" both files want "x.wav", which the folder already
// has: two clashes with other files. The first becomes "x(1).wav"; the second finds that name
// taken by a renamed file, one more clash, and becomes "x(2).wav". The function at the end makes
// each row's name part of the test's name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RenamePatternTest,
    testing::Values(
        RenameCase{"numbered", "Track {01} - {name}.{ext}", {"a.wav", "b.wav"}, {},
            {"Track 01 - a.wav", "Track 02 - b.wav"}, ""},
        RenameCase{"three_digits_from_1", "{001}", {"a", "b"}, {}, {"001", "002"}, ""},
        RenameCase{"starts_at_its_value", "{010}.{ext}", {"a.wav", "b.wav"}, {}, {"010.wav", "011.wav"}, ""},
        RenameCase{"leading_zeros_read_decimal", "{0100}", {"a"}, {}, {"0100"}, ""},
        // The first form found fixes the digits; every occurrence takes a number and
        // reading goes on after its own brace.
        RenameCase{"two_placeholders", "Track {01} - {1}", {"a.wav", "b.wav"}, {}, {"Track 1 - 2", "Track 3 - 4"}, ""},
        RenameCase{"wider_than_its_digits", "{5}-{0007}", {"a"}, {}, {"5-6"}, ""},
        RenameCase{"seven_digits_are_a_tag", "{name}_{1234567}", {"a.wav"}, {}, {"a_"}, ""},
        RenameCase{"keywords_ignore_case", "{NAME}.{Ext} {FileName} {SIZE}", {"a.b.wav"}, {},
            {"a.b.wav a.b.wav 1536"}, ""},
        RenameCase{"no_extension", "[{name}][{ext}]", {"readme"}, {}, {"[readme][]"}, ""},
        // A name without an extension (a folder's, mostly) keeps none: the dot before an
        // empty "{ext}" goes with it, wherever the placeholder stands.
        RenameCase{"no_extension_no_dot", "{001} {name}.{ext}", {"Loops", "hat.wav", "archive.tar.gz", "readme."},
            {}, {"001 Loops", "002 hat.wav", "003 archive.tar.gz", "004 readme"}, ""},
        RenameCase{"no_extension_text_after", "{name}.{ext}.bak", {"Loops"}, {}, {"Loops.bak"}, ""},
        RenameCase{"no_extension_filename", "{filename}.{ext}", {"Loops", "a.wav"}, {}, {"Loops", "a.wav.wav"}, ""},
        RenameCase{"no_extension_clash", "x.{ext}", {"Loops"}, {"x"}, {"x(1)"}, "Name clashes with other files 1 times!\n"},
        RenameCase{"del", "{name}{del 2}", {"song01.mid"}, {}, {"song"}, ""},
        RenameCase{"del_colon", "{name}{del:3}x", {"song01.mid"}, {}, {"sonx"}, ""},
        RenameCase{"del_all", "{name}{del,10}", {"song01.mid"}, {}, {""}, ""},
        RenameCase{"del_nothing", "{name}{del}", {"song01.mid"}, {}, {"song01"}, ""},
        RenameCase{"del_saturates", "{name}{del 99999999999999999999999}.{ext}", {"a.wav"}, {}, {".wav"}, ""},
        RenameCase{"del_unclosed", "{name}{del 2", {"song01.mid"}, {}, {"song"}, ""},
        RenameCase{"missing_tag_gives_nothing", "{name}-{Artist}", {"a.wav"}, {}, {"a-"}, ""},
        // Clashes with the folder's other entries, then with the names made before.
        RenameCase{"clash_twice", "x.wav", {"1.wav", "2.wav"}, {"x.wav"}, {"x(1).wav", "x(2).wav"},
            "Name clashes with other files 2 times!\nName clashes with renamed files 1 times!\n"},
        RenameCase{"clash_with_renamed_only", "same", {"1", "2", "3"}, {}, {"same", "same(1)", "same(2)"},
            "Name clashes with renamed files 2 times!\n"},
        RenameCase{"clash_without_dot", "readme", {"a"}, {"readme"}, {"readme(1)"},
            "Name clashes with other files 1 times!\n"},
        RenameCase{"clash_skips_taken_numbers", "x.wav", {"a"}, {"x.wav", "x(1).wav", "x(2).wav"}, {"x(3).wav"},
            "Name clashes with other files 1 times!\n"},
        RenameCase{"clash_is_exact", "X.WAV", {"a"}, {"x.wav"}, {"X.WAV"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenamePatterns, TagValues)
{
    FolderCache folder("/music", nullptr);
    FileCache* file = folder.AddFileCache("a.wav");
    file->SetStringTag("Artist", 0, "Kraft");
    file->SetIntegerTag("BPM", 0, 120);
    // Floating-point values are written with three decimals: 0.5 gives "0.500".
    file->SetFloatTag("Gain", 0, 0.5);
    // A blob has no text form here: "{Content}" adds nothing to the name.
    file->SetBlobTag("Content", 0, "wave", 4);
    PString message;
    // The last "{Artist" has no closing brace and is still replaced. The expected names stay empty
    // in this case, as the test compares against its own list.
    const RenameCase c{"tags", "{Artist} {BPM} {Gain}{Content}.{ext} {Artist", {"a.wav"}, {}, {}, ""};
    EXPECT_EQ(rename(c, message, file), std::vector<std::string>{"Kraft 120 0.500.wav Kraft"});
}

TEST(RenamePatterns, NoFreeNumberLeavesTheName)
{
    RenameCase c{"full", "x", {"a"}, {"x"}, {"x"}, "Name clashes with other files 1 times!\n"};
    // Takes "x(1)" to "x(99999)" as well as "x" itself. The search for a free number then gives up
    // and hands back the clashing name unchanged, still counted as one clash, so a caller can
    // receive a name that is already in use.
    for (int32 i = 1; i < 100000; ++i)
        c.others.push_back("x(" + std::to_string(i) + ")");
    PString message;
    EXPECT_EQ(rename(c, message), c.expected);
    EXPECT_STREQ(message.String(), c.message);
}

using RenameMultipleTest = FileOperationsTest;

TEST_F(RenameMultipleTest, NamesFromPatternsReachTheFileSystemOnlyWhenPlain)
{
    Make("a/one.wav", "1");
    Make("a/two.wav", "2");
    FolderCache folder(Path("a").c_str(), nullptr);
    FileCache* tags = folder.AddFileCache("one.wav");
    // Seen from folder "a", this value climbs out of it: "a/x/../../b.wav" is "b.wav" next to "a".
    tags->SetStringTag("Artist", 0, "x/../../b");

    // A tag holding a path is refused: nothing moves.
    PString message;
    const RenameCase bad{"bad", "{Artist}.{ext}", {"one.wav"}, {"two.wav"}, {}, ""};
    std::vector<std::string> names = rename(bad, message, tags);
    // Making the names does not clean them: slashes from a tag come through. The refusal is left
    // to RenameMultiple, so names must not reach the disk by another way.
    ASSERT_EQ(names, std::vector<std::string>{"x/../../b.wav"});
    TObjectList<PString*> paths;
    TObjectList<PString*> newNames;
    // The two lists go together by position: the first path receives the first name.
    FillPaths(paths, {Path("a/one.wav")});
    FillPaths(newNames, names);
    EXPECT_EQ(fHandler->RenameMultiple(paths, newNames), P_ERROR);
    EXPECT_EQ(Read("a/one.wav"), "1");
    EXPECT_FALSE(Exists("b.wav"));
    // Not even the folder the path would pass through may be made.
    EXPECT_FALSE(Exists("a/x"));

    // Plain names are renamed.
    const RenameCase good{"good", "Track {01}.{ext}", {"one.wav", "two.wav"}, {}, {}, ""};
    // Without tags this time; the pattern needs only the number and the extension, giving "Track
    // 01.wav" and "Track 02.wav".
    names = rename(good, message, nullptr);
    TObjectList<PString*> allPaths;
    TObjectList<PString*> goodNames;
    FillPaths(allPaths, {Path("a/one.wav"), Path("a/two.wav")});
    FillPaths(goodNames, names);
    EXPECT_EQ(fHandler->RenameMultiple(allPaths, goodNames), P_OK);
    EXPECT_EQ(Read("a/Track 01.wav"), "1");
    EXPECT_EQ(Read("a/Track 02.wav"), "2");
}

} // namespace
