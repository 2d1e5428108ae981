// UIWindowBase's life: construction, Run and Show, the close request, Quit and the
// destructor; the root element, the window lock, the update counter and the platform
// frame bookkeeping.
#include <algorithm>
#include <atomic>

#include "core/PMessage.h"
#include "core/PThread.h"
#include "core/PTimer.h"
#include "core/SystemTime.h"
#include "ui/KeyCodes.h"
#include "ui/layers/HelpBubble.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/WindowEvents.h"

namespace {

std::atomic<int64> sHelpDelay{2048};

// Escape without modifiers closes the topmost modal layer (a panel, an editor, a pop-up)
// as its own close button does, in every window; the key goes no further then. Bubbles,
// which let clicks outside them pass, are not such layers: the window's keys handle them.
bool closeTopModalLayerByKey(UIWindowBase* window, PMessage* message)
{
    constexpr int32 kShiftCtrlAlt = 7;
    if (message->GetInt32("key") != kKeyEscape || (message->GetInt32("modifiers") & kShiftCtrlAlt) != 0
        || !window->LockWindow())
        return false;
    bool closed = false;
    for (int32 i = window->CountLayers() - 1; i >= 0 && !closed; i--) {
        UILayerRecord* layer = window->LayerAt(i);
        if ((layer->flags & (LAYER_MODAL | LAYER_PASS_OUTSIDE_CLICK)) == LAYER_MODAL) {
            window->CloseLayerRecord(layer, true, true);
            closed = true;
        }
    }
    window->UnlockWindow();
    return closed;
}

} // namespace

void SetHelpDelay(int32 kind)
{
    static const int64 delays[] = {128, 512, 1024};
    if (kind >= 0 && kind <= 2)
        sHelpDelay.store(delays[kind]);
}

int64 HelpDelay()
{
    return sHelpDelay.load();
}

UIWindowBase::UIWindowBase(PRect frame, const char* name, const char*, int32 kind,
    int32 flags)
    : PLooper(name), fWindowFlags(flags), fWindowKind(kind), fInitialFrame(frame)
{
}

std::atomic<UIWindowBase*> gWindowBeingDestroyed{nullptr};

UIWindowBase::~UIWindowBase()
{
    gWindowBeingDestroyed.store(this);
    ForgetWindowPresses(this);
    quitFeedbackLooper();
    StopHelpTimer();
    delete fHelpBubble;
    stopAnimationThread();
    joinAnimationThread();
    delete fAnimThread;
    deleteTimer();
    // An editor still open is dropped without closing: closing reaches the platform
    // window, which is gone by now, and the text fields deleted below must not find it.
    fFlyingTextState.store(0);
    {
        PMutexLocker locker(fFlyingTextLock);
        fFlyingTextControl.reset();
    }
    delete fRootElement;
    for (UILayerRecord* layer : fLayers) {
        delete layer->element;
        delete layer;
    }
}

uint32 UIWindowBase::Run()
{
    if (fStarted.exchange(true))
        return 0;
    layoutRootForRun();
    return PLooper::Run();
}

void UIWindowBase::layoutRootForRun()
{
    if (fRootElement == nullptr || !LockWindow())
        return;
    UIElement* root = fRootElement;
    root->CalculateLimits();
    float width, height;
    root->GetPreferredSize(&width, &height);
    if (fPlatformWidth > 0 && fPlatformHeight > 0) {
        width = fPlatformWidth;
        height = fPlatformHeight;
    }
    if (fPlatformPosition.x >= 0 && fPlatformPosition.y >= 0)
        MoveTo(fPlatformPosition);
    float minW, maxW, minH, maxH;
    root->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    width = std::min(std::max(width, minW), maxW);
    height = std::min(std::max(height, minH), maxH);
    root->ResizeTo(width, height, true);
    SetSizeLimits(minW / fScale, maxW / fScale, minH / fScale, maxH / fScale);
    ResizePlatformWindowLocked(width / fScale, height / fScale);
    root->Layout(width, height);
    root->Invalidate();
    fRan.store(true);
    UnlockWindow();
}

