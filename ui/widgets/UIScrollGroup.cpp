// UIScrollGroup: construction, placing border, bars, content, extras and corner, limits,
// the corner square and size grip, the wheel; UIScrollCorner.
#include "ui/widgets/UIScrollGroup.h"

#include <algorithm>

#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIBorder.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Arranges a content element, two scrollbars, a border, extra elements and a corner inside one
// frame, and resizes the window from the corner grip. LayoutInRect is the centre: it insets for
// the border, reads the bar thicknesses, then hands the remaining rectangle to the place
// functions. Placement 0 means no bar, 1 top or left, 2 bottom or right. With
// SCROLLGROUP_MOVE_CONTENT the content keeps its own size and is shifted behind the view;
// otherwise its frame is the view. Draw repeats the layout when moving content has a new data
// position. Colours are resolved through the colour manager at drawing time, or used as they are
// without one.
uint32 resolve(uint32 value)
{
    UIColorManager* manager = UIColorManager::Get();
    return manager != nullptr ? manager->GetColor(value) : value;
}

// The line colour of made borders: a derived colour of "Window background".
constexpr uint32 kBorderLine = 0xF00D28;

// The tests run in order and the first matching bit wins, so flags 0x12 give the left, top and
// bottom border although the bit for all four sides is set too. A colour of 0 marks a side without
// a line. Returns null when no border bit is set.
UIElement* makeBorder(int32 flags)
{
    const uint32 c = kBorderLine;
    if (flags & SCROLLGROUP_BORDER_LEFT_TOP_BOTTOM)
        return new UIBorder(1, c, c, 0, c);
    if (flags & SCROLLGROUP_BORDER_LEFT_TOP_RIGHT)
        return new UIBorder(1, c, c, c, 0);
    if (flags & SCROLLGROUP_BORDER_LEFT_TOP)
        return new UIBorder(1, c, c, 0, 0);
    if (flags & SCROLLGROUP_BORDER_BOTTOM)
        return new UIBorder(1, 0, 0, 0, c);
    if (flags & SCROLLGROUP_BORDER_ALL)
        return new UIBorder(1, c, c, c, c);
    return nullptr;
}

} // namespace

UIScrollGroup::UIScrollGroup(int32 flags, const char* name, int32 horizontalPlacement,
    int32 verticalPlacement, UIElement* content, UIElement* border)
    : UIElement(PRect(0, 0, 1, 1), name, UI_WILL_DRAW | UI_RESTRICT_CHILDREN_CLIPPING_RECT, 1,
          64000, 1, 64000, 0, 0),
      fHorizontalPlacement(horizontalPlacement), fVerticalPlacement(verticalPlacement),
      fGroupFlags(flags), fBorder(border), fContent(content)
{
    SetGroupType(kGroupKind);
    // 0x3E is the union of the five border bits (0x2 to 0x20). A border passed in by the caller
    // takes precedence, and the bits are then ignored.
    if (fBorder == nullptr && (flags & 0x3E) != 0)
        fBorder = makeBorder(flags);
    if (fBorder != nullptr) {
        fBorder->SetFlags(fBorder->Flags() | UI_SCROLLGROUP_BORDER_SPECIAL_HANDLING);
        addIfFree(fBorder);
    }
    // Both bars are created whatever the placements are, and an unplaced one is only hidden. Other
    // methods, such as cornerSquare and MouseWheel, rely on this and use both pointers without a
    // null check.
    fHorizontalBar = new UIScrollbar(Frame(), "hscrollbar", 0, content, 16);
    AddChild(fHorizontalBar);
    fVerticalBar = new UIScrollbar(Frame(), "vscrollbar", 1, content, 16);
    AddChild(fVerticalBar);
    addIfFree(fContent);
    if (fHorizontalPlacement == 0)
        fHorizontalBar->Hide();
    if (fVerticalPlacement == 0)
        fVerticalBar->Hide();
    // Has to come after the bars are created, because it dereferences both when the move-content
    // bit is set.
    SetGroupFlags(flags);
    // The content is told only about bars that are placed; a hidden bar is passed as null, though
    // it still has the content as its target.
    if (fContent != nullptr)
        fContent->AttachScrollbars(fHorizontalPlacement != 0 ? fHorizontalBar : nullptr,
            fVerticalPlacement != 0 ? fVerticalBar : nullptr);
}

