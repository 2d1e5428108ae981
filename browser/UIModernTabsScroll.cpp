// The tab strip's layout and scrolling: its own buttons at the right end, the tab buttons
// side by side from the scroll offset, bringing a tab into view, and the press-and-hold
// scroll of the scroll buttons with its glide.
#include <algorithm>
#include <cmath>

#include "browser/UIModernTabs.h"
#include "core/SystemTime.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Layout sizes and places the strip's own buttons, gives the container the room left over and ends
// in LayoutTabs, which puts the tab buttons in a row through placeTabs. The shared state is
// fScrollOffset: 0 puts the first tab at the container's left edge, and a negative value shifts
// the row left. Holding a scroll button or double-clicking it changes that offset and calls
// LayoutTabs(-1), which corrects it. The button frames must be placed again after each change,
// since lastTabRight and the visibility tests read the frames.
constexpr float kHoldStep = 8;
constexpr int32 kHoldWait = 10000;
constexpr int32 kGlideSteps = 16;

// Accepts null, since a strip may have no new-tab button. The limits are recalculated first, so
// the size read is current.
void sizeToMinimum(UIButton* button)
{
    if (button == nullptr)
        return;
    button->CalculateLimits();
    float minWidth = 0, minHeight = 0;
    button->GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr, nullptr, nullptr);
    const PRect frame = button->Frame();
    button->SetFrame(PRect(frame.left, frame.top, frame.left + minWidth, frame.top + minHeight));
}

// Moves without resizing, so sizeToMinimum has to run before it.
void placeAt(UIButton* button, float x, float y)
{
    if (button == nullptr)
        return;
    const PRect frame = button->Frame();
    button->SetFrame(PRect(x, y, x + frame.Width(), y + frame.Height()));
}

} // namespace

// The minimum leaves 64 pixels for tabs beside the strip's own buttons: with three buttons 24 wide
// it is 64 + 72 = 136. The height is fixed at one text line.
void UIModernTabs::CalculateLimits()
{
    UIElement::CalculateLimits();
    float minWidth = 64;
    for (UIButton* button : {fNewTabButton, fScrollLeftButton, fScrollRightButton}) {
        if (button == nullptr)
            continue;
        float width = 0;
        button->GetSizeLimits(&width, nullptr, nullptr, nullptr, nullptr, nullptr);
        minWidth += width;
    }
    const float height = lineHeight();
    fMinWidth = minWidth;
    fMaxWidth = 64000;
    fMinHeight = fMaxHeight = fPreferredHeight = height;
    fPreferredWidth = std::max(fPreferredWidth, minWidth);
}

bool UIModernTabs::Layout(float, float)
{
    sizeToMinimum(fNewTabButton);
    sizeToMinimum(fScrollLeftButton);
    sizeToMinimum(fScrollRightButton);
    // The left scroll button's width serves as the slot width for all three buttons, and the third
    // slot is kept even without a new-tab button. With a right edge of 800 and w = 24 the slots
    // start at 728, 752 and 776, and the container ends at 728.
    const float w = fScrollLeftButton->Frame().Width();
    placeAt(fNewTabButton, fFrame.right - 3 * w, fFrame.top);
    placeAt(fScrollLeftButton, fFrame.right - 2 * w, fFrame.top);
    placeAt(fScrollRightButton, fFrame.right - w, fFrame.top);
    fContainer->SetFrame(PRect(fFrame.left, fFrame.top, fFrame.right - 3 * w, fFrame.bottom));
    LayoutTabs(-1);
    return false;
}

// Reads the last placed frame, so the result is current only after placeTabs has run for the
// present offset. Without tabs it gives the place where the first one would start.
float UIModernTabs::lastTabRight() const
{
    const TabInfo* last = fTabs.IsEmpty() ? nullptr : fTabs.Last();
    return last != nullptr ? last->button->Frame().right : fContainer->Frame().left + fScrollOffset;
}

// Works from the tab button's frame, so that frame must be set first.
void UIModernTabs::placeSmallButtons(const TabInfo* tab)
{
    const PRect frame = tab->button->Frame();
    const float offset = std::floor(0.3f * lineHeight());
    auto place = [&](UIButton* small, float x) {
        const PRect own = small->Frame();
        // Centres the small button on a whole pixel, a half rounding up: heights 22 and 15 give
        // 3.5 + 0.6, so 4.
        const float y = frame.top + std::floor((frame.Height() - own.Height()) * 0.5f + 0.6f);
        small->SetFrame(PRect(x, y, x + own.Width(), y + own.Height()));
    };
    if (tab->parentButton != nullptr) {
        // Out of sight while the tab does not show it; its room stays empty.
        if (tab->showParentButton)
            place(tab->parentButton, frame.left + offset);
        else
            tab->parentButton->SetFrame(PRect(-200, -200, -200 + tab->parentButton->Frame().Width(),
                -200 + tab->parentButton->Frame().Height()));
    }
    if (tab->closeButton != nullptr)
        place(tab->closeButton, frame.right - tab->closeButton->Frame().Width() - offset);
}

