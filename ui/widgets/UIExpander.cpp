// UIExpander: the triangle drawn for the state, and the change that shows or hides the
// target and lays its window out again.
#include "ui/widgets/UIExpander.h"

#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

// Draws a triangle for its open or closed state and flips that state on a click. MouseDown and
// SetExpanded both end in change, which records the state, copies it to the bound variable and
// then, under the window lock, shows or hides the target and asks for a new layout. The square's
// size is taken from the font once, here.
UIExpander::UIExpander(UIElement* target, bool expanded, int32* boundVariable, PFont* font)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW, 1,
          64000, 1, 64000, 0, 0),
      fTarget(target), fExpanded(expanded), fBoundVariable(boundVariable)
{
    if (fTarget != nullptr)
        fTarget->SetFlags(fTarget->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    int32 size;
    if (font != nullptr) {
        int32 ascent = 0;
        int32 negativeDescent = 0;
        font->GetHeight(&ascent, &negativeDescent, nullptr);
        // The descent comes back negative, so subtracting adds it: ascent 12 and descent -3 give
        // 15.
        size = ascent - negativeDescent;
    } else {
        size = int32(FontManager::Get()->TextHeight(nullptr));
    }
    LoadExpanderIcons(&fExpandedIcon, &fCollapsedIcon, size);
    SetFixedHeight(float(size));
    SetFixedWidth(float(size));
}

UIExpander::~UIExpander() = default;

void UIExpander::SetTarget(UIElement* target, bool expanded, int32* boundVariable)
{
    // The former target is let go as it is, still flagged and still shown or hidden.
    fTarget = target;
    fExpanded = expanded;
    fBoundVariable = boundVariable;
    if (fTarget != nullptr)
        fTarget->SetFlags(fTarget->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
}

void UIExpander::SetExpanded(bool expanded)
{
    if (expanded != fExpanded)
        change(expanded);
}

void UIExpander::Draw(PBitmap& bitmap, PRect)
{
    PBitmap* icon = fExpanded ? fExpandedIcon : fCollapsedIcon;
    if (icon != nullptr)
        PBitmap::BlitAlpha(bitmap, *icon, Frame(), 1);
}

void UIExpander::MouseDown(PPoint point, uint32, int32, uint32)
{
    PRect inside = Frame();
    // Clicks on the outer 2 units of the square are ignored.
    inside.InsetBy(2, 2);
    if (inside.Contains(point))
        change(!fExpanded);
}

void UIExpander::change(bool expanded)
{
    fExpanded = expanded;
    // Written before the target changes, so the owner's variable already agrees when the target is
    // shown or hidden.
    if (fBoundVariable != nullptr)
        *fBoundVariable = expanded ? 1 : 0;
    UIWindowLocker locker(Window(), true);
    if (fTarget != nullptr) {
        if (expanded) {
            // Its limits are made fresh before it takes its place again.
            fTarget->CalculateLimits();
            fTarget->Show();
        } else {
            fTarget->Hide();
        }
    }
    Invalidate(false);
    if (fTarget != nullptr) {
        fTarget->RequestLayout(0, PPoint(0, 0));
        fTarget->RootAncestor()->Invalidate();
    }
}
