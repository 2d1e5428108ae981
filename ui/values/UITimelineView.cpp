// UITimelineView: sizing and scrolling the editor under the ruler, drawing the ruler and the
// side element, and routing the mouse to them.
#include "ui/values/UITimelineView.h"

#include <cmath>

#include "ui/values/TimelineEditor.h"

namespace {

// Room right of the range's end.
constexpr float kTrailingRoom = 6;
// The left column in the editor's narrow-header mode and the side element's distance from
// the top, relative to the base size.
constexpr float kNarrowHeaderColumn = 7.14f;
constexpr float kSideTop = 2.1f;

// The zoom is the width in pixels of 256 ticks, so 1024 ticks at zoom 64 give 256 pixels, rounded
// to the nearest. The product is formed in double because float would lose low digits on long
// ranges.
int32 rangeWidth(TimelineEditor* editor)
{
    return int32(std::floor(
        double(editor->LastTick() - editor->FirstTick()) * double(editor->Zoom()) / 256 + 0.5));
}

int32 rulerOptions(int32 viewOptions)
{
    int32 options = TIMELINE_SHOW_MARKER;
    if ((viewOptions & TIMELINE_VIEW_FIT_WIDTH) != 0)
        options |= TIMELINE_POSITION_ONLY;
    if ((viewOptions & TIMELINE_VIEW_RANGE_EDITING) != 0)
        options |= TIMELINE_RANGE_EDITING;
    return options;
}

} // namespace

UITimelineView::UITimelineView(int32 options, int32 position)
    : UIElement(2, nullptr, 0, 0),
      fRuler(std::make_unique<UITimeline>(rulerOptions(options), position)),
      fOptions(options)
{
    SetFlags(UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS);
    SetExtraFlags(kTimelineViewKind);
    SetSpacing(0);
    fRuler->SetInset(fInset + 1);
    fRuler->SetClipInset(fInset + 1);
}

// Defined here because the header only forward-declares TimelineSideElement, and unique_ptr needs
// the complete type to delete it.
UITimelineView::~UITimelineView() = default;

// Worked out at each call, since the editor's options decide it. While the narrow header is on, a
// width given to SetInset is stored but does not show.
float UITimelineView::LeftInset()
{
    if (fEditor != nullptr && (fEditor->Options() & TIMELINE_EDITOR_NARROW_HEADER) != 0)
        return Scaled(kNarrowHeaderColumn);
    return fInset;
}

void UITimelineView::SetInset(float inset)
{
    fInset = inset;
    fRuler->SetInset(LeftInset() + 1);
    fRuler->SetClipInset(LeftInset() + 1);
}

void UITimelineView::SetEditor(TimelineEditor* editor)
{
    fEditor = editor;
    fRuler->SetEditor(editor);
    if (fSide != nullptr)
        fSide->SetEditor(editor);
}

void UITimelineView::SetSideElement(TimelineSideElement* side)
{
    // The old element must leave the window before reset deletes it. Without a window the new one
    // stays unattached until AttachedToWindow.
    if (fSide != nullptr)
        fSide->DetachFromWindowTree();
    fSide.reset(side);
    if (side != nullptr) {
        side->SetEditor(fEditor);
        if (Window() != nullptr)
            side->AttachToWindow(Window());
    }
    Invalidate();
}

void UITimelineView::SetContent(UIElement* content)
{
    fContent = content;
    AddChild(content, 0);
}

void UITimelineView::SetPositionSource(std::function<int32()> source)
{
    fRuler->SetPositionSource(std::move(source));
}

void UITimelineView::SetPosition(int32 tick, bool rulerOnly)
{
    // The ruler moves the editor's cursor too unless rulerOnly.
    fRuler->SetPosition(tick, rulerOnly, rulerOnly);
}

// The ruler and the side element are no children, so they are attached and detached by hand here
// and in DetachedFromWindow.
void UITimelineView::AttachedToWindow()
{
    UIElement::AttachedToWindow();
    fRuler->AttachToWindow(Window());
    if (fSide != nullptr)
        fSide->AttachToWindow(Window());
}

