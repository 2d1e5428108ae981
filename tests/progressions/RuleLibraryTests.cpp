// The rule library in a temporary folder: the built-in sets and the files they receive,
// rule files read and written byte for byte, names that stay one file inside the folder,
// storing, replacing, deleting, lookups and the menu of the sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/chords/Scale.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/BuiltinRuleSets.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/ChordProgressionRuleDB.h"
#include "music/progressions/RuleFile.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/progressions/ProgressionTestSupport.h"
#include "tests/progressions/RuleTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// Lists the direct entries of a folder by bare name. Folders and names with a leading dot count
// too, and nothing below a subfolder is seen, so a size taken from the result is a number of
// entries, not of rule files.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; without the sort, comparisons with an expected list
    // would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// The unpacked text of a rule file.
std::string ruleFileText(const std::string& path)
{
    RecordFile reader(path.c_str(), false);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns a string.
    EXPECT_EQ(reader.GetStatus(), 0) << path;
    // A null text becomes an empty string, since std::string must not be built from a null
    // pointer. The caller's comparison then fails instead of crashing.
    return reader.Text() != nullptr ? std::string(reader.Text()) : std::string();
}

// Sorted by byte value. The tests compare this with the library's own order, so they also pin that
// sets are held sorted by name, not in the order of the built-in table.
std::vector<std::string> builtinNamesSorted()
{
    std::vector<std::string> names;
    for (int32 i = 0; i < CountBuiltinRuleSets(); ++i)
        names.emplace_back(BuiltinRuleSetName(i));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> setNames(const ChordProgressionRuleDB& library)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < library.CountRuleSets(); ++i)
        names.emplace_back(library.GetRuleSetAt(i)->name.String());
    return names;
}

// The set as its file keeps it: weights in hundredths, no "?" rules, sorted by degree.
std::vector<std::string> asStored(const ChordProgressionRule& set, const TObjectList<cprule*> ChordProgressionRule::*list)
{
    ChordProgressionRule copy(set);
    for (TObjectList<cprule*>* rules : {&copy.start_rules, &copy.rules, &copy.end_rules}) {
        // Only the first character is looked at, on either side of the rule, so both "I>?" and
        // "?>I" go.
        rules->RemoveIf([](const cprule* rule) { return rule->chord[0] == '?' || rule->next[0] == '?'; });
        // The round trip through hundredths loses the rest of the weight: 0.536 becomes 53 and
        // comes back as 0.53.
        for (cprule* rule : *rules)
            rule->weight = RuleWeightFromHundredths(RuleWeightHundredths(rule->weight));
    }
    copy.SortRules();
    return RulesText(copy.*list);
}

// gtest builds a new fixture for each test, so each one starts with its own temporary folder. The
// library gets a subfolder of it, which lets a test notice entries that appear beside "Rules".
class RuleLibrary : public ProgressionTest {
protected:
    std::string Folder() const { return fTemp / "Rules"; }
    // Joins the name as it stands. Names whose characters are replaced on disk, such as those with
    // a slash or a leading dot, need their path spelled out by the test.
    std::string FileOf(const std::string& name) const { return Folder() + "/" + name + ".tfCPRL"; }
    void SetUp() override { fs::create_directory(Folder()); }

    TempFolder fTemp;
};

} // namespace

