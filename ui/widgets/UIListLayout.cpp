// UIList: placing the rows by the data position, limits, finding rows by position,
// scrolling rows into view, wheel and smooth scrolling, drawing the list's own parts, and
// the index of shown rows that lets hit tests and drawing visit only the rows in an area.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "core/PTimer.h"
#include "draw/ColorBlend.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

// The result is true on each path, also for a list without a window. What matters to the caller is
// *locked: it is set only when LockWindow succeeded, and goes unchanged to releaseLock.
bool UIList::takeLock(bool* locked)
{
    *locked = false;
    UIWindowBase* window = Window();
    if (window == nullptr)
        return true;
    *locked = window->LockWindow();
    return true;
}

void UIList::releaseLock(bool locked)
{
    if (locked && Window() != nullptr)
        Window()->UnlockWindow();
}

namespace {

constexpr uint32 kShiftModifier = 1;
constexpr uint32 kRowHeightTimerCode = 'lsrh';

// Placements are numbered process-wide, so that a row taken over from another list never
// passes for one placed here.
std::atomic<uint64> sNextPlacement{1};

} // namespace

// Gives the row's frame at the current scroll offset even when its element has not been moved
// there yet. With an element top of 50 placed for offset 100 and a list now at 130, the result is
// 50 + 100 - 130 = 20. Hidden rows and rows of another placement give their element's frame as it
// stands.
PRect UIList::rowFrame(const UIListItem* row) const
{
    PRect frame = row->fElement != nullptr ? row->fElement->Frame() : row->Frame();
    if (fRowsUnsettled && row->fShown && row->fPlacedGeneration == fPlacementGeneration)
        frame.OffsetBy(row->fPlacedOffset.x - fScrollOffset.x, row->fPlacedOffset.y - fScrollOffset.y);
    return frame;
}

// Unlike rowFrame, this follows the data position itself, which can be ahead of fScrollOffset
// while layout is disabled. The rounding matches Relayout: with an offset of 100 and a position of
// 130.2, floor(130.699) is 130 and the frame moves up by 30.
PRect UIList::ItemFrame(const UIListItem* row) const
{
    // Reading the position changes nothing.
    const PPoint position = const_cast<UIList*>(this)->DataPosition();
    PRect frame = rowFrame(row);
    frame.OffsetBy(
        fScrollOffset.x - std::floor(position.x + 0.499f), fScrollOffset.y - std::floor(position.y + 0.499f));
    return frame;
}

// Moves the element by the difference between the offset it was placed for and the current one,
// then records the new offset, so a second call does nothing. A row of another generation has no
// usable offset and is left where it is.
void UIList::placeRow(UIListItem* row)
{
    if (row->fPlacedGeneration != fPlacementGeneration || row->fPlacedOffset == fScrollOffset)
        return;
    UIElement* element = row->PlacedElement();
    const PRect frame = element->Frame();
    element->MoveTo(PPoint(frame.left + row->fPlacedOffset.x - fScrollOffset.x,
        frame.top + row->fPlacedOffset.y - fScrollOffset.y), false);
    row->fPlacedOffset = fScrollOffset;
}

// Ends the state in which frames lag behind the scroll offset. Code that reads element frames
// directly, without rowFrame, needs this first.
void UIList::settleRows()
{
    if (!fRowsUnsettled)
        return;
    for (UIListItem* row : fRows) {
        if (row->fShown)
            placeRow(row);
    }
    fRowsUnsettled = false;
}

void UIList::layoutIfEnabled()
{
    if (fLayoutEnabled)
        Relayout(false);
}

