// A colour box that records the mouse calls it gets, and a window of two of them side by
// side, for the tests of the SDL window's mouse.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/PApplication.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"
#include "ui/widgets/UIColorBox.h"

struct MouseEvent {
    std::string kind; // "down", "up", "moved", "wheel", "wheelxy"
    PPoint point;
    int32 buttons = 0;
    int32 clicks = 0;
    int32 modifiers = 0;
    int32 transit = 0;
    float dx = 0;
    float dy = 0;
    bool onMainThread = false;
    uint32 thread = 0;
};

// A colour box that records what the mouse routing hands it; a press handler may stand in
// for what a real element does on a press.
class RecordingBox : public UIColorBox {
public:
    explicit RecordingBox(uint32 color) : UIColorBox(color, 0)
    {
        SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS);
        SetSizeLimits(1, 64000, 1, 64000, 1, 1);
    }

    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override
    {
        MouseEvent event = make("down", point);
        event.buttons = int32(buttons);
        event.clicks = clicks;
        event.modifiers = int32(modifiers);
        add(event);
        if (onPress)
            onPress();
    }
    void MouseUp(PPoint point) override { add(make("up", point)); }
    void MouseMoved(PPoint point, UITransitMode transit, PMessage*) override
    {
        MouseEvent event = make("moved", point);
        event.transit = transit;
        add(event);
    }
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override
    {
        MouseEvent event = make("wheel", point);
        event.dy = delta;
        event.modifiers = int32(modifiers);
        add(event);
    }
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override
    {
        MouseEvent event = make("wheelxy", point);
        event.dx = dx;
        event.dy = dy;
        event.modifiers = int32(modifiers);
        add(event);
    }

    std::vector<MouseEvent> Events()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fEvents;
    }
    // Waits for the next event (after those already taken) and hands it out.
    bool Next(MouseEvent* event, int32 milliseconds = 3000)
    {
        if (!WaitUntil([&] { return Events().size() > fTaken; }, milliseconds))
            return false;
        *event = Events()[fTaken++];
        return true;
    }
    // Takes every event that came so far.
    void Skip() { fTaken = Events().size(); }

    std::function<void()> onPress;

private:
    MouseEvent make(const char* kind, PPoint point)
    {
        MouseEvent event;
        event.kind = kind;
        event.point = point;
        event.onMainThread = IsMainThread();
        event.thread = CurrentThreadId();
        return event;
    }
    void add(const MouseEvent& event)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fEvents.push_back(event);
    }

    std::mutex fMutex;
    std::vector<MouseEvent> fEvents;
    size_t fTaken = 0;
};

// A window whose root is a row of two recording boxes, each half the window.
struct TwoBoxes {
    UIWindowSDL* window = nullptr;
    RecordingBox* left = nullptr;
    RecordingBox* right = nullptr;

    TwoBoxes(PRect frame, const char* title)
    {
        window = new UIWindowSDL(frame, "mouse", title, 0, 0, nullptr, PApplication::Current());
        auto* root = new UIElement(1, "root", 1, 1);
        left = new RecordingBox(0xff306090);
        right = new RecordingBox(0xff903060);
        root->AddChild(left);
        root->AddChild(right);
        window->LockWindow();
        window->SetRootElement(root, false, true, false);
        window->UnlockWindow();
        window->Show();
    }
    // Closes the window, also after a failed assertion, and waits until the main thread
    // destroyed it: the application quits only after that.
    ~TwoBoxes()
    {
        SDLWindowPort* port = window;
        if (IsValidWindow(port))
            window->PostWhat('_QRQ');
        while (IsValidWindow(port))
            Snooze(5000);
    }
};
