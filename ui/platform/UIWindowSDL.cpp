// The SDL platform window: creation and destruction on the main thread, the draw and
// present step, and the window operations as requests to the main thread.
#include "ui/platform/UIWindowSDL.h"
#include <SDL2/SDL.h>
#include <cmath>
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "draw/UIColorManager.h"
#include "ui/PApplication.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/platform/InputState.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/MouseCursor.h"
#include "ui/platform/NativeWindow.h"
#include "ui/platform/SDLKeys.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/window/UIDragSession.h"

namespace {

constexpr uint32 kStartHidden = 0x400000;

} // namespace

UIWindowSDL::UIWindowSDL(PRect frame, const char* name, const char* title, int32 kind,
    int32 flags, void* host, PApplication* application)
    : UIWindowBase(frame, name, title, kind, flags), fApplication(application), fHost(host),
      fTitle(title), fTargetFrame(frame)
{
    WindowUserEventType();
    CallOnMainThread([this, frame, title] { createSDLWindow(frame, title); });
    // The main loop may draw the listed window already: the surface changes under its lock.
    if (LockWindow()) {
        AllocateSurface(int32(frame.Width()), int32(frame.Height()));
        UnlockWindow();
    }
    AllowUpdates(false, false);
    SetRootElement(new UIColorBox(0xFF000000, 0), false, true, false);
    AllowUpdates(true, false);
    SetPlatformFrame(frame);
    Update();
}

UIWindowSDL::~UIWindowSDL()
{
    if (fWindow != nullptr)
        CallOnMainThread([this] { destroySDLWindow(); });
    fBitmap.SetTo(PRect(), PRect(), 4, nullptr);
    if (fSurface != nullptr)
        SDL_FreeSurface(fSurface);
}

UIWindowBase* CreatePlatformWindow(PRect frame, const char* name, const char* title,
    int32 kind, int32 flags, PApplication* application)
{
    return new UIWindowSDL(frame, name, title, kind, flags, nullptr, application);
}

int32 UIWindowSDL::createSDLWindow(PRect frame, const char* title)
{
    // Made hidden and shown once the renderer exists: an accelerated renderer may make SDL
    // replace the X window, which must not flash up first.
    const bool shown = (WindowFlags() & kStartHidden) == 0;
    uint32 sdlFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    AddWindowToList(this);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    for (int attempt = 0; attempt < 2 && fWindow == nullptr; ++attempt) {
        fWindow = SDL_CreateWindow(title, int(frame.left), int(frame.top), int(frame.Width()),
            int(frame.Height()), sdlFlags);
    }
    if (fWindow == nullptr) {
        PString text = PString::Format("Initialization error: could not create window (%s)",
            SDL_GetError());
        ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::Ok, "Initialization error",
            text.String());
        return 1;
    }
    fWindowId.store(SDL_GetWindowID(fWindow));
    fHidden.store(!shown);
    SDL_SetWindowMinimumSize(fWindow, 128, 128);
    SDL_SetWindowMaximumSize(fWindow, 8192, 8192);
    const uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_ACCELERATED, 0, SDL_RENDERER_SOFTWARE};
    for (uint32 rendererFlags : tries) {
        if (fRenderer == nullptr)
            fRenderer = SDL_CreateRenderer(fWindow, -1, rendererFlags);
    }
    if (fRenderer == nullptr) {
        PString text = PString::Format("Initialization error: could not create renderer (%s)\n",
            SDL_GetError());
        ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::Ok, "Initialization error",
            text.String());
        return 1;
    }
    SetNativeWindowClass(fWindow, "TuneForge");
    int outputWidth = 0;
    int windowWidth = 0;
    int height = 0;
    SDL_GetRendererOutputSize(fRenderer, &outputWidth, &height);
    SDL_GetWindowSize(fWindow, &windowWidth, &height);
    int scale = windowWidth > 0 ? outputWidth / windowWidth : 1;
    SetScale(scale == 2 ? 2 : 1);
    uint32 background = 0xFF000000;
    if (UIColorManager* colors = UIColorManager::Get())
        background = colors->GetColor(0xF00000) | 0xFF000000;
    SDL_SetRenderDrawColor(fRenderer, (background >> 16) & 0xFF, (background >> 8) & 0xFF,
        background & 0xFF, 255);
    SDL_RenderClear(fRenderer);
    if (shown)
        SDL_ShowWindow(fWindow);
    return 0;
}