// Gathers many height changes into one placement. The first request posts it at once; later ones
// wait until kRowHeightPlacementInterval has passed since the last placement, and calls made while
// one is pending return here.
void UIList::RowHeightChanged()
{
    UIWindowBase* window = Window();
    if (window == nullptr || fHeightPlacementWindow == window)
        return;
    // Marks the request as pending until the lambda clears it. If the list moves to another window
    // the comparison above fails and a new request goes there, while the old lambda sees the wrong
    // window and leaves the mark alone.
    fHeightPlacementWindow = window;
    // The looper takes the window's lock before the list: a list deleted meanwhile (under
    // that lock) has let its token go.
    auto place = [window, alive = std::weak_ptr<UIList*>(fLiveToken)] {
        UIWindowLocker locker(window);
        const std::shared_ptr<UIList*> list = alive.lock();
        if (!locker.IsLocked() || list == nullptr || (*list)->Window() != window)
            return;
        (*list)->fHeightPlacementWindow = nullptr;
        (*list)->fHeightPlacedAt = window->Now();
        (*list)->layoutIfEnabled();
    };
    // INT64_MIN stands for no placement so far and is kept out of the sum, which could overflow.
    // Otherwise a quarter of the interval elapsed leaves three quarters to wait, and zero or less
    // means place now.
    const int64 wait = fHeightPlacedAt == INT64_MIN
        ? 0 : fHeightPlacedAt + kRowHeightPlacementInterval - window->Now();
    if (wait <= 0) {
        window->PostLambda(std::move(place));
        return;
    }
    // The timer only posts the lambda, so a delayed placement takes the same path, with the same
    // lock and liveness checks, as an immediate one.
    window->Timer()->AddTimer(
        [window, place = std::move(place)](int32) {
            window->PostLambda(place);
            return false;
        },
        kRowHeightTimerCode, wait, 0, 0, false);
}

// Returns the height of the shown rows, independent of scrolling, with one spacing after the last
// row. For sy = 30 and two rows of 20 with spacing 2, y goes -30, -8, 14 and the result is 44.
// With full set it also sizes the elements and sets their hide counts and odd flags; otherwise it
// only moves them.
float UIList::placeRows(float sx, float sy, bool full)
{
    const PRect frame = fFrame;
    const float x = frame.left + fRowX - sx;
    float y = -sy;
    int32 n = 0;
    const float width = fRowWidth < 0 ? frame.Width() : fRowWidth;
    // A new number makes the offsets remembered from earlier placements void. Hidden rows do not
    // receive it below, so rowFrame and placeRow leave their frames untouched.
    fPlacementGeneration = sNextPlacement.fetch_add(1);
    fScrollOffset = PPoint(sx, sy);
    fRowsUnsettled = false;
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        UIElement* element = row->PlacedElement();
        if (!row->fShown) {
            // A filtered row is hidden once more than the list itself: in a list with hide count 0
            // it gets 1, in one with 1 it gets 2. Shown rows get the list's own count.
            if (full)
                element->SetHideCount(HideCount() + 1);
            continue;
        }
        row->fPlacedGeneration = fPlacementGeneration;
        row->fPlacedOffset = fScrollOffset;
        // A wrapped element is indented and narrowed by its depth: an element indent of 4 and a
        // level indent of 16 at depth 2 give 36. A row that draws itself starts at the row edge
        // and keeps its own height.
        if (row->fElement != nullptr) {
            const float indent = fElementIndent + float(row->fDepth) * fLevelIndent;
            element->MoveTo(PPoint(x + indent, frame.top + y), false);
            if (full) {
                element->LayoutAtSize(frame.Width() - indent, 10);
                element->SetHideCount(HideCount());
            }
        } else {
            element->MoveTo(PPoint(x, frame.top + y), false);
            if (full) {
                element->ResizeTo(width, element->Frame().Height(), true);
                if (element->GroupType() != 0)
                    element->LayoutAtSize(width, element->Frame().Height());
                element->SetHideCount(HideCount());
            }
        }
        // The height is read after the layout above, because a full pass may have changed it.
        y += element->Frame().Height() + fRowSpacing;
        if ((fOptions & LIST_REPORT_SHOWN_ROWS) != 0 && !row->fReported
            && element->Frame().Intersection(frame).IsNonEmpty()) {
            // Set before the callback, so a placement that the callback sets off does not report
            // the same row again.
            row->fReported = true;
            if (fRowShown)
                fRowShown(this, i);
        }
        if (full) {
            // Only shown rows are counted, so the stripes stay alternating when rows are filtered
            // out: with row 1 hidden, row 0 is even and row 2 is odd.
            row->fOdd = (fOptions & LIST_ODD_ROWS) != 0 && (n & 1) != 0;
            n++;
        }
    }
    return y + sy;
}

