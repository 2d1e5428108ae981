// OptionalWindowLock: holds a window's lock for a scope unless the window has none to give
// (closed, or bound to the quitting thread); the work then goes on without it.
#pragma once

#include "ui/window/UIWindowBase.h"

class OptionalWindowLock {
public:
    explicit OptionalWindowLock(UIWindowBase* window)
        : fWindow(window), fLocked(window != nullptr && window->LockWindow())
    {
    }
    ~OptionalWindowLock()
    {
        if (fLocked)
            fWindow->UnlockWindow();
    }
    OptionalWindowLock(const OptionalWindowLock&) = delete;
    OptionalWindowLock& operator=(const OptionalWindowLock&) = delete;

private:
    UIWindowBase* fWindow; // not owned
    bool fLocked;
};