void UIWindowSDL::destroySDLWindow()
{
    if (fTexture != nullptr)
        SDL_DestroyTexture(fTexture);
    if (fRenderer != nullptr)
        SDL_DestroyRenderer(fRenderer);
    if (fWindow != nullptr)
        SDL_DestroyWindow(fWindow);
    fTexture = nullptr;
    fRenderer = nullptr;
    fWindow = nullptr;
    fWindowId.store(0);
    RemoveWindowFromList(this);
}

void UIWindowSDL::ClosePlatformWindow()
{
    CallOnMainThread([this] { destroySDLWindow(); });
}

void UIWindowSDL::AllocateSurface(int32 width, int32 height)
{
    width = int32(float(width) * Scale());
    height = int32(float(height) * Scale());
    if (fSurface != nullptr && fSurface->w >= width && fSurface->h >= height)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurface(0, std::max(width, 1), std::max(height, 1), 32,
        0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (surface == nullptr) {
        ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "Fatal error",
            "Window surface allocation failed.\nThis may be a problem with the render driver.\n"
            "Select a different render driver under Settings / User Interface.");
        return;
    }
    // The main thread may already draw or update a window made on another thread.
    PMutexLocker locker(WindowLock());
    PRect bounds(0, 0, float(surface->w), float(surface->h));
    fBitmap.SetTo(bounds, bounds, 4, static_cast<uint8*>(surface->pixels));
    if (fSurface != nullptr)
        SDL_FreeSurface(fSurface);
    fSurface = surface;
}

uint32 UIWindowSDL::SDLWindowID()
{
    return fWindowId.load();
}

unsigned long UIWindowSDL::NativeWindowHandle()
{
    return fWindow != nullptr ? X11WindowOf(fWindow) : 0;
}

void* UIWindowSDL::NativeHandle()
{
    return reinterpret_cast<void*>(NativeWindowHandle());
}

// Brings the bitmap up to date; false at once when another thread holds the window lock.
bool UIWindowSDL::RedrawForPresent(PRect& drawn)
{
    if (!TryLockWindow())
        return false;
    if (fSurface == nullptr) {
        UnlockWindow();
        return false;
    }
    applyWindowChanges();
    if (HasPendingLayout())
        DoPendingLayout();
    bool result = false;
    if (IsDirty() || InvalidRect().IsValid()) {
        PRect rect = InvalidRect().IsValid() ? InvalidRect() : fBitmap.Bounds();
        rect = rect.Intersection(fBitmap.Bounds());
        DrawWindow(rect);
        drawn = rect;
        result = rect.IsValid();
    }
    UnlockWindow();
    return result;
}

// Size and exposure changes wait for the draw pass, which holds the window lock.
void UIWindowSDL::applyWindowChanges()
{
    if (fResizePending) {
        fResizePending = false;
        PlatformResized(fPendingWidth, fPendingHeight, true);
        Update();
    } else if (fExposePending) {
        Update();
    }
    fExposePending = false;
}