// Places the rows for the rounded data position, updates the data rectangle from their height, and
// places them again if clamping moved the position. The force argument only overrides disabled
// layout; whether the sizes are redone is decided by moveOnly.
int32 UIList::Relayout(bool force)
{
    if (!force && !fLayoutEnabled)
        return 0;
    bool locked = false;
    takeLock(&locked);
    PPoint position = DataPosition();
    float sy = std::floor(position.y + 0.499f);
    float sx = std::floor(position.x + 0.499f);
    if (fHorizontalScroll && -sx != fLastHorizontalOffset) {
        fLastHorizontalOffset = -sx;
        fHorizontalScroll(-sx);
    }
    // With the same frame, the same hide count and no dirty mark, the rows can keep their sizes,
    // and moving them is enough.
    const bool moveOnly = !fPlacementDirty && fFrame == fPlacedFrame
        && HideCount() == fPlacedHideCount;
    const float height = placeRows(sx, sy, !moveOnly);
    // A different height after a mere move means that some element changed its size on its own, so
    // the full pass is run after all and the data rectangle is set anew.
    if (!moveOnly || height != fPlacedHeight) {
        if (moveOnly)
            placeRows(sx, sy, true);
        const float width = fRowWidth < 0 ? fFrame.Width() : fRowWidth;
        // Takes off the spacing that placeRows adds after the last row: 44 with spacing 2 and no
        // pending rows gives 42. Rows not made yet count through pendingRowsHeight, so the scroll
        // range covers them too.
        SetDataRect(PRect(0, 0, width, height + pendingRowsHeight() - fRowSpacing), 1, 1, true);
        fPlacedFrame = fFrame;
        fPlacedHideCount = HideCount();
        fPlacedHeight = height;
    }
    // Must come after SetDataRect, since the limits depend on it. When the content shrank and the
    // position was pulled back, the rows stand at the old offset and are moved once more; their
    // sizes are already right.
    ClampDataPosition();
    const PPoint clamped = DataPosition();
    if (clamped.x != position.x || clamped.y != position.y) {
        sy = std::floor(clamped.y + 0.499f);
        sx = std::floor(clamped.x + 0.499f);
        placeRows(sx, sy, false);
    }
    fCacheValid = false;
    fPlacementDirty = false;
    Invalidate();
    releaseLock(locked);
    return 0;
}

bool UIList::Layout(float, float)
{
    if (fGroupKind == 5)
        Relayout(false);
    return false;
}

// With layout disabled the rows are not consulted, and a preferred size that is already set just
// follows the frame. Otherwise the children's limits are summed first and the preferred size is
// then overridden for group kind 5.
void UIList::CalculateLimits()
{
    if (!fLayoutEnabled) {
        if (fPreferredWidth >= 0) {
            fPreferredWidth = fFrame.Width();
            fPreferredHeight = fFrame.Height();
        }
        return;
    }
    // Sampled before fPreferredWidth is assigned below. A negative width selects the default size
    // as the base, any other the current frame.
    const bool computeFromDefaults = fPreferredWidth < 0;
    ChildLimitSums sums;
    SumChildLimits(computeFromDefaults, sums);
    if (fGroupKind == 5) {
        UIElement* first = CountChildren() > 0 ? ChildAt(0) : nullptr;
        float firstWidth = 0, firstHeight = 0;
        if (first != nullptr)
            first->GetPreferredSize(&firstWidth, &firstHeight);
        const float baseWidth = computeFromDefaults ? fDefaultWidth : fFrame.Width();
        const float baseHeight = computeFromDefaults ? fDefaultHeight : fFrame.Height();
        // Width and height are chosen independently, each from the first child when its option is
        // set. Without children both fall back to the base size.
        fPreferredWidth = (fOptions & LIST_WIDTH_FROM_FIRST) != 0 && first != nullptr
            ? firstWidth : baseWidth;
        fPreferredHeight = (fOptions & LIST_HEIGHT_FROM_FIRST) != 0 && first != nullptr
            ? firstHeight : baseHeight;
    }
    ApplyLimits();
}

