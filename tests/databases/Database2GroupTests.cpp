// The group tree with its display state, record templates, renaming groups (folders on
// disk, or the group keys of library files) and the key and record menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/databases/TestLibrary.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::PathExists;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// Rebuilds the group tree from the records, one entry per record. Clearing first matters because
// entering a path again raises the count of its entry, so a second call would otherwise add to the
// earlier counts.
void enterGroups(Database2& db)
{
    db.ClearGroupTree();
    for (int32 i = 0; i < db.CountRecords(); ++i)
        db.AddGroupTreeEntry(db.GetRecordGroup(db.GetRecord(i)));
}

TEST(Database2Groups, TreeEntriesAndShownGroups)
{
    // Ids start at 1 and follow the order of creation. Entering A\B\C into an empty tree also
    // makes its parents, so A is 1, A\B is 2, and the returned id, 3, is that of the deepest
    // level.
    TestLibrary db;
    EXPECT_EQ(db.AddGroupTreeEntry("A\\B\\C"), 3);
    EXPECT_STREQ(db.GetGroupTreePath(1), "A");
    EXPECT_STREQ(db.GetGroupTreePath(2), "A\\B");
    EXPECT_STREQ(db.GetGroupTreePath(3), "A\\B\\C");
    EXPECT_EQ(db.AddGroupTreeEntry("A\\B"), 2);
    // One count came from passing through A\B on the way to A\B\C, the other from entering A\B
    // itself.
    EXPECT_EQ(db.GetGroupTreeEntry(2)->count, 2);
    EXPECT_EQ(db.AddGroupTreeEntry(nullptr), -1);
    EXPECT_EQ(db.GetGroupTreePath(4), nullptr);
    // Starts as false so that the check below proves a failed search writes it too: with no state
    // loaded, an unknown group counts as shown.
    bool shown = false;
    EXPECT_EQ(db.FindGroupTreeEntry("Z", &shown), -1);
    EXPECT_TRUE(shown);

    // Mode 0 shows the listed groups only; 1 none; 2 all.
    PMessage settings('sett');
    settings.AddInt32("state", 0);
    settings.AddString("grp", "A");
    settings.AddString("grp", "A\\B");
    db.LoadGroupState(&settings);
    // Clearing the tree keeps the loaded list, and entries made afterwards take their flag from
    // it: A is listed and shown, A\C is not. The list is matched by whole path, so A\B counts as
    // shown without a tree entry, while A\B\C gains nothing from its listed parent.
    db.ClearGroupTree();
    EXPECT_EQ(db.AddGroupTreeEntry("A\\C"), 2);
    EXPECT_TRUE(db.GetGroupTreeEntry(1)->shown);
    EXPECT_FALSE(db.GetGroupTreeEntry(2)->shown);
    EXPECT_TRUE(db.IsGroupShown("A\\B"));
    EXPECT_FALSE(db.IsGroupShown("A\\B\\C"));

    // Saving takes the shown flags of the tree.
    db.GetGroupTreeEntry(1)->shown = false;
    db.GetGroupTreeEntry(2)->shown = true;
    PMessage saved('sett');
    // A\B was in the loaded list but has no tree entry, so it drops out and A\C is the only group
    // written. Saving also renews the list that IsGroupShown reads, which is why A is hidden
    // afterwards.
    db.SaveGroupState(&saved);
    EXPECT_EQ(saved.GetInt32("state"), 0);
    EXPECT_STREQ(saved.GetString("grp", 0), "A\\C");
    EXPECT_EQ(saved.GetString("grp", 1), nullptr);
    EXPECT_FALSE(db.IsGroupShown("A"));

    // In these two modes the listed A makes no difference, and saving writes the mode without any
    // group names.
    for (int32 mode : {1, 2}) {
        PMessage state('sett');
        state.AddInt32("state", mode);
        state.AddString("grp", "A");
        db.LoadGroupState(&state);
        EXPECT_EQ(db.IsGroupShown("A"), mode == 2);
        EXPECT_EQ(db.IsGroupShown("Q"), mode == 2);
        PMessage out('sett');
        db.SaveGroupState(&out);
        EXPECT_EQ(out.GetInt32("state"), mode);
        EXPECT_EQ(out.GetString("grp", 0), nullptr);
    }
}

