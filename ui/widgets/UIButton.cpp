// UIButton: construction, the value and its bound variable, texts and the one-line
// setters of behaviour and look.
#include "ui/widgets/UIButton.h"

#include <cstring>

#include "core/PTimer.h"
#include "draw/PBitmap.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Sets a button up and changes its state apart from mouse input. The constructors store the
// message or handler and then go through initButton, which makes the label layout that the text
// and font setters rely on; the check box and radio forms delegate to a plain constructor first
// and adjust the result. Value changes go through setValueField, so that a bound variable follows.
// Many look setters merely store fields that Draw reads on its next pass, so they don't repaint by
// themselves. The drag-hover timer is torn down both on detaching and on destruction.
constexpr uint32 kButtonElementFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS
    | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH
    | UI_ADJUST_MINIMUM_HEIGHT;
constexpr uint32 kSelectedButtonBackground = 0xC00000;
constexpr uint32 kTextOnActiveSelection = 0xF40000;

// The caller owns the result; both uses hand it straight to fMessage.reset, where null leaves the
// button without a message.
PMessage* copyOf(const PMessage* message)
{
    return message != nullptr ? new PMessage(*message) : nullptr;
}

} // namespace

UIButton::UIButton(const char* label, const PMessage* message,
    UIButtonClickFunction clickFunction)
    : UIElement(kButtonElementFlags, 1, 64000, 1, 64000, -2, 0)
{
    fMessage.reset(copyOf(message));
    initButton(label, clickFunction);
}

UIButton::UIButton(const char* label, int32 what, UIButtonClickFunction clickFunction)
    : UIElement(kButtonElementFlags, 1, 64000, 1, 64000, -2, 0)
{
    if (what != 0)
        fMessage = std::make_unique<PMessage>(uint32(what));
    initButton(label, clickFunction);
}

UIButton::UIButton(const char* label, UIButtonHandler handler)
    : UIElement(kButtonElementFlags, 1, 64000, 1, 64000, 0, 0)
{
    fHandler = std::move(handler);
    // Draw reads fHoverColor only under BUTTON_ROUND_HIGHLIGHT; without that option the theme's
    // hover colour is blended in instead.
    fHoverColor = kHandlerHoverColor;
    initButton(label, nullptr);
}

UIButton::UIButton(int32 iconCode, bool momentary, const char* helpText, int32 size,
    float scale, uint32 colour, uint32 onColour)
    : UIElement(kButtonElementFlags, 1, 64000, 1, 64000, 0, 0)
{
    initButton("", nullptr);
    SetIconButton(iconCode, iconCode, momentary, helpText, size, scale, colour, onColour);
    SetRoundHighlight(0xA30000, -1, false);
}

UIButton::UIButton(const char* label, const PMessage* message,
    UIButtonClickFunction clickFunction, bool radio)
    : UIButton(label, message, clickFunction)
{
    // Draw tints the icon of a checked box with this colour. The default value 1 resolves to the
    // same token there, so the other check box constructors can leave it alone.
    fOnFaceColor = kSelectedButtonBackground;
    initCheckBox(radio);
}

UIButton::UIButton(const char* label, int32 what, UIButtonClickFunction clickFunction,
    bool radio)
    : UIButton(label, what, clickFunction)
{
    initCheckBox(radio);
}

UIButton::UIButton(const char* label, UIButtonHandler handler, bool radio)
    : UIButton(label, std::move(handler))
{
    initCheckBox(radio);
}

UIButton::UIButton(float minCaptionWidth, const char* caption, const PMessage* message,
    UIButtonClickFunction clickFunction)
    : UIButton("", message, clickFunction)
{
    initLabelledCheckBox(minCaptionWidth, caption);
}

UIButton::UIButton(float minCaptionWidth, const char* caption, int32 what,
    UIButtonClickFunction clickFunction)
    : UIButton("", what, clickFunction)
{
    initLabelledCheckBox(minCaptionWidth, caption);
}