// Pending rows are made first so that they are sized for the new font too, and the forced Relayout
// places the rows even while layout is disabled.
void UIList::FontSizeChanged()
{
    needRows();
    for (UIListItem* row : fRows)
        sizeElement(row);
    invalidateCache();
    Relayout(true);
}

// Pending rows are needed once the bottom edge of the view passes the placed height. With 2000
// placed and a frame 300 high, a position of 1650 ends at 1950 and makes none, while 1750 ends at
// 2050 and makes them.
void UIList::SetDataPosition(PPoint point, bool clamp)
{
    // Scrolled to where pending rows would be: they are made first (the made rows' height
    // is known once they were placed).
    if (fPendingRows != nullptr && !fPlacementDirty && point.y != DataPosition().y
        && point.y + fFrame.Height() > fPlacedHeight)
        MakePendingRows();
    UIElement::SetDataPosition(point, clamp);
    // Tries the cheap scroll first and falls back to a Relayout when the rows may need new sizes
    // or the index cannot describe the children.
    if (fLayoutEnabled && !scrollRows())
        Relayout(false);
}

// The rows keep their sizes, hide counts and order while only the data position changes:
// the rows in view are moved and the rest follow when they come into view, so a scroll
// step costs the same for a hundred rows as for a hundred thousand. Positions read through
// rowFrame and the children met by ForChildrenIn are those a full placement gives.
bool UIList::scrollRows()
{
    // The same three conditions that Relayout uses for a move-only pass; if one fails, sizes or
    // hide counts may be stale and the caller has to run Relayout.
    if (fPlacementDirty || fFrame != fPlacedFrame || HideCount() != fPlacedHideCount)
        return false;
    bool locked = false;
    takeLock(&locked);
    if (!ensureShownRows()) {
        releaseLock(locked);
        return false;
    }
    const PPoint position = DataPosition();
    float sy = std::floor(position.y + 0.499f);
    float sx = std::floor(position.x + 0.499f);
    if (fHorizontalScroll && -sx != fLastHorizontalOffset) {
        fLastHorizontalOffset = -sx;
        fHorizontalScroll(-sx);
    }
    // Takes the new offset as arguments because fScrollOffset still holds the old one, which
    // rowFrame needs. It runs again after a clamp, as the rows in view then differ.
    reportRowsInView(sx, sy);
    ClampDataPosition();
    const PPoint clamped = DataPosition();
    if (clamped.x != position.x || clamped.y != position.y) {
        sy = std::floor(clamped.y + 0.499f);
        sx = std::floor(clamped.x + 0.499f);
        reportRowsInView(sx, sy);
    }
    // Only records the offset. The elements keep their old frames until placeRow reaches them, and
    // the ForChildrenIn call below does that for the rows in view through a visitor that itself
    // does nothing.
    if (fScrollOffset != PPoint(sx, sy)) {
        fScrollOffset = PPoint(sx, sy);
        fRowsUnsettled = true;
    }
    // Placing the rows in view goes through the index; a list that walks its children
    // instead gets every row placed.
    if (!ForChildrenIn(fFrame, [](UIElement*) { return true; }))
        settleRows();
    Invalidate();
    releaseLock(locked);
    return true;
}

