// Track: marking the automation of the track's curves for recording.
#include "music/song/track/Track.h"

#include "music/notes/MIDICCCurveSet.h"

namespace {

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
    std::lock_guard<std::mutex> locker(curves->lock);
    for (const MIDICCCurve* curve : *curves) {
        if (use(*curve))
            return true;
    }
    return false;
}

} // namespace

// The automated parameter slots of the track's controllers are marked beside the curves once
// tracks hold controllers.
void Track::SetAutomationMarked(bool on)
{
    if (on == automationMarked)
        return;
    if (curves != nullptr) {
        std::lock_guard<std::mutex> locker(curves->lock);
        for (MIDICCCurve* curve : *curves) {
            if (!on)
                curve->flags &= uint8(~kCurveAutomationMarked);
            else if (isAutomated(*curve))
                curve->flags |= kCurveAutomationMarked;
        }
    }
    automationMarked = on;
}

bool Track::UpdateAutomationMarked()
{
    automationMarked
        = anyCurve(curves, [](const MIDICCCurve& curve) { return (curve.flags & kCurveAutomationMarked) != 0; });
    return automationMarked;
}

bool Track::HasAutomation() const
{
    return anyCurve(curves, isAutomated);
}
