// UITimeline: construction, the editor and the bound range, the conversions between ticks
// and pixels, the position and its marker, and drawing.
#include "ui/values/UITimeline.h"

#include <algorithm>
#include <cmath>

#include "core/PClock.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/values/BarBeatRuler.h"
#include "ui/values/TimelineEditor.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Converts between ticks and pixels, keeps a position that it passes on to an attached editor, and
// draws the ruler and the marker from both. The editor supplies the first and last tick and the
// zoom, which is the number of pixels for 256 ticks; without an editor the conversions give 0 and
// nothing is drawn. SetPosition limits the tick, moves the marker and the editor's cursor, scrolls
// if needed, and invalidates both the area left and the area entered. Pixels are rounded to the
// nearest while ticks are cut off toward zero, so a round trip can land on an earlier tick.
constexpr const char* kHelpText =
    "Ctrl-drag or click-and-hold: Zoom Timeline\nAlt-drag: Move Timeline Horizontally";
constexpr uint32 kMarkerFillToken = 0xF10000; // "Global selection active"
constexpr uint32 kMarkerOutline = 0xFF000000;
constexpr int32 kBlendMode = 1;
constexpr int32 kBarAndBeatLabels = 2;
// A marker this far inside an edge of the editor's parent scrolls it.
constexpr float kAutoScrollMargin = 32;

bool isValidSignature(int32 numerator, int32 denominator)
{
    return numerator >= 1 && numerator <= 16
        && (denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8
            || denominator == 16);
}

// An invalid rectangle stands for nothing to cover and is left out, so that it cannot stretch the
// result. If both are invalid, so is the result.
PRect unionOfValid(PRect a, PRect b)
{
    if (!a.IsValid())
        return b;
    if (!b.IsValid())
        return a;
    return a.Union(b);
}

// The right edge is exclusive, and an empty span draws nothing.
void fillRow(PBitmap& bitmap, int32 left, int32 right, int32 y, uint32 color)
{
    if (right > left)
        PBitmap::FillRect(bitmap, PRect(float(left), float(y), float(right), float(y + 1)),
            kBlendMode, color);
}

} // namespace

UITimeline::UITimeline(int32 options, int32 position)
    : UIElement(UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS,
          1, 64000, 1, 64000, 0, 0),
      fOptions(options),
      fLabel(std::make_unique<RichText>("1", nullptr, 0xFF000000)),
      fPosition(position),
      fMarkerSize(int32(UIScale(0.5f))),
      fFollowClock(&SystemClock())
{
    if ((options & TIMELINE_POSITION_ONLY) == 0)
        SetHelpText(kHelpText);
}

UITimeline::~UITimeline()
{
    // Following and the zoom task are stopped here, while the members still exist; a member's own
    // destructor would come too late.
    stopFollowing();
    cancelZoomTask();
}

void UITimeline::SetEditor(TimelineEditor* editor)
{
    fEditor = editor;
    if (editor == nullptr)
        return;
    // A new editor takes over the timeline's position, not the other way round. The tick is not
    // limited to the editor's range until the next SetPosition.
    editor->SetCursorTick(fPosition);
    editor->CursorMoved();
}

void UITimeline::SetSignature(Signature signature)
{
    fSignature = signature;
    Invalidate();
}

UIElement* UITimeline::editorElement() const
{
    return fEditor != nullptr ? fEditor->EditorElement() : nullptr;
}

UIElement* UITimeline::container() const
{
    // Falls back from the editor's parent to the editor, then to the timeline's own parent and at
    // last to the timeline itself, so the result is never null.
    if (UIElement* editor = editorElement())
        return editor->Parent() != nullptr ? editor->Parent() : editor;
    return Parent() != nullptr ? Parent() : const_cast<UITimeline*>(this);
}

UIWindowBase* UITimeline::effectiveWindow() const
{
    // A timeline that is in no window itself can still redraw through its editor's window.
    if (Window() != nullptr)
        return Window();
    UIElement* editor = editorElement();
    return editor != nullptr ? editor->Window() : nullptr;
}

bool UITimeline::canTrack() const
{
    // A zoom of 0 would leave nothing to divide by, and an empty tick range nowhere to move.
    return fEditor != nullptr && fEditor->Zoom() > 0 && fEditor->LastTick() > fEditor->FirstTick();
}

float UITimeline::editorScrollX() const
{
    UIElement* editor = editorElement();
    return editor != nullptr ? editor->DataPosition().x : 0;
}

int32 UITimeline::pixelsFromFirst(int32 tick) const
{
    if (fEditor == nullptr)
        return 0;
    // The subtraction is done in double, so distant ticks neither overflow nor lose digits. At
    // zoom 64 a tick 100 past the first lies 25 pixels along; halves round up.
    return int32(std::floor(
        (double(tick) - fEditor->FirstTick()) * double(fEditor->Zoom()) / 256 + 0.5));
}

