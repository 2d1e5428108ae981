// TestWindow: a UIWindowBase over a memory bitmap with a scripted mouse, a manual clock, a
// scripted keyboard and clipboard, so element behaviour is tested without a display. Create
// it with new: Quit deletes it (or delete it when it never ran).
// Unlike the platform window, a fresh test window has no root element (RootElement() is
// null): give it one with SetRootElement before adding children.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ManualClock.h"
#include "core/PString.h"
#include "ui/window/TextEditingPort.h"
#include "ui/window/UIWindowBase.h"

// Thread-safe: fMutex guards the scripted answers and the records; the bitmap and the
// drawing records are changed under the window lock.
class TestWindow : public UIWindowBase {
public:
    explicit TestWindow(PRect frame = PRect(0, 0, 400, 300), const char* name = "test window",
        int32 flags = 0);
    ~TestWindow() override;

    // The scripted mouse: GetMouse answers what was set last, or steps through a script
    // (one entry per call, the last one staying).
    void SetMouse(PPoint position, int32 buttons);
    // The modifier keys held (bits of '_KYD': 1 Shift, 2 Ctrl, 4 Alt).
    void SetModifiers(uint32 modifiers) { fModifiers.store(modifiers); }
    uint32 ModifierKeysNow() override { return fModifiers.load(); }
    // Drags reach every test window alive, the one made last on top where they overlap.
    std::unique_ptr<UIDragPlatform> CreateDragPlatform(const PMessage& message,
        PBitmap* mainImage, PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage) override;
    void ScriptMouse(std::vector<std::pair<PPoint, int32>> steps);
    // The animation clock; the "anim" thread stays off unless asked for, and Tick runs the
    // queued animations once at the clock's time.
    ManualClock& Clock() { return fClock; }
    // The window's timer service (Timer) runs on the manual clock too; call it before the
    // service is first used.
    void UseManualClockForTimers() { fManualTimers = true; }
    void UseAnimThread(bool use) { setRunsAnimThread(use); }
    void Tick();
    int64 Now() override { return fClock.Now(); }

    // Answers the next Ask* calls take, in order (-1 when none is left).
    void QueueAnswer(int32 answer);
    // The keyboard, standing for the platform window on the main thread (the calling
    // thread). Keys use the framework's key codes and modifier bits. A key that no open
    // flying text field takes is posted as '_KYD' and listed in PassedKeys.
    void PressKey(int32 key, int32 modifiers = 0);
    // Each character as its key press followed by its text, as a keyboard types it.
    void TypeText(const char* text, int32 modifiers = 0);
    // The keys the window got (key code and modifiers), in order.
    std::vector<std::pair<int32, int32>> PassedKeys();
    // The clipboard and where the input method was told the caret is.
    void SetClipboard(const char* text);
    std::string Clipboard();
    PRect TextInputRect();
    TextEditingPort* TextEditing() override { return &fTextEditing; }
    std::vector<std::string> Alerts();
    // The shell context menus asked for: the paths of each, in order.
    std::vector<std::vector<std::string>> ShellMenus();
    void ShowShellContextMenu(PPoint point, std::vector<std::string> paths) override;

    // Runs the main thread's draw pass once: pending layout, then drawing.
    void DrawPass();
    // How often RequestRedraw was called and the last rectangle it got.
    int32 RedrawRequests();
    PRect LastRedrawRect();
    int32 CloseCalls();
    bool Shown() const { return fShown; }

    PPoint ConvertToScreen(PPoint point) override;
    PPoint ConvertFromScreen(PPoint point) override;
    PRect Bounds() override;
    PRect ScreenFrame() override;
    void MoveTo(PPoint point) override;
    bool ResizeTo(float width, float height, bool flag) override;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight,
        float maxHeight) override;
    void GetSizeLimits(int32* minWidth, int32* maxWidth, int32* minHeight,
        int32* maxHeight) override;
    const char* Title() override;
    void SetTitle(const char* title) override;
    void Raise() override {}
    void SetAlwaysOnTop(bool) override {}
    void SetTransparency(float) override {}
    void PlatformShow() override { fShown = true; }
    void PlatformActivate() override {}
    void PlatformHide() override { fShown = false; }
    bool IsHidden() override { return !fShown; }
    bool IsMinimized() override { return false; }
    void Restore() override {}
    bool IsActive() override { return fShown; }
    bool HasKeyboardFocus() override { return fShown; }
    void SetKeyboardHook(bool, bool) override {}
    void AfterTextEditing() override {}
    void AllocateSurface(int32 width, int32 height) override;
    PBitmap* Surface() override { return fSurface.get(); }
    void RequestRedraw(PRect rect) override;
    void Present(PRect) override {}
    bool CanDrawImmediately() override { return false; }
    void ClosePlatformWindow() override;
    void GetMouse(PPoint* position, int32* buttons) override;
    int32 AskOkCancel(const char* title, const char* text) override;
    int32 AskYesNo(const char* title, const char* text) override;
    int32 AskYesNoCancel(const char* title, const char* text) override;
    void ShowAlert(const char* title, const char* text, bool error) override;
    UIMenuItem* TrackPopupMenu(PPoint, UIPopUp*) override { return nullptr; }
    void PostMouseDown(PPoint point) override;
    void* NativeHandle() override { return nullptr; }
    void* HostHandle() override { return nullptr; }
    void RunOnMainThread(std::function<void()> function) override;
    void SetModalFor(UIWindowBase*) override {}

protected:
    PClock& timerClock() override;

private:
    class ScriptedTextEditing : public TextEditingPort {
    public:
        void SetTextInputRect(const PRect& rect) override;
        std::string ClipboardText() override;
        void SetClipboardText(const std::string& text) override;
        std::mutex mutex;
        std::string clipboard;
        PRect inputRect;
    };

    int32 nextAnswer();

    std::mutex fMutex;
    ManualClock fClock;
    std::unique_ptr<PBitmap> fSurface;
    PRect fScreenFrame;
    PString fTitle;
    int32 fLimits[4] = {0, 64000, 0, 64000};
    PPoint fMouse;
    int32 fButtons = 0;
    std::deque<std::pair<PPoint, int32>> fMouseScript;
    std::deque<int32> fAnswers;
    ScriptedTextEditing fTextEditing;
    std::vector<std::pair<int32, int32>> fPassedKeys;
    std::vector<std::string> fAlerts;
    std::vector<std::vector<std::string>> fShellMenus;
    int32 fRedrawRequests = 0;
    PRect fLastRedraw;
    int32 fCloseCalls = 0;
    std::atomic<bool> fShown{false};
    std::atomic<uint32> fModifiers{0};
    bool fManualTimers = false;
};