UIScrollGroup::~UIScrollGroup() = default;

// An element that already has a parent or a window is not taken as a child. The group still keeps
// the pointer its caller stored, and goes on moving and sizing the element during layout.
void UIScrollGroup::addIfFree(UIElement* element)
{
    if (element != nullptr && element->Window() == nullptr && element->Parent() == nullptr)
        AddChild(element);
}

void UIScrollGroup::SetGroupFlags(int32 flags)
{
    fGroupFlags = flags;
    if ((flags & SCROLLGROUP_MOVE_CONTENT) == 0)
        return;
    // The bars need the mode as well as the group: in it they treat the content's frame as the
    // whole and its data rectangle as the view, the reverse of normal scrolling.
    fHorizontalBar->SetMovesContent(true);
    fVerticalBar->SetMovesContent(true);
    if (fContent != nullptr)
        fContent->SetFlags(fContent->Flags() | UI_KEEP_DATAPOSITION_ON_RESIZE);
}

void UIScrollGroup::SetPlacement(bool vertical, int32 placement)
{
    // A reference, so that the assignment below changes the member for the chosen axis. The old
    // value is tested first, since Show and Hide are called only on a change between 0 and a side;
    // moving from 1 to 2 needs just the new layout.
    int32& stored = vertical ? fVerticalPlacement : fHorizontalPlacement;
    if (stored == placement)
        return;
    const bool wasShown = stored != 0;
    stored = placement;
    UIScrollbar* bar = ScrollBar(vertical);
    if (placement != 0 && !wasShown)
        bar->Show();
    else if (placement == 0 && wasShown)
        bar->Hide();
    LayoutInRect(Frame());
    Invalidate();
}

// Only a UIBorder has a known thickness. Any other element used as border counts as 0, so bars and
// content are laid over its full area.
float UIScrollGroup::borderWidth() const
{
    auto* border = dynamic_cast<UIBorder*>(fBorder);
    return border != nullptr ? float(border->Thickness()) : 0;
}

// Must agree with the view LayoutInRect computes, since Draw clips the content to it. Example:
// frame (0, 0, 200, 100), border 1 and a right bar 16 thick give (1, 1, 183, 99).
PRect UIScrollGroup::ContentRect()
{
    PRect r = Frame();
    const float b = borderWidth();
    r.InsetBy(b, b);
    if (fHorizontalPlacement == 1)
        r.top += fHorizontalBar->Thickness();
    else if (fHorizontalPlacement == 2)
        r.bottom -= fHorizontalBar->Thickness();
    if (fVerticalPlacement == 1)
        r.left += fVerticalBar->Thickness();
    else if (fVerticalPlacement == 2)
        r.right -= fVerticalBar->Thickness();
    return r;
}

void UIScrollGroup::ShowCorner()
{
    fShowGrip = true;
    SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    // A separate corner element is made only for moving content, so the move-content flag must be
    // set before this call. In the other mode Draw paints the grip and the group takes the press
    // itself. The null test keeps a second call from adding another corner.
    if (fVerticalBar->MovesContent() && fCorner == nullptr) {
        fCorner = new UIScrollCorner(this);
        AddChild(fCorner);
    }
}

void UIScrollGroup::SetExtraElements(UIElement* first, UIElement* second, UIElement* third)
{
    UIElement* extras[3] = {first, second, third};
    for (int32 i = 0; i < 3; i++) {
        fExtraElements[i] = extras[i];
        addIfFree(extras[i]);
    }
}

void UIScrollGroup::SetScrollbarPartner(UIElement* partner, bool vertical)
{
    ScrollBar(vertical)->SetPartner(partner);
}

UIElement* UIScrollGroup::ScrollbarPartner(bool vertical) const
{
    return ScrollBar(vertical)->Partner();
}