// The main thread never waits for the window lock: a window busy on another thread is
// drawn in a later pass. The upload happens under the lock, the present after it.
bool UIWindowSDL::DrawAndPresent(bool& texturesLost, bool alwaysPresent)
{
    flushPendingKey();
    if (fRenderer == nullptr || !TryLockWindow())
        return false;
    PRect rect(0, 0, -1, -1);
    bool drew = RedrawForPresent(rect);
    if (!drew && !alwaysPresent && !texturesLost) {
        UnlockWindow();
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(fRenderer, &width, &height);
    PRect whole(0, 0, float(width), float(height));
    if (texturesLost) {
        if (fTexture != nullptr)
            SDL_DestroyTexture(fTexture);
        fTexture = nullptr;
        rect = whole;
        texturesLost = false;
    } else if (fTexture != nullptr) {
        int textureWidth = 0;
        int textureHeight = 0;
        if (SDL_QueryTexture(fTexture, nullptr, nullptr, &textureWidth, &textureHeight) == 0
            && (textureWidth != width || textureHeight != height)) {
            SDL_DestroyTexture(fTexture);
            fTexture = nullptr;
            rect = whole;
        }
    }
    if (fTexture == nullptr) {
        fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888,
            SDL_TEXTUREACCESS_STREAMING, width, height);
        rect = whole;
    }
    bool uploaded = false;
    if (rect.IsValid() && fTexture != nullptr) {
        if (fBitmap.Width() < width || fBitmap.Height() < height) {
            PlatformResized(int32(float(width) / Scale()), int32(float(height) / Scale()), true);
            Update();
            RedrawForPresent(rect);
            rect = whole;
        }
        rect = rect.Intersection(fBitmap.Bounds()).Intersection(whole);
        if (uint8* pixels = fBitmap.PixelAddress(rect.left, rect.top)) {
            SDL_Rect area{int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height())};
            SDL_UpdateTexture(fTexture, &area, pixels, fBitmap.Width() * 4);
            uploaded = true;
        }
    }
    UnlockWindow();
    if (uploaded) {
        SDL_Rect source{0, 0, width, height};
        SDL_RenderCopy(fRenderer, fTexture, &source, nullptr);
    }
    SDL_RenderPresent(fRenderer);
    return true;
}

void UIWindowSDL::pushRequest(int32 code, void* data1, void* data2)
{
    if (IsMainThread())
        handleUserEvent(code, data1, data2);
    else
        PushWindowUserEvent(fWindowId.load(), code, data1, data2);
}

void UIWindowSDL::handleUserEvent(int32 code, void* data1, void* data2)
{
    switch (code) {
        case kRequestRunFunctions: {
            std::unique_lock<std::mutex> lock(fFunctionMutex);
            while (!fFunctions.empty()) {
                std::function<void()> function = std::move(fFunctions.front());
                fFunctions.pop_front();
                lock.unlock();
                function();
                lock.lock();
            }
            break;
        }
        case kRequestDestroyWindow:
            destroySDLWindow();
            if (data2 != nullptr)
                static_cast<Semaphore*>(data2)->Release(1);
            break;
        case kRequestHide:
            if (fWindow != nullptr)
                SDL_HideWindow(fWindow);
            break;
        case kRequestShow:
            if (fWindow != nullptr)
                SDL_ShowWindow(fWindow);
            break;
        case kRequestMove:
        case kRequestResize: {
            PRect target;
            {
                std::lock_guard<std::mutex> lock(fStateMutex);
                target = fTargetFrame;
            }
            if (fWindow == nullptr)
                break;
            if (code == kRequestMove)
                SDL_SetWindowPosition(fWindow, int(target.left), int(target.top));
            else
                SDL_SetWindowSize(fWindow, int(target.Width()), int(target.Height()));
            break;
        }
        case kRequestActivate:
            if (fWindow != nullptr)
                SDL_RaiseWindow(fWindow);
            break;
        case kRequestSizeLimits:
            if (fWindow != nullptr) {
                SDL_SetWindowMinimumSize(fWindow, fMinimumWidth.load(), fMinimumHeight.load());
                SDL_SetWindowMaximumSize(fWindow, fMaximumWidth.load(), fMaximumHeight.load());
            }
            break;
        case kRequestSetCursor:
        case kRequestRefreshCursor:
            handleCursorRequest(code, data1);
            break;
        case kRequestKeyboardHook:
            SetKeyboardHook(data1 != nullptr, false);
            break;
        default:
            break;
    }
}

void UIWindowSDL::OnSDLEvent(const SDL_Event& event)
{
    UpdateInputState(event);
    if (event.type == WindowUserEventType()) {
        handleUserEvent(event.user.code, event.user.data1, event.user.data2);
        return;
    }
    if (inputForFlyingText(event))
        return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            handleKey(event);
            break;
        case SDL_DROPBEGIN:
            fDroppedFiles.clear();
            break;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                fDroppedFiles.emplace_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_DROPCOMPLETE:
            deliverDrop();
            break;
        default:
            break;
    }
}

