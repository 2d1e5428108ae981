// The handler's file clipboard and the system-clipboard text.
#include "tests/files/FileOperationsFixture.h"

#include "files/TextClipboard.h"

namespace {

TEST_F(FileOperationsTest, CutAndPasteMovesAndEmptiesTheClipboard)
{
    Make("a/x.wav", "x");
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    fHandler->Cut(paths);
    EXPECT_FALSE(fHandler->ClipboardIsEmpty());
    EXPECT_TRUE(fHandler->IsCutMode());
    fHandler->SetLogging(true);
    fHandler->Paste(Path("b").c_str());
    EXPECT_EQ(Read("b/x.wav"), "x");
    EXPECT_FALSE(Exists("a/x.wav"));
    EXPECT_TRUE(fHandler->ClipboardIsEmpty());
    EXPECT_FALSE(fHandler->IsCutMode());
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Paste 1 files/folders");

    // A second paste has nothing to paste.
    fHandler->Paste(Path("b").c_str());
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Paste 0 files/folders");
    EXPECT_NE(LogText().find("Error: no source files!\n"), std::string::npos);
    EXPECT_FALSE(fHandler->IsEntryOpen());
}

TEST_F(FileOperationsTest, CopiedFilesStayForMorePastes)
{
    Make("a/x.wav", "x");
    mkdir(Path("c").c_str(), 0755);
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    fHandler->SetLogging(true);
    fHandler->Copy(paths);
    EXPECT_NE(LogText().find("Copy source files: 1 items:\n   [0]: " + Path("a/x.wav") + "\n"), std::string::npos);
    fHandler->Paste(Path("b").c_str());
    fHandler->Paste(Path("c").c_str());
    EXPECT_EQ(Read("b/x.wav"), "x");
    EXPECT_EQ(Read("c/x.wav"), "x");
    EXPECT_EQ(Read("a/x.wav"), "x");
    EXPECT_EQ(fHandler->HistoryCount(), 2);
    EXPECT_FALSE(fHandler->ClipboardIsEmpty());

    // Into the folder the files lie in: refused, and the entry stays empty.
    fHandler->Paste(Path("a").c_str());
    EXPECT_EQ(fHandler->HistoryCount(), 3);
    EXPECT_EQ(fHandler->HistoryEntryAt(2)->records.Count(), 0);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Read("a/x.wav"), "x");
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_FALSE(Exists("c/x.wav"));
    EXPECT_TRUE(Exists("b/x.wav"));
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
    EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 2);
}

class RecordingClipboard : public TextClipboard {
public:
    bool SetText(const char* text) override
    {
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
    SetTextClipboard(nullptr);
    CopyTextToClipboard("lost too");
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{"/a/x.wav"});
}

} // namespace