// Places the children for the given size, keeping the frame's left and top. The group's own frame
// is not changed here. Does nothing when the group type has been changed from kGroupKind.
bool UIScrollGroup::Layout(float width, float height)
{
    if (GroupType() != kGroupKind)
        return false;
    const PRect frame = Frame();
    LayoutInRect(PRect(frame.left, frame.top, frame.left + width, frame.top + height));
    return false;
}

void UIScrollGroup::placeMovingContent(PRect view)
{
    if (fGroupFlags & SCROLLGROUP_CONTENT_VIEW_WIDTH) {
        fContent->ResizeTo(view.Width(), fContent->Frame().Height(), false);
        if (fContent->GroupType() != 0)
            fContent->LayoutAtSize(view.Width(), fContent->Frame().Height());
    }
    float minHeight;
    fContent->GetSizeLimits(nullptr, nullptr, &minHeight, nullptr, nullptr, nullptr);
    if (fGroupFlags & SCROLLGROUP_CONTENT_VIEW_HEIGHT) {
        fContent->ResizeTo(fContent->Frame().Width(), view.Height(), false);
    } else if (fGroupFlags & SCROLLGROUP_CONTENT_MIN_VIEW_HEIGHT) {
        // The content fills the view but never drops below its own minimum: with a minimum of 200
        // in a view 300 high it becomes 300, with a minimum of 500 it becomes 500 and scrolls.
        fContent->ResizeTo(fContent->Frame().Width(), std::max(view.Height(), minHeight),
            false);
    } else {
        float width, height;
        fContent->GetPreferredSize(&width, &height);
        fContent->Layout(width, height);
        fContent->ResizeTo(width, height, true);
    }
    // In this mode the data rectangle holds the view, not the extent of the data. The bars compare
    // it with the content's frame to get range, position and knob size.
    fContent->SetDataRect(view, 1, 1);
}

// r is the area inside the border, f the horizontal bar's height, g the vertical bar's width (0 if
// unplaced) and m the larger. Example: r is 200 by 100, bars at bottom and right, both 16: the
// horizontal bar starts at (0, 84) and is 184 wide, the vertical one starts at (184, 0) and is 84
// high. An extra width of 40 moves the bottom bar to x 40 and cuts it to 144.
void UIScrollGroup::placeBars(PRect r, float f, float g, float m)
{
    const bool square = (fGroupFlags & SCROLLGROUP_SQUARE_CORNER) != 0;
    const int32 hp = fHorizontalPlacement;
    const int32 vp = fVerticalPlacement;
    if (hp != 0) {
        const float x = r.left + (vp == 1 ? g : 0) + (hp == 2 ? fExtraWidth : 0);
        const float y = hp == 1 ? r.top : r.bottom - f;
        // The square flag matters when the thicknesses differ, as when one bar has collapsed. With
        // f 16 and g 1 this bar ends 16 short instead of 1, so the corner stays square. With a
        // single bar, the flag makes it leave a corner free by its own thickness.
        const float shortBy = vp != 0 ? (square ? m : g) : (square ? f : 0);
        fHorizontalBar->MoveTo(PPoint(x, y), false);
        fHorizontalBar->ResizeTo(r.Width() - shortBy - (hp == 2 ? fExtraWidth : 0), f, false);
    }
    if (vp != 0) {
        const float x = vp == 1 ? r.left : r.right - g;
        const float y = r.top + (hp == 1 ? f : 0);
        const float shortBy = hp != 0 ? (square ? m : f) : (square ? g : 0);
        fVerticalBar->MoveTo(PPoint(x, y), false);
        fVerticalBar->ResizeTo(g, r.Height() - shortBy, false);
    }
}

