// UIButton: the one button element: push, toggle, three-state, check box, radio, icon,
// flat toolbar and joined-row buttons, and the faces of pop-up buttons and value fields,
// steered by a kind code and a 64-bit option word. It fires through a function object, a
// click function or a posted PMessage ("state", "buttons", "modifiers", "mousedown").
#pragma once

#include <functional>
#include <memory>

#include "core/PMessage.h"
#include "core/PString.h"
#include "core/PTimer.h"
#include "draw/RichText.h"
#include "ui/UIElement.h"

class PFont;
class UIButton;

// The option word.
enum : uint64 {
    BUTTON_TOGGLE = 0x1,
    BUTTON_FIRE_ON_RELEASE = 0x4,
    BUTTON_REPORT_PRESS_AND_RELEASE = 0x8,
    BUTTON_VALUE_FOLLOWS_HOVER = 0x10,
    BUTTON_STAY_ON = 0x20,
    BUTTON_KEEP_VALUE = 0x40,
    BUTTON_INERT = 0x80,
    BUTTON_TWO_LINES = 0x100,
    BUTTON_CAPTION = 0x200,
    BUTTON_FULL_WIDTH_FACE = 0x400,
    BUTTON_CORNER_TEXTS = 0x800,
    BUTTON_RIGHT_CLICK_FIRES_ONLY = 0x1000,
    BUTTON_CTRL_CLICK_FIRES_ONLY = 0x2000,
    BUTTON_ROUND_HIGHLIGHT = 0x4000,
    BUTTON_SUBMENU_ARROW = 0x8000,
    BUTTON_ON_FIRES_AT_PRESS = 0x10000,
    BUTTON_GROUP_FIRST = 0x20000,
    BUTTON_GROUP_MIDDLE = 0x40000,
    BUTTON_GROUP_LAST = 0x80000,
    BUTTON_RESET_TEXT_COLOR = 0x100000,
    BUTTON_THREE_STATES = 0x800000,
    BUTTON_HOVER_CORNER_MARK = 0x1000000,
    BUTTON_CORNER_MARK_SELECTED = 0x2000000,
    BUTTON_RAISED_FACE = 0x4000000,
    BUTTON_SIDE_TEXT = 0x8000000,
    BUTTON_MOMENTARY = 0x10000000,
    BUTTON_DRAG_SOURCE = 0x20000000,
    BUTTON_RIGHT_CLICK_TOGGLES = 0x40000000,
    BUTTON_MODIFIER_SKIPS_RADIO = 0x80000000,
    BUTTON_ON_SKIPS_RADIO = 0x100000000,
};

// Kind codes. Bits that drawing tests: 0x10 shows a bitmap, 0x20 shows the label, 0x80
// paints no face, 0x100 label at the left, 0x200 label at the right, 0x400 the face is
// copied instead of blended; low four bits 7: a drop-down arrow.
enum : int32 {
    BUTTON_KIND_ICON = 0x14,             // icon centred in a face
    BUTTON_KIND_ICON_MENU = 0x17,        // icon 4 pixels from the left, drop-down arrow
    BUTTON_KIND_PUSH = 0x21,             // face, centred label
    BUTTON_KIND_POPUP = 0x27,            // caption column, face, label, drop-down arrow
    BUTTON_KIND_VALUE_FIELD = 0x28,      // caption column, face, label, spin arrows
    BUTTON_KIND_CHECK_BOX = 0x33,        // box with the label to its right
    BUTTON_KIND_ICON_BEFORE_LABEL = 0x35,
    BUTTON_KIND_ICON_AFTER_LABEL = 0x36,
    BUTTON_KIND_RADIO = 0x39,            // round box with the label to its right
    BUTTON_KIND_LABELLED_CHECK_BOX = 0x3A, // caption ending in ':', then the box
    BUTTON_KIND_ICON_NO_FACE = 0x94,
    BUTTON_KIND_TEXT = 0xA1,             // label without face
    BUTTON_KIND_FLAT = 0x121,            // label 4 pixels from the left
    BUTTON_KIND_PUSH_RIGHT = 0x221,      // label right-aligned
};