void UIWindowBase::Show()
{
    Run();
    PlatformShow();
}

bool UIWindowBase::DispatchMessage(PMessage* message)
{
    const DeliveringWindow delivering(this);
    int32 closeModifiers = -1; // left as it is when the request carries no keys
    if (message->what == '_QRQ')
        message->FindInt32("modifiers", &closeModifiers);
    const DeliveringCloseRequest closing(closeModifiers);
    if (message->what == '_QRQ' && (fWindowFlags & WINDOW_HIDE_ON_CLOSE) != 0) {
        PlatformHide();
        message->AddBool("quit", false);
    }
    if (message->what == '_KYD' && closeTopModalLayerByKey(this, message))
        return false;
    return PLooper::DispatchMessage(message);
}

void UIWindowBase::SetLockThread(uint32 threadId)
{
    fWindowLock.SetBoundThread(threadId);
    PLooper::SetLockThread(threadId);
}

void UIWindowBase::Quit()
{
    if (fQuitHook)
        fQuitHook(this);
    StopHelpTimer();
    FinishFlyingTextControl(0);
    {
        PMutexLocker locker(fWindowLock);
        while (fLayers.Count() > 0)
            CloseLayerRecord(fLayers.Last(), true, true);
    }
    stopAnimationThread();
    if (fRootElement != nullptr) {
        PMutexLocker locker(fWindowLock);
        fRootElement->RemoveAllChildren(false, true);
    }
    Snooze(50000);
    fOpen.store(false);
    ClosePlatformWindow();
    fWindowLock.SetBoundThread(CurrentThreadId());
    if (fWindowLock.Lock())
        fWindowLock.Unlock();
    quitFeedbackLooper();
    joinAnimationThread();
    PLooper::Quit();
}

bool UIWindowBase::LockWindow()
{
    if (!fOpen.load())
        return false;
    return fWindowLock.Lock();
}

bool UIWindowBase::TryLockWindow()
{
    if (!fOpen.load())
        return false;
    return fWindowLock.TryLock();
}

void UIWindowBase::UnlockWindow()
{
    fWindowLock.Unlock();
}

void UIWindowBase::AllowUpdates(bool enable, bool redraw)
{
    const int32 counter = fUpdateCounter.fetch_add(enable ? 1 : -1) + (enable ? 1 : -1);
    if (counter >= 0 && redraw)
        Update();
}

void UIWindowBase::DisableUpdates()
{
    const uint32 self = CurrentThreadId();
    uint32 holder = fUpdateHolder.load();
    if (holder == 0)
        fUpdateHolder.compare_exchange_strong(holder, self);
    else if (holder != self)
        fUpdateHolder.store(0);
    fUpdateCounter.fetch_sub(1);
}

void UIWindowBase::EnableUpdates()
{
    const int32 counter = fUpdateCounter.fetch_add(1) + 1;
    const uint32 holder = fUpdateHolder.exchange(0);
    if (counter >= 0 && holder != CurrentThreadId())
        Update();
}

void UIWindowBase::SetRootElement(UIElement* element, bool keepChildren, bool deleteOld,
    bool sizeWindowToElement)
{
    if (element == nullptr || !LockWindow())
        return;
    UIElement* old = fRootElement;
    if (old != nullptr) {
        if (keepChildren) {
            TList<UIElement*> children;
            while (old->CountChildren() > 0) {
                UIElement* child = old->ChildAt(0);
                old->ReleaseChild(child);
                children.Add(child);
            }
            for (UIElement* child : children)
                element->AddChildQuietly(child);
        } else {
            old->DetachFromWindowTree();
        }
        if (deleteOld)
            UIElement::DeleteRemoved(old);
    }
    fRootElement = element;
    element->MoveTo(PPoint(0, 0), false);
    const PRect bounds = Bounds();
    if (sizeWindowToElement)
        ResizeTo(element->Frame().Width() / fScale, element->Frame().Height() / fScale, false);
    else
        element->ResizeTo(bounds.Width(), bounds.Height(), true);
    element->AttachToWindow(this);
    element->Invalidate();
    if (sizeWindowToElement) {
        element->SetPreferredSize(element->Frame().Width(), element->Frame().Height());
    } else {
        element->CalculateLimits();
        element->SetPreferredSize(bounds.Width(), bounds.Height());
    }
    UnlockWindow();
}