void UIButton::initButton(const char* label, UIButtonClickFunction clickFunction)
{
    fClickFunction = clickFunction;
    fLabel.SetTo(label != nullptr ? label : "");
    // Made here for all constructors, because the setters use fLabelLayout without a null check,
    // unlike fSecondLayout. The black is only a start value: drawTexts sets the colour before it
    // draws.
    fLabelLayout = std::make_unique<RichText>(fLabel.String(), nullptr, 0xFF000000);
    FixSizeToPreferred();
    // During construction this virtual call reaches UIButton's own version, so a derived class
    // that overrides it must call it again from its own constructor.
    ResetPreferredSize();
}

// Runs after the delegated constructor has already sized the element as a push button; kind,
// options and limits are therefore changed first and the preferred size is reset last.
void UIButton::initCheckBox(bool radio)
{
    // An assignment, not |=, so the default BUTTON_FIRE_ON_RELEASE is dropped.
    fButtonFlags = radio ? BUTTON_STAY_ON : BUTTON_TOGGLE;
    fKind = radio ? BUTTON_KIND_RADIO : BUTTON_KIND_CHECK_BOX;
    SetSizeLimits(-1, -1, -1, -1, -2, 0);
    uint32 flags = UIElement::Flags() | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT;
    if (radio)
        flags |= UI_RADIO_BUTTON;
    UIElement::SetFlags(flags);
    ResetPreferredSize();
}

void UIButton::initLabelledCheckBox(float minCaptionWidth, const char* caption)
{
    initCheckBox(false);
    // BUTTON_CAPTION has to be set before SetCaption below, which makes the second layout only
    // when this option or BUTTON_TWO_LINES is on; without the layout no caption would be drawn.
    fButtonFlags = BUTTON_TOGGLE | BUTTON_CAPTION;
    fKind = BUTTON_KIND_LABELLED_CHECK_BOX;
    fMinCaptionWidth = minCaptionWidth;
    PString text(caption != nullptr ? caption : "");
    // "Size" becomes "Size:", "Size:" stays as it is, and a null caption ends up as ":".
    if (!text.EndsWith(":"))
        text.Append(":");
    SetCaption(text.String());
    ResetPreferredSize();
}

UIButton::~UIButton()
{
    // Comes first, so that a timer callback already due finds no button before anything is
    // deleted.
    removeDragHoverTimer();
    if (fOwnsNormal)
        delete fNormalBitmap;
    if (fOwnsOn)
        delete fOnBitmap;
    if (fOwnsDisabled)
        delete fDisabledBitmap;
}

// May run twice, on detaching and again in the destructor: the first run empties the target and
// the handle, so the second has nothing left to do.
void UIButton::removeDragHoverTimer()
{
    UIWindowBase* window = Window();
    if (fDragHoverTarget != nullptr) {
        // Removing a timer is only queued: a call already due must find no button.
        const bool locked = window != nullptr && window->LockWindow();
        fDragHoverTarget->button = nullptr;
        if (locked)
            window->UnlockWindow();
        // Gives up only this button's share; a callback still pending keeps the target alive
        // through its own and sees the null button.
        fDragHoverTarget.reset();
    }
    // A window going away has closed its timer service already, and with it every timer.
    PTimer* timer = fDragHoverTimer.IsValid() && window != nullptr ? window->Timer() : nullptr;
    if (timer != nullptr)
        timer->RemoveTimer(fDragHoverTimer);
    fDragHoverTimer = PTimerHandle();
}

void UIButton::DetachedFromWindow()
{
    // Precedes the base class's part because the cleanup needs Window() for both the lock and the
    // timer service.
    removeDragHoverTimer();
    UIElement::DetachedFromWindow();
}

void UIButton::Hide()
{
    // Draw takes the hover look from fHover, so a leftover true would show the button highlighted
    // when it is drawn again.
    fHover = false;
    UIElement::Hide();
}

void UIButton::SetEnabled(bool enabled)
{
    UIElement::SetEnabled(enabled);
}