// Keeps each button's width and changes only its position. With the container at 10, an offset of
// -30 and widths 100 and 80, the tabs start at -20 and 80.
bool UIModernTabs::placeTabs()
{
    const PRect container = fContainer->Frame();
    float x = fScrollOffset;
    for (int32 i = 0; i < fTabs.Count(); i++) {
        TabInfo* tab = fTabs.ItemAt(i);
        const float width = tab->button->Frame().Width();
        tab->button->SetFrame(PRect(container.left + x, container.top, container.left + x + width, container.bottom));
        placeSmallButtons(tab);
        x += width;
    }
    // Taking the offset off again leaves the sum of the widths, so scrolling does not change the
    // answer.
    const bool overflow = x - fScrollOffset > container.Width();
    fScrollLeftButton->SetEnabled(overflow);
    fScrollRightButton->SetEnabled(overflow);
    return overflow;
}

void UIModernTabs::LayoutTabs(int32 index)
{
    placeTabs();
    const PRect container = fContainer->Frame();
    // Before its first layout the strip has no room to scroll a tab into.
    const bool placed = Window() != nullptr && container.Width() > 0;
    // The remembered index is used up here, usually through the LayoutTabs(-1) at the end of
    // Layout, once the container has a width.
    if (fPendingVisibleIndex >= 0 && placed) {
        index = fPendingVisibleIndex;
        fPendingVisibleIndex = -1;
    }
    if (index < 0) {
        const float lastRight = lastTabRight();
        if (fScrollOffset < 0 && lastRight < container.right) {
            // Closes a gap after the last tab, for instance when a tab was removed. With an offset
            // of -100, a last edge of 470 and a container edge of 500 it becomes -70; from -20 it
            // stops at 0, so no gap opens on the left.
            fScrollOffset = std::min(fScrollOffset + container.right - lastRight, 0.0f);
            placeTabs();
        }
        if (fScrollOffset > 0 || fTabs.IsEmpty()) {
            fScrollOffset = 0;
            placeTabs();
        }
    } else if (placed) {
        // An index past the end gives null and scrolls nothing.
        if (const TabInfo* tab = fTabs.ItemAt(index)) {
            const PRect frame = tab->button->Frame();
            const float before = fScrollOffset;
            // A tab wider than the room shows its start.
            if (frame.left < container.left || frame.Width() > container.Width())
                fScrollOffset += container.left - frame.left;
            else if (frame.right > container.right)
                fScrollOffset -= frame.right - container.right;
            if (fScrollOffset != before)
                placeTabs();
        }
    } else {
        fPendingVisibleIndex = index;
    }
    Invalidate();
}

void UIModernTabs::ResetScroll()
{
    fScrollOffset = 0;
    LayoutTabs(-1);
    Invalidate();
}

void UIModernTabs::redrawNow()
{
    Invalidate(true);
}

// Must be called without the window lock: it runs for as long as the button is held and takes the
// lock for each step, so other threads can get at the tabs in between.
void UIModernTabs::ScrollTabs(bool towardsStart)
{
    UIWindowBase* window = Window();
    float limit = 0;
    {
        UIWindowLocker locker(window, false);
        if (fTabs.IsEmpty() || window == nullptr)
            return;
        const float overhang = lastTabRight() - fContainer->Frame().right;
        if (towardsStart ? fScrollOffset >= 0 : overhang <= 0)
            return;
        // The offset at which the last tab's right edge meets the container's. With an offset of
        // -40 and an overhang of 200 the limit is -240.
        limit = towardsStart ? 0 : fScrollOffset - overhang;
    }
    auto moveTo = [&](float offset) {
        {
            UIWindowLocker locker(window, false);
            // Both the hold and the glide stop at the limit, since both move through here.
            fScrollOffset = towardsStart ? std::min(offset, limit) : std::max(offset, limit);
            LayoutTabs(-1);
        }
        redrawNow();
    };
    window->TrackMouse([&](PPoint) {
        moveTo(towardsStart ? fScrollOffset + kHoldStep : fScrollOffset - kHoldStep);
        return kHoldWait;
    });
    // After the release the tabs glide on by 7.5, 7, ... 0.5, 0 pixels, 10 ms apart.
    const float start = fScrollOffset;
    // The sum keeps its half pixels and only the position passed on is rounded, so rounding errors
    // do not add up over the 16 steps.
    float travelled = 0;
    for (int32 i = 0; i < kGlideSteps; i++) {
        travelled += 7.5f - 0.5f * float(i);
        const float position = towardsStart ? start + travelled : start - travelled;
        moveTo(std::floor(position + 0.5f));
        Snooze(kHoldWait);
    }
}

void UIModernTabs::scrollButtonClicked(UIButton* button, bool left)
{
    // A double click jumps to the end of the row. If the tabs all fit, the right jump gives a
    // positive offset, which LayoutTabs(-1) sets back to 0.
    if (button->LastClicks() == 2) {
        UIWindowLocker locker(Window());
        if (left)
            fScrollOffset = 0;
        else if (!fTabs.IsEmpty())
            fScrollOffset -= lastTabRight() - fContainer->Frame().right;
        LayoutTabs(-1);
        Invalidate();
    } else {
        ScrollTabs(left);
    }
    button->SetValue(0);
}