UIElement* UIWindowBase::RootChildAt(int32 index) const
{
    return fRootElement != nullptr ? fRootElement->ChildAt(index) : nullptr;
}

int32 UIWindowBase::RootChildCount() const
{
    return fRootElement != nullptr ? fRootElement->CountChildren() : 0;
}

void UIWindowBase::RelayoutRoot()
{
    if (fRootElement == nullptr || !LockWindow())
        return;
    AllowUpdates(false, true);
    fRootElement->RequestLayout(0, PPoint(0, 0));
    AllowUpdates(true, true);
    UnlockWindow();
}

void UIWindowBase::SetDefaultMargins(float left, float top, float right, float bottom)
{
    fDefaultMargins[0] = left;
    fDefaultMargins[1] = top;
    fDefaultMargins[2] = right;
    fDefaultMargins[3] = bottom;
}

void UIWindowBase::GetDefaultMargins(float* left, float* top, float* right,
    float* bottom) const
{
    *left = fDefaultMargins[0];
    *top = fDefaultMargins[1];
    *right = fDefaultMargins[2];
    *bottom = fDefaultMargins[3];
}

void UIWindowBase::SetPlatformFrame(PRect frame)
{
    fPlatformWidth = frame.Width() * fScale;
    fPlatformHeight = frame.Height() * fScale;
    fPlatformPosition = frame.LeftTop();
}

float UIWindowBase::SetPlatformSize(float width, float height)
{
    fPlatformWidth = width * fScale;
    fPlatformHeight = height * fScale;
    return fPlatformWidth;
}

PRect UIWindowBase::PlatformFrame() const
{
    return PRect(fPlatformPosition.x, fPlatformPosition.y,
        fPlatformPosition.x + fPlatformWidth, fPlatformPosition.y + fPlatformHeight);
}

void UIWindowBase::SetMinimumWindowSize(float width, float height)
{
    fMinimumWindowWidth = width;
    fMinimumWindowHeight = height;
}

bool UIWindowBase::ResizePlatformWindowLocked(float width, float height)
{
    PMutexLocker locker(fWindowLock);
    fProgramResize.store(true);
    return ResizeTo(width, height, true);
}

void UIWindowBase::SetKeyboardHookFunction(std::function<void(UIWindowBase*, bool)> function)
{
    std::lock_guard<std::mutex> lock(fKeyboardHookMutex);
    fKeyboardHookFunction = std::move(function);
}

void UIWindowBase::CallKeyboardHookFunction(bool on)
{
    std::function<void(UIWindowBase*, bool)> function;
    {
        std::lock_guard<std::mutex> lock(fKeyboardHookMutex);
        function = fKeyboardHookFunction;
    }
    if (function)
        function(this, on);
}

PTimer* UIWindowBase::Timer()
{
    if (fTimerClosed)
        return nullptr;
    if (fTimer == nullptr)
        fTimer = new PTimer(true, 256000, timerClock());
    return fTimer;
}

PClock& UIWindowBase::timerClock()
{
    return SystemClock();
}

void UIWindowBase::deleteTimer()
{
    fTimerClosed = true;
    delete fTimer;
    fTimer = nullptr;
}

const char* UIWindowBase::MessageName(PMessage* message)
{
    const char* name = nullptr;
    if (message == nullptr || message->FindString("name", &name) != P_OK)
        return nullptr;
    return name;
}

int UIWindowBase::CompareDescending(const void* first, const void* second)
{
    const uint64 a = *static_cast<const uint64*>(first);
    const uint64 b = *static_cast<const uint64*>(second);
    return a > b ? -1 : (a < b ? 1 : 0);
}