// Searches the index in data coordinates, so ensureShownRows must have succeeded before. The
// maxBottom field is a running maximum and never falls, which the binary search needs: bottoms 20,
// 60, 40 give 20, 60, 60, and a top of 50 starts at the second row.
void UIList::reportRowsInView(float sx, float sy)
{
    if ((fOptions & LIST_REPORT_SHOWN_ROWS) == 0)
        return;
    const float top = sy, bottom = sy + fFrame.Height();
    const ShownRow* first = std::partition_point(fShownRows.begin(), fShownRows.end(),
        [&](const ShownRow& r) { return r.maxBottom < top; });
    for (const ShownRow* r = first; r < fShownRows.end() && r->top <= bottom; r++) {
        UIListItem* row = r->row;
        PRect placed = rowFrame(row);
        // The frame from rowFrame is for fScrollOffset; this shifts it to the requested offset
        // before it is tested against the list's frame.
        placed.OffsetBy(fScrollOffset.x - sx, fScrollOffset.y - sy);
        if (row->fReported || !placed.Intersection(fFrame).IsNonEmpty())
            continue;
        row->fReported = true;
        if (fRowShown)
            fRowShown(this, r->index);
    }
}

// For AnyParent only a row that contains the point counts. For a given parent, null meaning rows
// without one, the vertically nearest of its self-drawn rows is taken when none contains the
// point; wrapped elements count only on a direct hit.
int32 UIList::IndexAtPoint(PPoint point, UIListItem* parent) const
{
    if (!fFrame.Contains(point))
        return -1;
    if (belowMadeRows(point.y))
        needRows();
    if (parent == AnyParent()) {
        for (int32 i = 0; i < fRows.Count(); i++) {
            UIListItem* row = fRows.ItemAt(i);
            if (row->fShown && rowFrame(row).Contains(point))
                return i;
        }
        return -1;
    }
    int32 best = -1;
    float bestDistance = 1000000;
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        if (!row->fShown || row->fParentItem != parent)
            continue;
        const PRect frame = rowFrame(row);
        if (frame.Contains(point))
            return i;
        if (row->fElement != nullptr)
            continue;
        // For a row from 40 to 60, y = 30 gives 10 and y = 75 gives 15. A point level with the row
        // but beside it gives zero or less, so that row beats those above and below. On a tie the
        // earlier row stays.
        const float distance = point.y >= frame.top ? point.y - frame.bottom : frame.top - point.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The gap below a row belongs to that row: with a frame from 20 to 40 and spacing 4, y = 42 finds
// it and y = 44 is already the next one. The x position plays no part.
int32 UIList::IndexAtY(float y) const
{
    if (belowMadeRows(y))
        needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        if (!row->fShown)
            continue;
        const PRect frame = rowFrame(row);
        if (frame.top <= y && frame.bottom + fRowSpacing > y)
            return i;
    }
    return -1;
}

PRect UIList::ShownItemsBounds() const
{
    needRows();
    PRect bounds;
    bool any = false;
    for (UIListItem* row : fRows) {
        if (!row->fShown)
            continue;
        // The first shown row starts the bounds, so the default rectangle never enters the union.
        bounds = any ? bounds.Union(rowFrame(row)) : rowFrame(row);
        any = true;
    }
    return any ? bounds : PRect();
}

// Demands that the row fits vertically in the frame; one cut off by the top or bottom edge is not
// visible here.
bool UIList::IsItemVisible(int32 index) const
{
    if (index >= fRows.Count())
        needRows();
    UIListItem* row = fRows.ItemAt(index);
    if (row == nullptr)
        return false;
    const PRect frame = rowFrame(row);
    return frame.top >= fFrame.top && frame.bottom <= fFrame.bottom;
}

// A row cut off by the top edge is passed over. The result is 0 when no row qualifies, so 0 alone
// does not prove that a row exists.
int32 UIList::FirstVisibleIndex() const
{
    if (belowMadeRows(fFrame.bottom))
        needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        if (rowFrame(fRows.ItemAt(i)).top >= fFrame.top)
            return i;
    }
    return 0;
}

// Finds the first row that starts below the frame and takes the one before it, so a row cut off by
// the bottom edge counts. An empty list gives -1.
int32 UIList::LastVisibleIndex() const
{
    if (belowMadeRows(fFrame.bottom))
        needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        if (rowFrame(fRows.ItemAt(i)).top > fFrame.bottom)
            return std::max(0, i - 1);
    }
    return fRows.Count() - 1;
}

