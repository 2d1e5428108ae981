// TestWindow: the memory-bitmap window of the element tests.
#include "tests/ui/support/TestWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/PMessage.h"
#include "draw/FontUTF8.h"

#include "ui/window/UIDragSession.h"

namespace {

// Plays the part of a platform window in memory: tests feed in mouse positions, keys and dialog
// answers, the framework takes them through the UIWindowBase overrides, and its requests are
// recorded for the test to read. Those scripts and records sit behind fMutex, while the text
// editing port has a mutex of its own. Windows also join a shared list under this mutex, from
// constructor to destructor, so that a drag can find the window below a point. RequestRedraw draws
// nothing; a test calls DrawPass for that.
std::mutex sWindowsMutex;
// The windows' own threads, never joined, take them out under the lock as they end: the list
// is let go of under it too when the process ends.
struct WindowList : std::vector<TestWindow*> {
    ~WindowList()
    {
        std::lock_guard<std::mutex> lock(sWindowsMutex);
        // The swap leaves no storage behind, so the vector's own destructor, which runs after the
        // lock is released, has nothing to free.
        std::vector<TestWindow*>().swap(*this);
    }
};
// Declared after the mutex, so it is destroyed first and its destructor can still lock.
WindowList sWindows; // not owned; guarded by sWindowsMutex

class TestWindowDrag : public UIDragPlatform {
public:
    UIWindowBase* WindowAt(PPoint screen) override
    {
        std::lock_guard<std::mutex> lock(sWindowsMutex);
        // The constructor appends and Raise does nothing, so walking backwards meets the newest
        // window first where two overlap.
        for (auto window = sWindows.rbegin(); window != sWindows.rend(); ++window) {
            if ((*window)->ScreenFrame().Contains(screen))
                return *window;
        }
        return nullptr;
    }
    bool IsLive(UIWindowBase* window) override
    {
        std::lock_guard<std::mutex> lock(sWindowsMutex);
        // Compares addresses without following the pointer, so it may be asked about a window
        // already deleted.
        return std::find(sWindows.begin(), sWindows.end(), window) != sWindows.end();
    }
};

} // namespace

TestWindow::TestWindow(PRect frame, const char* name, int32 flags)
    : UIWindowBase(frame, name, name, 0, flags), fScreenFrame(frame), fTitle(name)
{
    AllocateSurface(int32(frame.Width()), int32(frame.Height()));
    setRunsAnimThread(false);
    std::lock_guard<std::mutex> lock(sWindowsMutex);
    // Listed last, when the surface exists, because a drag on another thread can find the window
    // from here on.
    sWindows.push_back(this);
}

void TestWindow::ScriptMouse(std::vector<std::pair<PPoint, int32>> steps)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Replaces what is left of an earlier script; an empty list ends scripting and leaves the
    // mouse where it was.
    fMouseScript.assign(steps.begin(), steps.end());
}

void TestWindow::Tick()
{
    if (!LockWindow())
        return;
    RunAnimations();
    UnlockWindow();
}

PClock& TestWindow::timerClock()
{
    return fManualTimers ? static_cast<PClock&>(fClock) : UIWindowBase::timerClock();
}

TestWindow::~TestWindow()
{
    StopHelpTimer();
    // The manual clock goes with this window: its timer service must go first. On the
    // system clock the base closes the service itself, as for platform windows.
    if (fManualTimers)
        deleteTimer();
    // Leaving the list before the members are destroyed keeps WindowAt from reading the frame of a
    // window that is going.
    std::lock_guard<std::mutex> lock(sWindowsMutex);
    std::erase(sWindows, this);
}

std::unique_ptr<UIDragPlatform> TestWindow::CreateDragPlatform(const PMessage&, PBitmap*,
    PPoint, PBitmap*, PBitmap*)
{
    return std::make_unique<TestWindowDrag>();
}

void TestWindow::SetMouse(PPoint position, int32 buttons)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // While a script is set, GetMouse overwrites this with the script's entry, even when only the
    // last one remains.
    fMouse = position;
    fButtons = buttons;
}

void TestWindow::QueueAnswer(int32 answer)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fAnswers.push_back(answer);
}

void TestWindow::PressKey(int32 key, int32 modifiers)
{
    // A key the flying text field takes is neither recorded nor posted.
    if (FlyingTextKeyDown(key, modifiers))
        return;
    {
        // The block releases fMutex before posting, and the key is recorded first, so a handler of
        // the message already finds it in PassedKeys.
        std::lock_guard<std::mutex> lock(fMutex);
        fPassedKeys.emplace_back(key, modifiers);
    }
    PMessage message('_KYD');
    message.AddInt32("key", key);
    message.AddInt32("modifiers", modifiers);
    PostMessage(message);
}

void TestWindow::TypeText(const char* text, int32 modifiers)
{
    const char* end = text + std::strlen(text);
    for (const char* next = text; next < end;) {
        const char* start = next;
        const int32 code = DecodeUTF8(&next, end);
        // Malformed UTF-8 ends the typing; the characters before it have been sent.
        if (code < 0)
            break;
        // Letter keys use the capital's code: "a" (97) presses key 65 and then enters "a", while
        // "é" presses 233 and enters its two bytes. Shift is not added for capitals.
        const int32 key = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
        PressKey(key, modifiers);
        FlyingTextInput(std::string(start, size_t(next - start)).c_str());
    }
}

std::vector<std::pair<int32, int32>> TestWindow::PassedKeys()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fPassedKeys;
}

void TestWindow::SetClipboard(const char* text)
{
    fTextEditing.SetClipboardText(text);
}

