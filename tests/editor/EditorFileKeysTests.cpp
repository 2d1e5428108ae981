// The file keys of an editor window on real folders: Delete into the trash (trash-cli
// lists it) and Ctrl+Z back, Ctrl+C and Ctrl+V copying (refused in a box, without an undo
// step, into the folder the copies lie in), Ctrl+X marking and Ctrl+V moving,
// the progress panel of a 1 GiB copy and its Cancel; and opening the selection with Enter,
// Ctrl+Enter and Ctrl+Shift+Enter, a file by the desktop's opener.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "browser/UIFileListItem.h"
#include "files/FileOperationPrompt.h"
#include "tests/editor/EditorKeyboardTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/files/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIProgressBar.h"
#include "ui/window/UIWindowGuards.h"

using editor_tests::FindButtonInLayers;
using editor_tests::PostKey;
using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
// Modifier bits, joined with |: kCtrl | kShift is 3.
constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr int32 kWait = 20000;

// A trash of the test's own (HOME and XDG_DATA_HOME below a temporary folder).
struct OwnTrash {
    // Must stay the first member: members are initialised in order of declaration, and both
    // variables below read this folder's path.
    TempFolder home;
    ScopedEnv homeVariable{"HOME", home.Path()};
    ScopedEnv dataHome{"XDG_DATA_HOME", home / ".local/share"};
};

struct FileKeys : editor_tests::KeyWindowFixture {
    // Replaces the selection by the rows with these names, in row order whatever the order given;
    // a name with no row is passed over silently. The lambda's copy of the initializer_list still
    // points at the caller's array, so the names last only as long as the call to select. A failed
    // ASSERT_TRUE leaves only this method, not the test.
    void select(TabSet::TabInfo* tab, std::initializer_list<std::string> names)
    {
        ASSERT_TRUE(onLooper([tab, names] {
            UIWindowLocker locker(tab->fileList->Window());
            tab->fileList->DeselectAllExcept(-1);
            for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
                auto* row = dynamic_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
                for (const std::string& name : names) {
                    if (row != nullptr && row->Entry() != nullptr && name == row->Entry()->name.String())
                        tab->fileList->SelectItemAt(i, true);
                }
            }
        }));
    }
    // Matches a whole recorded line, made at any time since the fixture began. A line that may
    // already have been recorded by an earlier step therefore proves nothing about the latest one.
    bool called(const std::string& line)
    {
        for (const std::string& call : services.Calls()) {
            if (call == line)
                return true;
        }
        return false;
    }
};

// The program's prompt standing in for the boxes: its Progress holds the copy at its first
// report until the test lets it go on.
struct HeldPrompt : FileOperationPrompt {
    void ShowMessage(Icon, const char*, const char*) override {}
    Choice AskAbortRetryIgnore(const char*, const char*) override { return kAbort; }
    Overwrite AskOverwrite(const char*, const char*) override { return kOverwriteNo; }
    // Runs on the thread that copies and blocks it there. The wait gives up the mutex, so
    // release() can take it, and the predicate covers both a spurious wakeup and a release that
    // came first. Once released, later reports return at once.
    bool Progress(uint64, const char*) override
    {
        std::unique_lock<std::mutex> locker(lock);
        reports++;
        changed.notify_all();
        changed.wait(locker, [this] { return released; });
        return true;
    }
    // Needed before waiting for the window's looper: the copy runs there and would hold it in
    // Progress.
    void release()
    {
        std::lock_guard<std::mutex> locker(lock);
        released = true;
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    int32 reports = 0;
    bool released = false;
};

} // namespace

TEST(EditorFileKeys, DeleteTrashesTheSelectionAndCtrlZBringsItBack)
{
    if (access("/usr/bin/trash-list", X_OK) != 0)
        GTEST_SKIP() << "trash-cli is not installed";
    // Comes before the fixture so that the variables are set when the editor and its operations
    // are made, and stay set until these are gone.
    OwnTrash trash;
    FileKeys f;
    const std::string a = f.makeFolder("a", {"kick.wav", "snare.wav"});
    f.openOn({a});
    f.select(f.tab(0), {"kick.wav"});
    f.key(kKeyDelete);
    EXPECT_FALSE(fs::exists(a + "/kick.wav"));
    EXPECT_TRUE(fs::exists(a + "/snare.wav"));
    EXPECT_NE(RunCommand({"trash-list"}).find(a + "/kick.wav"), std::string::npos);
    // The disk was checked directly, as f.key returns after the key is handled; the rows are made
    // again later and have to be waited for.
    EXPECT_TRUE(WaitUntil([&f] { return f.rowNames(f.tab(0)) == Strings{"snare.wav"}; }, kWait));
    f.key('Z', kCtrl);
    EXPECT_TRUE(fs::exists(a + "/kick.wav"));
    EXPECT_EQ(RunCommand({"trash-list"}).find(a + "/kick.wav"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&f] { return f.rowNames(f.tab(0)) == Strings({"kick.wav", "snare.wav"}); }, kWait));
}