// The fraction tells how far down the row the middle line lies: for a row from 100 to 120 and a
// middle of 105 it is 0.25. A middle that falls in a gap gives -1 and a fraction of 0.
int32 UIList::CenterRow(float* fraction) const
{
    if (belowMadeRows(fFrame.bottom))
        needRows();
    const float y = std::floor((fFrame.top + fFrame.bottom) / 2);
    for (int32 i = 0; i < fRows.Count(); i++) {
        const PRect frame = rowFrame(fRows.ItemAt(i));
        if (frame.top <= y && y < frame.bottom) {
            if (fraction != nullptr)
                *fraction = (y - frame.top) / frame.Height();
            return i;
        }
    }
    if (fraction != nullptr)
        *fraction = 0;
    return -1;
}

// Mode 0 brings the row's top to the middle of the frame, 2 its bottom to the bottom edge, any
// other its top to the top edge. With a frame from 0 to 300, position 100 and a row from 400 to
// 420, that is 350, 220 or 500 before clamping.
void UIList::ScrollToItem(UIListItem* row, int32 mode)
{
    if (row == nullptr)
        return;
    const PRect r = rowFrame(row);
    PPoint p = DataPosition();
    p.y += r.top - fFrame.top;
    if (mode == 0)
        p.y -= fFrame.Height() * 0.5f;
    else if (mode == 2)
        p.y = p.y - fFrame.Height() + r.Height();
    SetDataPosition(p, true);
    for (bool vertical : {false, true}) {
        if (UIElement* bar = Scrollbar(vertical))
            bar->Invalidate();
    }
    Invalidate();
}

std::function<bool(uint64)> UIList::animationFunction()
{
    // The list is moved only when the animator's own step succeeds; the function returns false as
    // soon as either says so.
    return [this](uint64) { return fAnimator.Step() && ScrollAnimationStep(); };
}

void UIList::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    // Shift turns the wheel sideways where the list scrolls sideways.
    if ((modifiers & kShiftModifier) != 0) {
        if (UIElement* bar = Scrollbar(false)) {
            bar->MouseWheel(point, delta, modifiers);
            return;
        }
    }
    if ((fOptions & LIST_SMOOTH_WHEEL) != 0) {
        fAnimator.AddWheelImpulse(delta, Window(), animationFunction());
        return;
    }
    // Without a vertical bar the plain wheel drives the horizontal one, so a list that scrolls
    // only sideways reacts without Shift.
    UIElement* bar = Scrollbar(true);
    if (bar == nullptr)
        bar = Scrollbar(false);
    if (bar != nullptr)
        bar->MouseWheel(point, delta, modifiers);
}

void UIList::MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    if (UIElement* bar = Scrollbar(true))
        bar->MouseWheelXY(point, dx, dy, modifiers);
    if (UIElement* bar = Scrollbar(false))
        bar->MouseWheelXY(point, dx, dy, modifiers);
}

bool UIList::ScrollAnimationStep()
{
    bool locked = false;
    takeLock(&locked);
    const PPoint position = DataPosition();
    float y = position.y + fAnimator.Carry() + fAnimator.Speed();
    const PRect data = DataRect();
    bool stop = false;
    if (y >= data.top) {
        if (y > data.bottom - fFrame.Height()) {
            // The maximum covers content shorter than the frame: data from 0 to 100 in a frame 300
            // high would give -200, and the list stays at 0 instead.
            y = std::max(data.top, data.bottom - fFrame.Height());
            stop = true;
        } else {
            const float rounded = std::floor(y + 0.5f);
            fAnimator.SetCarry(y - rounded);
            y = rounded;
        }
    } else {
        // Already resting at the top, so the animation ends without a new position or a repaint.
        if (position.y + fAnimator.Carry() == data.top) {
            fAnimator.Reset();
            releaseLock(locked);
            return false;
        }
        y = data.top;
        stop = true;
    }
    SetDataPosition(PPoint(position.x, y), true);
    // The rows have moved under a pointer that may be at rest, so what the window recorded as
    // hovered no longer fits.
    if (Window() != nullptr)
        Window()->ClearHoverElement(this);
    for (bool vertical : {false, true}) {
        if (UIElement* bar = Scrollbar(vertical))
            bar->Invalidate();
    }
    Invalidate();
    if (stop)
        fAnimator.Reset();
    releaseLock(locked);
    return !stop;
}

