// UIWindowBase's help text: the timer that notices a resting mouse, the search for the
// element whose help applies, and showing and hiding the help in a label or a bubble.
#include <cmath>

#include "core/PTimer.h"
#include "ui/layers/HelpBubble.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kHelpTimerId = 'help';
// Motion over the element whose help is shown keeps the help within this distance.
constexpr float kHelpKeepDistance = 32;

int64 helpInterval(int64 delayMilliseconds)
{
    return NearestPowerOfTwo(delayMilliseconds) * 1000;
}

} // namespace

void UIWindowBase::StartHelpTimer(PClock& clock)
{
    if (fHelpTimer != nullptr)
        return;
    fHelpTimer = new PTimer(true, 1024000, clock);
    const int64 delay = HelpDelay();
    fHelpTimerDelay.store(delay);
    // Due once after every reschedule: motion and presses restart it, so it fires when the
    // mouse has rested for the delay.
    fHelpTimer->AddTimer(
        [this](int32) {
            if (!fSuppressHelp.load() && IsActive())
                RunOnMainThread([this] { LookUpHelp(); });
            const int64 now = HelpDelay();
            if (fHelpTimerDelay.exchange(now) != now)
                fHelpTimer->SetIntervalWithId(kHelpTimerId, helpInterval(now));
            return true;
        },
        kHelpTimerId, 0, helpInterval(delay), -1, false);
}

void UIWindowBase::StopHelpTimer()
{
    delete fHelpTimer;
    fHelpTimer = nullptr;
}

void UIWindowBase::SetHelpMode(int32 mode, void* parameter, UILabel* label)
{
    fHelpMode = mode;
    fHelpParameter = parameter;
    fHelpLabel = label;
}

void UIWindowBase::LookUpHelp()
{
    // The timer may fire after the pointer left, with the position still the one inside.
    if (!fPointerInside.load())
        return;
    PPoint position;
    int32 buttons = 0;
    GetMouse(&position, &buttons);
    if (!LockWindow())
        return;
    UIElement* element = FindHelpElement(position);
    if (element != nullptr && (element->Flags() & UI_SHOW_HELP_TEXT) != 0
        && !element->IsHidden() && fFlyingTextState.load() == 0) {
        fHelpShownFor = element;
        element->HelpTextAt(position);
        const char* text = element->HelpText();
        if (text != nullptr || element->HelpElement() != nullptr)
            ShowHelp(text, position, element->HelpElement());
        // From here the bubble owns the help element.
        element->ClearHelpElement();
    }
    UnlockWindow();
}

void UIWindowBase::ShowHelp(const char* text, PPoint point, UIElement* helpElement)
{
    // The help element is handed over with the call: what no bubble adopts is freed here,
    // since its element has already forgotten it.
    if (!LockWindow()) {
        delete helpElement;
        return;
    }
    bool adopted = false;
    if (fHelpHold >= 0) {
        fHelpPoint = point;
        if (fHelpMode == 1 && fHelpLabel != nullptr)
            fHelpLabel->SetText(text != nullptr ? text : "", true);
        if (fHelpMode == 2 && fHelpBubble == nullptr) {
            fHelpBubble = new HelpBubble(this, point + PPoint(16, 16), text, helpElement);
            adopted = true;
        }
        fHelpShown = true;
    }
    if (!adopted)
        delete helpElement;
    UnlockWindow();
}

void UIWindowBase::HideHelp(int32 flag)
{
    if (!LockWindow())
        return;
    if (fHelpShown) {
        if (fHelpMode == 2 && fHelpBubble != nullptr) {
            fHelpBubble->Close(flag != 0);
            delete fHelpBubble;
            fHelpBubble = nullptr;
        }
        fHelpShown = false;
    }
    UnlockWindow();
}

void UIWindowBase::HoldHelpBubble(bool allow)
{
    if (!LockWindow())
        return;
    fHelpHold += allow ? 1 : -1;
    if (!allow && fHelpHold < 0)
        HideHelp(0);
    UnlockWindow();
}

UIElement* UIWindowBase::FindHelpElement(PPoint point)
{
    if (!LockWindow())
        return nullptr;
    bool stopped = false;
    UIElement* found = FindHelpElementInLayers(point, &stopped);
    if (found == nullptr && !stopped && fRootElement != nullptr) {
        int32 bestDepth = -1;
        HitTestHelpElement(point, fRootElement, 0, &bestDepth, &found);
    }
    UnlockWindow();
    return found;
}

UIElement* UIWindowBase::FindHelpElementInLayers(PPoint point, bool* stopped)
{
    bool modalMet = false;
    bool passedChain = false;
    for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
        const int32 flags = fLayers.ItemAt(i)->flags;
        const bool modal = (flags & LAYER_MODAL) != 0;
        const bool chain = modal && (flags & LAYER_CLOSE_CHAIN) != 0;
        bool inside = false;
        UIElement* found = FindHelpElementInLayer(i, point, &inside);
        if (found != nullptr) {
            *stopped = true;
            // Below a chain of pop-ups only another member of the chain shows its help.
            return passedChain && !chain ? nullptr : found;
        }
        if (inside || (modal && !chain)) {
            *stopped = true;
            return nullptr;
        }
        modalMet = modalMet || modal;
        passedChain = passedChain || chain;
    }
    *stopped = modalMet;
    return nullptr;
}

UIElement* UIWindowBase::FindHelpElementInLayer(int32 index, PPoint point, bool* inside)
{
    *inside = false;
    UILayerRecord* layer = fLayers.ItemAt(index);
    if (layer == nullptr || !IsLayerActive(layer))
        return nullptr;
    *inside = layer->element->Frame().Contains(point);
    UIElement* found = nullptr;
    int32 bestDepth = -1;
    HitTestHelpElement(point, layer->element, 0, &bestDepth, &found);
    return found;
}

void UIWindowBase::HitTestHelpElement(PPoint point, UIElement* tree, int32 depth,
    int32* bestDepth, UIElement** best)
{
    if (tree->Frame().Contains(point) && !IsHidden()
        && (tree->Flags() & UI_SHOW_HELP_TEXT) != 0 && depth > *bestDepth) {
        *best = tree;
        *bestDepth = depth;
    }
    for (int32 i = 0; i < tree->CountChildren(); i++) {
        UIElement* child = tree->ChildAt(i);
        if (child->Frame().Contains(point) && !child->IsHidden())
            HitTestHelpElement(point, child, depth + 1, bestDepth, best);
    }
}

void UIWindowBase::HelpFollowsMotion(PPoint point)
{
    if (fHelpShown) {
        UIElement* element = FindElement(point, false, false);
        const PPoint moved = point - fHelpPoint;
        if (element != fHelpShownFor
            || std::hypot(moved.x, moved.y) > kHelpKeepDistance)
            HideHelp(0);
    }
    if (!fSuppressHelp.load() && fHelpTimer != nullptr)
        fHelpTimer->Reschedule(kHelpTimerId);
}

void UIWindowBase::HelpFollowsPress()
{
    HideHelp(0);
    fSuppressHelp.store(false);
    if (fHelpTimer != nullptr)
        fHelpTimer->Reschedule(kHelpTimerId);
}