void UIWindowSDL::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            fKeyboardHook.store(false);
            PostWhat('_QRQ');
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            fResizePending = true;
            fPendingWidth = event.window.data1;
            fPendingHeight = event.window.data2;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            fExposePending = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            fHidden.store(false);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            fHidden.store(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            fMinimized.store(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            fMinimized.store(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            fActive.store(true);
            fKeyboardFocus.store(true);
            CallKeyboardHookFunction(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            fActive.store(false);
            fKeyboardFocus.store(false);
            CallKeyboardHookFunction(false);
            fKeyboardHook.store(false);
            FlyingTextFocusLost();
            break;
        default:
            break;
    }
}

// While a flying text field is open it takes the keys, the text and the presses on it; a
// press elsewhere ends it before the window sees the press.
bool UIWindowSDL::inputForFlyingText(const SDL_Event& event)
{
    const float scale = Scale();
    switch (event.type) {
        case SDL_KEYDOWN:
            return FlyingTextKeyDown(SDLKeyToKeyCode(event.key.keysym.sym),
                ModifierBits(event.key.keysym.mod));
        case SDL_TEXTINPUT:
            return FlyingTextInput(event.text.text);
        case SDL_MOUSEBUTTONDOWN:
            return FlyingTextMouseDown(PPoint(float(int32(float(event.button.x) * scale)),
                                           float(int32(float(event.button.y) * scale))),
                event.button.button == SDL_BUTTON_LEFT ? 1 : 0, event.button.clicks,
                CurrentModifiers());
        case SDL_MOUSEMOTION:
            return FlyingTextMouseMoved(PPoint(float(int32(float(event.motion.x) * scale)),
                                            float(int32(float(event.motion.y) * scale))),
                (event.motion.state & SDL_BUTTON_LMASK) != 0 ? 1 : 0);
        default:
            return false;
    }
}

// A key-down and the text it types arrive as two events; they make one '_KYD' when the
// text follows within 10 ms, so "mappedchar" carries the character the layout gives.
void UIWindowSDL::handleKey(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN) {
        postPendingKey();
        fKeyPending = true;
        fPendingKey = event.key.keysym.sym;
        fPendingModifiers = ModifierBits(event.key.keysym.mod);
        fPendingStamp = event.key.timestamp;
        return;
    }
    int32 mapped = FirstCharacterOf(event.text.text);
    if (fKeyPending && event.text.timestamp - fPendingStamp <= 10) {
        fKeyPending = false;
        PostKeyMessage(this, fPendingKey, mapped, fPendingModifiers);
    } else {
        postPendingKey();
        PostKeyMessage(this, 0, mapped, CurrentModifiers());
    }
}

// Files from other programs take the road of every drop: the element under the pointer
// that takes '_DRP' gets MessageDropped under the window lock; only when none does and no
// layer covers the point does the window's looper get the message. SDL reports no
// position before the drop, so there is no drag-over feedback for them.
void UIWindowSDL::deliverDrop()
{
    if (fDroppedFiles.empty())
        return;
    PPoint point;
    GetMouse(&point, nullptr);
    PMessage message('_DRP');
    for (const std::string& file : fDroppedFiles)
        message.AddString("file", file.c_str());
    fDroppedFiles.clear();
    DeliverDrop(this, PPoint(std::floor(point.x), std::floor(point.y)), &message, DROP_COPY);
}

void UIWindowSDL::flushPendingKey()
{
    if (fKeyPending && SDL_GetTicks() - fPendingStamp > 10)
        postPendingKey();
}

// A key that typed no text (or whose text came too late) goes out on its own, before
// anything that followed it.
void UIWindowSDL::postPendingKey()
{
    if (!fKeyPending)
        return;
    fKeyPending = false;
    PostKeyMessage(this, fPendingKey, 0, fPendingModifiers);
}

PPoint UIWindowSDL::ConvertToScreen(PPoint point)
{
    PRect frame = ScreenFrame();
    return PPoint(point.x / Scale() + frame.left, point.y / Scale() + frame.top);
}

PPoint UIWindowSDL::ConvertFromScreen(PPoint point)
{
    PRect frame = ScreenFrame();
    return PPoint((point.x - frame.left) * Scale(), (point.y - frame.top) * Scale());
}

PRect UIWindowSDL::Bounds()
{
    return PRect(0, 0, float(fBitmap.Width()), float(fBitmap.Height()));
}

PRect UIWindowSDL::ScreenFrame()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fTargetFrame;
}