// Chosen by contrast with the colour that Draw fills the list with: a luminance below 96 gets the
// bright mark, anything lighter gets black.
uint32 UIList::InsertMarkColor() const
{
    const uint32 background = UIColorManager::Get()->GetColor(0xF60000);
    return ColorLuminance(background) < 96 ? 0xFFFFD800 : 0xFF000000;
}

void UIList::Draw(PBitmap& bitmap, PRect)
{
    // A click under way in a list outside the window's root tree is dropped when the list has
    // faded below 0.7, the clicked row is gone, or the list or that row no longer stands where the
    // click recorded it.
    if (fClickToken != 0 && Window() != nullptr && RootAncestor() != Window()->RootElement()) {
        if (layerOpacity() < 0.7f || fClickedRow == nullptr || DataPosition() != fClickedPosition
            || rowFrame(fClickedRow).LeftTop() != fClickedCorner)
            cancelClick();
    }
    fBackground = UIColorManager::Get()->GetColor(0xF60000);
    PBitmap::FillRect(bitmap, fFrame, 0, fBackground);
    // Comes before the early return below, so it runs on each draw, with or without an insert
    // mark.
    postPendingRows();
    UIListItem* marked = fRows.ItemAt(fInsertMark);
    if (marked == nullptr)
        return;
    const PRect r = rowFrame(marked);
    const PRect gap = fInsertAfter
        ? PRect(fFrame.left, r.bottom, fFrame.right, r.bottom + fRowSpacing)
        : PRect(fFrame.left, r.top - fRowSpacing, fFrame.right, r.top);
    PBitmap::FillRect(bitmap, gap, 1, InsertMarkColor());
}

void UIList::DrawAfterChildren(PBitmap& bitmap, PRect)
{
    if (!fBandActive)
        return;
    const PRect saved = bitmap.clip;
    bitmap.clip = saved.Intersection(fFrame);
    const PRect band = PRect::FromPoints(fBandStart, fBandEnd).Intersection(fFrame);
    // Replaces the alpha byte with 0x60, about 38 percent, so the rows stay readable under the
    // band: 0xFF3366CC becomes 0x603366CC.
    const uint32 color = (UIColorManager::Get()->GetColor(0xF10000) & 0x00FFFFFF) | 0x60000000;
    PBitmap::FillRect(bitmap, band, 1, color);
    bitmap.clip = saved;
}

// Pairs each child with its position and sorts by address, so childIndexOf can search by halves.
// The old storage is given up first, so the index also shrinks with the list.
void UIList::rebuildChildIndex()
{
    fChildIndex.clear();
    fChildIndex.shrink_to_fit();
    fChildIndex.reserve(size_t(CountChildren()));
    for (int32 i = 0; i < CountChildren(); i++)
        fChildIndex.emplace_back(ChildAt(i), i);
    std::sort(fChildIndex.begin(), fChildIndex.end());
    fChildIndexValid = true;
}

// The guess is tried first, which makes a walk over rows in child order cheap. Otherwise the index
// is searched, and if it proves stale it is rebuilt and searched once more; after that the element
// is no child and the result is -1.
int32 UIList::childIndexOf(UIElement* element, int32 guess)
{
    if (ChildAt(guess) == element)
        return guess;
    for (int32 attempt = 0; attempt < 2; attempt++) {
        if (!fChildIndexValid)
            rebuildChildIndex();
        // Positions start at 0, so a pair with -1 sorts just before the element's own entry and
        // the search lands on it.
        const auto found = std::lower_bound(fChildIndex.begin(), fChildIndex.end(),
            std::pair<UIElement*, int32>(element, -1));
        if (found != fChildIndex.end() && found->first == element && ChildAt(found->second) == element)
            return found->second;
        // The children changed since the index was made.
        fChildIndexValid = false;
    }
    return -1;
}