// Value.

void UIButton::writeBoundVariable()
{
    if (fBoundVariable == nullptr)
        return;
    // fBoundSize tells which pointer type was bound; a wrong size would write past a char. A char
    // keeps the low byte only: a value of 300 is stored as 44, while fValue stays 300.
    if (fBoundSize == 1)
        *static_cast<char*>(fBoundVariable) = char(fValue);
    else if (fBoundSize == 4)
        *static_cast<int32*>(fBoundVariable) = fValue;
}

// Change the value through here: assigning fValue directly would leave the bound variable behind.
void UIButton::setValueField(int32 value)
{
    fValue = value;
    writeBoundVariable();
}

// Fires neither handler, click function nor message. It returns the button so that calls can be
// chained.
UIButton* UIButton::SetValue(int32 value)
{
    setValueField(value);
    fPressed = false;
    Invalidate();
    return this;
}

void UIButton::SetValueQuietly(int32 value)
{
    setValueField(value);
}

// The variable is not owned and is written on each later value change, so it must outlive the
// binding or be unbound with null. Pointer and size are stored before SetValue, which writes back
// through them.
void UIButton::BindValue(char* variable)
{
    fBoundVariable = variable;
    fBoundSize = 1;
    if (variable != nullptr)
        SetValue(int32(static_cast<signed char>(*variable)));
}

void UIButton::BindValue(int32* variable)
{
    fBoundVariable = variable;
    fBoundSize = 4;
    if (variable != nullptr)
        SetValue(*variable);
}

// Texts.

void UIButton::SetLabel(const PString& label, bool invalidate)
{
    SetText(label.String(), invalidate);
}

