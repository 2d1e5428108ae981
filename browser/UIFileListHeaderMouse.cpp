// The file list header's mouse: hovering, sorting and unsorting clicks, filter switches,
// resizing and reordering heads, the zoom buttons and the panels opened by clicks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "files/FolderSettings.h"
#include "ui/platform/MouseCursor.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Turns pointer input on the header into changes of the column records and of the order of fHeads,
// and reports them through the owner's callbacks. MouseDown finds the head under the pointer and
// picks a panel, the filter switch or pressedPrimary, which goes on to unsort, resize, drag or
// sort. Resizing, dragging and zooming work inside TrackMouseMoves, with lambdas that borrow the
// locals of the method that started them. The changes are made under a UIWindowLocker whose scope
// ends before the owner's callback is called, and code added here should keep that order.
constexpr int32 kArrowCursor = 0;
constexpr int32 kHorizontalResizeCursor = 1;
constexpr int32 kVerticalResizeCursor = 2;
constexpr uint32 kPrimaryButton = 1;
constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;
constexpr int32 kPanelBelow = 1;
constexpr int32 kBubbleAbove = 3; // the arrow at the bubble's bottom
constexpr int32 kDoneMessage = 0;
constexpr int64 kConfirmationTime = 1000000;

} // namespace

void UIFileListHeader::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if (!IsEnabled())
        return;
    UIWindowBase* window = Window();
    if (transit == UI_EXITED) {
        fHoveredHead = -1;
        // While something is dragged across the header the cursor is left as it is, here and
        // further down; just the hovered head is still tracked.
        if (dragged == nullptr)
            SetMouseCursor(kArrowCursor, window);
        Invalidate();
        return;
    }
    PRect frame;
    // -1 stands for no head, the same value that leaving the header stores.
    int32 index = -1;
    const bool overHead = FindHeadAt(point, &frame, &index) != nullptr;
    // Moves arrive often, so the header is redrawn just when the pointer has crossed into another
    // head or off the heads.
    if (index != fHoveredHead) {
        fHoveredHead = index;
        Invalidate();
    }
    if (dragged != nullptr)
        return;
    // The frame counts only when a head was found. For a head from 100 to 200 and a zone of 4, the
    // resize cursor shows from 196 on and below 104.
    const bool onEdge = overHead && (point.x >= frame.right - kEdgeZone || point.x < frame.left + kEdgeZone);
    SetMouseCursor(onEdge ? kHorizontalResizeCursor : kArrowCursor, window);
}

void UIFileListHeader::MouseDown(PPoint point, uint32 buttons, int32, uint32 modifiers)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    PRect frame;
    int32 index = -1;
    HeadInfo* head = nullptr;
    {
        UIWindowLocker locker(window, false);
        head = FindHeadAt(point, &frame, &index);
    }
    const bool primary = (buttons & kPrimaryButton) != 0;
    // Besides the bare header, Alt with a button other than the primary one leads to the
    // add-column menu. The mask covers both keys, so Alt has to be down without Ctrl: Ctrl and Alt
    // together give 6, not 4, and go on to the filter switch.
    if (head == nullptr || (!primary && (modifiers & (kCtrl | kAlt)) == kAlt)) {
        // The anchor is a line without width at the pressed x, on the header's lower edge.
        openPanel(PrepareAddHeadMenu(), PRect(point.x, fFrame.bottom, point.x, fFrame.bottom));
        return;
    }
    if ((modifiers & kCtrl) != 0) {
        bool enabled = false;
        {
            UIWindowLocker locker(window, false);
            // The flag is flipped and read back under one lock, so the message below tells the
            // state that was really stored.
            head->header->filterFlags ^= FileHeaders::kFilterOn;
            enabled = (head->header->filterFlags & FileHeaders::kFilterOn) != 0;
            Invalidate();
        }
        showConfirmation(point.x, enabled ? "Filtering enabled" : "Filtering disabled");
        if (onFilterChanged)
            onFilterChanged(this);
        return;
    }
    if (primary)
        pressedPrimary(point, index, frame, modifiers);
    else
        openPanel(PrepareHeadOptions(head), PRect(point.x, frame.bottom, point.x, frame.bottom));
}