float UITimeline::TimeOffset() const
{
    const bool notesInset =
        fEditor != nullptr && (fEditor->Options() & TIMELINE_EDITOR_NOTES_INSET) != 0;
    return (notesInset ? 6.0f : 0.0f) + fInset;
}

float UITimeline::TickToX(int32 tick)
{
    if (fEditor == nullptr)
        return 0;
    return Frame().left + editorScrollX() + TimeOffset() + float(pixelsFromFirst(tick));
}

int32 UITimeline::XToTick(float x)
{
    if (fEditor == nullptr || fEditor->Zoom() <= 0)
        return 0;
    // A point left of the first tick counts as the first tick. There is no upper limit here, so
    // the result can lie past the last tick.
    const double distance = std::max(x - TimeOffset() - Frame().left - editorScrollX(), 0.0f);
    // At zoom 64, 25 pixels past a first tick of 0 give 6400 / 64 = 100.
    return int32(std::trunc(std::trunc(distance * 256) / double(fEditor->Zoom())
        + double(fEditor->FirstTick())));
}

int32 UITimeline::TicksToPixels(int32 ticks) const
{
    if (fEditor == nullptr)
        return 0;
    // Converts a length, so neither the first tick nor the scroll position enters. At zoom 64, 2
    // ticks make half a pixel, which rounds up to 1.
    return int32(std::floor(double(ticks) * double(fEditor->Zoom()) / 256 + 0.5));
}

int32 UITimeline::PixelsToTicks(int32 pixels) const
{
    if (fEditor == nullptr || fEditor->Zoom() <= 0)
        return 0;
    // Cuts toward zero for both signs: at zoom 100, 3 pixels are 7.68 ticks and give 7, and -3
    // pixels give -7.
    return int32(std::trunc(double(pixels) * 256 / double(fEditor->Zoom())));
}

PPoint UITimeline::PositionPoint() const
{
    return PPoint(float(pixelsFromFirst(fPosition)), 0);
}

PPoint UITimeline::ScrollPointForPosition(bool alignRight) const
{
    float x = float(pixelsFromFirst(fPosition));
    if (alignRight)
        x -= Frame().Width() - TimeOffset();
    return PPoint(x, 0);
}

PRect UITimeline::MarkerRect()
{
    const float x = TickToX(fPosition);
    const float n = float(fMarkerSize);
    const PRect frame = Frame();
    // One pixel column for the position and n on each side: with n = 4 the marker is 9 wide and 8
    // high.
    return PRect(x - n, frame.bottom - 2 * n, x + n + 1, frame.bottom);
}

PRect UITimeline::unionRect() const
{
    PRect area = Frame();
    UIElement* element = editorElement();
    // Takes in the editor, its parent and its grandparent, and stops early where the chain ends.
    for (int32 level = 0; level < 3 && element != nullptr; level++) {
        area = unionOfValid(area, element->Frame());
        element = element->Parent();
    }
    return area;
}

void UITimeline::redrawRulerNow()
{
    if (UIWindowBase* window = effectiveWindow())
        window->Invalidate(Frame(), 1, nullptr);
}

// The frames are read under the window's lock: the scrub, wheel and zoom loops call this on
// the mouse's thread while the main thread lays the editor out as it draws.
void UITimeline::redrawUnionRect()
{
    UIWindowBase* window = effectiveWindow();
    if (window == nullptr)
        return;
    UIWindowLocker locker(window, false);
    window->Invalidate(unionRect(), 1, nullptr);
}

void UITimeline::SetPosition(int32 tick, bool redrawNow, bool rulerOnly)
{
    // std::clamp needs ordered bounds, so a last tick before the first collapses the range to the
    // first tick.
    if (fEditor != nullptr)
        tick = std::clamp(tick, fEditor->FirstTick(), std::max(fEditor->FirstTick(), fEditor->LastTick()));
    // Must be read before fPosition changes, as MarkerRect works from it; otherwise the old marker
    // would stay on screen.
    PRect oldArea = MarkerRect();
    fPosition = tick;
    fLastTickApplied.store(tick);
    PRect newArea = MarkerRect();
    if (fEditor != nullptr && !rulerOnly) {
        // The cursor's old rectangle, too, has to be fetched before the editor is given the new
        // tick.
        oldArea = unionOfValid(oldArea, fEditor->GetCursorRect());
        fEditor->SetCursorTick(tick);
        fEditor->CursorMoved();
        newArea = unionOfValid(newArea, fEditor->GetCursorRect());
    }
    UIElement* editor = editorElement();
    UIElement* parent = editor != nullptr ? editor->Parent() : nullptr;
    if (fAutoScroll && parent != nullptr) {
        const PRect parentFrame = parent->Frame();
        // The new area includes the editor's cursor unless rulerOnly is set. With a parent whose
        // right edge is at 800, scrolling starts once the area's left edge passes 768, or when the
        // area lies wholly left of the time offset.
        if (newArea.left > parentFrame.right - kAutoScrollMargin
            || newArea.right < parentFrame.left + TimeOffset()) {
            // Scrolls horizontally to the position's own pixel and keeps the vertical scroll.
            parent->SetDataPosition(
                PPoint(float(pixelsFromFirst(fPosition)), parent->DataPosition().y), true);
            // Scrolling shifts everything in the parent, so its whole frame and the ruler replace
            // the small old area.
            oldArea = parentFrame.Union(Frame());
        }
    }
    if (UIWindowBase* window = effectiveWindow())
        window->Invalidate(unionOfValid(oldArea, newArea), redrawNow ? 1 : 0, nullptr);
}