TEST(EditorFileKeys, CopyPasteCopiesAndCutPasteMovesAndClearsTheMarks)
{
    FileKeys f;
    const std::string a = f.makeFolder("a", {"kick.wav", "snare.wav"});
    const std::string b = f.makeFolder("b");
    f.openOn({a, b});
    f.select(f.tab(0), {"kick.wav"});
    f.key('C', kCtrl);
    // Copying marks too, with 0 for a copy and 1 for a cut.
    EXPECT_TRUE(f.called("mark cut 0"));
    f.key(kKeyTab);
    f.key('V', kCtrl);
    // makeFolder writes each file's own name into it, so this compares the contents and not just
    // the presence of the copy.
    EXPECT_EQ(ReadFile(b + "/kick.wav"), "kick.wav");
    EXPECT_TRUE(fs::exists(a + "/kick.wav"));

    f.key(kKeyTab, kShift);
    f.select(f.tab(0), {"snare.wav"});
    f.key('X', kCtrl);
    EXPECT_TRUE(f.called("mark cut 1"));
    // Compares pointers: the marked entry has to be the tab's own FileInfo, not an equal copy of
    // it.
    EXPECT_EQ(f.services.cutEntries, std::vector<const FileInfo*>{f.tab(0)->FindFileInfo("snare.wav")});
    f.key(kKeyTab);
    f.key('V', kCtrl);
    EXPECT_EQ(ReadFile(b + "/snare.wav"), "snare.wav");
    EXPECT_FALSE(fs::exists(a + "/snare.wav"));
    EXPECT_TRUE(f.services.cutEntries.empty());
    EXPECT_TRUE(WaitUntil([&f] { return f.rowNames(f.tab(1)) == Strings({"kick.wav", "snare.wav"}); }, kWait));
}

// Ctrl+V of copies into the folder they lie in copies nothing: a box says why, and no undo
// step is left for it, so Ctrl+Z takes back the copy made before.
TEST(EditorFileKeys, CopiesPastedWhereTheyLieAreRefusedInABoxAndLeaveNoUndo)
{
    FileKeys f;
    ScriptedPrompt prompt;
    f.operations.SetPrompt(&prompt);
    const std::string a = f.makeFolder("a", {"kick.wav", "snare.wav"});
    const std::string b = f.makeFolder("b");
    f.openOn({a, b});
    f.select(f.tab(0), {"kick.wav"});
    f.key('C', kCtrl);
    f.key(kKeyTab);
    f.key('V', kCtrl);
    ASSERT_EQ(ReadFile(b + "/kick.wav"), "kick.wav");
    f.key(kKeyTab, kShift);
    // The clipboard still holds a/kick.wav, and the current tab is "a" again, so source and
    // destination are one file.
    f.key('V', kCtrl);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].title, "File Operations Error");
    EXPECT_EQ(prompt.boxes[0].text, "The source and destination files are the same file.");
    Strings inA;
    for (const auto& item : fs::directory_iterator(a))
        inA.push_back(item.path().filename().string());
    // directory_iterator gives no fixed order. The full listing would also show a copy made under
    // another name.
    std::sort(inA.begin(), inA.end());
    EXPECT_EQ(inA, Strings({"kick.wav", "snare.wav"}));
    // Still the step of the first paste, into "b". Had the refused paste left a step, Ctrl+Z would
    // take that one and b/kick.wav would remain.
    EXPECT_EQ(std::string(f.operations.UndoText().String()), "Paste 1 files/folders");
    f.key('Z', kCtrl);
    EXPECT_FALSE(fs::exists(b + "/kick.wav")) << "Ctrl+Z undid a paste that did nothing";
    EXPECT_EQ(ReadFile(a + "/kick.wav"), "kick.wav");
    // The prompt was declared after the fixture and is destroyed before it, so the operations must
    // let go of it here.
    f.operations.SetPrompt(nullptr);
}