void UIScrollGroup::placeContent(PRect r, float f, float g)
{
    const int32 hp = fHorizontalPlacement;
    const int32 vp = fVerticalPlacement;
    PPoint at(r.left + (vp == 1 ? g : 0), r.top + (hp == 1 ? f : 0));
    const float width = r.Width() - (vp != 0 ? g : 0);
    const float height = r.Height() - (hp != 0 ? f : 0);
    const bool moving = (fGroupFlags & SCROLLGROUP_MOVE_CONTENT) != 0;
    const bool oneRightBar = hp == 0 && vp == 2;
    // Without the move flag the content's frame equals the view and scrolling happens inside the
    // content, so no data position enters here.
    if (!moving) {
        fContent->MoveTo(at, false);
        fContent->ResizeTo(width, height, false);
        if (fContent->GroupType() != 0) {
            if (oneRightBar)
                fContent->LayoutAtSize(width, height);
            else
                fContent->Layout(width, height);
        }
        return;
    }
    if (oneRightBar) {
        if (fGroupFlags & SCROLLGROUP_CONTENT_VIEW_WIDTH) {
            fContent->ResizeTo(width, fContent->Frame().Height(), false);
            if (fContent->GroupType() != 0)
                fContent->LayoutAtSize(width, fContent->Frame().Height());
        } else {
            float preferredWidth, preferredHeight;
            fContent->GetPreferredSize(&preferredWidth, &preferredHeight);
            fContent->Layout(preferredWidth, preferredHeight);
            fContent->ResizeTo(preferredWidth, preferredHeight, true);
        }
    }
    // Scrolling is done by shifting the frame: with the view's top at 0 and a data position of
    // 150, the content's top goes to -150. The data position must therefore be current, which is
    // why LayoutInRect runs placeMovingContent first.
    if (oneRightBar || (hp == 2 && vp == 2))
        at = at - fContent->DataPosition();
    fContent->MoveTo(at, false);
}

// Lines the extras up from the left in the row of a bottom bar, 2 apart: widths 20 and 30 put them
// at 0, 22 and 54. A null ends the row, so a later element after a gap is not moved. The bar makes
// room by fExtraWidth alone, which is not derived from these widths.
void UIScrollGroup::placeExtras(PRect r, float f)
{
    if (fHorizontalPlacement != 2 || fExtraElements[0] == nullptr)
        return;
    const float y = r.bottom - f;
    const float firstWidth = fExtraElements[0]->Frame().Width();
    fExtraElements[0]->MoveTo(PPoint(r.left, y), true);
    if (fExtraElements[1] == nullptr)
        return;
    const float secondWidth = fExtraElements[1]->Frame().Width();
    fExtraElements[1]->MoveTo(PPoint(r.left + firstWidth + 2, y), true);
    if (fExtraElements[2] != nullptr)
        fExtraElements[2]->MoveTo(PPoint(r.left + firstWidth + secondWidth + 4, y), true);
}

void UIScrollGroup::LayoutInRect(PRect rect)
{
    // Without a window there is no lock to take, and the layout runs unlocked.
    PMutexLocker lock(Window() != nullptr ? Window()->WindowLock() : nullptr);
    PRect r = rect;
    if (fBorder != nullptr) {
        fBorder->MoveTo(r.LeftTop(), false);
        fBorder->ResizeTo(r.Width(), r.Height(), false);
        const float b = borderWidth();
        r.InsetBy(b, b);
    }
    const float f = fHorizontalPlacement != 0 ? fHorizontalBar->Thickness() : 0;
    const float g = fVerticalPlacement != 0 ? fVerticalBar->Thickness() : 0;
    const float m = std::max(f, g);
    if (fContent != nullptr && (fGroupFlags & SCROLLGROUP_MOVE_CONTENT) != 0) {
        PRect view = r;
        if (fHorizontalPlacement == 1)
            view.top += f;
        else if (fHorizontalPlacement == 2)
            view.bottom -= f;
        if (fVerticalPlacement == 1)
            view.left += g;
        else if (fVerticalPlacement == 2)
            view.right -= g;
        placeMovingContent(view);
    }
    placeBars(r, f, g, m);
    if (fContent != nullptr)
        placeContent(r, f, g);
    placeExtras(r, f);
    if (fCorner != nullptr) {
        fCorner->MoveTo(PPoint(r.right - g, r.bottom - g), false);
        fCorner->ResizeTo(g, g, false);
    }
}

