// The plimo program on a private Xvfb server as a user runs it: a temporary home, the
// program started from an argument vector, its window found by title, xdotool clicks and
// keys at window points, waits until the window's picture has changed and holds still,
// screenshots for a person to look at, and the files the program left behind.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

using testing_support::WindowPicture;

class ProgramX11Session {
public:
    // screen: width x height x depth of the server's screen.
    explicit ProgramX11Session(const std::string& screen = "1280x1024x24");
    ~ProgramX11Session();
    ProgramX11Session(const ProgramX11Session&) = delete;
    ProgramX11Session& operator=(const ProgramX11Session&) = delete;

    // Whether the server came up and answers.
    bool Started() const { return fDisplay != nullptr; }
    // Starts a window manager (openbox) on the server: windows get title bars and can be
    // maximised. Whether it manages the screen.
    bool StartWindowManager();
    Display* XDisplay() const { return fDisplay; }
    const testing_support::TempFolder& Home() const { return fHome; }
    // The user's data folder, "Plimo" in the documents folder.
    std::string DataFolder() const { return fHome / "Documents/Plimo"; }
    std::string SettingsFile() const { return DataFolder() + "/Settings/settings"; }

    // Variables (NAME=value) the program gets in place of the session's own or beside them,
    // from the next start on.
    void SetEnvironment(std::vector<std::string> assignments) { fEnvironment = std::move(assignments); }
    // The program's environment.
    std::vector<std::string> Environment() const;

    // Starts the program with the arguments and waits until it shows that many windows.
    // The one made last becomes the window the test drives: the others are closed, and
    // it is resized to width x height and drawn. False when the windows did not come.
    bool Start(const std::vector<std::string>& arguments, size_t windows, int width, int height);
    Window ProgramWindow() const { return fWindow; }
    // Starts the program with the arguments and returns at once; the test waits for its
    // windows. False when it could not start.
    bool Launch(const std::vector<std::string>& arguments);
    // Resizes the program's window as a user's drag of its border does.
    bool ResizeWindow(int width, int height);
    // Makes the window the one the test drives.
    void DriveWindow(Window window) { fWindow = window; }
    // A second start of the program, as a user starts it again while it runs: it hands its
    // arguments over and ends. Its exit status, -1 when it still runs after the time.
    int StartAgain(const std::vector<std::string>& arguments, int timeoutMilliseconds = 60000);
    // The running program's process id; -1 before a start.
    pid_t ProgramPid() const { return fProgram ? fProgram->Pid() : -1; }
    // Waits for the program to end; its exit status, -1 when it still runs after the time.
    int WaitForExit(int timeoutMilliseconds = 60000);
    // The shown top-level windows of the program, in the order they were made.
    std::vector<Window> ProgramWindows() const;
    // Asks the window to close as a window manager does; the program's exit status, -1 when
    // it still runs after the timeout.
    int Quit(int timeoutMilliseconds = 60000);
    // The "app_context" of the settings file the program wrote.
    PMessage StoredContext() const;

    // The left button (or another) clicked at a point of the program's window.
    bool Click(int x, int y, int button = 1);
    // A click with a modifier key ("shift", "ctrl") held from before the press to after the
    // release.
    bool ClickWith(const std::string& modifier, int x, int y, int button = 1);
    // The pointer to a point of the program's window (or of another of its windows).
    bool MoveTo(int x, int y);
    bool MoveTo(Window window, int x, int y);
    // A mouse button clicked where the pointer is (4 and 5: the wheel up and down, 6 and 7
    // the sideways wheel to the left and right), that many times.
    bool ClickHere(int button, int times = 1);
    // The wheel turned that many notches towards the user (button 5) at a point, with a
    // modifier key ("shift") held throughout.
    bool WheelWith(const std::string& modifier, int x, int y, int notches);
    // The left button pressed at one point of the program's window, moved in steps to
    // another and let go there, as a user drags.
    bool Drag(int fromX, int fromY, int toX, int toY);
    // A key or a combination ("Return", "ctrl+a"), pressed and released (that many times).
    bool Key(const std::string& key, int times = 1);
    // Text typed key by key.
    bool Type(const std::string& text);

    WindowPicture Grab() const { return Grab(fWindow); }
    WindowPicture Grab(Window window) const;
    // Waits until the window's picture differs from before, then until it has held still
    // for a while; the picture then. An empty picture when nothing changed in time.
    WindowPicture WaitForChange(const WindowPicture& before, int timeoutMilliseconds = 30000) const;
    WindowPicture WaitForChange(Window window, const WindowPicture& before, int timeoutMilliseconds = 30000) const;
    // Waits until the window's picture has held still for a while.
    WindowPicture WaitForStill(Window window, int timeoutMilliseconds = 30000) const;

    // Waits until the window's picture passes the test; false after the time.
    bool WaitForPicture(Window window, const std::function<bool(const WindowPicture&)>& test,
        int timeoutMilliseconds = 30000) const;

    // The shown top-level windows titled so, in the order they were made.
    std::vector<Window> ShownWindows(const char* title) const;
    // Waits until that many windows titled so are shown; false after the time.
    bool WaitForShown(const char* title, size_t count, int timeoutMilliseconds = 30000) const;
    // The screen's root window; its picture shows the menus too.
    Window Screen() const { return DefaultRootWindow(fDisplay); }

    // Saves the program's window (or the whole screen) as name.png beside the test program.
    bool Screenshot(const std::string& name) const;
    bool ScreenshotOfScreen(const std::string& name) const;

private:
    bool xdotool(const std::vector<std::string>& arguments) const;
    std::string windowId() const;

    testing_support::TempFolder fHome;
    testing_support::XvfbServer fServer;
    Display* fDisplay = nullptr;
    std::unique_ptr<testing_support::WindowManager> fWindowManager;
    std::unique_ptr<testing_support::ChildProcess> fProgram;
    std::vector<std::string> fEnvironment;
    Window fWindow = 0;
};
