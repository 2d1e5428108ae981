// UIGenericValueController: the value's text, its gestures and typed values.
#include "ui/values/UIGenericValueController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ValueFormat.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/platform/InputState.h"
#include "ui/values/PlainValueText.h"
#include "ui/values/ValueRules.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kControllerFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
    | UI_SHOW_HELP_TEXT | UI_WILL_DRAW;
constexpr float kNoResize = -2;

} // namespace

// A null format falls back to "%d". The value starts at 0 and the text at "0" without a look at
// the limits, which are first applied when setValueQuietly runs.
UIGenericValueController::UIGenericValueController(int32 minimum, int32 maximum, int32 step,
    const char* format, int32 options)
    : UIElement(kControllerFlags, 1, 64000, 1, 64000, kNoResize, 0),
      fMinimum(minimum), fMaximum(maximum), fStep(step), fOptions(options),
      fFormat(format != nullptr ? format : "%d")
{
    PFont* font = FontManager::Get()->SmallFont();
    fText = std::make_unique<RichText>("0", font, 0xFF000000);
    // The text holds its own reference to the font, so the one SmallFont handed out is given back
    // here.
    if (font != nullptr)
        font->Release();
    FixSizeToPreferred();
}

UIGenericValueController::~UIGenericValueController() = default;

PString UIGenericValueController::TextOf(int32 value) const
{
    PString text = FormatInt64Value(fFormat, value);
    // The test is for the literal "%d" or "%+d", so a format such as "%3d" gets no plural. The "s"
    // goes to the end of the whole text: "%d bar" gives "1 bar", "-1 bar", "0 bars" and "2 bars".
    const bool counts = fFormat.Contains("%d") || fFormat.Contains("%+d");
    if (counts && (fOptions & GENERIC_PLURAL) != 0 && value != 1 && value != -1)
        text.Append("s");
    return text;
}

PString UIGenericValueController::ShownText() const
{
    return PString(fText->Text());
}

PRect UIGenericValueController::TextRect() const
{
    const PRect frame = Frame();
    // The frame is as wide as the wider limit text, so a short value leaves empty room at the
    // right. Cutting at the shown text keeps presses, hover and the wheel off that room.
    return frame.WithRight(frame.left + float(fText->Width()));
}

void UIGenericValueController::setValueQuietly(int32 value)
{
    // The text is made from the clamped value, so number and text agree: with limits 1 to 16, a 20
    // is stored and shown as 16.
    fValue = value_rules::Clamped(value, fMinimum, fMaximum);
    fText->SetText(RichText::Escape(TextOf(fValue).String()));
    Invalidate();
    RequestLayout(0, PPoint(0, 0));
}

void UIGenericValueController::SetValue(int32 value)
{
    // Takes no lock itself, so a caller that holds the window lock still holds it while the
    // handler runs. The handler is called even when clamping leaves the value as it was.
    setValueQuietly(value);
    notifyChange();
}

void UIGenericValueController::notifyChange()
{
    if (changeHandler)
        changeHandler(this);
}

void UIGenericValueController::DetachedFromWindow()
{
    // Goes before the base class handles the detaching, because closing the entry needs the
    // window.
    fEntry.CloseOwn(Window());
    UIElement::DetachedFromWindow();
}

void UIGenericValueController::Draw(PBitmap& bitmap, PRect)
{
    fText->SetColor(UIColorManager::Get()->GetColor(fHovered ? kPlainHoverColor : kPlainTextColor));
    fText->Draw(&bitmap, Frame().LeftTop(), 1);
}

void UIGenericValueController::MouseDown(PPoint point, uint32, int32 clicks, uint32 modifiers)
{
    // Without a window there is nothing to track the pointer in or to open the entry over.
    if (Window() == nullptr || !TextRect().Contains(point))
        return;
    if (clicks >= 2)
        openEditor();
    else
        dragValue(point, (modifiers & kModifierShift) != 0);
}