Signature UITimeline::shownSignature()
{
    // A valid signature set on the timeline wins over the editor's record. Otherwise fEditor is
    // used without a test, so callers must make sure there is one, as Draw does.
    if (isValidSignature(fSignature.numerator, fSignature.denominator))
        return fSignature;
    const TimelineSignatureRecord* record = fEditor->SignatureRecord();
    if (record == nullptr)
        return Signature{4, 4};
    int32 numerator = record->numerator <= 0 ? 4 : record->numerator;
    int32 denominator = record->denominator;
    // Passing 1 as the numerator tests the denominator alone. A record of 7/3 thus becomes 7/4,
    // while 17/4 fails the next test and becomes 4/4.
    if (!isValidSignature(1, denominator))
        denominator = 4;
    if (!isValidSignature(numerator, denominator))
        return Signature{4, 4};
    return Signature{int8(numerator), int8(denominator)};
}

void UITimeline::Draw(PBitmap& bitmap, PRect)
{
    if (fEditor == nullptr)
        return;
    // The clip belongs to the caller's bitmap and is put back at the end.
    const PRect savedClip = bitmap.clip;
    if (fClipInset > 0) {
        const float containerScroll = container()->DataPosition().x;
        // The maximum lets the clip's left edge move only to the right, so the caller's clip is
        // never widened.
        bitmap.clip.left = std::max(bitmap.clip.left, Frame().left + containerScroll + fClipInset);
    }
    if (bitmap.clip.IsNonEmpty()) {
        const int32 first = fEditor->FirstTick();
        // The selected range shows while range editing is on.
        const bool showRange = (fOptions & TIMELINE_RANGE_EDITING) != 0 && rangeBound()
            && *fRangeActive && *fRangeStart < *fRangeEnd;
        // The range pointers are read only after rangeBound() has held, and the ruler gets zeros
        // when no range is shown.
        DrawBarBeatRuler(bitmap, Frame(), TimeOffset(), editorScrollX(), first,
            fEditor->LastTick() - first, fEditor->Zoom(), showRange,
            showRange ? *fRangeStart : 0, showRange ? *fRangeEnd : 0, fLabel.get(),
            kBarAndBeatLabels, 0, shownSignature(), 0);
        // Both end ticks count as inside, so a marker on the first or the last tick is drawn.
        if ((fOptions & TIMELINE_SHOW_MARKER) != 0 && first <= fPosition
            && fPosition <= fEditor->LastTick())
            drawMarker(bitmap);
    }
    bitmap.clip = savedClip;
}

// A downward-pointing pentagon with a black outline, 2n rows high and 2n + 1 pixels wide at
// the top, drawn upward from the row just above the bottom edge.
void UITimeline::drawMarker(PBitmap& bitmap)
{
    const int32 x = int32(std::floor(TickToX(fPosition)));
    const int32 n = fMarkerSize;
    const int32 bottom = int32(std::floor(Frame().bottom));
    const uint32 fill = UIColorManager::Get()->GetColor(kMarkerFillToken);
    for (int32 i = 0; i < 2 * n; i++) {
        const int32 y = bottom - 1 - i;
        // The lower n rows widen by a pixel on each side per row, and the upper n rows keep the
        // full width. With x = 100 and n = 4, row 0 covers 99 to 101 and row 3 covers 96 to 104,
        // which is the width of the rows above it.
        const int32 left = i < n ? x - 1 - i : x - n;
        const int32 right = i < n ? x + 2 + i : x + n + 1;
        // The top row is all outline and leaves out its two corner pixels.
        if (i == 2 * n - 1) {
            fillRow(bitmap, left + 1, right - 1, y, kMarkerOutline);
            continue;
        }
        fillRow(bitmap, left, left + 1, y, kMarkerOutline);
        fillRow(bitmap, left + 1, right - 1, y, fill);
        fillRow(bitmap, right - 1, right, y, kMarkerOutline);
    }
}
