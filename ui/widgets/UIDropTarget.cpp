// UIDropTarget: the drop field's two forms, its drawing, the drag state that follows a
// dragged message over it, and the icon form's on/off switch.
#include "ui/widgets/UIDropTarget.h"

#include <algorithm>
#include <cmath>

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/RichText.h"
#include "ui/widgets/RoundedCorners.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Marks where a dragged message may be dropped and, in its icon form, doubles as a switch. Two
// independent states drive it: fDragState, set by MouseMoved and cleared on exit or drop, picks
// the dot colour, while fState goes through switchState, which stores it and calls the owner's
// handlers. ResetPreferredSize measures the caption into fTextWidth and fTextHeight, and Draw
// centres the caption from those stored sizes, so a measuring pass has to come before a useful
// draw.
float defaultLineHeight()
{
    FontManager* fonts = FontManager::Get();
    return fonts != nullptr ? fonts->LineHeight(nullptr, fonts->DefaultFont()) : 16;
}

} // namespace

UIDropTarget::UIDropTarget(const char* text, uint32 kind1, uint32 kind2, uint32 kind3,
    uint32 kind4)
    : UIElement(PRect(0, 0, 32, 32), nullptr,
          UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS, 1,
          64000, 1, 64000, 0, 0)
{
    initTarget(kind1, kind2, kind3, kind4);
    fText = std::make_unique<RichText>(text, nullptr, 0xff000000);
}

UIDropTarget::UIDropTarget(uint32 kind1, uint32 kind2, uint32 kind3, uint32 kind4)
    : UIElement(PRect(0, 0, 32, 32), nullptr,
          UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS, 1,
          64000, 1, 64000, 0, 0)
{
    initTarget(kind1, kind2, kind3, kind4);
    fIconForm = true;
    // The icon is a little smaller than the line: with the fallback line height of 16, 14.4 is
    // floored to 14, which leaves a margin of 1 on each side in Draw.
    const int size = int(std::floor(defaultLineHeight() * 0.9f));
    fNormalIcon = GetIcon('dba<', 0xb20000, size, 0);
    fActiveIcon = GetIcon('dba<', ResolveColorValue(0xf10000), size, 0);
}

void UIDropTarget::initTarget(uint32 kind1, uint32 kind2, uint32 kind3, uint32 kind4)
{
    SetHelpText("Drop Target");
    int32 slot = 0;
    // Zero kinds are skipped without using up a slot, so kinds A, 0, B, 0 land in slots 0 and 1.
    for (uint32 kind : {kind1, kind2, kind3, kind4}) {
        if (kind != 0)
            SetAcceptedDropKind(slot++, kind);
    }
}

UIDropTarget::~UIDropTarget()
{
    fText.reset();
    // The handler runs while the members and the base still exist, but the caption is already
    // gone, so a SetText from inside it returns at its null check.
    if (fState != 0 && onReleased)
        onReleased(this, false);
}

void UIDropTarget::SetText(const char* text)
{
    if (fText == nullptr)
        return;
    fText->SetText(text);
    RequestLayout(0, PPoint(0, 0));
}

// Stores the state before calling out, so a handler that reads State() gets the new value. It
// neither compares with the old state nor redraws; SetState and MouseDown do that. Both call
// Invalidate afterwards, so a handler must not delete the element.
void UIDropTarget::switchState(int32 on)
{
    fState = on;
    if (on != 0) {
        if (onActivated)
            onActivated(this);
    } else if (onReleased) {
        onReleased(this, true);
    }
}

void UIDropTarget::SetState(int32 on)
{
    if (on == fState)
        return;
    switchState(on);
    Invalidate();
}

uint32 UIDropTarget::StippleColor() const
{
    return stippleColors[std::clamp(fDragState, 0, 2)];
}

