// UIWindowSDL: the platform window on SDL2. Its SDL window, renderer and streaming texture
// are made, changed and destroyed on the main thread; other threads push window user
// events. The main loop draws the window's bitmap and presents it.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "core/PString.h"
#include "ui/platform/TextEditingSDL.h"
#include "ui/platform/WindowList.h"
#include "ui/window/UIWindowBase.h"

class PApplication;
template <typename Job>
class ProcessorThread;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

// Threads: the SDL objects are the main thread's. fFunctionMutex guards fFunctions;
// fStateMutex guards the title, the stored target frame and the normal frame. The surface
// and bitmap change under the window lock. Presses and releases run on the mouse job thread,
// which fMouseJobsMutex guards until Quit stops it; motion and the wheel are the main
// thread's.
class UIWindowSDL : public UIWindowBase, public SDLWindowPort {
public:
    UIWindowSDL(PRect frame, const char* name, const char* title, int32 kind, int32 flags,
        void* host, PApplication* application);
    ~UIWindowSDL() override;

    // Cancels a drag that started here and stops the mouse job thread (a press being
    // handled may take up to two seconds) before the window closes.
    void Quit() override;

    // SDLWindowPort (main thread).
    uint32 SDLWindowID() override;
    unsigned long NativeWindowHandle() override;
    void OnSDLEvent(const SDL_Event& event) override;
    bool DrawAndPresent(bool& texturesLost, bool alwaysPresent) override;
    bool RedrawForPresent(PRect& drawn);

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
    void Raise() override;
    void SetAlwaysOnTop(bool onTop) override;
    void SetTransparency(float opacity) override;
    void PlatformShow() override;
    void PlatformActivate() override;
    void PlatformHide() override;
    bool IsHidden() override;
    bool IsMinimized() override;
    void Restore() override;
    bool IsMaximized() override;
    PRect NormalFrame() override;
    void Maximize() override;
    uint64 ActivationOrder() override { return fActivationOrder.load(); }
    bool IsActive() override;
    bool HasKeyboardFocus() override;
    void SetKeyboardHook(bool on, bool viaMainThread) override;
    void AfterTextEditing() override {}
    void AllocateSurface(int32 width, int32 height) override;
    PBitmap* Surface() override { return &fBitmap; }
    void RequestRedraw(PRect) override {}
    void Present(PRect) override {}
    bool CanDrawImmediately() override { return false; }
    void ClosePlatformWindow() override;
    void GetMouse(PPoint* position, int32* buttons) override;
    int32 AskOkCancel(const char* title, const char* text) override;
    int32 AskYesNo(const char* title, const char* text) override;
    int32 AskYesNoCancel(const char* title, const char* text) override;
    void ShowAlert(const char* title, const char* text, bool error) override;
    UIMenuItem* TrackPopupMenu(PPoint point, UIPopUp* menu) override;
    void ShowShellContextMenu(PPoint point, std::vector<std::string> paths) override;
    void SetCursor(int32 kind) override;
    // A left press at the point, through SDL's queue as a real press comes.
    void PostMouseDown(PPoint point) override;
    uint32 ModifierKeysNow() override;
    void* NativeHandle() override;
    void* HostHandle() override { return fHost; }
    bool HasSmoothResize() override { return true; }
    void RunOnMainThread(std::function<void()> function) override;
    void SetModalFor(UIWindowBase*) override {}
    std::unique_ptr<UIDragPlatform> CreateDragPlatform(const PMessage& message,
        PBitmap* mainImage, PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage) override;
    TextEditingPort* TextEditing() override { return &fTextEditing; }

    SDL_Window* Window() const { return fWindow; }
    // Whether SDL draws on a screen a user sees (not the dummy or offscreen driver).
    static bool OnRealScreen();

protected:
    void queueMouseRecord(const UIMouseButtonRecord& record) override;

private:
    // Motion or wheel waiting on the main thread for the window lock.
    struct PendingPointer {
        enum Kind { kMotion, kWheel, kWheelXY } kind;
        int32 x;
        int32 y;
        int32 buttons;
        int32 modifiers;
        float dx;
        float dy;
    };