// The order of the tests decides what a press means: Alt first, then the right edge, the left
// edge, a drag, and last a plain click. The index must belong to a head, because fHeads is indexed
// without a check.
void UIFileListHeader::pressedPrimary(PPoint point, int32 index, PRect frame, uint32 modifiers)
{
    UIWindowBase* window = Window();
    if ((modifiers & kAlt) != 0) {
        {
            UIWindowLocker locker(window, false);
            FileHeaders::FileHeader* header = fHeads[size_t(index)].header;
            // A column that is already unsorted gets neither a message nor a callback.
            if (header->sortOrder == 0)
                return;
            header->sortOrder = 0;
        }
        showConfirmation(point.x, "Sort order: unsorted");
        if (onSortChanged)
            onSortChanged(this, index);
        Invalidate();
        return;
    }
    // The right edge is tested first, so a head narrower than two zones still resizes itself. With
    // a zone of 4 and a frame from 0 to 6, a press at 3 is in both zones and resizes this head,
    // not the one before it.
    if (point.x >= frame.right - kEdgeZone) {
        resizeHead(index, point);
        return;
    }
    if (point.x < frame.left + kEdgeZone) {
        // The left edge belongs to the head before this one. The first head has none, and the
        // press ends here without sorting.
        if (index > 0)
            resizeHead(index - 1, point);
        return;
    }
    // A true result makes the press a drag; otherwise it is a click and falls through to sorting.
    if (window->WaitForDragStart()) {
        DragHead(index, point.x);
        if (onColumnsChanged)
            onColumnsChanged(this);
        Invalidate();
        return;
    }
    cycleSort(index);
    if (onSortChanged)
        onSortChanged(this, index);
    Invalidate();
}

// Successive clicks on one head give 0, 1, 2, 1, 2. Going from 0 to 1 first clears the order of
// every head, so the clicked column becomes the single sorted one; switching between 1 and 2
// leaves the other heads as they are.
void UIFileListHeader::cycleSort(int32 index)
{
    UIWindowLocker locker(Window(), false);
    FileHeaders::FileHeader* header = fHeads[size_t(index)].header;
    if (header->sortOrder == 0) {
        for (HeadInfo& head : fHeads)
            head.header->sortOrder = 0;
        header->sortOrder = 1;
    } else {
        header->sortOrder = header->sortOrder == 1 ? 2 : 1;
    }
}

// Content and info columns must have room for a sample text in the current font, with its width
// rounded up: 84.2 becomes 85. Other kinds share one fixed minimum.
int16 UIFileListHeader::minimumWidth(const HeadInfo& head)
{
    const uint8 kind = head.header->kind;
    if (kind != FileHeaders::kContent && kind != FileHeaders::kInfo)
        return kMinHeadWidth;
    float width = 0, height = 0;
    FontManager::Get()->TextWidth("ContentContent", &width, &height, nullptr);
    return int16(std::ceil(width));
}

void UIFileListHeader::resizeHead(int32 index, PPoint press)
{
    UIWindowBase* window = Window();
    SetMouseCursor(kHorizontalResizeCursor, window);
    FileHeaders::FileHeader* header = nullptr;
    int32 startWidth = 0;
    int32 minimum = 0;
    {
        UIWindowLocker locker(window, false);
        header = fHeads[size_t(index)].header;
        startWidth = header->width;
        minimum = minimumWidth(fHeads[size_t(index)]);
    }
    // The lambda holds references to locals of this method, so it may run only while this call is
    // active.
    window->TrackMouseMoves(
        [&](PPoint position) {
            {
                UIWindowLocker locker(window, false);
                // The width field is 16 bits: a drag far to the right stops at its limit.
                const int32 width = int32(float(startWidth) + position.x - press.x);
                // The width is worked out from the start width and the whole distance, not step by
                // step, so going past a limit causes no drift. A start width of 120 pressed at 300
                // gives 80 at 260, if the minimum allows it.
                header->width = int16(std::clamp(width, minimum, int32(std::numeric_limits<int16>::max())));
                Invalidate();
            }
            if (onColumnResized)
                onColumnResized(this, index);
        },
        true);
    SetMouseCursor(kArrowCursor, window);
}