TEST(EditorFileKeys, LongCopyShowsTheProgressPanelAndCancelLeavesNothingPartial)
{
    FileKeys f;
    const std::string a = f.makeFolder("a");
    const std::string b = f.makeFolder("b");
    const std::string big = a + "/big.bin";
    {
        std::ofstream out(big, std::ios::binary);
        out << "head";
    }
    // Extends the file to 1,073,741,824 bytes without writing them; all after "head" reads as
    // zeros.
    fs::resize_file(big, uint64(1) << 30);
    HeldPrompt prompt;
    f.operations.SetPrompt(&prompt);
    f.openOn({a, b});
    // No delay, so the panel does not depend on how long the copy takes.
    f.editor->operationProgressDelay = 0;
    f.select(f.tab(0), {"big.bin"});
    f.key('C', kCtrl);
    f.key(kKeyTab);
    // The copy runs on the window's looper; the test does not wait for it there.
    PostKey(f.window, 'V', kCtrl, 0);
    UIButton* cancel = nullptr;
    // The assignment inside the condition keeps the button found. The held copy keeps the panel up
    // meanwhile.
    ASSERT_TRUE(WaitUntil([&f, &cancel] { return (cancel = FindButtonInLayers(f.window, "Cancel")) != nullptr; }, kWait));
    f.window->DrawPass();
    {
        // The panel shows its bar: the width of the panel, 8 pixels high.
        UIWindowLocker locker(f.window, false);
        UIElement* bar = nullptr;
        for (int32 i = 0; i < f.window->CountLayers() && bar == nullptr; i++) {
            if (UIElement* layer = f.window->LayerAt(i)->element)
                bar = layer->FindIf([](UIElement* e) { return dynamic_cast<UIProgressBar*>(e) != nullptr; });
        }
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Frame().Height(), 8);
        EXPECT_GT(bar->Frame().Width(), 100);
    }
    // Cancel comes before the release: the other way round the copy could run on, or even finish,
    // before the button is pressed.
    editor_tests::PressButton(f.window, "Cancel");
    prompt.release();
    // An empty job gets its turn only after the copy has left the looper, so the checks below see
    // the final state.
    ASSERT_TRUE(f.onLooper([] {}, kWait));
    EXPECT_EQ(prompt.reports, 1);
    EXPECT_FALSE(fs::exists(b + "/big.bin"));
    EXPECT_EQ(fs::file_size(big), uint64(1) << 30);
    // Five zeros for four bytes read: the text stays terminated, and a failed read leaves "",
    // which fails the comparison.
    char head[5] = {};
    std::ifstream(big, std::ios::binary).read(head, 4);
    EXPECT_STREQ(head, "head");
    EXPECT_EQ(FindButtonInLayers(f.window, "Cancel"), nullptr);
    f.operations.SetPrompt(nullptr);
}

TEST(EditorOpening, EnterOpensFoldersInTheTabTabsOrWindows)
{
    struct Case {
        const char* name;
        int32 modifiers;
        // Three folders are selected. Enter uses the current tab for the first and adds two, 1 + 2
        // = 3; Ctrl+Enter adds all, 1 + 3 = 4; Ctrl+Shift+Enter adds none and asks for three
        // windows.
        int32 tabs;       // after Enter
        int32 windows;    // windows asked for
        bool firstInTab;  // the current tab went into the first folder
    };
    const Case cases[] = {
        {"Enter", 0, 3, 0, true},
        {"Ctrl+Enter", kCtrl, 4, 0, false},
        {"Ctrl+Shift+Enter", kCtrl | kShift, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, as tabs and recorded calls would otherwise add up.
        FileKeys f;
        const std::string top = f.makeFolder("top", {"x.txt"});
        for (const char* name : {"one", "two", "three"})
            f.makeFolder(std::string("top/") + name);
        f.openOn({top});
        f.select(f.tab(0), {"one", "three", "two"});
        f.key(kKeyReturn, c.modifiers);
        const Strings folders = f.tabFolders();
        EXPECT_EQ(int32(folders.size()), c.tabs);
        EXPECT_EQ(folders.front(), c.firstInTab ? top + "/one" : top);
        int32 windows = 0;
        for (const std::string& call : f.services.Calls())
            windows += call.rfind("window " + top + "/", 0) == 0 ? 1 : 0;
        EXPECT_EQ(windows, c.windows);
    }
}

TEST(EditorOpening, FileAndFolderTogetherOnlySaySoAndAFileGoesToTheOpener)
{
    TempFolder bin;
    const std::string opener = bin / "xdg-open";
    // Stands in for the desktop's opener and writes each argument on a line of its own. "kick
    // one.wav" split at its space would give two lines and fail the last check.
    testing_support::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (bin / "opened.txt") + "'\n");
    chmod(opener.c_str(), 0755);
    // The test's folder is searched first; the system folders stay for the commands that are
    // needed besides.
    ScopedEnv path("PATH", bin.Path() + ":/usr/bin:/bin");
    FileKeys f;
    const std::string top = f.makeFolder("top", {"kick one.wav"});
    f.makeFolder("top/sub");
    f.openOn({top});
    f.select(f.tab(0), {"kick one.wav", "sub"});
    f.key(kKeyReturn);
    EXPECT_TRUE(WaitUntil([&f] {
        for (const std::string& text : f.notifications())
            if (text == "Opening files and folders at the same time?")
                return true;
        return false;
    }, kWait));
    EXPECT_EQ(f.tabFolders(), Strings{top});
    f.select(f.tab(0), {"kick one.wav"});
    f.key(kKeyReturn);
    ASSERT_TRUE(WaitUntil([&bin] { return fs::exists(bin / "opened.txt"); }, kWait));
    // The shell creates the file before printf fills it, so its existence alone does not mean the
    // path is there yet.
    EXPECT_TRUE(WaitUntil([&bin, &top] { return ReadFile(bin / "opened.txt") == top + "/kick one.wav\n"; }, kWait));
}
