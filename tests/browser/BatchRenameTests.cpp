// Batch renames on a real folder: names made by a pattern, every refusal leaving the folder
// exactly as it was with no history entry, chains in a safe order, one undo for the whole
// batch, and a batch whose file vanished before it ran.
#include "tests/files/FileOperationsFixture.h"

#include <filesystem>
#include <map>

#include "browser/BatchRenamePlan.h"
#include "files/FileInfo.h"
#include "files/RenamePatterns.h"

namespace {

using Snapshot = std::map<std::string, std::string>;

// Compares folder "a" before and after a batch by contents as well as names. A file from MakeFiles
// holds the name it was made with, so a Snapshot pair {"c", "b"} reads as "the file made as b is
// now called c", and two files that traded places would show. The tests take a Snapshot, call
// Rename or RunBatchRename, then compare Folder() with the expected map and look at the undo
// history and at the boxes the prompt recorded.
class BatchRenameTest : public FileOperationsTest {
protected:
    // Every entry of folder "a" (hidden ones too) with its contents.
    Snapshot Folder() const
    {
        Snapshot files;
        // directory_iterator gives no fixed order; the sorted map makes two listings comparable.
        for (const auto& entry : std::filesystem::directory_iterator(Path("a")))
            files[entry.path().filename().string()] = testing_support::ReadFile(entry.path().string());
        return files;
    }
    // Makes a/<name> holding its own name for each name.
    void MakeFiles(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Make("a/" + name, name);
    }
    // Pairs from[i] with to[i], so both lists need the same length and order. The names are passed
    // on as given; "{name}" is not applied to them here and only turns up in the undo and redo
    // texts.
    status_t Rename(const std::vector<std::string>& from, const std::vector<std::string>& to, PString* error = nullptr)
    {
        TObjectList<PString*> paths, names;
        for (const std::string& name : from)
            paths.Add(new PString(Path("a/" + name).c_str()));
        FillPaths(names, to);
        return RunBatchRename(*fHandler, paths, names, PString("{name}"), error);
    }
};

TEST_F(BatchRenameTest, PatternNamesRenameEveryFileAsOneUndoStep)
{
    MakeFiles({"kick.wav", "snare.wav", "hat.wav"});
    TObjectList<FileInfo*> entries;
    TObjectList<PString*> paths;
    // Entries and paths are filled in one order, because the new names are matched to the paths by
    // index.
    for (const char* name : {"kick.wav", "snare.wav", "hat.wav"}) {
        auto* entry = new FileInfo{};
        entry->name.Set(name);
        entries.Add(entry);
        paths.Add(new PString(Path(std::string("a/") + name).c_str()));
    }
    // {01} counts from 1 with two digits and {name} leaves out the extension, so the first entry,
    // kick.wav, becomes "Track 01 - kick.wav".
    const PString pattern("Track {01} - {name}.{ext}");
    TObjectList<PString*> newNames;
    TList<PString*> others;
    EXPECT_EQ(std::string(ApplyRenameNumbering(entries, newNames, others, pattern).String()), "");
    ASSERT_EQ(RunBatchRename(*fHandler, paths, newNames, pattern, nullptr), P_OK);
    EXPECT_EQ(Folder(), (Snapshot{{"Track 01 - kick.wav", "kick.wav"}, {"Track 02 - snare.wav", "snare.wav"},
                            {"Track 03 - hat.wav", "hat.wav"}}));
    EXPECT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Rename 3 files to 'Track {01} - {name}.{ext}'");
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Folder(), (Snapshot{{"kick.wav", "kick.wav"}, {"snare.wav", "snare.wav"}, {"hat.wav", "hat.wav"}}));
}