TEST_F(RuleLibrary, AnEmptyFolderReceivesTheBuiltinSets)
{
    // Declared outside the block so that the expected texts outlive the first library, which has
    // to be closed before the folder is read again.
    std::vector<std::vector<std::string>> built;
    {
        ChordProgressionRuleDB library(Folder().c_str());
        // Checks the order as well as the names.
        EXPECT_EQ(setNames(library), builtinNamesSorted());
        std::vector<std::string> expectedFiles;
        for (const std::string& name : builtinNamesSorted())
            expectedFiles.push_back(name + ".tfCPRL");
        EXPECT_EQ(filesIn(Folder()), expectedFiles);
        for (int32 i = 0; i < library.CountRuleSets(); ++i) {
            const ChordProgressionRule& set = *library.GetRuleSetAt(i);
            SCOPED_TRACE(set.name.String());
            // Sorted by degree already.
            ChordProgressionRule sorted(set);
            // Sorting a copy and finding the same text shows that the held set was in order
            // before. The end rules are not compared here.
            sorted.SortRules();
            EXPECT_EQ(RulesText(sorted.rules), RulesText(set.rules));
            EXPECT_EQ(RulesText(sorted.start_rules), RulesText(set.start_rules));
            // Three entries per set, in the order rules, start rules, end rules. The reading loop
            // below must push them in the same order, or the final comparison fails.
            built.push_back(asStored(set, &ChordProgressionRule::rules));
            built.push_back(asStored(set, &ChordProgressionRule::start_rules));
            built.push_back(asStored(set, &ChordProgressionRule::end_rules));
            // Written packed.
            EXPECT_EQ(ReadFile(FileOf(set.name.String())).rfind("TFCD", 0), 0u);
        }
        EXPECT_EQ(library.GetRuleSet("Default Major Scale Rules")->rules.Count(), 50);
    }
    // Read back, the sets are what their files hold, and their tickets are prepared.
    ChordProgressionRuleDB reloaded(Folder().c_str());
    // ASSERT, since the index-based comparison below means nothing if the two libraries hold
    // different sets.
    ASSERT_EQ(setNames(reloaded), builtinNamesSorted());
    std::vector<std::vector<std::string>> read;
    for (int32 i = 0; i < reloaded.CountRuleSets(); ++i) {
        const ChordProgressionRule& set = *reloaded.GetRuleSetAt(i);
        read.push_back(RulesText(set.rules));
        read.push_back(RulesText(set.start_rules));
        read.push_back(RulesText(set.end_rules));
        // First() is followed without a check, so a built-in set without start rules would break
        // this test.
        EXPECT_GT(set.start_rules.First()->group_left, 0);
    }
    EXPECT_EQ(read, built);
    // Opening the filled folder again adds no files: still one for each of the 13 sets.
    EXPECT_EQ(filesIn(Folder()).size(), 13u);
}

TEST_F(RuleLibrary, AStoredSetTakesTheBuiltinSetsPlace)
{
    // Plain text, not packed, with one start rule in place of the full built-in set, so it is easy
    // to tell which of the two was loaded.
    const std::string stored = "#Chord Progression Rules\r\n#Default Major Scale Rules\r\n"
                               "this=\"start\"; next=\"I\"; nextw=100; \r\n";
    WriteLibraryFile(fTemp, "Rules/Default Major Scale Rules.tfCPRL", stored);
    // Lies in a subfolder and has no heading lines. It must still be found, and take its set name
    // from the file name.
    WriteLibraryFile(fTemp, "Rules/Mine/Pop Major Scale Rules.tfCPRL", "this=\"I\"; next=\"V\"; nextw=100; \r\n");
    ChordProgressionRuleDB library(Folder().c_str());
    // Still the 13 built-in names: a stored set replaces its namesake and is not listed beside it.
    EXPECT_EQ(setNames(library), builtinNamesSorted());
    const ChordProgressionRule* major = library.GetRuleSet("Default Major Scale Rules");
    ASSERT_NE(major, nullptr);
    EXPECT_EQ(RulesText(major->start_rules), (std::vector<std::string>{">I 1"}));
    // Nothing of the built-in set is merged in; the lists the file doesn't mention stay empty.
    EXPECT_EQ(major->rules.Count() + major->end_rules.Count(), 0);
    EXPECT_EQ(RulesText(library.GetRuleSet("Pop Major Scale Rules")->rules), (std::vector<std::string>{"I>V 1"}));
    // Neither is written; the other eleven are.
    EXPECT_EQ(ReadFile(FileOf("Default Major Scale Rules")), stored);
    EXPECT_FALSE(PathExists(FileOf("Pop Major Scale Rules")));
    // The 13 entries are the stored major file, the folder "Mine" and the eleven written sets.
    EXPECT_EQ(filesIn(Folder()).size(), 13u);
}

