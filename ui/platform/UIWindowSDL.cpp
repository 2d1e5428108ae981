// The SDL platform window's life: its SDL window and renderer made and destroyed on the
// main thread, its surface, its mouse job thread and its quit.
#include "ui/platform/UIWindowSDL.h"
#include <SDL2/SDL.h>
#include <cstring>
#include "core/PClock.h"
#include "draw/SDLPixelFormatRecords.h"
#include "draw/UIColorManager.h"
#include "ui/ProcessorThread.h"
#include "ui/platform/Display.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/NativeWindow.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/window/ScreenPlacement.h"
#include "ui/window/UIDragSession.h"

namespace {

constexpr uint32 kStartHidden = 0x400000;
constexpr uint32 kAlwaysOnTop = 0x2000;
constexpr int32 kBorderlessKind = 4;

} // namespace

// The dummy and offscreen drivers have no screen a user sees, and no window manager.
bool UIWindowSDL::OnRealScreen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && strcmp(driver, "dummy") != 0 && strcmp(driver, "offscreen") != 0;
}

UIWindowSDL::UIWindowSDL(PRect frame, const char* name, const char* title, int32 kind,
    int32 flags, void* host, PApplication* application)
    : UIWindowBase(frame, name, title, kind, flags), fApplication(application), fHost(host),
      fTitle(title), fTargetFrame(frame), fNormalFrame(frame),
      fMouseJobs(std::make_unique<ProcessorThread<UIMouseButtonRecord>>(nullptr, 2000000))
{
    fMouseJobs->SharedState()->jobFunction = [this](UIMouseButtonRecord& record) {
        HandleMouseButton(record);
        return true;
    };
    WindowUserEventType();
    // Every window opens inside the usable area of the screen it opens on.
    CallOnMainThread([this, &frame, title] {
        if (OnRealScreen())
            frame = FitFrameToScreens(frame, UsableScreenAreas());
        createSDLWindow(frame, title);
    });
    // The main loop may draw the listed window already, and route the mouse to it (which
    // restarts the help timer): the surface and the timer come under the window lock.
    if (LockWindow()) {
        AllocateSurface(int32(frame.Width()), int32(frame.Height()));
        StartHelpTimer(SystemClock());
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
    stopMouseJobs();
    // Its callback reaches this object's platform operations.
    StopHelpTimer();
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
    // Kind 4 draws its own frame; option 0x2000 keeps it above other windows.
    if (WindowKind() == kBorderlessKind)
        sdlFlags |= SDL_WINDOW_BORDERLESS;
    if ((WindowFlags() & kAlwaysOnTop) != 0)
        sdlFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
    AddWindowToList(this);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A window surface is the X server's shared-memory image, not a texture of an OpenGL
    // renderer that SDL would make for it: the GL driver would load for every start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTargetFrame = frame;
        fNormalFrame = frame;
    }
    fRequestedFrame = frame;
    fPlacementPending = OnRealScreen();
    SDL_SetWindowMinimumSize(fWindow, 128, 128);
    SDL_SetWindowMaximumSize(fWindow, 8192, 8192);
    // Everything is drawn into the window's bitmap, so the renderer only copies it to the
    // screen: the software one does that into the window surface without loading a GL
    // driver and its shader compiler, which took most of the time to the first frame. The
    // accelerated ones remain for systems without window surfaces; SDL_RENDER_DRIVER still
    // chooses any driver by name.
    const uint32 tries[] = {SDL_RENDERER_SOFTWARE, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_ACCELERATED, 0};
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
    SetNativeWindowClass(fWindow, kProgramWindowClass);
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

void UIWindowSDL::Quit()
{
    // A drag or a modal mouse loop that started here runs inside a press on the job
    // thread: they end first, so that the press returns before the job thread is waited
    // for.
    RunOnMainThread([this] { UIDragSession::CancelFrom(this); });
    EndModalMouseLoops();
    stopMouseJobs();
    UIWindowBase::Quit();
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
    KeepSDLPixelFormatRecords();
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
