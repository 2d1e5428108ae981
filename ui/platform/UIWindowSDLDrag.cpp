// Drags from an SDL window: the pointer and keys of the main loop drive the session; on
// X11 the files also go out to other programs through XDND, with drag cursors made from
// the dragged images.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "platform/X11Cursor.h"
#include "platform/XdndSource.h"
#include "ui/PApplication.h"
#include "ui/platform/DragCursor.h"
#include "ui/platform/InputState.h"
#include "ui/platform/NativeWindow.h"
#include "ui/platform/SDLDrag.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/SysWMEvent.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/window/UIDragSession.h"

namespace {

// How long a drop on another program may take before the drag counts as refused.
constexpr int64 kFinishTimeout = 5000000;
// How soon a drop on a window busy on another thread is tried again.
constexpr int64 kRetryDelay = 10000;

// The values index fImages, fCursors, fThemeCursors and the theme names alike, so their order must
// match in all four.
enum CursorSlot { kMainCursor, kCopyCursor, kLinkCursor };

class SDLDragPlatform;
// Main thread: the drag that takes the main loop's events.
SDLDragPlatform* sActive = nullptr;
// Raised by each Begin. A delayed task keeps the number of its drag and does nothing once another
// drag is active: a task of drag 3 finds 4 and leaves it alone.
int64 sGeneration = 0;

// Only a '_DRP' message gives a list; any other yields an empty string. The "file" strings are
// read from index 0 until FindString fails.
std::string uriListOf(const PMessage& message)
{
    if (message.what != '_DRP')
        return {};
    std::vector<std::string> paths;
    const char* path = nullptr;
    for (int32 i = 0; message.FindString("file", &path, i) == P_OK; i++)
        paths.emplace_back(path);
    return platform::FileUriList(paths);
}

// Null for a null port and for a port that is not a UIWindowSDL, so callers test the result.
UIWindowSDL* windowOf(SDLWindowPort* port)
{
    return dynamic_cast<UIWindowSDL*>(port);
}

// Threads: made on the dragging thread, used on the main thread only from Begin to End.
class SDLDragPlatform : public UIDragPlatform {
public:
    // The URI list is built here, so the message itself is not kept. Only a copy image turns on
    // the cursors per effect; a link image alone does not.
    SDLDragPlatform(UIWindowSDL* source, const PMessage& message, PBitmap* mainImage,
        PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage)
        : fSource(source), fUriList(uriListOf(message)), fHotSpot(hotSpot),
          fMoreEffects(copyImage != nullptr)
    {
        // The images belong to the caller, who waits until the drag ends.
        fImages[kMainCursor] = mainImage;
        fImages[kCopyCursor] = copyImage;
        fImages[kLinkCursor] = linkImage;
    }

    // Sets up cursors and XDND before the session gets its first pointer call, since that call may
    // already ask for windows or cursors.
    bool Begin(UIDragSession* session) override
    {
        fSession = session;
        fGeneration = ++sGeneration;
        fDisplay = X11DisplayOf(fSource->Window());
        if (fDisplay != nullptr) {
            makeCursors();
            fXdnd = std::make_unique<platform::XdndSource>(fDisplay,
                fSource->NativeWindowHandle(), fUriList);
            // If XDND cannot start, the drag goes on without it: SDL's own mouse events then drive
            // the session, and drops outside the program are refused.
            if (!fXdnd->Start(fCursors[kMainCursor]))
                fXdnd.reset();
        }
        sActive = this;
        // A release that came before the drag began already ended it.
        const int32 modifiers = CurrentModifiers();
        if ((MouseButtons() & 3) != 0)
            session->PointerMoved(MousePosition(), modifiers);
        else
            session->PointerReleased(MousePosition(), modifiers);
        return true;
    }

    // With XDND, walks the chain of X windows at the point and returns the first that belongs to
    // this program. The result stays in fUnder, where Outside reads its target.
    UIWindowBase* WindowAt(PPoint screen) override
    {
        PMutexLocker locker(WindowListMutex());
        if (fXdnd != nullptr) {
            fUnder = fXdnd->WindowsAt(int(screen.x), int(screen.y));
            for (unsigned long window : fUnder.chain) {
                if (UIWindowSDL* found = windowOf(FindWindowByNativeHandle(window)))
                    return found;
            }
            return nullptr;
        }
        // Without XDND the list order decides: where two visible windows overlap, the earlier
        // entry wins.
        for (int32 i = 0; i < CountWindows(); i++) {
            UIWindowSDL* window = windowOf(::WindowAt(i));
            if (window != nullptr && !window->IsHidden() && window->ScreenFrame().Contains(screen))
                return window;
        }
        return nullptr;
    }