void UIGenericValueController::dragValue(PPoint point, bool fine)
{
    UIWindowBase* window = Window();
    TrackVerticalTextDrag(window, point, double(fValue), fine, [&](double value) {
        // Flooring rounds towards the lower number on both sides of zero: 3.7 becomes 3 and -0.2
        // becomes -1. The result is clamped before the comparison, so pulling on past a limit
        // counts as no change and calls no handler.
        const int32 whole = value_rules::Clamped(value_rules::FromDouble<int32>(std::floor(value)), fMinimum, fMaximum);
        if (whole == fValue)
            return true;
        {
            // The inner block gives the lock back before the handler is called, so the handler
            // runs without it.
            const OptionalWindowLock lock(window);
            setValueQuietly(whole);
        }
        notifyChange();
        // The handler may have taken this element out of the window, and then no member may be
        // touched any more. The question therefore goes to the local window pointer, and the
        // answer also ends the drag.
        if (!window->HasElement(this))
            return false;
        notifyChange();
        return window->HasElement(this);
    });
}

void UIGenericValueController::openEditor()
{
    const PString shown = ShownText();
    // Only the part before the first space is offered for editing: "12 bars" opens with "12". A
    // text without a space is offered whole.
    const char* space = std::strchr(shown.String(), ' ');
    const PString number = space != nullptr ? PString(shown.String(), int32(space - shown.String())) : shown;
    fEntry.Open(Window(), Frame(), number,
        [this](const FlyingTextEntry::Session& session, const PString& typed, bool accepted) {
            commitTypedText(session, typed, accepted);
        });
}

// Main thread. The control is reached only through the session: it may be gone. The typed
// number is brought into the int range before it becomes one ("1e20", "inf"; NaN is 0).
void UIGenericValueController::commitTypedText(const FlyingTextEntry::Session& session,
    const PString& text, bool accepted)
{
    if (accepted && !text.IsEmpty()) {
        const int32 typed = value_rules::FromDouble<int32>(ParseDoubleValue(fFormat, text.String()));
        Handler handler;
        const bool present = session.IfPresent([&] {
            setValueQuietly(typed);
            // The handler is copied while the session still vouches for the control. The calls
            // below run outside that protection, and the first may destroy the control together
            // with its changeHandler.
            handler = changeHandler;
        });
        if (!present)
            return;
        // Told twice: once for the new value, once for the typing that set it.
        if (handler)
            handler(this);
        // Asked again because the first call may have removed the control, whose pointer would
        // then be stale.
        if (handler && session.IsPresent())
            handler(this);
    }
    // Runs for a cancelled or empty entry too, so the control is redrawn in those cases as well.
    session.IfPresent([this] { Invalidate(); });
}

void UIGenericValueController::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if (FollowPlainTextHover(fHovered, TextRect().Contains(point), transit, dragged, Window()))
        Invalidate();
}

void UIGenericValueController::MouseWheel(PPoint point, float delta, uint32)
{
    if (!TextRect().Contains(point))
        return;
    // Only the sign of delta counts: each event moves by one fStep however large the turn, and a
    // delta of 0 counts as up. The limits are applied by setValueQuietly.
    const int32 stepped = value_rules::Added(fValue, fStep, delta < 0);
    {
        const OptionalWindowLock lock(Window());
        setValueQuietly(stepped);
    }
    // Called after the lock is released, and also when the value already stood at a limit.
    notifyChange();
}

void UIGenericValueController::ResetPreferredSize()
{
    // The control's own text serves as the ruler: it is set to each limit in turn and measured.
    // With "%d" and limits -5 and 100, the wider of "-5" and "100" sets the width.
    fText->SetText(RichText::Escape(TextOf(fMinimum).String()));
    const int32 minimumWidth = fText->Width();
    fText->SetText(RichText::Escape(TextOf(fMaximum).String()));
    const int32 maximumWidth = fText->Width();
    // Puts the current value back after the measuring; without it the control would go on showing
    // its maximum.
    fText->SetText(RichText::Escape(TextOf(fValue).String()));
    SetPreferredSize(float(std::max(minimumWidth, maximumWidth)), FontManager::Get()->LineHeight(nullptr, nullptr));
    ApplyLimits();
}