    int32 createSDLWindow(PRect frame, const char* title);
    void destroySDLWindow();
    void handleUserEvent(int32 code, void* data1, void* data2);
    void handleWindowEvent(const SDL_Event& event);
    void frameChanged();
    void correctPlacement();
    PRect onScreen(PRect client);
    void handleCursorRequest(int32 code, void* data1);
    void applyWindowChanges();
    void handleKey(const SDL_Event& event);
    void postActivation(bool active);
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    void pointerCrossed();
    void pointerLeft();
    void modifierKeyChanged();
    void queuePointer(const PendingPointer& pointer);
    void deliverPendingPointer();
    void stopMouseJobs();
    PPoint windowPoint(int32 x, int32 y) const;
    // Main thread: whether the point (in window points) lies in the window's area.
    bool coversWindowPoint(PPoint point) const;
    bool inputForFlyingText(const SDL_Event& event);
    void flushPendingKey();
    void postPendingKey();
    void deliverDrop();
    void pushRequest(int32 code, void* data1 = nullptr, void* data2 = nullptr);

    PApplication* fApplication; // not owned
    void* fHost;                // not owned
    SDL_Window* fWindow = nullptr;
    SDL_Renderer* fRenderer = nullptr;
    SDL_Texture* fTexture = nullptr;
    SDL_Surface* fSurface = nullptr;
    PBitmap fBitmap;
    std::mutex fStateMutex;
    PString fTitle;
    PRect fTargetFrame;
    // The client frame while not maximised; kept while the window is maximised.
    PRect fNormalFrame;
    std::atomic<bool> fMaximized{false};
    std::atomic<uint64> fActivationOrder{0};
    // Main thread: the client frame asked for at creation, until the window manager has
    // placed the window and told its frame's borders (it places the frame, not the client
    // area, where the client area was asked for).
    bool fPlacementPending = false;
    int fPlacementMoves = 0;
    PRect fRequestedFrame;
    std::atomic<uint32> fWindowId{0};
    std::atomic<int32> fMinimumWidth{128};
    std::atomic<int32> fMinimumHeight{128};
    std::atomic<int32> fMaximumWidth{8192};
    std::atomic<int32> fMaximumHeight{8192};
    std::atomic<bool> fHidden{false};
    std::atomic<bool> fMinimized{false};
    std::atomic<bool> fActive{false};
    std::atomic<bool> fKeyboardFocus{false};
    std::atomic<bool> fKeyboardHook{false}; // the keyboard-hook state
    std::mutex fFunctionMutex;
    std::deque<std::function<void()>> fFunctions;
    std::vector<std::string> fDroppedFiles; // main thread
    TextEditingSDL fTextEditing{this};
    // Main thread: a size change or exposure waiting for the draw pass.
    bool fResizePending = false;
    bool fExposePending = false;
    int32 fPendingWidth = 0;
    int32 fPendingHeight = 0;
    // A key-down waits (main thread) up to 10 ms for the text it types.
    bool fKeyPending = false;
    int32 fPendingKey = 0;
    int32 fPendingModifiers = 0;
    uint32 fPendingStamp = 0;
    // Main thread: the mouse routing never makes it wait for the window lock; what came
    // while another thread held it is delivered at the next event or draw pass.
    std::vector<PendingPointer> fPendingPointer;
    // Two-axis once a wheel turned both ways at once; it never changes back.
    bool fTwoAxisWheel = false;
    std::mutex fMouseJobsMutex;
    std::unique_ptr<ProcessorThread<UIMouseButtonRecord>> fMouseJobs;
};

// Allocates a window without host; the application layer creates its windows through it.
UIWindowBase* CreatePlatformWindow(PRect frame, const char* name, const char* title,
    int32 kind, int32 flags, PApplication* application);
