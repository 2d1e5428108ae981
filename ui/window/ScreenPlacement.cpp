// Fitting window frames into the screens' usable areas.
#include "ui/window/ScreenPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Both sides are tested before multiplying, since two negative ones would give a positive area.
// Spans sharing 40 by 50 give 2000; frames that only touch give 0.
float overlapArea(PRect a, PRect b)
{
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// An axis on which the spans overlap adds 0. Gaps of 30 and 40 give 50.
float distanceBetween(PRect a, PRect b)
{
    const float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float dy = std::max({0.0f, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

// One axis: the span moved back inside [low, high], shortened when longer.
void fitSpan(float& start, float& end, float low, float high)
{
    // Within [0, 1920] the span 1800 to 2200 keeps its length 400 and becomes 1520 to 1920, while
    // 0 to 3000 is shortened to 0 to 1920.
    const float length = std::min(end - start, high - low);
    if (start + length > high)
        start = high - length;
    if (start < low)
        start = low;
    end = start + length;
}

} // namespace

PRect ScreenAreaFor(PRect frame, const std::vector<PRect>& areas)
{
    const PPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    for (const PRect& area : areas) {
        // Right and bottom are exclusive, so a centre on the edge shared by two screens belongs to
        // just one of them.
        if (area.IsNonEmpty() && centre.x >= area.left && centre.x < area.right && centre.y >= area.top
            && centre.y < area.bottom)
            return area;
    }
    const PRect* best = nullptr;
    float bestOverlap = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (const PRect& area : areas) {
        if (!area.IsNonEmpty())
            continue;
        const float overlap = overlapArea(frame, area);
        const float distance = distanceBetween(frame, area);
        // Distance decides only while no area overlaps the frame; any overlap beats it. On a tie
        // the earlier area stays.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best != nullptr ? *best : PRect();
}

PRect FitFrameIntoArea(PRect frame, PRect area)
{
    // Also covers the case without any screen: ScreenAreaFor then returns an empty rectangle, and
    // FitFrameToScreens leaves the frame unchanged.
    if (!area.IsNonEmpty() || !frame.IsValid())
        return frame;
    fitSpan(frame.left, frame.right, area.left, area.right);
    fitSpan(frame.top, frame.bottom, area.top, area.bottom);
    return frame;
}

PRect FitFrameToScreens(PRect frame, const std::vector<PRect>& areas)
{
    return FitFrameIntoArea(frame, ScreenAreaFor(frame, areas));
}
