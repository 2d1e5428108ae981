// Tab sets: the 'TSet' record, the ".tabs" text, and the application's saved sets with the
// built-in set of plug-in folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DataFileName.h"
#include "app/PlimoApp.h"
#include "app/TabSet.h"
#include "core/PBuffer.h"
#include "tests/app/AppRuns.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::WriteFile;

std::vector<std::string> foldersOf(const TabSet& set)
{
    std::vector<std::string> folders;
    for (const TabSet::TabInfo* tab : set.tabs)
        folders.emplace_back(tab->folder.String());
    return folders;
}

TabSet* makeSet(const char* name, int32 value, const std::vector<const char*>& folders)
{
    auto* set = new TabSet(name, value);
    for (const char* folder : folders)
        set->tabs.Add(new TabSet::TabInfo(folder));
    return set;
}

std::string bytesOf(const PBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

TEST(TabSetRecord, RoundTripsAndRefusesWhatItCannotRead)
{
    std::unique_ptr<TabSet> written(makeSet("Drums", 1, {"/music/Drums", "#drives", "/x/My Samples"}));
    PBuffer record;
    written->Write(record);
    EXPECT_EQ(bytesOf(record).substr(0, 4), "TSet");

    PBuffer reading;
    reading.SetView(record.Data(), record.Position());
    TabSet read;
    ASSERT_EQ(read.Read(reading), P_OK);
    EXPECT_STREQ(read.name.String(), "Drums");
    EXPECT_EQ(read.value, 1);
    EXPECT_EQ(foldersOf(read), foldersOf(*written));
    EXPECT_EQ(reading.Remaining(), 0);

    // A record that ends after the name empties the tabs.
    PBuffer noTabs;
    noTabs.AddData("TSet", 4).AddInt32(1).AddInt32(3).AddCString("Empty");
    noTabs.SetPosition(0);
    ASSERT_EQ(read.Read(noTabs), P_OK);
    EXPECT_STREQ(read.name.String(), "Empty");
    EXPECT_EQ(read.value, 3);
    EXPECT_TRUE(read.tabs.IsEmpty());

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string versionTwo = bytesOf(record);
    versionTwo[4] = 2;
    std::string hugeCount = std::string("TSet", 4) + std::string("\1\0\0\0" "\0\0\0\0" "X\0" "\xFF\xFF\xFF\x7F" "/a\0", 17);
    std::string negativeCount = hugeCount;
    negativeCount[17] = '\xFF';
    const Case cases[] = {
        {"empty", ""},
        {"another tag", "Tset" + bytesOf(record).substr(4)},
        {"version 2", versionTwo},
        {"only the tag", "TSet"},
        {"more tabs than bytes", hugeCount},
        {"negative count", negativeCount},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TabSet> set(makeSet("Kept", 7, {"/kept"}));
        PBuffer buffer;
        buffer.SetView(c.bytes.data(), int32(c.bytes.size()));
        EXPECT_EQ(set->Read(buffer), P_ERROR) << c.what;
        EXPECT_STREQ(set->name.String(), "Kept") << c.what;
        EXPECT_EQ(set->value, 7) << c.what;
        EXPECT_EQ(foldersOf(*set), std::vector<std::string>{"/kept"}) << c.what;
    }

    std::unique_ptr<TabSet> clone(written->Clone());
    EXPECT_STREQ(clone->name.String(), "Drums");
    EXPECT_EQ(clone->value, 1);
    EXPECT_EQ(foldersOf(*clone), foldersOf(*written));
}

TEST(TabSetText, WritesAndReadsTheFileForm)
{
    std::unique_ptr<TabSet> set(makeSet("A/B", 0, {"/music/Loops", "/x/My Samples"}));
    const PString text = set->FileText();
    EXPECT_STREQ(text.String(), "#A/B|0\r\n/music/Loops\r\n/x/My Samples\r\n");

    struct Case {
        const char* fileName;
        const char* text;
        const char* name;
        int32 value;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"A_B.tabs", "#A/B|0\r\n/music/Loops\r\n/x/My Samples\r\n", "A/B", 0, {"/music/Loops", "/x/My Samples"}},
        {"Music.tabs", "/music\n/samples\n", "Music", 0, {"/music", "/samples"}},
        {"Set.tabs", "#Big|4294967295\r\n/a\r\r\n\n/b", "Big", -1, {"/a", "/b"}},
        {"Pipes.tabs", "#a|b|12\n", "a|b", 12, {}},
        {"Specials.tabs", "#Specials\n#drives\n/music\n#lastclosed\n", "Specials", 0, {"/music"}},
        {"Late.tabs", "/music\n#Late|3\n", "Late", 0, {"/music"}},
        {"my.set.tabs", "", "my.set", 0, {}},
        {"Lead.tabs", "\r\n/a\r\n", "Lead", 0, {"/a"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TabSet> read(TabSet::FromFileText(c.fileName, c.text));
        EXPECT_STREQ(read->name.String(), c.name) << c.fileName;
        EXPECT_EQ(read->value, c.value) << c.fileName;
        EXPECT_EQ(foldersOf(*read), c.folders) << c.fileName;
    }
}

TEST(DataFileName, SafeAndCutOnACharacterBoundary)
{
    EXPECT_STREQ(DataFileName("A/B", ".tabs").String(), "A_B.tabs");
    // 'x' and 126 two-byte 'é' need 258 bytes with the extension; 250 would end inside
    // an 'é', so the name keeps 249.
    std::string name = "x";
    for (int i = 0; i < 126; ++i)
        name += "\xC3\xA9";
    const PString cut = DataFileName(name.c_str(), ".tabs");
    EXPECT_EQ(cut.Length(), 254);
    EXPECT_EQ(std::string(cut.String()), name.substr(0, 249) + ".tabs");
}

class AppTabSets : public AppRuns {
protected:
    std::string tabSetsFolder() const { return documents() + "/Plimo/TabSets"; }
};

TEST_F(AppTabSets, SavedSetsReplaceByNameAndLoadAgain)
{
    run([](PlimoApp& app, PApplication&) {
        EXPECT_EQ(app.AddTabSet(makeSet("A/B", 0, {"/music/Loops"})), P_OK);
        EXPECT_EQ(app.AddTabSet(makeSet("Zebra", 2, {"/z"})), P_OK);
        EXPECT_EQ(app.AddTabSet(makeSet("A/B", 5, {"/one", "/two"})), P_OK);
        EXPECT_EQ(app.AddTabSet(makeSet("", 0, {"/lost"})), P_ERROR);
        std::lock_guard<std::recursive_mutex> locker(app.TabSetsLock());
        ASSERT_EQ(app.TabSets().Count(), 2);
        EXPECT_STREQ(app.TabSets().ItemAt(0)->name.String(), "A/B");
        EXPECT_EQ(app.TabSets().ItemAt(0)->value, 5);
        EXPECT_EQ(foldersOf(*app.TabSets().ItemAt(0)), (std::vector<std::string>{"/one", "/two"}));
    });
    EXPECT_EQ(ReadFile(tabSetsFolder() + "/A_B.tabs"), std::string("#A/B|5\r\n/one\r\n/two\r\n\0", 21));
    EXPECT_FALSE(std::filesystem::exists(tabSetsFolder() + "/.tabs"));

    // Files written by hand load beside them: no header, specials dropped.
    WriteFile(tabSetsFolder() + "/Music.tabs", "/music\r\n#drives\r\n/samples\r\n");
    // A folder is no set, whatever its name.
    std::filesystem::create_directories(tabSetsFolder() + "/folder.tabs");
    run([](PlimoApp& app, PApplication&) {
        std::lock_guard<std::recursive_mutex> locker(app.TabSetsLock());
        ASSERT_EQ(app.TabSets().Count(), 3);
        EXPECT_STREQ(app.TabSets().ItemAt(0)->name.String(), "A/B");
        EXPECT_STREQ(app.TabSets().ItemAt(1)->name.String(), "Music");
        EXPECT_EQ(app.TabSets().ItemAt(1)->value, 0);
        EXPECT_EQ(foldersOf(*app.TabSets().ItemAt(1)), (std::vector<std::string>{"/music", "/samples"}));
        EXPECT_STREQ(app.TabSets().ItemAt(2)->name.String(), "Zebra");

        TabSet* music = app.FindTabSet("Music");
        ASSERT_NE(music, nullptr);
        app.DeleteTabSet(music);
        EXPECT_EQ(app.FindTabSet("Music"), nullptr);
    });
    EXPECT_FALSE(std::filesystem::exists(tabSetsFolder() + "/Music.tabs"));
    EXPECT_TRUE(std::filesystem::exists(tabSetsFolder() + "/Zebra.tabs"));
}

TEST_F(AppTabSets, BuiltInSetOfPluginFoldersIsMadeOnce)
{
    const std::string home = fTemp / "home";
    std::filesystem::create_directories(home + "/.vst3");
    std::filesystem::create_directories(home + "/.vst");
    std::filesystem::create_directories(fTemp / "vst3 a");
    std::filesystem::create_directories(fTemp / "vst2");
    {
        ScopedEnv vst3("VST3_PATH", (fTemp / "vst3 a/") + ":" + (fTemp / "missing") + "::relative");
        // A folder given in $VST_PATH is not collected twice.
        ScopedEnv vst("VST_PATH", (fTemp / "vst2") + ":" + home + "/.vst");
        PMessage context = run([&](PlimoApp& app, PApplication&) {
            TabSet* set = app.FindTabSet("VST/VST3 Folders");
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(foldersOf(*set),
                (std::vector<std::string>{fTemp / "vst3 a", home + "/.vst3", fTemp / "vst2", home + "/.vst"}));
        });
        EXPECT_EQ(context.GetInt8("preset_tab_sets_added"), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(tabSetsFolder() + "/VST_VST3 Folders.tabs"));

    // Deleted by the user, it is not made again.
    run([](PlimoApp& app, PApplication&) { app.DeleteTabSet(app.FindTabSet("VST/VST3 Folders")); });
    run([](PlimoApp& app, PApplication&) { EXPECT_EQ(app.FindTabSet("VST/VST3 Folders"), nullptr); });
}

TEST_F(AppTabSets, NoPluginFolderMakesNoSetButMarksTheSearchDone)
{
    for (const char* system : {"/usr/lib/vst3", "/usr/local/lib/vst3", "/usr/lib/vst", "/usr/local/lib/vst"}) {
        if (std::filesystem::exists(system))
            GTEST_SKIP() << system << " exists on this machine";
    }
    ScopedEnv vst3("VST3_PATH", fTemp / "missing");
    ScopedEnv vst("VST_PATH", "");
    PMessage context = run([](PlimoApp& app, PApplication&) {
        EXPECT_EQ(app.FindTabSet("VST/VST3 Folders"), nullptr);
        EXPECT_EQ(app.Preferences().presetTabSetsAdded, 1);
    });
    EXPECT_EQ(context.GetInt8("preset_tab_sets_added"), 1);
    EXPECT_FALSE(std::filesystem::exists(tabSetsFolder()));
}

} // namespace
