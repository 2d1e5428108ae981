// The desktop's dialog on a private Xvfb server: an open panel shows zenity's file
// chooser (a screenshot, filepanel.png beside the test program, is written for a
// person to look at), a path typed into it comes back to the done function, and a dialog
// closed as a window manager closes it calls nothing.
#include <gtest/gtest.h>

// Before Xlib, whose macro Status would rename the panel's accessor.
#include "ui/widgets/UIFilePanel.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/PicturePath.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::XvfbServer;

// zenity can take many seconds to show a dialog, or to act on keys, on a busy machine.
constexpr auto kPatience = std::chrono::minutes(2);

// Polls for the dialog's window; 0 when it did not show in time.
Window waitForWindow(Display* display, const char* title)
{
    Window window = 0;
    WaitUntil([&] { return (window = testing_support::FindShownWindow(display, title)) != 0; }, kPatience);
    return window;
}

bool waitUntilGone(Display* display, const char* title)
{
    return WaitUntil([&] { return testing_support::FindShownWindow(display, title) == 0; }, kPatience);
}

// A private X server that zenity shows its dialogs on, and a connection to find them.
class FilePanelOnX11 : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v zenity >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "zenity is not installed";
        if (server.Name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        display = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(display, nullptr);
        testing_support::IgnoreXErrors();
        displayName.emplace("DISPLAY", server.Name());
    }
    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    XvfbServer server;
    ScopedEnv noAccessibilityBus{"NO_AT_BRIDGE", "1"};
    std::optional<ScopedEnv> displayName;
    Display* display = nullptr;
};

TEST_F(FilePanelOnX11, OpenDialogAppearsAndTypedPathComesBack)
{
    TempFolder folder;
    testing_support::WriteFile(folder / "-bank.sf2", "RIFF");

    std::promise<std::string> chosen;
    UIFilePanel panel(0, folder.Path().c_str(), nullptr, "Select GM soundfont file",
        [&chosen](UIFilePanel* p) { chosen.set_value(p->Path()); });
    panel.SetFileTypes("Sound fonts (*.sf2):*.sf2:All Files:*.*");
    ASSERT_EQ(panel.Go(nullptr), P_OK);
    const Window dialog = waitForWindow(display, "Select GM soundfont file");
    ASSERT_NE(dialog, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    TempFolder scratch;
    EXPECT_TRUE(server.SaveScreenshot(dialog, testing_support::PicturePath("filepanel.png"), scratch.Path()));

    const std::string path = folder / "-bank.sf2";
    const std::string id = std::to_string(dialog);
    std::future<std::string> result = chosen.get_future();
    // A busy machine can map the dialog before it takes keys: keys it lost are typed again
    // (Ctrl+L selects the location's text, so the path replaces what arrived of it).
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
        server.Run({"xdotool", "windowfocus", "--sync", id});
        server.Run({"xdotool", "key", "--window", id, "ctrl+l"});
        server.Run({"xdotool", "type", "--window", id, "--delay", "5", path});
        server.Run({"xdotool", "key", "--window", id, "Return"});
    } while (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(result.get(), path);
}

TEST_F(FilePanelOnX11, ClosedDialogCallsNothing)
{
    std::atomic<bool> called{false};
    UIFilePanel panel(4, "/", nullptr, "Pick a folder", [&called](UIFilePanel*) {
        called = true;
    });
    ASSERT_EQ(panel.Go(nullptr), P_OK);
    const Window dialog = waitForWindow(display, "Pick a folder");
    ASSERT_NE(dialog, 0u);
    testing_support::AskToClose(display, dialog);
    EXPECT_TRUE(waitUntilGone(display, "Pick a folder"));
    // The panel's thread has ended the dialog; a moment more lets a wrong call show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(called.load());
}

TEST_F(FilePanelOnX11, PanelDeletedWhileItsDialogIsOpenClosesIt)
{
    auto* panel = new UIFilePanel(1, "/tmp", "new.txt", "Export file types", nullptr);
    ASSERT_EQ(panel->Go(nullptr), P_OK);
    ASSERT_NE(waitForWindow(display, "Export file types"), 0u);
    // Deleting ends the dialog rather than waiting for the user: only a hang outlasts the
    // patience.
    const auto start = std::chrono::steady_clock::now();
    delete panel;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
    EXPECT_TRUE(waitUntilGone(display, "Export file types"));
}

} // namespace