    bool IsLive(UIWindowBase* window) override
    {
        return IsValidWindow(dynamic_cast<UIWindowSDL*>(window));
    }

    // Uses the target that the last WindowAt call stored, so WindowAt must have run for this point
    // first.
    void Outside(PPoint screen, int32 effect) override
    {
        if (fXdnd != nullptr)
            fXdnd->Over(fUnder.target, fUnder.version, int(screen.x), int(screen.y), effect);
    }

    void LeaveOutside() override
    {
        if (fXdnd != nullptr)
            fXdnd->Leave();
    }

    // False means that nothing was dropped. True means only that the drop was sent: the session
    // finishes later, through a kFinished event or the timeout below.
    bool DropOutside(int32) override
    {
        if (fXdnd == nullptr || !fXdnd->Drop())
            return false;
        if (PApplication* application = PApplication::Current()) {
            // The task captures the number and not this object, which may be gone when the task
            // runs.
            const int64 generation = fGeneration;
            application->TaskQueue()->AddTask(nullptr, nullptr, nullptr, [generation] {
                if (sActive != nullptr && sActive->fGeneration == generation)
                    sActive->fSession->Finish(DROP_NONE);
            }, nullptr, SystemTime() + kFinishTimeout);
        }
        return true;
    }

    // Guarded by the generation as in DropOutside, so a retry that comes after the drag has ended
    // does nothing.
    void RetryLater() override
    {
        if (PApplication* application = PApplication::Current()) {
            const int64 generation = fGeneration;
            application->TaskQueue()->AddTask(nullptr, nullptr, nullptr, [generation] {
                if (sActive != nullptr && sActive->fGeneration == generation)
                    sActive->fSession->RetryDrop();
            }, nullptr, SystemTime() + kRetryDelay);
        }
    }

    // With more effects each effect has its cursor; otherwise the main cursor shows
    // throughout, or the theme's when there is none.
    void ShowCursor(int32 effect) override
    {
        if (fXdnd == nullptr)
            return;
        unsigned long cursor = fCursors[kMainCursor];
        if (fMoreEffects) {
            // An effect without a cursor of its own falls back to the main cursor: a link drag
            // with no link image shows the main image, not the copy one.
            if (effect == DROP_LINK && fCursors[kLinkCursor] != 0)
                cursor = fCursors[kLinkCursor];
            else if (effect == DROP_COPY && fCursors[kCopyCursor] != 0)
                cursor = fCursors[kCopyCursor];
        }
        if (cursor == 0)
            cursor = themeCursor(effect);
        // Motion may ask for the same cursor many times; only a change reaches XDND.
        if (cursor != fShownCursor) {
            fShownCursor = cursor;
            fXdnd->SetCursor(cursor);
        }
    }

    // XDND goes first because it was handed these cursors; they are freed only after it is gone.
    // The slots return to 0, which means "none" throughout this class.
    void End() override
    {
        fXdnd.reset();
        for (unsigned long& cursor : fCursors) {
            platform::FreeCursor(fDisplay, cursor);
            cursor = 0;
        }
        for (unsigned long& cursor : fThemeCursors) {
            platform::FreeCursor(fDisplay, cursor);
            cursor = 0;
        }
        // Leaves the pointer alone if it already names another drag.
        if (sActive == this)
            sActive = nullptr;
    }