// A plain click function: the button, the point, the button mask, the click count and the
// modifier bits; true when it handled the click.
using UIButtonClickFunction = bool (*)(UIButton* button, PPoint point, int32 buttons,
    int32 clicks, int32 modifiers);
using UIButtonHandler = std::function<void(UIButton*)>;
using UIButtonDragStartHandler = std::function<void(UIButton*, PPoint)>;

// Belongs to its window's threads like every element: MouseDown and MouseUp arrive on the
// mouse job thread, MouseMoved and drawing on the main thread, all with the window lock
// available; setters run on the window's thread or under its lock. SetLabel and SetText
// take the window lock themselves. The drag-hover handler runs on the window's timer
// thread with the window lock held.
//
// Note the two flag words: Flags and SetFlags here are the button's option word; the
// element's UI_ flags are UIElement::Flags and UIElement::SetFlags.
class UIButton : public UIElement {
public:
    // Colour values: a token from 0x000100 to 0xFFFFFF or a literal ARGB colour.
    static constexpr uint32 kDefaultColor = 1; // "the theme's default" in several setters
    static constexpr uint32 kHandlerHoverColor = 0xFF477EC1;

    // message is copied when not null; a null label is "".
    UIButton(const char* label, const PMessage* message,
        UIButtonClickFunction clickFunction = nullptr);
    // A new empty message of that what code when what is not 0.
    UIButton(const char* label, int32 what, UIButtonClickFunction clickFunction = nullptr);
    UIButton(const char* label, UIButtonHandler handler);
    // An icon button with the round-highlight look.
    UIButton(int32 iconCode, bool momentary, const char* helpText = nullptr, int32 size = 0,
        float scale = 1.0f, uint32 colour = 0, uint32 onColour = 0);
    // Check box, or radio button when radio.
    UIButton(const char* label, const PMessage* message, UIButtonClickFunction clickFunction,
        bool radio);
    UIButton(const char* label, int32 what, UIButtonClickFunction clickFunction, bool radio);
    UIButton(const char* label, UIButtonHandler handler, bool radio);
    // Labelled check box: the caption (':' appended when missing), then the box.
    UIButton(float minCaptionWidth, const char* caption, const PMessage* message,
        UIButtonClickFunction clickFunction);
    UIButton(float minCaptionWidth, const char* caption, int32 what,
        UIButtonClickFunction clickFunction);
    ~UIButton() override;

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseUp(PPoint point) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;
    // Clears the hover state, then hides the element.
    virtual void Hide();
    virtual void SetEnabled(bool enabled);

    // Value.
    UIButton* SetValue(int32 value);
    // Without clearing the press and without invalidating.
    void SetValueQuietly(int32 value);
    int32 Value() const { return fValue; }
    // The variable is kept equal to the value; binding reads it once. Null unbinds.
    void BindValue(char* variable);
    void BindValue(int32* variable);

    // Texts (copied). SetLabel and SetText take the window lock; an equal text changes
    // nothing. The label is markup: outside text goes through RichText::Escape first.
    void SetLabel(const PString& label, bool invalidate = true);
    void SetText(const char* text, bool invalidate = true);
    const char* Label() const { return fLabel.String(); }
    void SetCaption(const char* caption);
    const char* Caption() const { return fCaption.String(); }
    void SetSideText(const PString& text);
    void SetTwoLines(bool twoLines);
    // A null text empties that corner text and keeps its colour.
    void SetCornerTexts(const char* text1, uint32 colour1, const char* text2, uint32 colour2,
        const char* text3, uint32 colour3);
    // secondFont null: the label font for the second text too.
    void SetFonts(PFont* labelFont, PFont* secondFont);

