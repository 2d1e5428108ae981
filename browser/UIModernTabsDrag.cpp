// The tab strip's drags: a tab button dragged sideways to reorder the tabs (its picture
// follows the mouse on the strip's row), and a file drag resting on a tab, which selects it.
#include <memory>

#include "browser/UIModernTabs.h"
#include "draw/PBitmap.h"
#include "ui/platform/MouseCursor.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kArrowCursor = 0;
constexpr int32 kDragCursor = 1;

} // namespace

void UIModernTabs::swapWithNext(int32 index)
{
    fTabs.SwapItems(index, index + 1);
    // Moving the neighbour keeps the dragged button (whose press is running) in place.
    UIElement* next = fTabs.ItemAt(index)->button;
    fContainer->DetachChild(next, false);
    fContainer->AddChildQuietly(next, index);
    Layout(fFrame.Width(), fFrame.Height());
    Invalidate();
}

void UIModernTabs::DragHead(UIButton* tabButton, PPoint start)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    int32 index = -1;
    layer_id layer = 0;
    float grab = 0;
    {
        UIWindowLocker locker(window, false);
        index = indexOfButton(tabButton);
        if (index < 0)
            return;
        fDragging = true;
        SetMouseCursor(kDragCursor, window);
        const PRect frame = tabButton->Frame();
        grab = start.x - frame.left;
        auto* picture = new PBitmap();
        picture->Allocate(PRect(0, 0, frame.Width(), frame.Height()), 4);
        picture->clip = picture->Bounds();
        PBitmap::FillRect(*picture, picture->Bounds(), 0, 0);
        tabButton->MoveTo(PPoint(0, 0), false);
        window->DrawElement(tabButton, picture->Bounds(), picture);
        tabButton->MoveTo(frame.LeftTop(), true);
        layer = window->AddLayer(new UIImage(picture, true), frame.LeftTop(), 0.6f, LAYER_CLICK_THROUGH, 0, true);
    }
    window->TrackMouseMoves(
        [&](PPoint mouse) {
            UIWindowLocker locker(window, false);
            window->MoveLayer(layer, PPoint(mouse.x - grab, fFrame.top));
            if (index > 0) {
                const float middle = (fTabs.ItemAt(index - 1)->button->Frame().left
                                         + fTabs.ItemAt(index)->button->Frame().right) / 2;
                if (mouse.x < middle) {
                    swapWithNext(index - 1);
                    index--;
                }
            }
            if (index < fTabs.Count() - 1) {
                const float middle = (fTabs.ItemAt(index)->button->Frame().left
                                         + fTabs.ItemAt(index + 1)->button->Frame().right) / 2;
                if (mouse.x > middle) {
                    swapWithNext(index);
                    index++;
                }
            }
        },
        true);
    UIWindowLocker locker(window, false);
    SetMouseCursor(kArrowCursor, window);
    window->CloseLayer(layer, true, false);
    fDragging = false;
}

void UIModernTabs::hoverSelect(UIButton* button)
{
    // Runs on the window's timer thread with the window lock held: the selection goes to a
    // thread of its own so that the timer thread is not held up by what it starts.
    UIWindowBase* window = Window();
    if (window == nullptr || !runAsync)
        return;
    std::shared_ptr<Anchor> anchor = fAnchor;
    runAsync([anchor, window, button] {
        UIWindowLocker locker(window);
        UIModernTabs* strip = anchor->strip.load();
        if (!locker.IsLocked() || strip == nullptr)
            return;
        // The tab may have been closed meanwhile: its button is then no tab's.
        const int32 index = strip->indexOfButton(button);
        if (index < 0)
            return;
        button->SetValue(1);
        strip->SelectTab(index);
    });
}