// Builds the index of shown rows, or returns false when the rows do not describe the children
// exactly: a row element that is no child, a filtered row not hidden yet, tops out of order, or a
// child that belongs to no row.
bool UIList::ensureShownRows()
{
    if (fCacheValid)
        return true;
    fShownRows.SetCount(0);
    // Room for every row, once: a list of a hundred thousand rows grows it no further.
    if (fShownRows.Capacity() < fRows.Count() || fShownRows.Capacity() > 2 * fRows.Count() + 64)
        fShownRows.SetSize(fRows.Count());
    fShownRows.SetCount(0);
    float maxBottom = -1e30f;
    int32 rowElements = 0;
    float lastTop = -1e30f;
    int32 childIndex = -1;
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        UIElement* element = row->PlacedElement();
        // Passes the position after the last one found, so rows that stand in child order are each
        // found on the first try.
        childIndex = childIndexOf(element, childIndex + 1);
        // Every child must be a shown or hidden row's element for the index to cover it.
        if (childIndex < 0)
            return false;
        rowElements++;
        if (!row->fShown) {
            // A filtered row that was never hidden still takes part in the generic walk.
            if (!element->IsHidden())
                return false;
            continue;
        }
        const PRect frame = rowFrame(row);
        // Stored relative to the content, so a scroll does not void the index: with the list's top
        // at 50, a row top of 80 at offset 200 gives 230, and at offset 210 its top of 70 gives
        // 230 again.
        const float top = frame.top - fFrame.top + fScrollOffset.y;
        const float bottom = frame.bottom - fFrame.top + fScrollOffset.y;
        // The searches by top need ascending values, so rows out of order rule the index out.
        if (top < lastTop)
            return false;
        lastTop = top;
        maxBottom = std::max(maxBottom, bottom);
        fShownRows.Add(ShownRow{row, top, bottom, maxBottom, childIndex, i});
    }
    if (rowElements != CountChildren())
        return false;
    fCacheValid = true;
    return true;
}

// False means that no child was visited and the caller has to walk the children itself. True means
// the index was used, even if the area held no row or the visitor stopped early.
bool UIList::ForChildrenIn(PRect area, const std::function<bool(UIElement*)>& visit)
{
    if (!ensureShownRows()) {
        // The generic walk reads the frames themselves.
        settleRows();
        return false;
    }
    const float top = area.top - fFrame.top + fScrollOffset.y;
    const float bottom = area.bottom - fFrame.top + fScrollOffset.y;
    const ShownRow* begin = fShownRows.begin();
    const ShownRow* end = fShownRows.end();
    const ShownRow* first = std::partition_point(begin, end,
        [&](const ShownRow& r) { return r.maxBottom < top; });
    const ShownRow* last = std::partition_point(first, end,
        [&](const ShownRow& r) { return r.top <= bottom; });
    TArray<const ShownRow*> candidates;
    for (const ShownRow* r = first; r < last; r++) {
        // Rows lag behind after a scroll, so each is moved into place before its frame is read or
        // handed to the visitor.
        placeRow(r->row);
        const PRect frame = r->row->PlacedElement()->Frame();
        if (frame.top - fFrame.top + fScrollOffset.y != r->top
            || frame.bottom - fFrame.top + fScrollOffset.y != r->bottom) {
            // The element changed its place or height since the index was made. No child has been
            // visited yet, so starting over visits none twice.
            fCacheValid = false;
            return ForChildrenIn(area, visit);
        }
        // The first row was found by the running maximum, so a short row behind a tall one may
        // still end above the area.
        if (r->bottom >= top)
            candidates.Add(r);
    }
    // Rows may stand in another order than the children; the visitor gets them in child order.
    std::sort(candidates.begin(), candidates.end(),
        [](const ShownRow* a, const ShownRow* b) { return a->childIndex < b->childIndex; });
    for (const ShownRow* r : candidates) {
        if (!visit(r->row->PlacedElement()))
            break;
    }
    return true;
}