void UIFileListHeader::DragHead(int32 index, float x)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    layer_id layer = 0;
    float grab = 0;
    {
        UIWindowLocker locker(window, false);
        SetMouseCursor(kHorizontalResizeCursor, window);
        // The hovered head is kept as an index, which would point at a different head once the
        // swaps begin.
        fHoveredHead = -1;
        const PRect frame = HeadFrame(index);
        // The distance from the head's left edge to the press keeps the picture under the pointer:
        // a press at 130 on a head starting at 100 gives 30, and the layer then sits at the
        // pointer's x minus 30.
        grab = x - frame.left;
        auto* picture = new PBitmap();
        picture->Allocate(PRect(0, 0, frame.Width(), frame.Height()), 4);
        picture->clip = picture->Bounds();
        PBitmap::FillRect(*picture, picture->Bounds(), 0, UIColorManager::Get()->GetColor(0xa30000));
        fLabel.SetText(RichText::Escape(fHeads[size_t(index)].name.String()));
        fLabel.SetColor(UIColorManager::Get()->GetColor(0xf30000));
        fLabel.Draw(picture, PPoint(fTextInsetX, fTextOffsetY));
        layer = window->AddLayer(new UIImage(picture, true), frame.LeftTop(), 0.5f, LAYER_CLICK_THROUGH, 0, true);
    }
    int32 current = index;
    // Swaps the head at current with its neighbour when the pointer passed the middle of
    // the two; true when it did.
    auto swapPassed = [&](PPoint position, int32 neighbour) {
        {
            UIWindowLocker locker(window, false);
            const int32 left = std::min(current, neighbour);
            // The pair is measured as one span, so its middle stays put when the two change
            // places. Heads at 100 to 160 and 160 to 260 have the middle 180 before and after the
            // swap; at exactly 180 neither direction swaps, which keeps the heads from flickering.
            const float middle = (HeadFrame(left).left + HeadFrame(left + 1).right) / 2;
            if (neighbour < current ? position.x >= middle : position.x <= middle)
                return;
            std::swap(fHeads[size_t(left)], fHeads[size_t(left + 1)]);
            // The index has to follow the head before the next test, which would otherwise compare
            // the wrong pair.
            current = neighbour;
            Invalidate();
        }
        if (onColumnsChanged)
            onColumnsChanged(this);
    };
    window->TrackMouseMoves(
        [&](PPoint position) {
            {
                UIWindowLocker locker(window, false);
                window->MoveLayer(layer, PPoint(position.x - grab, fFrame.top));
            }
            // Both directions are tried on each move. After a swap to the left the second test
            // looks at the same pair with the same middle and does nothing, so a fast pointer is
            // caught up with one place per move.
            if (current > 0)
                swapPassed(position, current - 1);
            if (current < CountHeads() - 1)
                swapPassed(position, current + 1);
        },
        true);
    UIWindowLocker locker(window, false);
    SetMouseCursor(kArrowCursor, window);
    window->CloseLayer(layer, true, false);
}

void UIFileListHeader::ZoomPressed(UIButton* button, PPoint press, uint32 buttons, int32 clicks)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    SetMouseCursor(kVerticalResizeCursor, window);
    // A repeated click or another button asks for a zoom of 0 instead of starting a drag.
    if (clicks > 1 || (buttons & kPrimaryButton) == 0) {
        if (onVerticalZoom)
            onVerticalZoom(this, 0);
    } else {
        // Read once before tracking: the handler may store each new zoom in the settings, and
        // adding the whole distance to that would count it repeatedly. From 10, a drag of 25
        // downwards asks for 35.
        const float startZoom = fFolderSettings->verticalZoom;
        window->TrackMouseMoves(
            [&](PPoint position) {
                if (onVerticalZoom)
                    onVerticalZoom(this, startZoom + position.y - press.y);
            },
            true);
    }
    SetMouseCursor(kArrowCursor, window);
    button->SetValue(0);
}

void UIFileListHeader::ZoomWheel(float delta)
{
    if (onVerticalZoom)
        onVerticalZoom(this, fFolderSettings->verticalZoom + (delta < 0 ? 2.0f : -2.0f));
}

void UIFileListHeader::menuClicked(UIButton* button)
{
    UIElement* panel = (button->LastButtons() & kPrimaryButton) != 0 ? PrepareColumnsMenu() : PrepareAddHeadMenu();
    UIWindowBase* window = Window();
    if (panel == nullptr || window == nullptr) {
        // No layer opens in this case, so no layer callback would release the button.
        button->SetValue(0);
        return;
    }
    const layer_id layer =
        window->OpenStandardModalLayer(button->Frame(), kPanelBelow, panel, nullptr, 0, 0, nullptr, true);
    // The button stays pressed for as long as its panel is open. The callback keeps a plain
    // pointer, so the button must outlive the layer.
    window->SetLayerCallback(layer, [button](layer_id) { button->SetValue(0); });
}

void UIFileListHeader::OpenAddHeadMenu(PRect anchor)
{
    openPanel(PrepareAddHeadMenu(), anchor);
}

// A null panel is ignored, which lets callers pass on the result of PrepareHeadOptions without
// testing it.
void UIFileListHeader::openPanel(UIElement* panel, PRect anchor)
{
    UIWindowBase* window = Window();
    if (panel != nullptr && window != nullptr)
        window->OpenStandardModalLayer(anchor, kPanelBelow, panel, nullptr, 0, 0, nullptr, true);
}

void UIFileListHeader::showConfirmation(float x, const char* text)
{
    if (UIWindowBase* window = Window())
        window->ShowMessage(PPoint(x, fFrame.top), kBubbleAbove, PString(text), kDoneMessage, true, kConfirmationTime);
}
