// The handler's file clipboard and the system-clipboard text.
#include "tests/files/FileOperationsFixture.h"

#include <filesystem>

#include "files/TextClipboard.h"

namespace {

// A cut can be pasted once: the files have left their old paths, so the clipboard is emptied and
// cut mode ends with the paste.
TEST_F(FileOperationsTest, CutAndPasteMovesAndEmptiesTheClipboard)
{
    Make("a/x.wav", "x");
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    fHandler->Cut(paths);
    EXPECT_FALSE(fHandler->ClipboardIsEmpty());
    EXPECT_TRUE(fHandler->IsCutMode());
    // Logging starts after the cut, so the log checked below holds what the pastes wrote.
    fHandler->SetLogging(true);
    fHandler->Paste(Path("b").c_str());
    EXPECT_EQ(Read("b/x.wav"), "x");
    EXPECT_FALSE(Exists("a/x.wav"));
    EXPECT_TRUE(fHandler->ClipboardIsEmpty());
    EXPECT_FALSE(fHandler->IsCutMode());
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Paste 1 files/folders");

    // A second paste has nothing to paste, and makes no entry.
    fHandler->Paste(Path("b").c_str());
    // The count and the undo text still belong to the first paste, so the empty one neither added
    // an entry nor renamed the last.
    EXPECT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Paste 1 files/folders");
    EXPECT_NE(LogText().find("Error: no source files!\n"), std::string::npos);
    EXPECT_FALSE(fHandler->IsEntryOpen());
}

TEST_F(FileOperationsTest, CopiedFilesStayForMorePastes)
{
    Make("a/x.wav", "x");
    mkdir(Path("c").c_str(), 0755);
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    // Logging is on before the copy because the list of source files is logged by Copy, not by
    // Paste.
    fHandler->SetLogging(true);
    fHandler->Copy(paths);
    EXPECT_NE(LogText().find("Copy source files: 1 items:\n   [0]: " + Path("a/x.wav") + "\n"), std::string::npos);
    fHandler->Paste(Path("b").c_str());
    fHandler->Paste(Path("c").c_str());
    EXPECT_EQ(Read("b/x.wav"), "x");
    EXPECT_EQ(Read("c/x.wav"), "x");
    EXPECT_EQ(Read("a/x.wav"), "x");
    // Each paste is an entry of its own, so one undo takes back one copy and leaves the other.
    EXPECT_EQ(fHandler->HistoryCount(), 2);
    EXPECT_FALSE(fHandler->ClipboardIsEmpty());

    // Into the folder the files lie in: refused, without an entry, so the first undo takes
    // the last copy back.
    fHandler->Paste(Path("a").c_str());
    EXPECT_EQ(fHandler->HistoryCount(), 2);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_FALSE(Exists("c/x.wav"));
    EXPECT_TRUE(Exists("b/x.wav"));
    EXPECT_EQ(Read("a/x.wav"), "x");
}

// A paste that copies or moves nothing leaves no entry whose undo would do nothing; where
// it can tell before it starts it opens none, and the redo of what was undone before stays.
TEST_F(FileOperationsTest, PastesThatDoNothingLeaveNoEntry)
{
    using Box = ScriptedPrompt::Box;
    struct Case {
        const char* what;
        bool cut;
        std::vector<std::string> clipboard;  // relative paths
        std::string target;                  // relative, or a special list
        std::vector<FileOperationPrompt::Choice> answers;
        std::vector<Box> boxes;
        // True when the paste is turned down before it opens a history entry. Opening one drops
        // the redo, even if the paste then does nothing.
        bool redoKept;
    };
    // The last field tells whether the box asks for a choice. A plain message takes no answer, so
    // the cases with this box script none.
    const Box sameFile{"File Operations Error", "The source and destination files are the same file.", false};
    const Box notFound{"File Operations Error", "The system cannot find the file specified.", true};
    const Box special{"Not a drop target!", "The drop target must be a valid folder!", false};
    // Copying two files into their own folder brings one box, not one per file, and cutting them
    // there brings none.
    const std::vector<Case> cases = {
        {"copies into their own folder", false, {"a/x.wav", "a/y.wav"}, "a", {}, {sameFile}, true},
        {"cut files into their own folder", true, {"a/x.wav", "a/y.wav"}, "a", {}, {}, true},
        {"an empty clipboard", false, {}, "b", {}, {}, true},
        {"a copy whose file went, aborted", false, {"a/gone.wav"}, "b", {FileOperationPrompt::kAbort}, {notFound},
            false},
        {"a copy whose file went, passed over", false, {"a/gone.wav"}, "b", {FileOperationPrompt::kIgnore},
            {notFound}, false},
        {"a copy into a special list", false, {"a/x.wav"}, "#drives", {}, {special}, false},
    };
    // All cases share one handler. A round ends at history index 0, so the rename of the next
    // round replaces any redo left over and the history again holds one entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"a", "b"}) {
            std::filesystem::remove_all(Path(folder));
            std::filesystem::create_directory(Path(folder));
        }
        Make("a/x.wav", "x");
        Make("a/y.wav", "y");
        // An undone rename waits to be redone.
        ASSERT_EQ(Run(RENAME_FILES, {"a/y.wav"}, "z.wav"), P_OK);
        // The undo also gives a/y.wav its name back, which the cases with two files need.
        ASSERT_EQ(Undo(), P_OK);
        // Cleared after the rename and its undo, so that the boxes compared below are those of the
        // paste.
        fPrompt.boxes.clear();
        fPrompt.choices.assign(c.answers.begin(), c.answers.end());

