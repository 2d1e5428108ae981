// File panels over scripted dialogs: which dialog a mode shows, the type filter, the
// "filepanell" thread that runs the dialog and calls the done function, cancels and
// failures, the save dialog's start folder and boxes, and panels deleted while open.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "tests/ui/ScriptedFileDialogs.h"
#include "ui/widgets/UIFilePanel.h"

using platform::FileDialogKind;
using testing_support::TempFolder;

namespace {

// Not every mode has a dialog. DialogKindOfMode returns false for 8 and 14, and the kind in those
// two rows is just a filler that isn't compared.
TEST(FilePanel, ModeChoosesTheDialog)
{
    struct Case {
        int32 mode;
        bool shown;
        FileDialogKind kind;
    };
    const std::vector<Case> cases = {
        {0, true, FileDialogKind::Open},
        {1, true, FileDialogKind::Save},
        {2, true, FileDialogKind::Open},
        {4, true, FileDialogKind::Folder},
        {5, true, FileDialogKind::Folder},
        {6, true, FileDialogKind::Open},
        {7, true, FileDialogKind::Save},
        {8, false, FileDialogKind::Open},
        {9, true, FileDialogKind::Save},
        {12, true, FileDialogKind::Folder},
        {14, false, FileDialogKind::Open},
    };
    for (const Case& c : cases) {
        FileDialogKind kind = FileDialogKind::Open;
        EXPECT_EQ(UIFilePanel::DialogKindOfMode(c.mode, &kind), c.shown) << c.mode;
        if (c.shown) {
            EXPECT_EQ(kind, c.kind) << c.mode;
        }
    }
}

TEST(FilePanel, FileTypesSplitIntoNamesAndPatterns)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> filters;
    };
    // Colons separate the pieces, which are taken in pairs of name and patterns; semicolons stay
    // inside the patterns. A last piece without a partner serves as both, so "Text:*.txt:*.csv"
    // gives a second filter named "*.csv". A colon at the very end gives an empty pattern instead.
    const std::vector<Case> cases = {
        {"SVG Files (*.svg):*.svg:All Files:*.*",
            {{"SVG Files (*.svg)", "*.svg"}, {"All Files", "*.*"}}},
        {"", {}},
        {"Sound fonts:*.sf2;*.sf3", {{"Sound fonts", "*.sf2;*.sf3"}}},
        {"Text:*.txt:*.csv", {{"Text", "*.txt"}, {"*.csv", "*.csv"}}},
        {"Empty:", {{"Empty", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> filters;
        for (const platform::FileDialogFilter& filter : UIFilePanel::ParseFileTypes(c.text))
            filters.emplace_back(filter.name, filter.patterns);
        EXPECT_EQ(filters, c.filters) << c.text;
    }
}

// What a done function saw, handed back to the test thread.
struct Outcome {
    std::string path;
    std::string folder;
    std::string leaf;
    uint32 thread = 0;
};

TEST(FilePanel, PanelsRunTheirDialogOnTheirOwnThreadAndReportTheChoice)
{
    // A real folder, because a start folder that does not exist would be replaced before the
    // dialog sees it.
    TempFolder start;
    struct Case {
        int32 mode;
        FileDialogKind kind;
        const char* chosen;
        const char* folder;
        const char* leaf;
    };
    // The chosen path is split at its last slash. In the last row nothing stands before that
    // slash, and the folder is "/" rather than empty.
    const std::vector<Case> cases = {
        {0, FileDialogKind::Open, "/sounds/GM bank.sf2", "/sounds", "GM bank.sf2"},
        {4, FileDialogKind::Folder, "/sounds/banks", "/sounds", "banks"},
        {1, FileDialogKind::Save, "/icons/-new.svg", "/icons", "-new.svg"},
        {0, FileDialogKind::Open, "/top", "/", "top"},
    };
    for (const Case& c : cases) {
        // Declared before the panel, like the promise, so both outlive the panel and its thread.
        ScriptedFileDialogs dialogs;
        dialogs.QueueAnswer(0, c.chosen);
        std::promise<Outcome> done;
        UIFilePanel panel(c.mode, start.Path().c_str(), "proposed.svg", "Import SVG icon",
            [&done](UIFilePanel* p) {
                // Runs on the panel's thread, so the strings and the thread id are copied here and
                // handed over through the promise.
                done.set_value({p->Path(), p->Folder(), p->FileName(), CurrentThreadId()});
            });
        panel.SetFileTypes("SVG Files (*.svg):*.svg:All Files:*.*");
        ASSERT_EQ(panel.Go(nullptr), P_OK);
        // Taken after Go, when the done function may already have run. That is fine, since the
        // promise keeps its value until the future asks for it.
        std::future<Outcome> outcome = done.get_future();
        // The limit turns a lost callback into a failed test instead of one that hangs.
        ASSERT_EQ(outcome.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        const Outcome seen = outcome.get();
        EXPECT_EQ(seen.path, c.chosen);
        EXPECT_EQ(seen.folder, c.folder);
        EXPECT_EQ(seen.leaf, c.leaf);
        EXPECT_NE(seen.thread, CurrentThreadId());
        EXPECT_EQ(panel.Status(), 0);

        const auto requests = dialogs.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, c.kind);
        EXPECT_EQ(requests[0].title, "Import SVG icon");
        EXPECT_EQ(requests[0].folder, start.Path());
        // Only a save dialog is offered the proposed name. Two lines of checks follow the same
        // idea: a folder dialog gets no filters, the others get both, and a null window passed to
        // Go gives owner 0.
        EXPECT_EQ(requests[0].fileName, c.kind == FileDialogKind::Save ? "proposed.svg" : "");
        EXPECT_EQ(requests[0].filters.size(), c.kind == FileDialogKind::Folder ? 0u : 2u);
        EXPECT_EQ(requests[0].ownerWindow, 0u);
        // The dialog and the done function ran on the same thread, which is not the test's.
        EXPECT_EQ(dialogs.Threads()[0], seen.thread);
    }
}

TEST(FilePanel, GoReturnsWhileTheDialogIsOpen)
{
    ScriptedFileDialogs dialogs;
    // Keeps the dialog open until Hold(false), so Go can be seen returning while the answer is
    // still out.
    dialogs.Hold(true);
    dialogs.QueueAnswer(0, "/a.txt");
    std::promise<std::string> done;
    UIFilePanel panel(0, nullptr, nullptr, "Open", [&done](UIFilePanel* p) {
        done.set_value(p->Path());
    });
    ASSERT_EQ(panel.Go(nullptr), P_OK);
    ASSERT_TRUE(dialogs.WaitForOpenDialog());
    std::future<std::string> path = done.get_future();
    // The done function must stay silent as long as the dialog is open, so here running out of
    // time is the expected result.
    EXPECT_EQ(path.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    dialogs.Hold(false);
    ASSERT_EQ(path.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(path.get(), "/a.txt");
}

TEST(FilePanel, RunDialogRunsOnTheCallingThreadWithoutTheDoneFunction)
{
    ScriptedFileDialogs dialogs;
    dialogs.QueueAnswer(0, "/b/c.mid");
    bool called = false;
    UIFilePanel panel(0, "", "", "Open", [&called](UIFilePanel*) { called = true; });
    // Returns when the dialog is finished, with the answer in the return value and in Path(). The
    // done function belongs to Go and is left out.
    EXPECT_EQ(panel.RunDialog(nullptr), 0);
    EXPECT_STREQ(panel.Path(), "/b/c.mid");
    EXPECT_FALSE(called);
    EXPECT_EQ(dialogs.Threads()[0], CurrentThreadId());
    // An empty start folder lets the desktop choose.
    EXPECT_EQ(dialogs.Requests()[0].folder, "");
}

TEST(FilePanel, CancelsAndFailuresLeaveTheStatusAndCallNothing)
{
    struct Case {
        int32 mode;
        int result;
        size_t boxes;
    };
    // Result 1 is a cancel and a negative errno a failure. Each of them gives -1, and only a
    // failing save also puts up a message box.
    const std::vector<Case> cases = {
        {0, 1, 0},
        {4, 1, 0},
        {1, 1, 0},
        {0, -ENOENT, 0},
        {4, -EIO, 0},
        {1, -ENOENT, 1},
    };
    for (const Case& c : cases) {
        RecordingMessageBoxes boxes;
        ScriptedFileDialogs dialogs;
        // The path is queued along with the failing result to show that it does not end up in
        // Path().
        dialogs.QueueAnswer(c.result, "/never");
        std::atomic<bool> called{false};
        UIFilePanel panel(c.mode, "/", "x", "T", [&called](UIFilePanel*) { called = true; });
        EXPECT_EQ(panel.RunDialog(nullptr), -1) << c.mode << " " << c.result;
        EXPECT_EQ(panel.Status(), -1);
        EXPECT_STREQ(panel.Path(), "");
        EXPECT_FALSE(called.load());
        ASSERT_EQ(boxes.Boxes().size(), c.boxes) << c.mode << " " << c.result;
        if (c.boxes == 1) {
            EXPECT_EQ(boxes.Boxes()[0].title, "Critical error");
            EXPECT_EQ(boxes.Boxes()[0].icon, MessageBoxIcon::Warning);
            // The box gives the error as a positive hex number: -ENOENT is -2 and appears as 0x2.
            EXPECT_NE(boxes.Boxes()[0].text.find("err=0x2 "), std::string::npos);
        }
    }
}

TEST(FilePanel, UnusableStartFolderOpensWhereTheDesktopChoosesAndSavesAtTheRoot)
{
    RecordingMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    TempFolder folder;
    const std::string missing = folder / "gone";
    testing_support::WriteFile(folder / "file", "x");
    // Two kinds of unusable folder: a path that does not exist, and one that exists but is a file.
    for (const std::string& start : {missing, folder / "file"}) {
        UIFilePanel open(0, start.c_str(), nullptr, "Open", nullptr);
        // No answer is queued and the result is ignored, since only the folder passed to the
        // dialog matters here. Each round makes two requests, open first and then save, so four
        // are expected.
        open.RunDialog(nullptr);
        UIFilePanel save(1, start.c_str(), "name.txt", "Save", nullptr);
        save.RunDialog(nullptr);
    }
    const auto requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].folder, "");
    EXPECT_EQ(requests[1].folder, "/");
    EXPECT_EQ(requests[1].fileName, "name.txt");
    EXPECT_EQ(requests[2].folder, "");
    EXPECT_EQ(requests[3].folder, "/");
    // Falling back to another folder happens quietly, without a message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(FilePanel, SeveralFilesAreRefusedWithoutADialog)
{
    ScriptedFileDialogs dialogs;
    UIFilePanel panel(8, "/", nullptr, "Open", [](UIFilePanel*) {});
    // Both ways of running the panel refuse mode 8 before a dialog is requested.
    EXPECT_EQ(panel.Go(nullptr), P_BAD_VALUE);
    EXPECT_EQ(panel.RunDialog(nullptr), P_BAD_VALUE);
    EXPECT_TRUE(dialogs.Requests().empty());
}

TEST(FilePanel, DeletingAnOpenPanelCancelsItsDialogFirst)
{
    ScriptedFileDialogs dialogs;
    dialogs.Hold(true);
    dialogs.QueueAnswer(0, "/chosen");
    std::atomic<bool> called{false};
    auto* panel = new UIFilePanel(0, nullptr, nullptr, "Open",
        [&called](UIFilePanel*) { called = true; });
    ASSERT_EQ(panel->Go(nullptr), P_OK);
    ASSERT_TRUE(dialogs.WaitForOpenDialog());
    // The hold is still on, so the delete can only return if it cancels the dialog itself. The
    // queued answer is dropped and the done function isn't called.
    delete panel;
    EXPECT_FALSE(called.load());
}

TEST(FilePanel, DoneFunctionMayDeleteItsPanel)
{
    ScriptedFileDialogs dialogs;
    dialogs.QueueAnswer(0, "/x.sf2");
    std::promise<std::string> done;
    auto* panel = new UIFilePanel(0, nullptr, nullptr, "Open", [&done](UIFilePanel* p) {
        // Copied before the delete, since the panel's own path can't be read afterwards.
        const std::string path = p->Path();
        delete p;
        // Set after the delete, so the test thread goes on only when the panel is gone.
        done.set_value(path);
    });
    // The last use of the pointer on this thread: once Go has started the dialog, the done
    // function may delete the panel at any moment.
    ASSERT_EQ(panel->Go(nullptr), P_OK);
    std::future<std::string> path = done.get_future();
    ASSERT_EQ(path.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(path.get(), "/x.sf2");
}

} // namespace