void UIScrollGroup::CalculateLimits()
{
    if (fContent == nullptr)
        return;
    float width, height;
    if (fContent->GroupType() != 0) {
        fContent->CalculateLimits();
    } else {
        if (fPreferredWidth < 0)
            fContent->ResetPreferredSize();
        else
            fContent->SetPreferredSize(fContent->Frame().Width(), fContent->Frame().Height());
        if (fContent->CountChildren() > 0) {
            ChildLimitSums sums;
            fContent->SumChildLimits(true, sums);
        }
    }
    fContent->ClampToDeclaredLimits();
    fContent->GetPreferredSize(&width, &height);
    if (GroupType() == kGroupKind) {
        // Moving content passes on only its preferred size. The group's minimum and maximum stay
        // its own, so it can be made smaller than what it scrolls.
        if (fGroupFlags & SCROLLGROUP_MOVE_CONTENT) {
            fPreferredWidth = width;
            fPreferredHeight = height;
        } else {
            fContent->GetSizeLimits(&fMinWidth, &fMaxWidth, &fMinHeight, &fMaxHeight, nullptr,
                nullptr);
            fPreferredWidth = width;
            fPreferredHeight = height;
            // Content that fills the view passes on its limits, enlarged by both border sides and
            // the bar across each axis. A minimum width of 100 with border 1 and a vertical bar of
            // 16 becomes 118.
            const float b = 2 * borderWidth();
            const float g = fVerticalPlacement != 0 ? fVerticalBar->Thickness() : 0;
            const float f = fHorizontalPlacement != 0 ? fHorizontalBar->Thickness() : 0;
            fMinWidth += g + b;
            fMaxWidth += g + b;
            fPreferredWidth += g + b;
            fMinHeight += f + b;
            fMaxHeight += f + b;
            fPreferredHeight += f + b;
        }
    }
    ApplyLimits();
}

// For a press, an unplaced bar counts as bottom or right, so the grip corner can be hit without
// bars; for painting, only placement 2 does. At the bottom right the square grows by 2 up and
// left: a frame ending at (200, 100) with bars of 16 gives (182, 82, 200, 100).
PRect UIScrollGroup::cornerSquare(bool forPress) const
{
    const PRect frame = Frame();
    const float f = fHorizontalBar->Thickness();
    const float g = fVerticalBar->Thickness();
    const bool bottom = forPress ? fHorizontalPlacement != 1 : fHorizontalPlacement == 2;
    const bool right = forPress ? fVerticalPlacement != 1 : fVerticalPlacement == 2;
    const float x = right ? frame.right - g : frame.left;
    const float y = bottom ? frame.bottom - f : frame.top;
    PRect square(x, y, x + g, y + f);
    if (bottom && right) {
        square.left -= 2;
        square.top -= 2;
    }
    return square;
}

void UIScrollGroup::Draw(PBitmap& bitmap, PRect)
{
    // A background colour of 0 means none, and then neither corner fill, grip nor extras are
    // painted here.
    if (fBackgroundColor != 0) {
        const uint32 color = resolve(fBackgroundColor);
        const PRect frame = Frame();
        const PRect clip = bitmap.ClipRect();
        if (fHorizontalPlacement != 0 && fVerticalPlacement != 0) {
            PBitmap::FillRect(bitmap, cornerSquare(false).Intersection(clip), 0, color);
            if (fShowGrip)
                DrawSizeGrip(bitmap, frame.RightBottom());
        }
        if (fHorizontalPlacement != 0 && fExtraWidth > 0) {
            const float f = fHorizontalBar->Thickness();
            const PRect area = fHorizontalPlacement == 1
                ? PRect(frame.left, frame.top, frame.left + fExtraWidth, frame.top + f)
                : PRect(frame.left, frame.bottom - f - 2, frame.left + fExtraWidth + 2,
                      frame.bottom);
            PBitmap::FillRect(bitmap, area.Intersection(clip), 0, color);
            // The extras are drawn after the fill, which would otherwise cover them.
            for (UIElement* extra : fExtraElements)
                if (extra != nullptr)
                    extra->Draw(bitmap, clip);
        }
    }
    // Moving content is usually larger than the view, so its drawing has to be confined to the
    // view or it would run over bars and border.
    if (Window() != nullptr && fContent != nullptr)
        Window()->SetChildClip(ContentRect(), fContent);
    // A scroll changes only the data position; the frames follow here. The position is stored
    // after the layout, so the next Draw skips this until it changes again.
    if (fContent != nullptr && (fGroupFlags & SCROLLGROUP_MOVE_CONTENT) != 0
        && fContent->DataPosition() != fLastContentPosition) {
        LayoutInRect(Frame());
        fLastContentPosition = fContent->DataPosition();
    }
}