TEST_F(BatchRenameTest, RefusedBatchesLeaveTheFolderAsItWas)
{
    const std::string longName(300, 'n');
    struct Case {
        const char* what;
        std::vector<std::string> from, to;
        std::string firstNamed;  // the file the error names
    };
    // Several cases put a good rename ahead of the bad one, as b.txt to b2.txt before a.txt to
    // "..", so a batch checked only while it runs would already have changed the folder. Where two
    // files want one name, the later one is named; in a swap or a circle it is the first file
    // listed.
    const std::vector<Case> cases = {
        {"empty name", {"a.txt", "b.txt"}, {"a2.txt", ""}, "b.txt"},
        {"dot", {"a.txt"}, {"."}, "a.txt"},
        {"dot dot", {"b.txt", "a.txt"}, {"b2.txt", ".."}, "a.txt"},
        {"over 255 bytes", {"a.txt"}, {longName}, "a.txt"},
        {"two new names alike once made safe", {"a.txt", "b.txt"}, {"x?", "x:"}, "b.txt"},
        {"a file not in the batch", {"a.txt"}, {"c.txt"}, "a.txt"},
        {"a hidden file no row shows", {"b.txt"}, {".hidden"}, "b.txt"},
        {"a selected file whose name stays", {"a.txt", "b.txt"}, {"a.txt", "a.txt"}, "b.txt"},
        {"a swap", {"a.txt", "b.txt"}, {"b.txt", "a.txt"}, "a.txt"},
        {"a circle of three", {"c.txt", "a.txt", "b.txt"}, {"a.txt", "b.txt", "c.txt"}, "c.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFiles({"a.txt", "b.txt", "c.txt", ".hidden"});
        const Snapshot before = Folder();
        // The count is compared with its value before the call, so a refusal must neither add an
        // entry nor drop one.
        const int32 entries = fHandler->HistoryCount();
        PString error;
        EXPECT_EQ(Rename(c.from, c.to, &error), P_ERROR);
        EXPECT_EQ(Folder(), before);
        EXPECT_EQ(fHandler->HistoryCount(), entries);
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // message and leaves the target and the reason open.
        EXPECT_EQ(std::string(error.String()).rfind("Cannot rename \"" + c.firstNamed + "\" to ", 0), 0u) << error.String();
        EXPECT_TRUE(fPrompt.boxes.empty());
    }
}

TEST_F(BatchRenameTest, ChainsRunInAnOrderThatFreesEachTarget)
{
    struct Case {
        std::vector<std::string> from, to;
        Snapshot after;
    };
    const std::vector<Case> cases = {
        // a to b while b goes to c: b must move first.
        {{"a", "b"}, {"b", "c"}, {{"b", "a"}, {"c", "b"}}},
        {{"b", "a"}, {"c", "b"}, {{"b", "a"}, {"c", "b"}}},
        // A longer chain listed backwards, beside a file keeping its name.
        {{"c", "b", "a", "e"}, {"d", "c", "b", "e"}, {{"b", "a"}, {"c", "b"}, {"d", "c"}, {"e", "e"}}},
    };
    for (const Case& c : cases) {
        // Undo has put the last case's files back by now, and Folder() compares all entries, so
        // the next case needs an empty folder.
        std::filesystem::remove_all(Path("a"));
        std::filesystem::create_directory(Path("a"));
        MakeFiles(c.from);
        const Snapshot before = Folder();
        ASSERT_EQ(Rename(c.from, c.to), P_OK);
        EXPECT_EQ(Folder(), c.after);
        // A move onto a name still in use would be a conflict; no box means that none came up.
        EXPECT_TRUE(fPrompt.boxes.empty());
        // Undo needs the opposite order: after a to b and b to c, b must return to a before c can
        // return to b.
        ASSERT_EQ(Undo(), P_OK);
        EXPECT_EQ(Folder(), before);
    }
}

TEST_F(BatchRenameTest, ThirtyRenamesComeBackWithOneUndo)
{
    std::vector<std::string> from, to;
    for (int i = 0; i < 30; ++i) {
        from.push_back("take " + std::to_string(i) + ".wav");
        // Both the slash and the question mark turn into underscores, so no subfolder "renamed" is
        // asked for.
        to.push_back("renamed/" + std::to_string(i) + "?.wav");  // made safe: "renamed_0_.wav"
    }
    MakeFiles(from);
    const Snapshot before = Folder();
    ASSERT_EQ(Rename(from, to), P_OK);
    EXPECT_EQ(Folder().count("renamed_7_.wav"), 1u);
    // Thirty entries left means that no two files ended up under one name.
    EXPECT_EQ(Folder().size(), 30u);
    ASSERT_EQ(fHandler->HistoryCount(), 1);
    // The single entry keeps one record per file, which is what lets one undo bring back all
    // thirty.
    EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 30);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Folder(), before);
}

TEST_F(BatchRenameTest, AFileGoneBeforeTheRenameIsPassedOverAndUndoRestoresTheRest)
{
    MakeFiles({"1.wav", "2.wav", "3.wav"});
    std::filesystem::remove(Path("a/2.wav"));
    // Taken after the removal: undo is expected to restore the two renamed files, not the one that
    // had gone.
    const Snapshot before = Folder();
    // The answer is queued before the batch runs, for the one box that 2.wav raises.
    fPrompt.choices.push_back(FileOperationPrompt::kIgnore);
    EXPECT_EQ(Rename({"1.wav", "2.wav", "3.wav"}, {"one.wav", "two.wav", "three.wav"}), P_OK);
    EXPECT_EQ(Folder(), (Snapshot{{"one.wav", "1.wav"}, {"three.wav", "3.wav"}}));
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_TRUE(fPrompt.boxes[0].question);
    ASSERT_EQ(fHandler->HistoryCount(), 1);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Folder(), before);
}

// A batch that renames nothing offers no undo, and leaves the redo of what was undone
// before it.
TEST_F(BatchRenameTest, UnchangedNamesEmptySelectionsAndVanishedFilesMakeNoEntry)
{
    MakeFiles({"a.txt", "b.txt"});
    // Renaming and undoing leaves one entry waiting to be redone, which the checks below look for.
    ASSERT_EQ(Rename({"b.txt"}, {"c.txt"}), P_OK);
    ASSERT_EQ(Undo(), P_OK);
    const auto nothingRenamed = [&] {
        EXPECT_EQ(std::string(fHandler->RedoText().String()), "Rename 1 files to '{name}'");
        // Index 0 with a redo text present means that the undone entry is still ahead of the
        // current position.
        EXPECT_EQ(fHandler->HistoryIndex(), 0);
        EXPECT_FALSE(fHandler->IsEntryOpen());
    };
    EXPECT_EQ(Rename({}, {}), P_OK);
    nothingRenamed();
    EXPECT_EQ(Rename({"a.txt"}, {"a.txt"}), P_OK);
    EXPECT_EQ(Folder(), (Snapshot{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}}));
    nothingRenamed();

    // Every file gone before its rename, each passed over: the entry opened goes again.
    fPrompt.choices = {FileOperationPrompt::kIgnore, FileOperationPrompt::kIgnore};
    EXPECT_EQ(Rename({"x.txt", "y.txt"}, {"1.txt", "2.txt"}), P_OK);
    EXPECT_EQ(fPrompt.boxes.size(), 2u);
    // Zero, not one: unlike the two calls above, this batch did open an entry, so the undone
    // rename of b.txt is gone as well as the empty entry.
    EXPECT_EQ(fHandler->HistoryCount(), 0);
    EXPECT_FALSE(fHandler->IsEntryOpen());
}

} // namespace
