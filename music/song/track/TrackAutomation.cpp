// Track: marking the automation of the track's curves and of its controllers' automated slots
// for recording.
#include "music/song/track/Track.h"

#include "music/notes/MIDICCCurveSet.h"

namespace {

using Param = PhraseController::Param;

// Only the fixed-value flag decides. A curve without it counts as automated even if nothing has
// been drawn in it.
bool isAutomated(const MIDICCCurve& curve)
{
    return (curve.flags & MIDICCCurve::kFlagFixedValue) == 0;
}

// Every curve of the set (none without one), under the set's lock.
template <typename Use>
bool anyCurve(const MIDICCCurveSet* curves, Use use)
{
    if (curves == nullptr)
        return false;
    // The lock is held while the callback runs, so a callback must not lock the set again:
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> locker(curves->lock);
    for (const MIDICCCurve* curve : *curves) {
        if (use(*curve))
            return true;
    }
    return false;
}

template <typename Use>
bool anySlot(const TObjectList<PhraseController*>& controllers, Use use)
{
    for (const PhraseController* controller : controllers) {
        if (controller == nullptr)
            continue;
        for (const Param& slot : controller->params) {
            if (use(slot))
                return true;
        }
    }
    return false;
}

} // namespace

// Acts only when the state changes. The cached automationMarked answers a repeated call, and
// UpdateAutomationMarked derives that flag again from the marks themselves.
void Track::SetAutomationMarked(bool on)
{
    if (on == automationMarked)
        return;
    if (curves != nullptr) {
        std::lock_guard<std::mutex> locker(curves->lock);
        for (MIDICCCurve* curve : *curves) {
            // Clearing reaches every curve, so a curve that became fixed after it was marked loses
            // its mark too. Setting reaches automated curves only.
            if (!on)
                curve->flags &= uint8(~kCurveAutomationMarked);
            else if (isAutomated(*curve))
                curve->flags |= kCurveAutomationMarked;
        }
    }
    for (PhraseController* controller : controllers) {
        if (controller == nullptr)
            continue;
        for (Param& slot : controller->params) {
            // Fixed slots keep whatever mark they have in both directions. UpdateAutomationMarked
            // skips them as well, so such a mark never counts.
            if (slot.IsFixed())
                continue;
            // Only slots shown with an automation lane gain the mark, but clearing does not ask
            // for the lane, so hiding one cannot strand a mark.
            if (!on)
                slot.flags &= ~Param::kAutomationMark;
            else if ((slot.displayFlags & Param::kDisplayAutomationLane) != 0)
                slot.flags |= Param::kAutomationMark;
        }
    }
    automationMarked = on;
}

bool Track::UpdateAutomationMarked()
{
    automationMarked
        = anyCurve(curves, [](const MIDICCCurve& curve) { return (curve.flags & kCurveAutomationMarked) != 0; })
        || anySlot(controllers,
            [](const Param& slot) { return !slot.IsFixed() && (slot.flags & Param::kAutomationMark) != 0; });
    return automationMarked;
}

// Asks whether there is automation at all, whatever the marks say. A slot counts only when both
// kFixed and kNotAutomation are clear.
bool Track::HasAutomation() const
{
    return anyCurve(curves, isAutomated) || anySlot(controllers, [](const Param& slot) {
        return (slot.flags & (Param::kFixed | Param::kNotAutomation)) == 0;
    });
}
