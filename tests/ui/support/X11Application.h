// A real application whose windows open on a private Xvfb server through SDL's X11 driver
// (software rendering, no OpenGL), with message boxes recorded instead of shown. Tests that
// click, type and take screenshots with xdotool and xwd start here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/RecordingMessageBoxes.h"

class UIWindowSDL;

class X11Application {
public:
    // Starts the server and SDL's video; Started() says whether both came up.
    X11Application();
    ~X11Application();
    X11Application(const X11Application&) = delete;
    X11Application& operator=(const X11Application&) = delete;

    bool Started() const { return fStarted; }
    const testing_support::XvfbServer& Server() const { return fServer; }
    RecordingMessageBoxes& Boxes() { return fBoxes; }

    // Runs the scenario on the application looper while this thread runs the main loop;
    // returns when the scenario has returned and the application has quit.
    void Run(std::function<void()> scenario);

    // Runs a program against the server (xdotool, xwd, ...); its exit status.
    int Command(const std::vector<std::string>& arguments) const { return fServer.Run(arguments); }
    // Waits until a window titled exactly title is mapped.
    bool WaitForWindow(const std::string& title) const;
    // Saves the window titled title as name.png beside the test program, for a person to
    // look at (the program's X11 window, drawn as the user sees it).
    bool Screenshot(const std::string& title, const std::string& name) const;
    // The same of the screen's top left corner of that size ("500x300"): menu windows lie
    // outside the program window.
    bool ScreenshotOfScreen(const std::string& name, const std::string& size) const;

private:
    testing_support::XvfbServer fServer;
    std::unique_ptr<testing_support::ScopedEnv> fDisplay;
    std::unique_ptr<testing_support::ScopedEnv> fDriver;
    std::unique_ptr<testing_support::ScopedEnv> fRenderer;
    std::unique_ptr<testing_support::ScopedEnv> fFramebuffer;
    testing_support::TempFolder fSettings;
    RecordingMessageBoxes fBoxes;
    bool fStarted = false;
};

// Asks a program window to close (as its close button does) and waits until it is gone.
// Forced, the request closes it whatever its handlers answer, as the application closes its
// windows at shut-down (a window whose editor went first refuses a plain request).
bool CloseProgramWindow(UIWindowSDL* window, bool forced = false);
