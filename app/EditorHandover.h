// The quit's handover of every editor to its window's thread: there the editor leaves its
// window after whatever its handlers are doing, and gives its window-state record back.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/PBuffer.h"
#include "core/Types.h"

class EditorWindows;
class PlimoEditor;
class UIWindowBase;

// One editor at the quit and, once it left its window, its window-state record. An editor
// whose window closed on its own meanwhile has none.
struct LeavingEditor {
    PlimoEditor* editor = nullptr;
    PBuffer state;
    bool saved = false;
};

// Every leaving handed over is waited for: it ran on its window's thread, or the window
// ended first and freed it unrun. The LeavingEditor objects outlive WaitForAll.
class EditorHandover {
public:
    explicit EditorHandover(EditorWindows& editors);
    EditorHandover(const EditorHandover&) = delete;
    EditorHandover& operator=(const EditorHandover&) = delete;

    // Queues the leaving on the window's thread; the window must not end while this runs.
    void Post(UIWindowBase* window, LeavingEditor& leaving);
    // An editor without a window: saved and deleted on this thread.
    void LeaveHere(LeavingEditor& leaving);
    void WaitForAll();

private:
    struct Pending {
        std::mutex lock;
        std::condition_variable done;
        int32 count = 0;
    };
    class Ticket;

    static void leaveOnWindowThread(EditorWindows& editors, UIWindowBase* window, LeavingEditor& leaving);

    EditorWindows& fEditors;
    std::shared_ptr<Pending> fPending;
};