TEST_F(RuleLibrary, RuleLinesReadAsTheirFieldsSay)
{
    // One file text and the three lists it must give, in the form of RulesText. A line that gives
    // no rule is expected as empty lists.
    struct Case {
        const char* title;
        std::string text;
        std::vector<std::string> starts;
        std::vector<std::string> transitions;
        std::vector<std::string> ends;
    };
    // In "this" the last value is the chord and those before it are its context, nearest last:
    // "II","V" reads as chord V after II, printed ",II,V>I". With four values the first three
    // count, so "C","B","A","Z" gives chord A after B after C. Chords and weights pair by
    // position, and a chord with no weight is dropped. The lists come back sorted: I>IV precedes
    // I>V although the line names V first, and both keep their own weights.
    const std::vector<Case> cases = {
        {"a context chord", "this=\"II\",\"V\"; next=\"I\"; nextw=100; \r\n", {}, {",II,V>I 1"}, {}},
        {"two contexts, a fourth value ignored", "this=\"C\",\"B\",\"A\",\"Z\"; next=\"I\"; nextw=50;\r\n", {},
            {"C,B,A>I 0.5"}, {}},
        {"a next chord without its weight", "this=\"start\"; next=\"I\",\"V\"; nextw=80; \r\n", {">I 0.8"}, {}, {}},
        {"an end rule", "this=\"end\"; next=\"I\"; nextw=100; \r\n", {}, {}, {"I> 1"}},
        {"no this", "next=\"I\"; nextw=100; \r\n", {}, {}, {}},
        {"an end rule without a chord", "this=\"end\"; next=\"\"; nextw=10; \r\n", {}, {}, {}},
        {"comments, blank lines and line feeds",
            "# a comment\n\nthis=\"I\"; next=\"V\",\"IV\"; nextw=100,33;\n#this=\"V\"; next=\"I\"; nextw=1;\n"
            "this=\"start\"; next=\"IIm\"; nextw=-20;\n",
            {">IIm -0.2"}, {"I>IV 0.33", "I>V 1"}, {}},
        {"a long name cut to 31 bytes", "this=\"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII\"; next=\"V\"; nextw=100;\r\n", {},
            {"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIII>V 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new folder per case, so files from an earlier case can't be loaded again.
        TempFolder temp;
        WriteLibraryFile(temp, "Rules/Case.tfCPRL", c.text);
        ChordProgressionRuleDB library((temp / "Rules").c_str());
        // 13 built-in sets and this one. It counts even when no line of its file gives a rule.
        EXPECT_EQ(library.CountRuleSets(), 14);
        const ChordProgressionRule* set = library.GetRuleSet("Case");
        ASSERT_NE(set, nullptr);
        // The name comes from the file name here; the line "# a comment" in one case must not be
        // taken for it.
        EXPECT_STREQ(set->name.String(), "Case");
        EXPECT_EQ(RulesText(set->start_rules), c.starts);
        EXPECT_EQ(RulesText(set->rules), c.transitions);
        EXPECT_EQ(RulesText(set->end_rules), c.ends);
    }
}

TEST_F(RuleLibrary, WeightsAreWrittenAsHundredths)
{
    {
        ChordProgressionRuleDB library(Folder().c_str());
        // The three weights probe the conversion. 0.333 and 0.536 show that digits past the
        // hundredths are cut, not rounded: 33 and 53. 0.53f lies slightly below 0.53, so simply
        // cutting 100 times its value would give 52; the file must still say 53.
        auto set = MakeRuleSet("Weights", {{"", "I", 0.333f}, {"", "IV", 0.53f}, {"", "V", 0.536f}}, {}, {});
        // AddRuleSet returns the same pointer when it takes the object over. The unique_ptr lets
        // go only after that check, so a failed check still frees the set, and a successful one
        // doesn't free it twice.
        ASSERT_EQ(library.AddRuleSet(set.get()), set.get());
        set.release();
        EXPECT_NE(ruleFileText(FileOf("Weights")).find("nextw=33,53,53; "), std::string::npos);
    }
    // Each round opens the library, marks the set and closes it, which saves it. The second round
    // reads what the first wrote, so a conversion that loses a hundredth per save would show up.
    for (int32 round = 0; round < 2; ++round) {
        ChordProgressionRuleDB library(Folder().c_str());
        ChordProgressionRule* set = library.GetRuleSet("Weights");
        ASSERT_NE(set, nullptr);
        // Exact float comparison on purpose: 33 hundredths must give the very value of the literal
        // 0.33f.
        EXPECT_EQ(set->start_rules.ItemAt(0)->weight, 0.33f);
        EXPECT_EQ(set->start_rules.ItemAt(1)->weight, 0.53f);
        // Read and written again, a weight keeps its hundredths.
        library.MarkRuleSetDirty(set);
    }
    EXPECT_NE(ruleFileText(FileOf("Weights")).find("nextw=33,53,53; "), std::string::npos);
}

TEST_F(RuleLibrary, ASetsFileByteForByte)
{
    // The "?" rules stand between the others to show that leaving them out doesn't split a line:
    // I>V and I>IV still share one.
    auto set = MakeRuleSet("Small", {{"", "I", 1.0f}, {"", "?", 1.0f}, {"", "IV", 0.5f}},
        {{"I", "V", 1.0f}, {"I", "?", 1.0f}, {"I", "IV", 0.5f}, {"V", "I", 1.0f}, {"V", "VIm", 0.4f}, {"?", "I", 1.0f},
            {"V", "I", 0.8f}, {"VI", "IV", 1.0f}},
        {{"I", "", 1.0f}, {"V", "", 0.25f}});
    for (const int32 index : {3, 4})
        std::strcpy(set->rules.ItemAt(index)->before1, "II");
    // Start rules come first, then end rules, then the transitions grouped by chord and context.
    // Within a line the order of the list is kept, V before IV; sorting shows only in the sets
    // read back.
    const std::string expected = "#Chord Progression Rules\r\n"
                                 "#Small\r\n"
                                 "this=\"start\"; next=\"I\",\"IV\"; nextw=100,50; \r\n"
                                 "this=\"end\"; next=\"I\",\"V\"; nextw=100,25; \r\n"
                                 "this=\"I\"; next=\"V\",\"IV\"; nextw=100,50; \r\n"
                                 "this=\"II\",\"V\"; next=\"I\",\"VIm\"; nextw=100,40; \r\n"
                                 "this=\"V\"; next=\"I\"; nextw=80; \r\n"
                                 "this=\"VI\"; next=\"IV\"; nextw=100; \r\n"
                                 "\r\n";
    // Copied before the library takes the set, because the comparison at the end runs after that
    // library and its sets are gone.
    const ChordProgressionRule original(*set);
    {
        ChordProgressionRuleDB library(Folder().c_str());
        ASSERT_EQ(library.AddRuleSet(set.get()), set.get());
        set.release();
        auto empty = MakeRuleSet("Empty", {}, {}, {});
        ASSERT_EQ(library.AddRuleSet(empty.get()), empty.get());
        empty.release();
        // Read while the library is still open: adding a set writes its file at once, without
        // waiting for the close.
        EXPECT_EQ(ruleFileText(FileOf("Small")), expected);
        // A set without rules still gets its headings, followed by four blank lines where the file
        // of "Small" ends with one.
        EXPECT_EQ(ruleFileText(FileOf("Empty")), "#Chord Progression Rules\r\n#Empty\r\n\r\n\r\n\r\n\r\n");
    }
    ChordProgressionRuleDB reloaded(Folder().c_str());
    const ChordProgressionRule* read = reloaded.GetRuleSet("Small");
    ASSERT_NE(read, nullptr);
    // The file keeps the list order while the loaded set is sorted, so the expected text goes
    // through asStored.
    EXPECT_EQ(RulesText(read->start_rules), asStored(original, &ChordProgressionRule::start_rules));
    EXPECT_EQ(RulesText(read->rules), asStored(original, &ChordProgressionRule::rules));
    EXPECT_EQ(RulesText(read->end_rules), asStored(original, &ChordProgressionRule::end_rules));
    EXPECT_EQ(reloaded.GetRuleSet("Empty")->CountRules(), 0);
}

TEST_F(RuleLibrary, NamesStayOneFileInsideTheFolder)
{
    // A set name and the file expected for it.
    struct Case {
        std::string name;
        std::string file; // empty: refused
    };
    // A slash becomes "^" and a leading dot is replaced, while later dots stay. The length limit
    // counts bytes with the extension: 248 and the 7 of ".tfCPRL" make 255, a common limit for a
    // file name, and 249 would make 256. The empty name, "." and ".." are refused as well.
    const std::vector<Case> cases = {
        {".Jazz", "\xE2\x80\xA4Jazz.tfCPRL"},
        {"a/b", "a^b.tfCPRL"},
        {"../../x", "\xE2\x80\xA4.^..^x.tfCPRL"},
        {"W\xC3\xA4lzer (3/4)", "W\xC3\xA4lzer (3^4).tfCPRL"},
        {std::string(248, 'a'), std::string(248, 'a') + ".tfCPRL"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {std::string(249, 'a'), ""},
        {std::string(300, 'b'), ""},
    };
    {
        ChordProgressionRuleDB library(Folder().c_str());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.substr(0, 20));
            auto set = MakeRuleSet(c.name.c_str(), {{"", "I", 1.0f}}, {{"I", "V", 1.0f}}, {});
            ChordProgressionRule* stored = library.AddRuleSet(set.get());
            if (c.file.empty()) {
                // Refused: the caller keeps the set, and nothing is written.
                EXPECT_EQ(stored, nullptr);
                EXPECT_EQ(set->CountRules(), 2);
                EXPECT_EQ(library.GetRuleSet(c.name.c_str()), nullptr);
                // Replacing is refused for the same names, and the set to be replaced must stay.
                // The count after the loop would drop if it were lost.
                EXPECT_EQ(library.ReplaceRuleSet(set.get(), "Dorian Scale Rules v1"), nullptr);
                // The set is not released on this path, so the unique_ptr frees it at the end of
                // the round.
                continue;
            }
            EXPECT_EQ(stored, set.get());
            set.release();
            EXPECT_TRUE(PathExists(Folder() + "/" + c.file));
        }
        // 13 built-in sets and the five accepted names.
        EXPECT_EQ(library.CountRuleSets(), 18);
    }
    // Nothing was written outside the folder.
    EXPECT_EQ(filesIn(fTemp.Path()), (std::vector<std::string>{"Rules"}));
    // One file for each set, and no folder made out of a slash in a name.
    EXPECT_EQ(filesIn(Folder()).size(), 18u);
    ChordProgressionRuleDB reloaded(Folder().c_str());
    EXPECT_EQ(reloaded.CountRuleSets(), 18);
    for (const Case& c : cases) {
        if (c.file.empty())
            continue;
        SCOPED_TRACE(c.name.substr(0, 20));
        const ChordProgressionRule* set = reloaded.GetRuleSet(c.name.c_str());
        ASSERT_NE(set, nullptr);
        // The set has its original name again, "a/b" and not the "a^b" of its file.
        EXPECT_EQ(set->name.String(), c.name);
        EXPECT_EQ(RulesText(set->rules), (std::vector<std::string>{"I>V 1"}));
    }
}

TEST_F(RuleLibrary, DefaultSetsAndNamesForAText)
{
    ChordProgressionRuleDB library(Folder().c_str());
    // A scale name and the set chosen for it. The match is exact: "Harmonic Minor" has a set of
    // its own, while "harmonic minor" falls back to the major rules, as does "Dorian" although a
    // Dorian set exists.
    struct ScaleCase {
        const char* scale; // null: no scale
        const char* set;
    };
    const ScaleCase scales[] = {
        {"Dorian", "Default Major Scale Rules"},
        {"Major", "Default Major Scale Rules"},
        {"Minor", "Default Minor Scale Rules"},
        {"Harmonic Minor", "Evrin Harmonic Minor Scale Rules"},
        {"harmonic minor", "Default Major Scale Rules"},
        {nullptr, "Default Major Scale Rules"},
    };
    for (const ScaleCase& c : scales) {
        SCOPED_TRACE(c.scale != nullptr ? c.scale : "none");
        Scale scale;
        if (c.scale != nullptr)
            scale.SetName(c.scale);
        ChordProgressionRule target;
        // A leftover rule in the target: the comparison below fails if copying adds to the old
        // rules instead of replacing them.
        target.rules.Add(new cprule("X", "Y", 1.0f));
        EXPECT_EQ(library.CopyDefaultRuleSet(c.scale != nullptr ? &scale : nullptr, &target), 0);
        EXPECT_STREQ(target.name.String(), c.set);
        EXPECT_EQ(RulesText(target.rules), RulesText(library.GetRuleSet(c.set)->rules));
    }
    // With a null target the call only tells whether the set exists, 0 for found and -1 for not. A
    // null name counts as not found, and upper and lower case don't matter.
    EXPECT_EQ(library.CopyRuleSet("Nothing", nullptr), -1);
    EXPECT_EQ(library.CopyRuleSet(nullptr, nullptr), -1);
    EXPECT_EQ(library.CopyRuleSet("dorian scale rules V1", nullptr), 0);

    struct TextCase {
        const char* text;
        const char* name;
    };
    // The text may stand anywhere in a set's name, in any case. "v1" gives the first such set in
    // order, but "minor" gives the default set even though the Aeolian Minor set sorts before it.
    // Text without a match gives an empty name.
    const TextCase texts[] = {
        {"dorian", "Dorian Scale Rules v1"},
        {"major", "Default Major Scale Rules"},
        {"minor", "Default Minor Scale Rules"},
        {"HARMONIC", "Evrin Harmonic Minor Scale Rules"},
        {"v1", "Aeolian Minor Scale Rules v1"},
        {"talvik major", "Talvik Major Scale Rules"},
        {"xyz", ""},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text);
        // Starts with a value so that the "xyz" case shows the name being cleared, not merely left
        // alone.
        PString name("old");
        library.FindRuleSetNameFor(name, PString(c.text));
        EXPECT_STREQ(name.String(), c.name);
    }

    // Without the default major set the two lookups part ways: copying the default fails with -1
    // and tries no other set, while the search by text moves on to another name containing
    // "major".
    library.DeleteRuleSet("Default Major Scale Rules");
    ChordProgressionRule target;
    Scale dorian;
    dorian.SetName("Dorian");
    EXPECT_EQ(library.CopyDefaultRuleSet(&dorian, &target), -1);
    PString name;
    library.FindRuleSetNameFor(name, PString("major"));
    EXPECT_STREQ(name.String(), "Evrin Major Scale Rules");
}