    // The main loop's events while the drag runs.
    bool TakeEvent(const SDL_Event& event)
    {
        UIDragSession* session = fSession;
        switch (event.type) {
            case SDL_SYSWMEVENT:
                return takeXEvent(event);
            case SDL_MOUSEMOTION:
                UpdateInputState(event);
                // With XDND the moves come from raw X events in takeXEvent; SDL's motion then only
                // updates the input state, or the session would hear of moves from both.
                if (fXdnd == nullptr)
                    session->PointerMoved(MousePosition(), CurrentModifiers());
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEWHEEL:
                // Further presses and the wheel are taken without telling the session, but the
                // button state must stay right for the release test below.
                UpdateInputState(event);
                return true;
            case SDL_MOUSEBUTTONUP:
                UpdateInputState(event);
                // The drag ends when both low button bits are clear: with both held, letting go of
                // one changes nothing.
                if (fXdnd == nullptr && (MouseButtons() & 3) == 0)
                    session->PointerReleased(MousePosition(), CurrentModifiers());
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                UpdateInputState(event);
                // Only the press of Escape cancels. Other keys, and any key's release, pass on the
                // current modifiers, which may change the effect.
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
                    session->Cancel();
                else
                    session->ModifiersChanged(CurrentModifiers());
                return true;
            case SDL_TEXTINPUT:
                return true;
            default:
                return false;
        }
    }

private:
    // Turns what XDND makes of a raw event into session calls. False, without XDND or for an event
    // it does not know, leaves the event to others.
    bool takeXEvent(const SDL_Event& event)
    {
        const void* xevent = SysWMXEvent(event);
        if (fXdnd == nullptr || xevent == nullptr)
            return false;
        UIDragSession* session = fSession;
        platform::XdndSource::Pointer pointer;
        switch (fXdnd->HandleEvent(xevent, &pointer)) {
            case platform::XdndSource::Event::kMotion:
                // Root coordinates are screen coordinates, as WindowAt expects them.
                session->PointerMoved(PPoint(float(pointer.rootX), float(pointer.rootY)),
                    pointer.modifiers);
                return true;
            case platform::XdndSource::Event::kRelease:
                session->PointerReleased(PPoint(float(pointer.rootX), float(pointer.rootY)),
                    pointer.modifiers);
                return true;
            case platform::XdndSource::Event::kFinished:
                // The effect is the one reported for the finished drop, unlike the timeout in
                // DropOutside, which passes DROP_NONE.
                session->Finish(pointer.effect);
                return true;
            case platform::XdndSource::Event::kHandled:
                return true;
            default:
                return false;
        }
    }

    // A slot without an image stays 0, which sends ShowCursor to its fallbacks. All the cursors
    // share one hot spot, cut to whole pixels.
    void makeCursors()
    {
        for (int slot = kMainCursor; slot <= kLinkCursor; slot++) {
            if (fImages[slot] != nullptr)
                fCursors[slot] = CreateCursorFromBitmap(fDisplay, *fImages[slot],
                    int32(fHotSpot.x), int32(fHotSpot.y), true, true);
        }
    }

    // Loads a theme cursor at its first use and keeps it until End. DROP_COPY gives slot 1 and
    // "dnd-copy"; an effect other than copy or link gives "dnd-move". A load that returned 0 is
    // tried again at the next call.
    unsigned long themeCursor(int32 effect)
    {
        const int slot = effect == DROP_LINK ? kLinkCursor
            : effect == DROP_COPY            ? kCopyCursor
                                             : kMainCursor;
        static const char* const kNames[3] = {"dnd-move", "dnd-copy", "dnd-link"};
        if (fThemeCursors[slot] == 0)
            fThemeCursors[slot] = platform::LoadThemeCursor(fDisplay, kNames[slot]);
        return fThemeCursors[slot];
    }

    UIWindowSDL* fSource; // not owned
    std::string fUriList;
    PBitmap* fImages[3] = {nullptr, nullptr, nullptr}; // not owned
    PPoint fHotSpot;
    bool fMoreEffects;
    UIDragSession* fSession = nullptr; // not owned
    int64 fGeneration = 0;
    void* fDisplay = nullptr; // not owned
    std::unique_ptr<platform::XdndSource> fXdnd;
    // What lay under the pointer at the last WindowAt call made with XDND.
    platform::XdndWindowsAt fUnder;
    unsigned long fCursors[3] = {0, 0, 0};
    unsigned long fThemeCursors[3] = {0, 0, 0};
    // The cursor last set through ShowCursor; 0 before the first.
    unsigned long fShownCursor = 0;
};

} // namespace

// True when a drag is running and took the event. With no drag, every event is left to the caller.
bool DragSessionTakesEvent(const SDL_Event& event)
{
    return sActive != nullptr && sActive->TakeEvent(event);
}

// The main thread runs the drag: it cannot also wait for it.
std::unique_ptr<UIDragPlatform> UIWindowSDL::CreateDragPlatform(const PMessage& message,
    PBitmap* mainImage, PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage)
{
    if (IsMainThread())
        return nullptr;
    return std::make_unique<SDLDragPlatform>(this, message, mainImage, hotSpot, copyImage,
        linkImage);
}