// The text form keeps the wide maximum given by the constructor and may stretch; the icon form
// sets its maximum to the line height too, which fixes it as a square.
void UIDropTarget::ResetPreferredSize()
{
    const float lineHeight = defaultLineHeight();
    if (fText != nullptr) {
        fText->Size(&fTextWidth, &fTextHeight);
        fPreferredHeight = lineHeight;
        fPreferredWidth = UIScale(2.5f) + float(fTextWidth);
    } else {
        fTextWidth = 0;
        if (fIconForm) {
            fPreferredWidth = fPreferredHeight = lineHeight;
            fMaxWidth = fMaxHeight = lineHeight;
        }
    }
    fMinWidth = fPreferredWidth;
    fMinHeight = fPreferredHeight;
}

void UIDropTarget::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = fFrame;
    const uint32 background = ResolveColorValue(backgroundColor);
    PBitmap::FillRect(bitmap, frame, 0, background);
    PBitmap::FrameRect(bitmap, frame, 0, ResolveColorValue(edgeColor));
    const PRect inner = frame.InsetByCopy(1, 1);
    PBitmap::FillStippled(bitmap, inner, 0, StippleColor(), UIScale(1.0f) > 22 ? 0 : 1);
    if (fText != nullptr) {
        const float dx = std::max(std::floor((frame.Width() - float(fTextWidth)) * 0.5f), 0.0f);
        // A caption taller than the field may rise at most 2 above its top: height 24 in a field
        // of 16 gives -4, raised to -2. A caption that is too wide starts at the left edge and is
        // cut off on the right by the clip.
        const float dy = std::max(std::floor((frame.Height() - float(fTextHeight)) * 0.5f), -2.0f);
        fText->SetColor(ResolveColorValue(textColor));
        const PRect savedClip = bitmap.clip;
        bitmap.clip = savedClip.Intersection(inner);
        const PPoint at(frame.left + dx, frame.top + dy);
        // Clears the dots behind the caption, which would otherwise run through the letters.
        PBitmap::FillRect(bitmap,
            PRect(at.x, at.y, at.x + float(fTextWidth), at.y + float(fTextHeight)), 0, background);
        fText->Draw(&bitmap, at);
        bitmap.clip = savedClip;
    }
    if (fIconForm) {
        const PBitmap* icon = fState != 0 ? fActiveIcon : fNormalIcon;
        // The icon table may not know the code: the field then shows no icon.
        if (icon != nullptr) {
            // The vertical margin serves for both axes, so the icon sits as far from the left edge
            // as from the top.
            const float d = std::floor((frame.Height() - icon->Bounds().Height()) * 0.5f);
            const PPoint at(frame.left + d, frame.top + d);
            PBitmap::BlitAlpha(bitmap, *icon,
                PRect(at.x, at.y, at.x + icon->Bounds().Width(), at.y + icon->Bounds().Height()),
                1);
        }
    }
}

void UIDropTarget::MouseDown(PPoint point, uint32, int32, uint32)
{
    if (fIconForm) {
        switchState(fState != 0 ? 0 : 1);
        Invalidate();
    }
    HelpTextAt(point);
    const char* help = HelpText();
    if (Window() != nullptr && (help != nullptr || HelpElement() != nullptr))
        Window()->ShowHelp(help, point, HelpElement());
    ClearHelpElement();
}

void UIDropTarget::MouseMoved(PPoint, UITransitMode transit, PMessage* dragged)
{
    // A drag that leaves the window exits without its message: the field must still go
    // back to idle.
    if (transit == UI_EXITED && fDragState != 0) {
        fDragState = 0;
        Invalidate();
        return;
    }
    if (dragged == nullptr || transit != UI_ENTERED)
        return;
    // The kind is judged once, on entry; later moves inside the field keep the result, which
    // doubles as the index into stippleColors.
    fDragState = AcceptsDropKind(dragged->what) ? 1 : 2;
    Invalidate();
}

void UIDropTarget::MessageDropped(PPoint point, PMessage* message)
{
    // A drop ends the drag with the pointer still inside, so the field goes idle here, before the
    // base class handles the message.
    fDragState = 0;
    Invalidate();
    UIElement::MessageDropped(point, message);
}