void UIScrollGroup::MouseDown(PPoint point, uint32, int32, uint32)
{
    if (!fShowGrip || !cornerSquare(true).Contains(point) || Window() == nullptr)
        return;
    if (Window()->HasSmoothResize()) {
        Window()->PlatformSmoothResize();
        return;
    }
    resizeWindowByGrip(point);
}

// Runs until the button is released. Each round works from the press point and the size at the
// start, so rounding does not add up: at scale 2, a pointer 60 screen units to the right widens a
// window of 400 to 430.
void UIScrollGroup::resizeWindowByGrip(PPoint point)
{
    UIWindowBase* window = Window();
    const float scale = window->Scale();
    const PRect screen = window->ScreenFrame();
    const PPoint press(screen.left + point.x * scale, screen.top + point.y * scale);
    const PRect bounds = window->Bounds();
    int32 minWidth, maxWidth, minHeight, maxHeight;
    window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    window->SetCursor(3);
    window->TrackingDepthAdd(1);
    PPoint mouse;
    int32 buttons = 0;
    window->GetMouse(&mouse, &buttons);
    // No real pointer position equals this value, so the first round always applies a size.
    PPoint last(-1e9f, -1e9f);
    while ((buttons & 1) != 0) {
        const PPoint now(screen.left + mouse.x * scale, screen.top + mouse.y * scale);
        if (now != last) {
            last = now;
            // std::clamp requires the minimum not to exceed the maximum, so the window's limits
            // must be in order.
            const float width = std::clamp((now.x - press.x) / scale + bounds.Width(),
                float(minWidth), float(maxWidth));
            const float height = std::clamp((now.y - press.y) / scale + bounds.Height(),
                float(minHeight), float(maxHeight));
            window->ResizeTo(width, height, true);
        }
        Snooze(50000);
        window->GetMouse(&mouse, &buttons);
    }
    // Undoes the cursor and the tracking depth set before the loop; any new way out of the loop
    // has to pass through here.
    window->SetCursor(0);
    window->TrackingDepthAdd(-1);
}

// Bit 1 of the modifiers selects the horizontal bar. An unplaced bar gets the wheel too, so
// content can be scrolled without a visible bar.
void UIScrollGroup::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    UIScrollbar* bar = (modifiers & 1) != 0 ? fHorizontalBar : fVerticalBar;
    bar->MouseWheel(point, delta, modifiers);
}

UIScrollCorner::UIScrollCorner(UIScrollGroup* group)
    : UIElement(PRect(0, 0, 1, 1), nullptr,
          UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW | UI_STOP_MOUSE_DOWN_SEARCH, 1, 64000,
          1, 64000, 0, 0),
      fGroup(group)
{
    // Reads the thicknesses once and makes them both minimum and maximum. The group's bars must
    // exist by now.
    const float width = group->ScrollBar(true)->Thickness();
    const float height = group->ScrollBar(false)->Thickness();
    SetSizeLimits(width, width, height, height, 0, 0);
    SetPreferredSize(width, height);
}

UIScrollCorner::~UIScrollCorner() = default;

void UIScrollCorner::Draw(PBitmap& bitmap, PRect)
{
    PBitmap::FillRect(bitmap, Frame(), 0, resolve(fGroup->BackgroundColor()));
    DrawSizeGrip(bitmap, Frame().RightBottom());
}

void UIScrollCorner::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    // The point goes on unchanged, as the group tests it against a square in the same coordinates
    // as its frame. The group still decides whether the grip is active.
    fGroup->MouseDown(point, buttons, clicks, modifiers);
}