void UITimelineView::DetachedFromWindow()
{
    fRuler->DetachFromWindowTree();
    if (fSide != nullptr)
        fSide->DetachFromWindowTree();
    UIElement::DetachedFromWindow();
}

UIElement* UITimelineView::editorElement() const
{
    return fEditor != nullptr ? fEditor->EditorElement() : nullptr;
}

float UITimelineView::contentHeight()
{
    return fContent != nullptr ? fContent->Frame().Height() : 0;
}

// The strip's height follows from where the owner put the editor: with the view's top at 100,
// content 30 high and the editor's top at 160, the ruler spans 130 to 160. Left and right come
// from the editor's frame, so the ruler scrolls along with it.
PRect UITimelineView::RulerRect()
{
    UIElement* editor = editorElement();
    if (editor == nullptr)
        return PRect(0, 0, -1, -1);
    const PRect editorFrame = editor->Frame();
    return PRect(editorFrame.left, Frame().top + contentHeight(), editorFrame.right,
        editorFrame.top);
}

// Starts at the view's own left edge, not the editor's, so the column stays put while the editor
// scrolls.
PRect UITimelineView::SideRect()
{
    const PRect frame = Frame();
    return PRect(frame.left, frame.top + Scaled(kSideTop) + contentHeight(),
        frame.left + LeftInset(), frame.bottom);
}

void UITimelineView::placeRuler()
{
    fRuler->SetInset(LeftInset() + 1);
    fRuler->SetClipInset(LeftInset() + 1);
    fRuler->SetFrame(RulerRect());
}

// The order matters: the editor is moved and sized first, because placeRuler takes the ruler's
// rectangle from the editor's frame. The ruler is drawn last and covers the side element where
// they overlap.
void UITimelineView::Draw(PBitmap& bitmap, PRect update)
{
    UIElement* editor = editorElement();
    if (editor == nullptr)
        return;
    const float inset = LeftInset();
    const int32 width = rangeWidth(fEditor);
    SetDataRect(PRect(0, 0, width + inset + kTrailingRoom, Frame().Height()), 1, 1, false);
    // Scrolling moves the editor the opposite way: with the view's left at 10 and a data position
    // of 50 its left edge lies at -40.
    editor->MoveTo(PPoint(Frame().left - DataPosition().x, editor->Frame().top), false);
    if ((fOptions & TIMELINE_VIEW_FIT_WIDTH) != 0) {
        // A view 600 wide with inset 32 and margin 10 leaves 600 - 32 - 20 - 6 = 542 pixels for
        // the ticks. The range width is computed again afterwards because the fit changes the
        // zoom.
        const float margins = 2 * fEditor->Margin();
        fEditor->FitZoomToWidth(Frame().Width() - inset - margins - kTrailingRoom);
        editor->ResizeTo(rangeWidth(fEditor) + inset + margins + kTrailingRoom, -1, false);
    } else {
        editor->ResizeTo(width + inset + kTrailingRoom, -1, false);
    }
    if (fSide != nullptr) {
        fSide->SetFrame(SideRect());
        fSide->Draw(bitmap, update);
    }
    placeRuler();
    fRuler->Draw(bitmap, update);
}

// The ruler is asked first and wins where both rectangles hold the point. Each target is placed
// anew before it gets the event, as the editor may have moved since the last draw.
void UITimelineView::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (HitsRuler(point)) {
        placeRuler();
        fRuler->MouseDown(point, buttons, clicks, modifiers);
    } else if (fSide != nullptr && HitsSide(point)) {
        fSide->SetFrame(SideRect());
        fSide->MouseDown(point, buttons, clicks, modifiers);
    }
}

void UITimelineView::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    // An exit is passed on wherever the point lies, since by then the pointer may already be
    // outside the ruler.
    if (HitsRuler(point) || transit == UI_EXITED)
        fRuler->MouseMoved(point, transit, dragged);
}

void UITimelineView::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (HitsRuler(point)) {
        placeRuler();
        fRuler->MouseWheel(point, delta, modifiers);
    } else if (fSide != nullptr && HitsSide(point)) {
        fSide->SetFrame(SideRect());
        fSide->MouseWheel(point, delta, modifiers);
    }
}