TEST_F(RuleLibrary, ReplacingRenamesAndDeletingRetires)
{
    {
        ChordProgressionRuleDB library(Folder().c_str());
        ChordProgressionRule* lydian = library.GetRuleSet("Lydian Scale Rules v1");
        ASSERT_NE(lydian, nullptr);
        // The held object is renamed directly, so the library learns of it only through
        // ReplaceRuleSet, which is given the old name to find the place.
        lydian->name = "My Lydian";
        EXPECT_EQ(library.ReplaceRuleSet(lydian, "Lydian Scale Rules v1"), lydian);
        EXPECT_EQ(library.GetRuleSet("My Lydian"), lydian);
        EXPECT_EQ(library.GetRuleSet("Lydian Scale Rules v1"), nullptr);
        EXPECT_EQ(lydian->rules.Count(), 140);
        EXPECT_TRUE(PathExists(FileOf("My Lydian")));
        EXPECT_FALSE(PathExists(FileOf("Lydian Scale Rules v1")));
        // The old file is kept under a leading dot, not erased.
        EXPECT_TRUE(PathExists(Folder() + "/.Lydian Scale Rules v1.tfCPRL"));
        EXPECT_EQ(library.CountRuleSets(), 13);

        // A new set in the place of a held one.
        auto phrygian = MakeRuleSet("Phrygian Scale Rules v1", {{"", "Im", 1.0f}}, {}, {});
        // This time another object takes the place. The library owns it from here on, which is why
        // the next line releases the unique_ptr while comparing.
        EXPECT_EQ(library.ReplaceRuleSet(phrygian.get(), "Phrygian Scale Rules v1"), phrygian.get());
        EXPECT_EQ(library.GetRuleSet("Phrygian Scale Rules v1"), phrygian.release());

        // Another spelling of a held name: the set stays, under the new spelling.
        ChordProgressionRule* dorian = library.GetRuleSet("Dorian Scale Rules v1");
        auto respelled = MakeRuleSet("DORIAN Scale Rules v1", {{"", "Im", 1.0f}}, {{"Im", "IIm", 1.0f}}, {});
        // The returned pointer is the set already held, not the one passed in. Its content was
        // copied over, so the caller still owns "respelled" and must not release it; its two rules
        // are still there.
        EXPECT_EQ(library.AddRuleSet(respelled.get()), dorian);
        EXPECT_STREQ(dorian->name.String(), "DORIAN Scale Rules v1");
        EXPECT_EQ(dorian->CountRules(), 2);
        EXPECT_EQ(respelled->CountRules(), 2);
        // The file takes the new spelling too. This pair of checks needs a file system that tells
        // upper from lower case.
        EXPECT_TRUE(PathExists(FileOf("DORIAN Scale Rules v1")));
        EXPECT_FALSE(PathExists(FileOf("Dorian Scale Rules v1")));

        // Deleting ignores case as well. An unknown name and a null one change nothing, so the
        // count below falls by just one, from 13 to 12.
        library.DeleteRuleSet("aeolian minor scale rules v1");
        library.DeleteRuleSet("Nothing");
        library.DeleteRuleSet(nullptr);
        EXPECT_EQ(library.GetRuleSet("Aeolian Minor Scale Rules v1"), nullptr);
        EXPECT_FALSE(PathExists(FileOf("Aeolian Minor Scale Rules v1")));
        EXPECT_EQ(library.CountRuleSets(), 12);

        // A change marked dirty is saved when the library closes.
        ChordProgressionRule* minor = library.GetRuleSet("Default Minor Scale Rules");
        // A weight changed through the pointer is not noticed by the library; only the mark on the
        // next line gets it saved.
        minor->start_rules.First()->weight = 0.25f;
        EXPECT_EQ(library.MarkRuleSetDirty(minor), library.FindRecordByObject(minor));
        ChordProgressionRule stranger;
        // A set the library doesn't hold has no record to mark, and the call returns null.
        EXPECT_EQ(library.MarkRuleSetDirty(&stranger), nullptr);
    }
    // The built-in sets come back; the renamed set is read from its file.
    ChordProgressionRuleDB reloaded(Folder().c_str());
    // The 12 sets held at the close, and the built-in Lydian and Aeolian sets, whose names were
    // free again.
    EXPECT_EQ(reloaded.CountRuleSets(), 14);
    EXPECT_EQ(reloaded.GetRuleSet("My Lydian")->rules.Count(), 140);
    EXPECT_EQ(reloaded.GetRuleSet("Lydian Scale Rules v1")->rules.Count(), 140);
    EXPECT_EQ(reloaded.GetRuleSet("Aeolian Minor Scale Rules v1")->rules.Count(), 143);
    // The respelled set still counts as the built-in one, so no second Dorian set appears beside
    // it.
    EXPECT_STREQ(reloaded.GetRuleSet("dorian scale rules v1")->name.String(), "DORIAN Scale Rules v1");
    EXPECT_EQ(reloaded.GetRuleSet("Phrygian Scale Rules v1")->CountRules(), 1);
    EXPECT_EQ(reloaded.GetRuleSet("Default Minor Scale Rules")->start_rules.First()->weight, 0.25f);
}