    // Behaviour and look.
    void SetFlags(uint64 flags) { fButtonFlags = flags; }
    uint64 Flags() const { return fButtonFlags; }
    void SetKind(int32 kind) { fKind = kind; }
    int32 Kind() const { return fKind; }
    void SetMessage(const PMessage* message);
    PMessage* Message() const { return fMessage.get(); }
    // A value of 0 or more fixes that padding.
    void SetPaddings(float vertical, float horizontal);
    void SetLabelX(float x) { fLabelXOverride = x; }
    void SetLabelRightMargin(float margin) { fLabelRightMargin = margin; }
    void SetLabelYOffset(float offset) { fLabelYOffset = offset; }
    void SetLabelWrapMode(int32 mode) { fShortenMode = mode; }
    int32 LabelWrapMode() const { return fShortenMode; }
    void SetMinCaptionWidth(float width) { fMinCaptionWidth = width; }
    // 1 means the theme's button colours; 0 is transparent.
    void SetFaceColor(uint32 colour) { fFaceColor = colour; }
    void SetFaceColor2(uint32 colour) { fOnFaceColor = colour; }
    void SetFaceColor3(uint32 colour) { fDisabledFaceColor = colour; }
    // 0 and 2 leave that colour unchanged.
    void SetTextColors(uint32 normal, uint32 on);
    // 2 leaves that colour unchanged.
    void SetHoverColors(uint32 face, uint32 text);
    // Colour 0, width -1, radius -1: the theme's.
    void SetEdge(uint32 colour, int32 width, int32 radius);
    void SetSelectedEdge(uint32 colour, int32 width, int32 radius);
    void SetUnderlineColor(uint32 colour) { fUnderlineColor = colour; }
    void SetHoverAlpha(uint8 hover, uint8 idle);
    void SetShading(int32 normal, int32 on);
    // Previous bitmaps are not deleted; an owned bitmap is deleted with the button.
    void SetBitmaps(PBitmap* normal, bool ownsNormal, PBitmap* on, bool ownsOn,
        PBitmap* disabled, bool ownsDisabled);
    void SetFaceBitmaps(PBitmap* normal, PBitmap* on, PBitmap* disabled);
    void SetOnBitmap(PBitmap* on) { fOnBitmap = on; }
    void SetDisabledBitmap(PBitmap* disabled) { fDisabledBitmap = disabled; }
    PBitmap* NormalBitmap() const { return fNormalBitmap; }
    PBitmap* OnBitmap() const { return fOnBitmap; }
    PBitmap* DisabledBitmap() const { return fDisabledBitmap; }
    // delay in microseconds after a drag entered the button.
    void SetDragHoverHandler(int64 delay, UIButtonHandler handler);
    void SetDragHoverPeriod(int64 period) { fDragHoverPeriod = period; }
    void SetDragStartHandler(UIButtonDragStartHandler handler);
    void SetHandler(UIButtonHandler handler) { fHandler = std::move(handler); }
    void SetClickFunction(UIButtonClickFunction function) { fClickFunction = function; }
    void MakeRadioButton();
    void MakeSegment(int32 value, const char* helpText, bool first, bool last);
    void SetSpinHighlight(int32 which) { fSpinHighlight = which; }

    // Prepared looks.
    // size below 8: relative to the default font's line height. colour 0: the theme's.
    void SetIconButton(int32 iconCode, int32 onIconCode, bool momentary, const char* helpText,
        int32 size, float scale, uint32 colour, uint32 onColour);
    // A picture that ignores the mouse.
    void SetStaticIcon(int32 iconCode, int32 size, float scale, uint32 colour);
    // Transparent at rest, a rounded patch of the colour (2: unchanged) under the mouse.
    void SetRoundHighlight(uint32 colour, int32 radius, bool keepOnFace);
    void SetFlatStyle(const char* helpText);

    // Acting.
    // Fires as a click would, without changing the value.
    void Invoke(int32 buttons = 1);
    // The face rectangle relative to the frame.
    void GetMenuAnchor(float* x, float* y, float* width, float* height) const;
    void UncheckRadioSiblings();

    // State for derived elements and tests.
    bool IsPressed() const { return fPressed; }
    bool IsHovered() const { return fHover; }
    bool IsLabelShortened() const { return fLabelShortened; }
    RichText* LabelLayout() const { return fLabelLayout.get(); }
    RichText* SecondLayout() const { return fSecondLayout.get(); }
    float LabelWidth() const { return fLabelWidth; }
    float LabelHeight() const { return fLabelHeight; }
    int32 LastButtons() const { return fLastButtons; }
    int32 LastModifiers() const { return fLastModifiers; }
    int32 LastClicks() const { return fLastClicks; }
    PPoint MouseDownPoint() const { return fMouseDownPoint; }

protected:
    // The face rectangle in window coordinates for the given frame.
    PRect faceRect(PRect frame) const;
    void setValueField(int32 value);

