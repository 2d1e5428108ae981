// The delivering thread of a window's events and its last mouse presses.
#include "ui/window/WindowEvents.h"

#include <mutex>
#include <unordered_map>

namespace {

// The delivery state is kept per thread: each scope object saves the previous value and restores
// it when destroyed, so an inner delivery hands back to the outer one. The presses are shared by
// all threads in one map under sPressLock.
thread_local const UIWindowBase* tDeliveringWindow = nullptr;
thread_local int32 tCloseModifiers = -1;

std::mutex sPressLock;
std::unordered_map<const UIWindowBase*, WindowPress>& presses()
{
    // Never deleted, so the map stays usable while static objects are destroyed at exit.
    static auto* map = new std::unordered_map<const UIWindowBase*, WindowPress>();
    return *map;
}

} // namespace

DeliveringWindow::DeliveringWindow(const UIWindowBase* window) : fPrevious(tDeliveringWindow)
{
    tDeliveringWindow = window;
}

DeliveringWindow::~DeliveringWindow()
{
    tDeliveringWindow = fPrevious;
}

DeliveringCloseRequest::DeliveringCloseRequest(int32 modifiers) : fPrevious(tCloseModifiers)
{
    tCloseModifiers = modifiers;
}

DeliveringCloseRequest::~DeliveringCloseRequest()
{
    tCloseModifiers = fPrevious;
}

int32 CloseRequestModifiers()
{
    return tCloseModifiers;
}

bool IsDeliveringEvents(const UIWindowBase* window)
{
    // Outside a delivery the thread's value is null, which a null window would otherwise match.
    return window != nullptr && tDeliveringWindow == window;
}

void RecordWindowPress(const UIWindowBase* window, PPoint point, int32 modifiers)
{
    std::lock_guard<std::mutex> locker(sPressLock);
    presses()[window] = WindowPress{point, modifiers};
}

WindowPress LastWindowPress(const UIWindowBase* window)
{
    std::lock_guard<std::mutex> locker(sPressLock);
    auto found = presses().find(window);
    return found != presses().end() ? found->second : WindowPress{};
}

void ForgetWindowPresses(const UIWindowBase* window)
{
    std::lock_guard<std::mutex> locker(sPressLock);
    // Entries are keyed by address, so a leftover one would pass for a press of a later window
    // allocated there.
    presses().erase(window);
}