        TObjectList<PString*> paths;
        for (const std::string& path : c.clipboard)
            paths.Add(new PString(Path(path).c_str()));
        if (c.cut)
            fHandler->Cut(paths);
        else
            fHandler->Copy(paths);
        // A name starting with # is a special list and is passed as it is; other targets are
        // placed under the test folder.
        fHandler->Paste(c.target[0] == '#' ? c.target.c_str() : Path(c.target).c_str());

        EXPECT_EQ(fHandler->HistoryIndex(), 0);
        EXPECT_EQ(fHandler->HistoryCount(), c.redoKept ? 1 : 0);
        EXPECT_EQ(std::string(fHandler->RedoText().String()), c.redoKept ? "Rename 1 files/folders" : "");
        EXPECT_FALSE(fHandler->IsEntryOpen());
        // The loop indexes both lists by the same number, so unequal sizes must end the test here.
        ASSERT_EQ(fPrompt.boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(fPrompt.boxes[i].title, c.boxes[i].title);
            EXPECT_EQ(fPrompt.boxes[i].text, c.boxes[i].text);
            EXPECT_EQ(fPrompt.boxes[i].question, c.boxes[i].question);
        }
        EXPECT_EQ(Read("a/x.wav"), "x");
        EXPECT_EQ(Read("a/y.wav"), "y");
        EXPECT_TRUE(std::filesystem::is_empty(Path("b")));
        // A cut clipboard is emptied by the paste even when nothing moved. Copied paths stay,
        // including those whose file is gone.
        EXPECT_EQ(fHandler->ClipboardIsEmpty(), c.cut || c.clipboard.empty());
    }
}

TEST_F(FileOperationsTest, PasteGoesOnAfterAnIgnoredItem)
{
    Make("a/1", "1");
    Make("a/2", "2");
    Make("a/3", "3");
    Make("b/2", "taken");
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/1"), Path("a/2"), Path("a/3")});
    fHandler->Cut(paths);
    // The overwrite question is answered No: the item is kept where it is, and no
    // error is raised.
    fHandler->Paste(Path("b").c_str());
    EXPECT_EQ(Read("b/1"), "1");
    EXPECT_EQ(Read("b/2"), "taken");
    EXPECT_EQ(Read("a/2"), "2");
    EXPECT_EQ(Read("b/3"), "3");
    // Items 1 and 3 have a record each. The item that was kept back has none, so an undo of this
    // paste has nothing to do for it.
    EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 2);
}

class RecordingClipboard : public TextClipboard {
public:
    bool SetText(const char* text) override
    {
        // A std::string is built from the pointer, which must not be null. The test below
        // therefore also relies on null texts being held back before they get here.
        texts.push_back(text);
        return true;
    }
    std::vector<std::string> texts;
};

TEST(TextClipboardTest, TextGoesToTheInstalledClipboardOnly)
{
    CopyTextToClipboard("lost");
    RecordingClipboard clipboard;
    SetTextClipboard(&clipboard);
    CopyTextToClipboard("/a/x.wav");
    CopyTextToClipboard(nullptr);
    // The clipboard was installed by address and lives on this stack frame, so it is taken out
    // before the test ends; otherwise a later copy would use a dead object.
    SetTextClipboard(nullptr);
    CopyTextToClipboard("lost too");
    // One text of four arrived: the first and the last found no clipboard installed, and the null
    // one was dropped.
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{"/a/x.wav"});
}

} // namespace