TEST(Database2Groups, Templates)
{
    TestLibrary db;
    db.LoadInternalFile("name=Bass; value=21; group2=Low\\Deep; @mood=dark; tempo=120; bare; flags=3; \r\n"
                        "name=Lead; value=1; a={a}; b={b}{b}{b}{b}; \r\n"
                        "name=Huge; value=1258291203; \r\n",
        "/lib/Sounds.tfX", 0);
    Record2* bass = db.FindRecord("Bass");
    Record2* lead = db.FindRecord("Lead");
    Record2* huge = db.FindRecord("Huge");
    ASSERT_NE(bass, nullptr);
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(huge, nullptr);
    // Positions are padded to four digits, so 7 gives 0007; the -1 set below gives 0000.
    bass->position = 7;
    // As for a record of its own file.
    lead->position = -1;
    // The line also has a key flags=3. The 5 expected for {flags} shows that the record's field
    // goes before a key of the same name.
    bass->flags = 5;
    struct Case {
        Record2* record;
        const char* text;
        bool quote;
        const char* expected;
    };
    // Keys are replaced before a parenthesised comparison is evaluated: ({tempo}>100) becomes
    // (120>100) and yields 1. With quote, the unknown colour leaves two quotes, so its comparison
    // has a left side and also yields 1. Two backslashes in a template come out as one.
    const Case cases[] = {
        {bass, "{position} {name}", false, "0007 Bass"},
        {bass, "{group}/{name}", false, "Low\\Deep/Bass"},
        {bass, "{group}\\\\{name}", false, "Low\\Deep\\Bass"},
        {bass, "{flags}|{double}", false, "5|42"},
        // Twice a value past half the 32-bit range.
        {huge, "{double}", false, "2516582406"},
        {bass, "{tags}", false, "@mood=dark; "},
        {bass, "{fullpath} {filename} {filenamenoext}", false, "/lib/Sounds.tfX Sounds.tfX Sounds"},
        {bass, "{tempo} {bare} {mood}", false, "120 bare dark"},
        // Unknown keys: nothing, or two quotes that the evaluation may compare.
        {bass, "x{colour}y", false, "xy"},
        {bass, "x{colour}y", true, "x\"\"y"},
        {bass, "({colour}==\"\")", true, "1"},
        {bass, "({tempo}>100)", false, "1"},
        {bass, "({tempo}>100)", true, "1"},
        // Braces around what is no key stay (as a space with quote); a "{" left after
        // the passes becomes "!".
        {bass, "{1x} {a b}", false, "!1x} {a b}"},
        {bass, "{1x}", true, " 1x}"},
        // A value that keeps bringing braces stops after eleven passes.
        {lead, "{a}", false, "!a}"},
        {lead, "{position} {name}", false, "0000 Lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.quote ? " (quote)" : ""));
        EXPECT_STREQ(db.ExpandTemplate(c.record, c.text, c.quote).String(), c.expected);
    }
    // "{alltags}" leaves out the name and hidden keys.
    EXPECT_EQ(std::string(db.ExpandTemplate(bass, "{alltags}", false).String()).find("name="), std::string::npos);
    // A value that multiplies itself stays within the cap.
    const PString grown = db.ExpandTemplate(lead, "{b}", false);
    // Each {b} turns into four, so eleven full passes would make 4^11 = 4,194,304 copies of three
    // characters. The lower bound shows that the value really grew, the upper one that the length
    // cap ended it.
    EXPECT_GT(grown.Length(), 1000);
    EXPECT_LE(grown.Length(), Database2::kMaxExpandedLength);
}

TEST(Database2Groups, RenameGroupFoldersOnDisk)
{
    // Popular is there because it begins with Pop: a rename has to match whole levels, not leading
    // characters.
    TempFolder temp;
    WriteLibraryFile(temp, "Pop/Ballads/Slow.tfX", "value=1; \r\n");
    WriteLibraryFile(temp, "Pop/Fast.tfX", "value=2; \r\n");
    WriteLibraryFile(temp, "Popular/Other.tfX", "value=3; \r\n");
    WriteLibraryFile(temp, "Jazz/Cool.tfX", "value=4; \r\n");
    TestLibrary db;
    db.Load(temp.Path().c_str(), "*.tfX", 0);
    enterGroups(db);

    // Onto an existing folder, or to a name that is no single level: refused, unchanged.
    for (const char* name : {"Jazz", "", ".", "..", "A\\B"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(db.RenameGroup("Pop", name), P_ERROR);
        EXPECT_TRUE(fs::is_directory(temp / "Pop"));
        EXPECT_STREQ(db.GetRecordGroup(db.FindRecord("Slow")), "Pop\\Ballads");
    }
    EXPECT_EQ(db.RenameGroup("NoSuchGroup", "X"), P_ERROR);

    // Renaming the folder carries everything below it along, and the groups, file names and tree
    // entries in memory change with it, without a reload or another enterGroups.
    EXPECT_EQ(db.RenameGroup("Pop", "Rock"), P_OK);
    EXPECT_FALSE(PathExists(temp / "Pop"));
    EXPECT_TRUE(PathExists(temp / "Rock/Ballads/Slow.tfX"));
    EXPECT_STREQ(db.GetRecordGroup(db.FindRecord("Slow")), "Rock\\Ballads");
    EXPECT_STREQ(db.GetRecordGroup(db.FindRecord("Fast")), "Rock");
    EXPECT_STREQ(db.GetRecordGroup(db.FindRecord("Other")), "Popular");
    EXPECT_EQ(db.GetRecordFileName(db.FindRecord("Slow")).String(), temp / "Rock/Ballads/Slow.tfX");
    EXPECT_EQ(db.GetRecordFileName(db.FindRecord("Other")).String(), temp / "Popular/Other.tfX");
    EXPECT_NE(db.FindGroupTreeEntry("Rock\\Ballads", nullptr), -1);
    EXPECT_EQ(db.FindGroupTreeEntry("Pop", nullptr), -1);
    EXPECT_EQ(db.GetRecordFolder(db.FindRecord("Slow")).String(), temp.Path());

    // A nested level renames its own folder only; the records follow on the next save.
    enterGroups(db);
    // The second argument is the new name of the last level, not a path, so the folder stays
    // inside Rock.
    EXPECT_EQ(db.RenameGroup("Rock\\Ballads", "Slow Ones"), P_OK);
    EXPECT_TRUE(PathExists(temp / "Rock/Slow Ones/Slow.tfX"));
    db.MarkRecordDirty(db.FindRecord("Slow"));
    EXPECT_GT(db.SaveDirty(), 0);
    TestLibrary again;
    again.Load(temp.Path().c_str(), "*.tfX", 0);
    EXPECT_NE(again.FindRecord("Slow", "Rock\\Slow Ones"), nullptr);
    // Still four: a copy of Slow left behind in a second folder would be loaded as a fifth record.
    EXPECT_EQ(again.CountRecords(), 4);
}

TEST(Database2Groups, RenameGroupInLibraryFilesMarksEveryRecord)
{
    TempFolder temp;
    WriteLibraryFile(temp, "One.tfX", "name=a; group2=Pop\\Ballads; \r\nname=b; group2=Jazz; \r\n");
    WriteLibraryFile(temp, "Two.tfX", "name=c; group2=Pop; \r\nname=d; group2=Pop\\Ballads; \r\n");
    // With this flag groups come from the group2 keys, so a rename has no folder to move and has
    // to change the records and have them saved.
    TestLibrary db(Database2::LOAD_NO_FOLDER_GROUPS);
    db.Load(temp.Path().c_str(), "*.tfX", Database2::LOAD_NO_FOLDER_GROUPS);
    enterGroups(db);
    EXPECT_EQ(db.RenameGroup("Pop", "Rock"), P_OK);
    for (const char* name : {"a", "c", "d"})
        EXPECT_TRUE(db.FindRecord(name)->dirty) << name;
    // Dirty is kept per record: b shares One.tfX with a, yet stays unmarked because its group is
    // Jazz.
    EXPECT_FALSE(db.FindRecord("b")->dirty);
    EXPECT_GT(db.SaveDirty(), 0);
    TestLibrary again(Database2::LOAD_NO_FOLDER_GROUPS);
    again.Load(temp.Path().c_str(), "*.tfX", Database2::LOAD_NO_FOLDER_GROUPS);
    EXPECT_NE(again.FindRecord("a", "Rock\\Ballads"), nullptr);
    EXPECT_NE(again.FindRecord("c", "Rock"), nullptr);
    EXPECT_NE(again.FindRecord("d", "Rock\\Ballads"), nullptr);
    // Saving a must not lose the unmarked b from the same file.
    EXPECT_NE(again.FindRecord("b", "Jazz"), nullptr);
}

TEST(Database2Groups, KeyAndRecordMenus)
{
    TestLibrary db;
    // The group key of x is turned into group2 on loading, so the menus list group2 and never
    // group.
    db.LoadInternalFile("name=x; group=A/B; tempo=1; Mood=2; \r\nname=y; zeta=3; group2=C; \r\nname=z; \r\n", nullptr, 0);
    struct Case {
        bool none, any, withName, withFile;
        const char* marked;
        std::vector<std::string> labels;
        std::string markedLabel;
    };
    // Keys are sorted ignoring case, which puts Mood between group2 and tempo. When the wanted key
    // is null or not in the menu, the first key is marked instead, as with "nothing", where that
    // is file.
    const Case cases[] = {
        {false, false, false, false, nullptr, {"group2", "Mood", "tempo", "zeta"}, "group2"},
        {true, true, true, true, "tempo", {"None", "-", "Any", "-", "file", "group2", "Mood", "name", "tempo", "zeta"}, "tempo"},
        {false, false, false, true, "nothing", {"file", "group2", "Mood", "tempo", "zeta"}, "file"},
    };
    for (const Case& c : cases) {
        UIPopUp menu;
        db.BuildKeyMenu(&db, &menu, 'keyS', c.marked, c.none, c.any, c.withName, c.withFile);
        std::vector<std::string> labels;
        for (int32 i = 0; i < menu.CountItems(); ++i)
            labels.push_back(menu.ItemAt(i)->Label());
        EXPECT_EQ(labels, c.labels);
        ASSERT_NE(menu.FindMarked(), nullptr);
        EXPECT_EQ(menu.FindMarked()->Label(), c.markedLabel);
        // The last item is zeta in each case, so its message can be checked without regard to the
        // optional entries before it.
        const PMessage* message = menu.ItemAt(int32(labels.size()) - 1)->Message();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->what, uint32('keyS'));
        EXPECT_STREQ(message->GetString("name"), "zeta");
    }
    TestLibrary empty;
    UIPopUp menu;
    // A library without keys still gives one marked entry, so the menu is not left empty.
    empty.BuildKeyMenu(nullptr, &menu, 0, nullptr, false, false, false, false);
    ASSERT_EQ(menu.CountItems(), 1);
    EXPECT_STREQ(menu.ItemAt(0)->Label(), "<no items found>");
    EXPECT_TRUE(menu.ItemAt(0)->IsMarked());

    UIPopUp records;
    records.AddItem(new UIMenuItem("old", uint32(0)));
    db.BuildRecordMenu(&records);
    // A, C and z: the old item is gone, each group level is a submenu, and z, having no group,
    // sits at the top.
    ASSERT_EQ(records.CountItems(), 3);
    UIMenuItem* a = records.FindItem("A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Submenu(), nullptr);
    UIMenuItem* x = a->Submenu()->FindItem("B")->Submenu()->FindItem("x");
    ASSERT_NE(x, nullptr);
    // The item carries the address of the record itself, so it is valid only as long as that
    // record exists.
    EXPECT_EQ(x->Value().PointerValue(), db.FindRecord("x"));
    EXPECT_NE(records.FindItem("z"), nullptr);
}

} // namespace