std::string TestWindow::Clipboard()
{
    return fTextEditing.ClipboardText();
}

PRect TestWindow::TextInputRect()
{
    std::lock_guard<std::mutex> lock(fTextEditing.mutex);
    return fTextEditing.inputRect;
}

void TestWindow::ScriptedTextEditing::SetTextInputRect(const PRect& rect)
{
    std::lock_guard<std::mutex> lock(mutex);
    inputRect = rect;
}

std::string TestWindow::ScriptedTextEditing::ClipboardText()
{
    std::lock_guard<std::mutex> lock(mutex);
    return clipboard;
}

void TestWindow::ScriptedTextEditing::SetClipboardText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    clipboard = text;
}

std::vector<std::string> TestWindow::Alerts()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fAlerts;
}

std::vector<std::vector<std::string>> TestWindow::ShellMenus()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fShellMenus;
}

void TestWindow::ShowShellContextMenu(PPoint, std::vector<std::string> paths)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fShellMenus.push_back(std::move(paths));
}

void TestWindow::DrawPass()
{
    // Layout is done before the window lock is taken, and even if the lock is then refused.
    DoPendingLayout();
    if (!LockWindow())
        return;
    DrawWindow(PRect());
    UnlockWindow();
}

int32 TestWindow::RedrawRequests()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fRedrawRequests;
}

PRect TestWindow::LastRedrawRect()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fLastRedraw;
}

int32 TestWindow::CloseCalls()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fCloseCalls;
}

PPoint TestWindow::ConvertToScreen(PPoint point)
{
    return point + fScreenFrame.LeftTop();
}

PPoint TestWindow::ConvertFromScreen(PPoint point)
{
    return point - fScreenFrame.LeftTop();
}

PRect TestWindow::Bounds()
{
    return PRect(0, 0, float(fSurface->Width()), float(fSurface->Height()));
}

PRect TestWindow::ScreenFrame()
{
    return fScreenFrame;
}

void TestWindow::MoveTo(PPoint point)
{
    fScreenFrame.MoveTo(point);
}

bool TestWindow::ResizeTo(float width, float height, bool)
{
    if (width == fScreenFrame.Width() && height == fScreenFrame.Height())
        return false;
    fScreenFrame.right = fScreenFrame.left + width;
    fScreenFrame.bottom = fScreenFrame.top + height;
    // The frame stays in window units and the bitmap is scaled: 400 by 300 at scale 2 gives an 800
    // by 600 surface, which is also what Bounds reports.
    AllocateSurface(int32(width * Scale()), int32(height * Scale()));
    return true;
}

void TestWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
    float maxHeight)
{
    // Fractions are cut off. The limits are only kept for GetSizeLimits; ResizeTo does not apply
    // them.
    fLimits[0] = int32(minWidth);
    fLimits[1] = int32(maxWidth);
    fLimits[2] = int32(minHeight);
    fLimits[3] = int32(maxHeight);
}

void TestWindow::GetSizeLimits(int32* minWidth, int32* maxWidth, int32* minHeight,
    int32* maxHeight)
{
    *minWidth = fLimits[0];
    *maxWidth = fLimits[1];
    *minHeight = fLimits[2];
    *maxHeight = fLimits[3];
}

const char* TestWindow::Title()
{
    return fTitle.String();
}

void TestWindow::SetTitle(const char* title)
{
    fTitle.SetTo(title);
}

void TestWindow::AllocateSurface(int32 width, int32 height)
{
    // An empty or negative size still gets a bitmap of one pixel, so Surface and Bounds have
    // something to work on.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The same size keeps the bitmap and its pixels; any other size frees it, and pointers got
    // from Surface earlier end with it.
    if (fSurface != nullptr && width == fSurface->Width() && height == fSurface->Height())
        return;
    fSurface = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
}

void TestWindow::RequestRedraw(PRect rect)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fRedrawRequests++;
    fLastRedraw = rect;
}

void TestWindow::ClosePlatformWindow()
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Closing only counts the call and hides the window; the object itself is not deleted here.
    fCloseCalls++;
    fShown = false;
}

void TestWindow::GetMouse(PPoint* position, int32* buttons)
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (!fMouseScript.empty()) {
        fMouse = fMouseScript.front().first;
        fButtons = fMouseScript.front().second;
        // With entries A and B the calls answer A, B, B and so on. A call passing null for both
        // results still uses up a step.
        if (fMouseScript.size() > 1)
            fMouseScript.pop_front();
    }
    if (position != nullptr)
        *position = fMouse;
    if (buttons != nullptr)
        *buttons = fButtons;
}

int32 TestWindow::nextAnswer()
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (fAnswers.empty())
        return -1;
    const int32 answer = fAnswers.front();
    fAnswers.pop_front();
    return answer;
}

int32 TestWindow::AskOkCancel(const char*, const char*)
{
    return nextAnswer();
}

int32 TestWindow::AskYesNo(const char*, const char*)
{
    return nextAnswer();
}

int32 TestWindow::AskYesNoCancel(const char*, const char*)
{
    return nextAnswer();
}

void TestWindow::ShowAlert(const char* title, const char* text, bool)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // A null title or text becomes empty, since a std::string must not be built from null: "Error"
    // with no text is recorded as "Error: ".
    fAlerts.push_back(std::string(title != nullptr ? title : "") + ": "
        + (text != nullptr ? text : ""));
}

void TestWindow::PostMouseDown(PPoint point)
{
    SetMouse(point, 1);
}

void TestWindow::RunOnMainThread(std::function<void()> function)
{
    // Runs at once on the calling thread, so the work is done when this returns.
    function();
}