    std::unique_ptr<PMessage> fMessage;
    uint64 fButtonFlags = BUTTON_FIRE_ON_RELEASE;
    int32 fKind = BUTTON_KIND_PUSH;
    std::unique_ptr<RichText> fLabelLayout;
    std::unique_ptr<RichText> fSecondLayout; // made on demand
    float fFaceLeft = 0, fFaceTop = 0, fFaceWidth = 0, fFaceHeight = 0;
    float fLabelX = 0, fLabelY = 0;
    float fLabelWidth = 0, fLabelHeight = 0;
    float fMinCaptionWidth = -1;
    PString fLabel;
    PString fCaption;
    PString fCornerTexts[3];
    uint32 fCornerTextColors[3] = {0, 0, 0};
    int32 fValue = 0;
    void* fBoundVariable = nullptr; // not owned
    uint8 fBoundSize = 1;
    bool fPressed = false;
    int32 fLastButtons = 0, fLastModifiers = 0, fLastClicks = 0;
    PPoint fMouseDownPoint;
    int32 fSpinHighlight = 0;
    float fPaddingH = 30;
    float fPaddingV = 8;
    float fPaddingVOverride = -1, fPaddingHOverride = -1;
    float fLabelXOverride = -1;
    float fLabelRightMargin = 0;
    float fLabelYOffset = 0;
    uint32 fFaceColor = kDefaultColor;
    uint32 fOnFaceColor = kDefaultColor;
    uint32 fDisabledFaceColor = kDefaultColor;
    uint32 fTextColor = kDefaultColor;
    uint32 fOnTextColor = kDefaultColor;
    uint32 fEdgeColor = 0;
    int32 fEdgeWidth = -1, fCornerRadius = -1;
    uint32 fOnEdgeColor = 0;
    int32 fOnEdgeWidth = -1, fOnCornerRadius = -1;
    uint32 fUnderlineColor = 0;
    uint32 fHoverColor = 0xA30000; // "SVG button hover color"
    uint32 fHoverTextColor = kDefaultColor;
    int32 fShading = 0xB60000, fOnShading = 0xC60000;
    uint8 fHoverAlpha = 255, fIdleAlpha = 255;
    PBitmap* fNormalBitmap = nullptr;   // owned when fOwnsNormal
    PBitmap* fOnBitmap = nullptr;       // owned when fOwnsOn
    PBitmap* fDisabledBitmap = nullptr; // owned when fOwnsDisabled
    bool fOwnsNormal = false, fOwnsOn = false, fOwnsDisabled = false;
    UIButtonClickFunction fClickFunction = nullptr;
    bool fHover = false;
    bool fLabelShortened = false;
    int32 fShortenMode = 0;
    UIButtonHandler fHandler;
    UIButtonHandler fDragHoverHandler;
    int64 fDragHoverDelay = 0, fDragHoverPeriod = 0;
    PTimerHandle fDragHoverTimer;
    // Shared with the pending timer's callback, which may still run after the timer was
    // removed; its button is read and cleared only under the window lock.
    struct DragHoverTarget {
        UIButton* button = nullptr; // not owned
    };
    std::shared_ptr<DragHoverTarget> fDragHoverTarget;
    UIButtonDragStartHandler fDragStartHandler;

private:
    void initButton(const char* label, UIButtonClickFunction clickFunction);
    void initCheckBox(bool radio);
    void initLabelledCheckBox(float minCaptionWidth, const char* caption);
    void writeBoundVariable();
    void removeDragHoverTimer();
    // The element's layout changed size: resize, relayout and redraw as SetCaption does.
    void followPreferredSize();
    // Press firing: handler, click function, then the message; false when the button is
    // gone afterwards.
    bool fireAtPress(uint32 buttons, uint32 modifiers);
    void fireAtRelease(PPoint point);
    void postMessage(bool onlyWithoutSender);
    void reportValueChange();
    void uncheckRadioGroup();
    void drawTexts(PBitmap& bitmap, PRect frame, PRect face, PPoint label, PPoint second,
        uint32 textColor, uint32 secondColor, bool narrowLabel, bool enabled);
};
