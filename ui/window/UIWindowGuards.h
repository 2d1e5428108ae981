// Scoped guards around changes of a window's elements, and the plain warning box.
#pragma once

#include <functional>

#include "core/PString.h"

class UIWindowBase;

// Takes the window lock (while the window is open and the lock is not bound to another
// thread) and holds back redraws until the guard ends; nests.
class UIWindowLocker {
public:
    UIWindowLocker(UIWindowBase* window, bool redrawAtEnd = true);
    ~UIWindowLocker();
    UIWindowLocker(const UIWindowLocker&) = delete;
    UIWindowLocker& operator=(const UIWindowLocker&) = delete;

    bool IsLocked() const { return fLocked; }

private:
    UIWindowBase* fWindow; // not owned; may be null
    bool fRedrawAtEnd;
    bool fLocked = false;
};

// Holds back a window's redraws for a scope without locking it.
class UIWindowUpdateBlocker {
public:
    explicit UIWindowUpdateBlocker(UIWindowBase* window);
    ~UIWindowUpdateBlocker();
    UIWindowUpdateBlocker(const UIWindowUpdateBlocker&) = delete;
    UIWindowUpdateBlocker& operator=(const UIWindowUpdateBlocker&) = delete;

private:
    UIWindowBase* fWindow; // not owned; may be null
};

// The text a warning box shows: the text followed by " (error %d)".
PString WarningBoxText(const char* text, int32 errorCode);
// Shows the box through the installed box function (the platform window installs a
// native message box; without one the text goes to stderr) and returns when it closed.
void ShowWarningBox(const char* caption, const char* text, int32 errorCode);
using WarningBoxFunction = std::function<void(const char* caption, const char* text)>;
void SetWarningBoxFunction(WarningBoxFunction function);