void UIButton::SetText(const char* text, bool invalidate)
{
    UIWindowBase* window = Window();
    // Bound to another thread, the lock refuses; such calls are outside the contract and
    // change nothing rather than race the window's thread.
    if (window != nullptr && !window->LockWindow())
        return;
    const char* next = text != nullptr ? text : "";
    if (std::strcmp(next, fLabel.String()) != 0) {
        fLabel.SetTo(next);
        fLabelLayout->SetText(next);
        // The layout now holds the full new text; Draw decides afresh whether it has to be
        // shortened.
        fLabelShortened = false;
        ResetPreferredSize();
        if ((UIElement::Flags() & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0)
            RequestLayout(0, PPoint(0, 0));
        if (invalidate)
            Invalidate();
    }
    if (window != nullptr)
        window->UnlockWindow();
}

// Resizes only in the directions the element flags allow: at 80 by 20 with a preferred 120 by 30
// and only UI_ALLOW_H_RESIZE, the button becomes 120 by 20.
void UIButton::followPreferredSize()
{
    const uint32 flags = UIElement::Flags();
    if ((flags & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) == 0)
        return;
    ResetPreferredSize();
    const float width = (flags & UI_ALLOW_H_RESIZE) != 0 ? fPreferredWidth : Frame().Width();
    const float height = (flags & UI_ALLOW_V_RESIZE) != 0 ? fPreferredHeight
                                                          : Frame().Height();
    ResizeTo(width, height, false);
    if (Window() != nullptr)
        Window()->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
}

void UIButton::SetCaption(const char* caption)
{
    fCaption.SetTo(caption != nullptr ? caption : "");
    // Without either option the caption is merely stored, and Draw can show it in place of the
    // label while the button is on.
    if ((fButtonFlags & (BUTTON_TWO_LINES | BUTTON_CAPTION)) != 0) {
        if (fSecondLayout == nullptr)
            fSecondLayout = std::make_unique<RichText>(fCaption.String(), fLabelLayout->Font(),
                0xFF000000);
        else
            fSecondLayout->SetText(fCaption.String());
    }
    // Null clears the text but skips resizing and repainting; an empty string clears it and does
    // both.
    if (caption == nullptr)
        return;
    followPreferredSize();
    Invalidate();
}

void UIButton::SetSideText(const PString& text)
{
    // Side text and caption share this one layout, so whichever is set later is the one shown.
    // Nothing is resized or repainted here.
    if (fSecondLayout == nullptr)
        fSecondLayout = std::make_unique<RichText>(text.String(), fLabelLayout->Font(),
            0xFF000000);
    else
        fSecondLayout->SetText(text.String());
    fButtonFlags |= BUTTON_SIDE_TEXT;
}

// Turn the option on before calling SetCaption: switching it on afterwards makes no second layout
// for a caption already stored.
void UIButton::SetTwoLines(bool twoLines)
{
    if (twoLines)
        fButtonFlags |= BUTTON_TWO_LINES;
    else
        fButtonFlags &= ~uint64(BUTTON_TWO_LINES);
}

void UIButton::SetCornerTexts(const char* text1, uint32 colour1, const char* text2,
    uint32 colour2, const char* text3, uint32 colour3)
{
    // drawTexts measures and draws the corner texts with the second layout and returns early when
    // there is none, so one is needed even if it starts empty.
    if (fSecondLayout == nullptr)
        fSecondLayout = std::make_unique<RichText>("", fLabelLayout->Font(), 0xFF000000);
    fButtonFlags |= BUTTON_CORNER_TEXTS;
    const char* texts[3] = {text1, text2, text3};
    const uint32 colours[3] = {colour1, colour2, colour3};
    for (int32 i = 0; i < 3; i++) {
        if (texts[i] == nullptr) {
            fCornerTexts[i].SetTo("");
            continue;
        }
        fCornerTexts[i].SetTo(texts[i]);
        fCornerTextColors[i] = colours[i];
    }
}

void UIButton::SetFonts(PFont* labelFont, PFont* secondFont)
{
    fLabelLayout->SetFont(labelFont);
    // secondFont is not remembered: a second layout made later starts with the label's font.
    if (fSecondLayout != nullptr)
        fSecondLayout->SetFont(secondFont != nullptr ? secondFont : labelFont);
    ResetPreferredSize();
}

// Behaviour and look.

void UIButton::SetMessage(const PMessage* message)
{
    // The copy is made before reset deletes the old message, so the button's own Message() may be
    // passed in. Pointers taken from Message() earlier are invalid afterwards.
    fMessage.reset(copyOf(message));
}

void UIButton::SetPaddings(float vertical, float horizontal)
{
    // A negative argument keeps the padding set before; it does not bring back the initial -1.
    if (vertical >= 0)
        fPaddingVOverride = vertical;
    if (horizontal >= 0)
        fPaddingHOverride = horizontal;
}

void UIButton::SetTextColors(uint32 normal, uint32 on)
{
    // 1 does pass and returns the colour to the theme's default.
    if (normal != 0 && normal != 2)
        fTextColor = normal;
    if (on != 0 && on != 2)
        fOnTextColor = on;
}

void UIButton::SetHoverColors(uint32 face, uint32 text)
{
    // Unlike in SetTextColors, 0 is stored here.
    if (face != 2)
        fHoverColor = face;
    if (text != 2)
        fHoverTextColor = text;
}

void UIButton::SetEdge(uint32 colour, int32 width, int32 radius)
{
    fEdgeColor = colour;
    fEdgeWidth = width;
    fCornerRadius = radius;
}

void UIButton::SetSelectedEdge(uint32 colour, int32 width, int32 radius)
{
    fOnEdgeColor = colour;
    fOnEdgeWidth = width;
    fOnCornerRadius = radius;
}

void UIButton::SetHoverAlpha(uint8 hover, uint8 idle)
{
    fHoverAlpha = hover;
    fIdleAlpha = idle;
}

void UIButton::SetShading(int32 normal, int32 on)
{
    fShading = normal;
    fOnShading = on;
}

// The destructor deletes each slot marked as owned on its own, so a bitmap placed in two slots may
// be owned through only one of them.
void UIButton::SetBitmaps(PBitmap* normal, bool ownsNormal, PBitmap* on, bool ownsOn,
    PBitmap* disabled, bool ownsDisabled)
{
    fNormalBitmap = normal;
    fOwnsNormal = ownsNormal;
    fOnBitmap = on;
    fOwnsOn = ownsOn;
    fDisabledBitmap = disabled;
    fOwnsDisabled = ownsDisabled;
}

void UIButton::SetFaceBitmaps(PBitmap* normal, PBitmap* on, PBitmap* disabled)
{
    // Only the pointers change; the three ownership flags keep their values and now apply to the
    // new bitmaps.
    fNormalBitmap = normal;
    fOnBitmap = on;
    fDisabledBitmap = disabled;
}

void UIButton::SetDragHoverHandler(int64 delay, UIButtonHandler handler)
{
    fDragHoverDelay = delay;
    // Resets the period, so SetDragHoverPeriod has to be called after this.
    fDragHoverPeriod = 0;
    fDragHoverHandler = std::move(handler);
}

void UIButton::SetDragStartHandler(UIButtonDragStartHandler handler)
{
    fDragStartHandler = std::move(handler);
}

void UIButton::MakeRadioButton()
{
    // Replaces the whole option word; further options must be set after this call.
    fButtonFlags = BUTTON_TOGGLE | BUTTON_STAY_ON;
    UIElement::SetFlags(UIElement::Flags() | UI_RADIO_BUTTON | UI_RADIO_BUTTON_IN_PARENT
        | UI_RADIO_BUTTON_CHECK_FIRST_CHILD);
    fKind = BUTTON_KIND_RADIO;
}

void UIButton::MakeSegment(int32 value, const char* helpText, bool first, bool last)
{
    // Here too earlier options are lost, including group marks from a previous call.
    fButtonFlags = BUTTON_TOGGLE | BUTTON_STAY_ON;
    if (first)
        fButtonFlags |= BUTTON_GROUP_FIRST;
    if (last)
        fButtonFlags |= BUTTON_GROUP_LAST;
    UIElement::SetFlags(UIElement::Flags() | UI_RADIO_BUTTON | UI_RADIO_BUTTON_IN_PARENT);
    fOnFaceColor = kSelectedButtonBackground;
    fOnTextColor = kTextOnActiveSelection;
    SetValue(value);
    SetHelpText(helpText);
    SetSizeLimits(-1, -1, -1, -1, -2, 0);
    ResetPreferredSize();
}

// Any of the pointers may be null. A face size of 0 or less is answered with the frame's size.
void UIButton::GetMenuAnchor(float* x, float* y, float* width, float* height) const
{
    if (x != nullptr)
        *x = fFaceLeft;
    if (y != nullptr)
        *y = fFaceTop;
    if (width != nullptr)
        *width = fFaceWidth > 0 ? fFaceWidth : Frame().Width();
    if (height != nullptr)
        *height = fFaceHeight > 0 ? fFaceHeight : Frame().Height();
}

PRect UIButton::faceRect(PRect frame) const
{
    PRect face = frame;
    face.left += fFaceLeft;
    face.top += fFaceTop;
    // A positive face width counts from the face's left edge; 0 or less is an inset from the
    // frame's right edge. With a frame from 10 to 110 and fFaceLeft 5, width 40 gives 15 to 55, 0
    // gives 15 to 110 and -3 gives 15 to 107. The height works the same way.
    face.right = (fFaceWidth > 0 ? face.left : frame.right) + fFaceWidth;
    face.bottom = (fFaceHeight > 0 ? face.top : frame.bottom) + fFaceHeight;
    face.right = std::min(face.right, frame.right);
    face.bottom = std::min(face.bottom, frame.bottom);
    // Shifted after the clamping, so the face keeps its height and, with fFaceTop 0, reaches 2
    // pixels above the frame.
    if ((fButtonFlags & BUTTON_RAISED_FACE) != 0) {
        face.top -= 2;
        face.bottom -= 2;
    }
    return face;
}
