// Undo and redo never lose what the user has: undo of a copy removes only what the copy made
// and the user left alone, a replaced item comes back from the trash, names beginning with
// '#' rename both ways, and a failed redo names what it could not do.
#include "tests/files/FileOperationsFixture.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the frame that undo and redo put around their error details, so the tests can compare
// whole messages. With "redo" and "Error X" it gives the line "Errors occurred, 'redo' is
// incomplete!", an empty line and "Error X".
std::string incomplete(const std::string& what, const std::string& text)
{
    return "Errors occurred, '" + what + "' is incomplete!\n\n" + text;
}

// Rewrites a file with other bytes of the same size and puts its modification time back.
void rewriteKeepingSizeAndTime(const std::string& path)
{
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::string contents = testing_support::ReadFile(path);
    // Every byte is sure to change, as X turns into Y and anything else into X: "drums" becomes
    // "XXXXX" and "XXXXXXXX" becomes "YYYYYYYY".
    for (char& byte : contents)
        byte = byte == 'X' ? 'Y' : 'X';
    testing_support::WriteFile(path, contents);
    // utimensat takes the access time first and the modification time second. It has to follow the
    // write, which sets a new modification time.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(FileOperationsTest, UndoOfAFolderCopyKeepsWhatTheUserAddedOrChanged)
{
    mkdir(Path("a/song").c_str(), 0755);
    mkdir(Path("a/song/stems").c_str(), 0755);
    Make("a/song/take1.wav", "take one");
    Make("a/song/stems/bass.wav", "bass");
    Make("a/song/stems/drums.wav", "drums");
    // Each change is stored as a function because it must run after the copy has been made. "kept"
    // lists all files that may remain in "b" after the undo, with their contents.
    const struct {
        const char* name;
        std::function<void()> change;
        std::map<std::string, std::string> kept;  // path in b, its contents
    } cases[] = {
        {"nothing changed", [] {}, {}},
        {"a file added", [this] { Make("b/song/take2.wav", "take two"); }, {{"song/take2.wav", "take two"}}},
        {"a file edited deep inside", [this] { Make("b/song/stems/bass.wav", "new bass line"); },
            {{"song/stems/bass.wav", "new bass line"}}},
        {"a file rewritten with its size and time", [this] { rewriteKeepingSizeAndTime(Path("b/song/stems/drums.wav")); },
            {{"song/stems/drums.wav", "XXXXX"}}},
        {"a file renamed", [this] { rename(Path("b/song/take1.wav").c_str(), Path("b/song/best.wav").c_str()); },
            {{"song/best.wav", "take one"}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(COPY_FILES, {"a/song"}, Path("b")), P_OK) << c.name;
        c.change();
        // The result is held back until the files are collected, so every case compares what is
        // left on disk first and the status afterwards.
        const status_t result = Undo();
        std::map<std::string, std::string> left;
        // Walks all of "b" and records regular files by their path below it, so
        // ".../b/song/take2.wav" becomes "song/take2.wav". Folders left behind do not enter the
        // map.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("b")))
            if (entry.is_regular_file())
                left[entry.path().string().substr(Path("b/").size())] = testing_support::ReadFile(entry.path().string());
        EXPECT_EQ(left, c.kept) << c.name;
        if (c.kept.empty()) {
            EXPECT_EQ(result, P_OK) << c.name;
            EXPECT_EQ(Message(), "") << c.name;
            EXPECT_FALSE(Exists("b/song")) << c.name;
        } else {
            EXPECT_EQ(result, P_ERROR) << c.name;
            // Undo names what stayed (one file in each case here).
            EXPECT_EQ(Message(), incomplete("undo", "Error deleting " + Path("b/song") + "\n\nThese items stayed:\n" + Path("b/" + c.kept.begin()->first)))
                << c.name;
        }
        // The original is never touched.
        EXPECT_EQ(Read("a/song/stems/bass.wav"), "bass") << c.name;
        // Even an incomplete undo moves the position back to 0, so the entry counts as undone and
        // the next case starts from the same place.
        EXPECT_EQ(fHandler->HistoryIndex(), 0) << c.name;
        // Clears what the undo kept, so the next copy finds no folder "song" in its way.
        std::filesystem::remove_all(Path("b/song"));
    }
}

TEST_F(FileOperationsTest, UndoOfAFileCopyKeepsARewriteOfTheSameSizeAndTime)
{
    Make("a/x.wav", "XXXXXXXX");
    Make("a/y.wav", "XXXXXXXX");
    ASSERT_EQ(Run(COPY_FILES, {"a/x.wav", "a/y.wav"}, Path("b")), P_OK);
    rewriteKeepingSizeAndTime(Path("b/x.wav"));
    // The two copies are judged one by one: the rewritten x.wav stays and makes the result
    // P_ERROR, while the untouched y.wav is still removed.
    EXPECT_EQ(Undo(), P_ERROR);
    // For a single file the message ends with its path. The list of items that stayed belongs to
    // folders.
    EXPECT_EQ(Message(), incomplete("undo", "Error deleting " + Path("b/x.wav")));
    EXPECT_EQ(Read("b/x.wav"), "YYYYYYYY");
    EXPECT_FALSE(Exists("b/y.wav"));
}

TEST_F(FileOperationsTest, ReplacedFileComesBackFromTheTrashOnUndo)
{
    for (const int32 kind : {COPY_FILES, MOVE_FILES}) {
        const char* name = kind == COPY_FILES ? "copy" : "move";
        Make("a/x.wav", "new take");
        Make("b/x.wav", "the only old take");
        fPrompt.overwriteAsked.clear();
        // Holds one yes for the first run. The count of questions is checked after the rounds to
        // show that no redo asked again.
        fPrompt.overwrites = {FileOperationPrompt::kOverwriteYes};
        ASSERT_EQ(Run(kind, {"a/x.wav"}, Path("b")), P_OK) << name;
        EXPECT_EQ(Read("b/x.wav"), "new take") << name;
        EXPECT_EQ(Exists("a/x.wav"), kind == COPY_FILES) << name;
        // Two rounds are needed to show that redo puts the old file back into the trash each time.
        // Otherwise the second undo would have nothing to restore.
        for (int round = 0; round < 2; ++round) {
            // Old and new file compete for the name b/x.wav, so undo must clear the new one away
            // before the old one can return.
            ASSERT_EQ(Undo(), P_OK) << name << " " << Message();
            EXPECT_EQ(Read("b/x.wav"), "the only old take") << name;
            EXPECT_EQ(Read("a/x.wav"), "new take") << name;
            // Redo replaces again without asking: the user agreed once.
            ASSERT_EQ(Redo(), P_OK) << name << " " << Message();
            EXPECT_EQ(Read("b/x.wav"), "new take") << name;
            EXPECT_EQ(Exists("a/x.wav"), kind == COPY_FILES) << name;
        }
        EXPECT_EQ(fPrompt.overwriteAsked.size(), 1u) << name;
        // The rounds end with a redo, so one more undo checks the restored state before both files
        // are removed for the next kind.
        ASSERT_EQ(Undo(), P_OK) << name;
        EXPECT_EQ(Read("b/x.wav"), "the only old take") << name;
        unlink(Path("a/x.wav").c_str());
        unlink(Path("b/x.wav").c_str());
    }
    EXPECT_TRUE(fPrompt.boxes.empty());
    // The question about replacing for good must not come up here, because the trash can keep the
    // old file.
    EXPECT_TRUE(fPrompt.replaceForGoodAsked.empty());
}

TEST_F(FileOperationsTest, NamesBeginningWithHashRenameAndUndo)
{
    Make("a/x.wav", "x");
    Make("a/#drives", "d");
    Make("a/1.wav", "1");
    Make("a/2.wav", "2");
    // Covers both directions: this rename creates a name with '#', the next one starts from such a
    // name, and undo has to turn each around.
    ASSERT_EQ(Run(RENAME_FILES, {"a/x.wav"}, "#1 take.wav"), P_OK);
    EXPECT_EQ(Read("a/#1 take.wav"), "x");
    ASSERT_EQ(Run(RENAME_FILES, {"a/#drives"}, "drives"), P_OK);
    ASSERT_EQ(Undo(), P_OK) << Message();
    EXPECT_EQ(Read("a/#drives"), "d");
    ASSERT_EQ(Undo(), P_OK) << Message();
    EXPECT_EQ(Read("a/x.wav"), "x");
    // Both renames are undone by now, so one redo repeats the older one, from x.wav to "#1
    // take.wav".
    ASSERT_EQ(Redo(), P_OK) << Message();
    EXPECT_EQ(Read("a/#1 take.wav"), "x");

    TObjectList<PString*> paths;
    TObjectList<PString*> names;
    // Paths and names are matched by position, so 1.wav becomes "#1" and 2.wav becomes "#2".
    FillPaths(paths, {Path("a/1.wav"), Path("a/2.wav")});
    FillPaths(names, {"#1", "#2"});
    ASSERT_EQ(fHandler->RenameMultiple(paths, names), P_OK);
    EXPECT_EQ(Read("a/#1"), "1");
    EXPECT_EQ(Read("a/#2"), "2");
    // The multiple rename is one history entry, so a single undo gives both files their old names.
    ASSERT_EQ(Undo(), P_OK) << Message();
    EXPECT_EQ(Read("a/1.wav"), "1");
    EXPECT_EQ(Read("a/2.wav"), "2");
    EXPECT_TRUE(fPrompt.boxes.empty());
    // A special list is still no folder to drop into.
    EXPECT_EQ(Run(COPY_FILES, {"a/1.wav"}, "#drives"), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Not a drop target!");
}

TEST_F(FileOperationsTest, FailedRedoNamesWhatItCouldNotDo)
{
    // Each obstacle is set up between undo and redo: the source is gone, or another file holds the
    // target name. The expected text uses the full target folder for copy and move, but the bare
    // new name for the rename.
    const struct {
        int32 kind;
        std::string target;
        std::function<void()> inTheWay;
        std::string text;
    } cases[] = {
        {COPY_FILES, Path("b"), [this] { unlink(Path("a/x.wav").c_str()); }, "Error copying " + Path("a/x.wav") + " to " + Path("b")},
        {MOVE_FILES, Path("b"), [this] { Make("b/x.wav", "mine"); }, "Error moving " + Path("a/x.wav") + " to " + Path("b")},
        {RENAME_FILES, "y.wav", [this] { Make("a/y.wav", "mine"); }, "Error renaming " + Path("a/x.wav") + " to y.wav"},
        {DELETE_FILES_MOVE_TO_TRASH, "", [this] { unlink(Path("a/x.wav").c_str()); }, "Error moving " + Path("a/x.wav") + " to the trash"},
    };
    for (const auto& c : cases) {
        Make("a/x.wav", "x");
        ASSERT_EQ(Run(c.kind, {"a/x.wav"}, c.target), P_OK) << c.text;
        // After this undo x.wav is back in "a" in every case, which is the state the obstacle then
        // disturbs.
        ASSERT_EQ(Undo(), P_OK) << c.text << Message();
        c.inTheWay();
        EXPECT_EQ(Redo(), P_ERROR) << c.text;
        EXPECT_EQ(Message(), incomplete("redo", c.text));
        // Removes the source and any "mine" file, which would otherwise stand in the way of the
        // next case. Some of these paths do not exist in a given case, and unlink then merely
        // returns an error.
        unlink(Path("a/x.wav").c_str());
        unlink(Path("a/y.wav").c_str());
        unlink(Path("b/x.wav").c_str());
    }
}

} // namespace