void UIWindowSDL::MoveTo(PPoint point)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTargetFrame = PRect(point.x, point.y, point.x + fTargetFrame.Width(),
            point.y + fTargetFrame.Height());
    }
    pushRequest(kRequestMove);
}

bool UIWindowSDL::ResizeTo(float width, float height, bool)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTargetFrame.right = fTargetFrame.left + width;
        fTargetFrame.bottom = fTargetFrame.top + height;
    }
    pushRequest(kRequestResize);
    return true;
}

void UIWindowSDL::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
    float maxHeight)
{
    fMinimumWidth.store(int32(minWidth));
    fMaximumWidth.store(int32(maxWidth));
    fMinimumHeight.store(int32(minHeight));
    fMaximumHeight.store(int32(maxHeight));
    pushRequest(kRequestSizeLimits);
}

void UIWindowSDL::GetSizeLimits(int32* minWidth, int32* maxWidth, int32* minHeight,
    int32* maxHeight)
{
    *minWidth = fMinimumWidth.load();
    *maxWidth = fMaximumWidth.load();
    *minHeight = fMinimumHeight.load();
    *maxHeight = fMaximumHeight.load();
}

const char* UIWindowSDL::Title()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fTitle.String();
}

void UIWindowSDL::SetTitle(const char* title)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTitle.SetTo(title);
    }
    RunOnMainThread([this] {
        std::lock_guard<std::mutex> lock(fStateMutex);
        if (fWindow != nullptr)
            SDL_SetWindowTitle(fWindow, fTitle.String());
    });
}

void UIWindowSDL::Raise()
{
    pushRequest(kRequestActivate);
}

void UIWindowSDL::SetAlwaysOnTop(bool onTop)
{
    RunOnMainThread([this, onTop] {
        if (fWindow != nullptr)
            SDL_SetWindowAlwaysOnTop(fWindow, onTop ? SDL_TRUE : SDL_FALSE);
    });
}

void UIWindowSDL::PlatformShow()
{
    pushRequest(kRequestShow);
}

void UIWindowSDL::PlatformActivate()
{
    FinishFlyingTextControl(1);
    pushRequest(kRequestActivate);
}

void UIWindowSDL::PlatformHide()
{
    FinishFlyingTextControl(1);
    pushRequest(kRequestHide);
}

bool UIWindowSDL::IsHidden()
{
    return fHidden.load();
}

bool UIWindowSDL::IsMinimized()
{
    return fMinimized.load();
}

void UIWindowSDL::Restore()
{
    RunOnMainThread([this] {
        if (fWindow != nullptr)
            SDL_RestoreWindow(fWindow);
    });
}

bool UIWindowSDL::IsActive()
{
    return fActive.load();
}

bool UIWindowSDL::HasKeyboardFocus()
{
    return fKeyboardFocus.load() || fKeyboardHook.load();
}

void UIWindowSDL::GetMouse(PPoint* position, int32* buttons)
{
    PPoint screen = MousePosition();
    if (position != nullptr)
        *position = ConvertFromScreen(screen);
    if (buttons != nullptr)
        *buttons = MouseButtons();
}

int32 UIWindowSDL::AskOkCancel(const char* title, const char* text)
{
    return ShowMessageBox(MessageBoxIcon::Question, MessageBoxButtons::OkCancel, title, text,
        fWindow);
}

int32 UIWindowSDL::AskYesNo(const char* title, const char* text)
{
    return ShowMessageBox(MessageBoxIcon::Question, MessageBoxButtons::YesNo, title, text,
        fWindow);
}

int32 UIWindowSDL::AskYesNoCancel(const char* title, const char* text)
{
    return ShowMessageBox(MessageBoxIcon::Question, MessageBoxButtons::YesNoCancel, title, text,
        fWindow);
}

void UIWindowSDL::ShowAlert(const char* title, const char* text, bool error)
{
    ShowMessageBox(error ? MessageBoxIcon::Error : MessageBoxIcon::Warning,
        MessageBoxButtons::Ok, title, text, fWindow);
    SetMouseCursor(0, this);
}

void UIWindowSDL::RunOnMainThread(std::function<void()> function)
{
    {
        std::lock_guard<std::mutex> lock(fFunctionMutex);
        fFunctions.push_back(std::move(function));
    }
    pushRequest(kRequestRunFunctions);
}
