// Which thread is delivering a window's events, and where the window's mouse was last
// pressed: what code that waits for the user, or opens something at the last press, asks.
#pragma once

#include "core/PPoint.h"
#include "core/Types.h"

class UIWindowBase;

// Marks the calling thread as the one delivering an event of the window (a message of its
// looper, a mouse press or release) for the scope; nests. Kept per thread and never in the
// window, which a handler may delete.
class DeliveringWindow {
public:
    explicit DeliveringWindow(const UIWindowBase* window);
    ~DeliveringWindow();
    DeliveringWindow(const DeliveringWindow&) = delete;
    DeliveringWindow& operator=(const DeliveringWindow&) = delete;

private:
    const UIWindowBase* fPrevious;
};

// True on a thread while it delivers one of the window's events: whatever waits there for
// an answer given through the window (a button of a layer) waits for itself.
bool IsDeliveringEvents(const UIWindowBase* window);

// The modifier keys a window's close request ('_QRQ') carried in "modifiers", the keys held
// when it was made, for the scope of its delivery on the calling thread: the quit handler,
// which gets a fresh request, asks here. -1 outside one, or when it carried none.
class DeliveringCloseRequest {
public:
    explicit DeliveringCloseRequest(int32 modifiers);
    ~DeliveringCloseRequest();
    DeliveringCloseRequest(const DeliveringCloseRequest&) = delete;
    DeliveringCloseRequest& operator=(const DeliveringCloseRequest&) = delete;

private:
    int32 fPrevious;
};
int32 CloseRequestModifiers();

// The window's mouse presses, in window coordinates, with the modifier keys held (bits of
// '_KYD'): recorded as each is handed to the elements, forgotten when the window goes.
// (-1, -1) and no keys before the first. Any thread. A handler of a press, which may run
// after the pointer moved on and the keys went up, asks here for the press's own.
struct WindowPress {
    PPoint point{-1, -1};
    int32 modifiers = 0;
};
void RecordWindowPress(const UIWindowBase* window, PPoint point, int32 modifiers);
WindowPress LastWindowPress(const UIWindowBase* window);
void ForgetWindowPresses(const UIWindowBase* window);