TEST_F(RuleLibrary, TheMenuOfTheSets)
{
    ChordProgressionRuleDB library(Folder().c_str());
    UIPopUp menu;
    PMessage message('rule');
    // The result tells whether an item was marked as the current set.
    EXPECT_TRUE(library.FillRuleSetMenu(&menu, &message, PString("Default Major Scale Rules"), false));
    ASSERT_EQ(menu.CountItems(), 13);
    int32 marked = 0;
    for (int32 i = 0; i < menu.CountItems(); ++i) {
        const UIMenuItem* item = menu.ItemAt(i);
        const ChordProgressionRule* set = library.GetRuleSetAt(i);
        SCOPED_TRACE(set->name.String());
        EXPECT_EQ(std::string(item->Label()), std::string(set->name.String()) + " ("
                + std::to_string(set->rules.Count()) + " Rules)");
        // ASSERT, because the message is followed right after.
        ASSERT_NE(item->Message(), nullptr);
        EXPECT_EQ(item->Message()->what, uint32('rule'));
        // Starts at -1 so that a missing field can't pass for index 0 in the first item.
        int32 index = -1;
        PString name;
        EXPECT_EQ(item->Message()->FindInt32("ruleix", &index), 0);
        EXPECT_EQ(item->Message()->FindString("rulename", &name), 0);
        EXPECT_EQ(index, i);
        EXPECT_TRUE(name.EqualsString(set->name));
        marked += item->IsMarked() ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    // Index 1, because "Aeolian Minor Scale Rules v1" sorts before it.
    EXPECT_STREQ(menu.ItemAt(1)->Label(), "Default Major Scale Rules (50 Rules)");
    EXPECT_TRUE(menu.ItemAt(1)->IsMarked());

    // Only an exact name marks; the menu grows unless it is cleared.
    EXPECT_FALSE(library.FillRuleSetMenu(&menu, &message, PString("default major scale rules"), false));
    EXPECT_EQ(menu.CountItems(), 26);
    EXPECT_FALSE(library.FillRuleSetMenu(&menu, nullptr, PString(), true));
    EXPECT_EQ(menu.CountItems(), 13);
    EXPECT_EQ(menu.ItemAt(0)->Message(), nullptr);
}

TEST_F(RuleLibrary, ALibraryWithoutFolderWritesNothing)
{
    {
        // With no folder the library lives in memory only, yet it offers the built-in sets and
        // accepts new ones.
        ChordProgressionRuleDB library(nullptr);
        EXPECT_EQ(setNames(library), builtinNamesSorted());
        auto set = MakeRuleSet("Memory", {{"", "I", 1.0f}}, {}, {});
        EXPECT_EQ(library.AddRuleSet(set.get()), set.get());
        set.release();
        // Marked so that closing the library would have a reason to save it.
        library.MarkRuleSetDirty(library.GetRuleSet("Memory"));
        EXPECT_EQ(library.CountRuleSets(), 14);
    }
    // The places a missing folder could turn into: the root, if an empty path were joined with a
    // slash, and the working directory.
    EXPECT_FALSE(PathExists("/Memory.tfCPRL"));
    EXPECT_FALSE(PathExists("/Default Major Scale Rules.tfCPRL"));
    EXPECT_FALSE(PathExists("Memory.tfCPRL"));
}

TEST(RuleExport, TheSetAsSourceText)
{
    ChordProgressionRule empty;
    empty.name = "X";
    // Old content shows that the export replaces the text and doesn't add to it; the second export
    // reuses the same string.
    PString text("old");
    empty.ExportAsCode(text);
    // The three section headings are written even when their lists are empty.
    EXPECT_STREQ(text.String(),
        "ChordProgressionRule *CreateRules(void)\r\n{\r\n"
        "\tChordProgressionRule *rules=new ChordProgressionRule();\r\n"
        "\tstrcpy(rules->name, \"X\");\r\n\r\n"
        "\t//start rules:\r\n\r\n\r\n"
        "\t//end rules:\r\n\r\n\r\n"
        "\t//rules:\r\n\r\n"
        "\treturn rules;\r\n}\r\n");

    // Characters that would break a C string literal: quotes and backslashes get a backslash, and
    // the line feed, 10, becomes the octal \012. Three digits are the most an octal escape takes,
    // so a digit after it couldn't be drawn in.
    auto set = MakeRuleSet("Say \"hi\" \\ now\n", {{"", "I", 1.0f}}, {{"a\"b", "?", 0.3333f}}, {{"V", "", 0.25f}});
    set->ExportAsCode(text);
    // Weights have three decimals here, 0.3333 as 0.333, not the hundredths of the rule files, and
    // the "?" rule is exported although a rule file leaves it out.
    EXPECT_STREQ(text.String(),
        "ChordProgressionRule *CreateRules(void)\r\n{\r\n"
        "\tChordProgressionRule *rules=new ChordProgressionRule();\r\n"
        "\tstrcpy(rules->name, \"Say \\\"hi\\\" \\\\ now\\012\");\r\n\r\n"
        "\t//start rules:\r\n"
        "\trules->start_rules.AddItem(new cprule(\"\", \"I\", 1.000));\r\n\r\n\r\n"
        "\t//end rules:\r\n"
        "\trules->end_rules.AddItem(new cprule(\"V\", \"\", 0.250));\r\n\r\n\r\n"
        "\t//rules:\r\n"
        "\trules->rules.AddItem(new cprule(\"a\\\"b\", \"?\", 0.333));\r\n\r\n"
        "\treturn rules;\r\n}\r\n");
}
