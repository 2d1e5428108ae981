// The window guards and the warning box.
#include "ui/window/UIWindowGuards.h"

#include <cstdio>
#include <mutex>

#include "ui/window/UIWindowBase.h"

namespace {

// Holds back a window's redraws for a scope, with or without its lock, and shows warnings through
// a replaceable function guarded by a mutex.
std::mutex sBoxMutex;
WarningBoxFunction sBoxFunction;

} // namespace

UIWindowLocker::UIWindowLocker(UIWindowBase* window, bool redrawAtEnd)
    : fWindow(window), fRedrawAtEnd(redrawAtEnd)
{
    if (fWindow == nullptr)
        return;
    // The result is kept because the lock may be refused; updates are held back either way.
    fLocked = fWindow->LockWindow();
    fWindow->AllowUpdates(false, true);
}

UIWindowLocker::~UIWindowLocker()
{
    if (fWindow == nullptr)
        return;
    // Undone in reverse order, so the redraw is requested while the lock is still held.
    fWindow->AllowUpdates(true, fRedrawAtEnd);
    if (fLocked)
        fWindow->UnlockWindow();
}

UIWindowUpdateBlocker::UIWindowUpdateBlocker(UIWindowBase* window) : fWindow(window)
{
    if (fWindow != nullptr)
        fWindow->AllowUpdates(false, true);
}

UIWindowUpdateBlocker::~UIWindowUpdateBlocker()
{
    if (fWindow != nullptr)
        fWindow->AllowUpdates(true, true);
}

// A null text counts as empty; "Disk full" with code 5 gives "Disk full (error 5)".
PString WarningBoxText(const char* text, int32 errorCode)
{
    PString result(text != nullptr ? text : "");
    result.AppendString(PString::Format(" (error %d)", errorCode));
    return result;
}

void SetWarningBoxFunction(WarningBoxFunction function)
{
    std::lock_guard<std::mutex> lock(sBoxMutex);
    sBoxFunction = std::move(function);
}

void ShowWarningBox(const char* caption, const char* text, int32 errorCode)
{
    const PString message = WarningBoxText(text, errorCode);
    WarningBoxFunction function;
    {
        std::lock_guard<std::mutex> lock(sBoxMutex);
        // Copied so that an open box does not keep the mutex and block another warning.
        function = sBoxFunction;
    }
    if (function)
        function(caption, message.String());
    else
        fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", message.String());
}
