// The pointer's motion and the wheel over the phrase editor, on the main thread under the
// window lock: the hovered marker, the pointer's shape over notes in the editing kinds, and
// the wheel scrolling and zooming the rows (with Shift the time axis through the scrollbar).
#include <cmath>

#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr uint32 kShiftKey = 1;
constexpr uint32 kCtrlKey = 2;
constexpr uint32 kAltKey = 4;
constexpr int32 kCursorArrow = 0;
constexpr int32 kCursorHorizontalResize = 1;
constexpr int32 kCursorPencil = 4;
constexpr int32 kCursorHand = 6;
constexpr int32 kTablatureKind = 101;
// The scrolling animation's direction for one wheel step: negative scrolls towards higher
// notes.
constexpr float kWheelScrollStep = 4.0f;

// The window's cursor, changed only when the kind differs.
void showCursor(UIWindowBase* window, int32 kind)
{
    if (window->CursorKind() != kind)
        window->SetCursor(kind);
}

} // namespace

// Looks at this element, its parent and its grandparent, and takes the first bar found. The result
// may be null, so callers test it.
UIElement* Editor::horizontalScrollbar() const
{
    const UIElement* element = this;
    for (int32 level = 0; level < 3 && element != nullptr; ++level, element = element->Parent()) {
        if (UIElement* bar = element->Scrollbar(false))
            return bar;
    }
    return nullptr;
}

// Entering and leaving deal only with markers and the cursor and return early; the hit test for
// notes runs only on plain motion in the editing kinds.
void Editor::MouseMoved(PPoint point, UITransitMode transit, PMessage*)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return;
    const bool markerHover = (options & kOptionMarkerHover) != 0;
    // Also used with -1 when the pointer leaves, so the handler must accept -1 as no marker.
    auto hoverMarker = [&](int32 marker) {
        selectedMarker = marker;
        if (markerHandler)
            markerHandler(marker);
        Invalidate();
    };
    if (transit == UI_ENTERED) {
        const int32 marker = markerHover ? FindMarkerAt(XToTick(point.x, 0, false, nullptr)) : -1;
        if (marker >= 0)
            hoverMarker(marker);
        return;
    }
    if (transit == UI_EXITED) {
        // Set by the Ctrl pencil below, so the arrow comes back when the pointer leaves with the
        // pencil showing.
        if (cursorOverridden) {
            showCursor(window, kCursorArrow);
            cursorOverridden = false;
        }
        if (markerHover)
            hoverMarker(-1);
        return;
    }
    if (markerHover) {
        const int32 marker = FindMarkerAt(XToTick(point.x, 0, false, nullptr));
        // Acting only on a change keeps motion within one marker from calling the handler and
        // repainting each time.
        if (marker != selectedMarker)
            hoverMarker(marker);
    }
    const bool editingKind = displayKind == 2 || displayKind == 4 || displayKind == kTablatureKind;
    // During a press's gesture the shape belongs to that gesture, which set it when it began.
    if (!editingKind || editInProgress || (options & kOptionDrumView) != 0)
        return;
    PhraseInstance* phrase = nullptr;
    int32 index = -1;
    bool onEnd = false;
    const bool hit = displayKind == kTablatureKind ? TabNoteAt(point, &phrase, &index, &onEnd)
                                                   : NoteAt(point, &phrase, &index, &onEnd);
    const uint32 modifiers = window->ModifierKeysNow();
    // Tested before Ctrl, so Ctrl with Alt over a note also keeps the present shape; over empty
    // space the same keys show the pencil.
    if (hit && (modifiers & kAltKey) != 0)
        return;
    if ((modifiers & kCtrlKey) != 0) {
        showCursor(window, kCursorPencil);
        cursorOverridden = true;
        return;
    }
    showCursor(window, !hit ? kCursorArrow : (onEnd ? kCursorHorizontalResize : kCursorHand));
    cursorOverridden = false;
}

// Only the sign of delta counts: 0.2 and 3 both give one step, and 0 is taken as positive.
void Editor::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if ((options & kOptionNoWheel) != 0)
        return;
    // Shift is tested first, so it wins over Ctrl and Alt. Without a scrollbar in reach the wheel
    // then does nothing.
    if ((modifiers & kShiftKey) != 0) {
        if (UIElement* bar = horizontalScrollbar())
            bar->MouseWheel(point, delta, modifiers);
        return;
    }
    const bool zoomRows = (modifiers & (kCtrlKey | kAltKey)) != 0;
    if (zoomRows)
        ZoomRows(delta >= 0 ? 1 : -1);
    else
        StartScrollingAnimation(delta >= 0 ? -kWheelScrollStep : kWheelScrollStep);
    FitNoteRangeToPhrases();
    Invalidate();
}

void Editor::MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    if ((options & kOptionNoWheel) != 0)
        return;
    if ((modifiers & (kCtrlKey | kAltKey)) != 0)
        ZoomRows(dy >= 0 ? 1 : -1);
    else
        ScrollRowsByPixels(int32(std::floor(dy + 0.5f)));
    // The bar gets both distances and needs no Shift, so one event can move the rows and the time
    // axis together.
    if (UIElement* bar = horizontalScrollbar())
        bar->MouseWheelXY(point, dx, dy, modifiers);
    FitNoteRangeToPhrases();
    Invalidate();
}
