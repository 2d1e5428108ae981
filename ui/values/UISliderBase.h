// UISliderBase: what the two slider elements share: a bar one line high with a value text,
// limit labels and a right text inside it, the range and the value formats, the bar's
// drawing styles and knob, and the typed-value entry over the bar.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/PString.h"
#include "draw/RichText.h"
#include "ui/widgets/UIColorBox.h"

class PFont;

// Option bits of both sliders.
enum : uint32 {
    SLIDER_NO_KNOB = 0x1,
    SLIDER_SMALL_VALUE_TEXT = 0x2, // "system" at size 6, one pixel above the bar
    SLIDER_READ_ONLY = 0x4,
    SLIDER_HIDE_VALUE_TEXT = 0x8,
    SLIDER_VERTICAL = 0x20,        // second slider only
    SLIDER_TWO_VALUES = 0x40,      // second slider only
    SLIDER_NOTIFY_UNCHANGED = 0x80,
    SLIDER_KEEP_LABEL_CASE = 0x100,
};

// Drawing styles of the bar.
enum : uint8 {
    SLIDER_STYLE_FILL = 0,
    SLIDER_STYLE_HSV_HUE = 1,
    SLIDER_STYLE_BLACK_TO_WHITE = 2,
    SLIDER_STYLE_SHADED = 3,
    SLIDER_STYLE_TWO_COLORS = 4,
    SLIDER_STYLE_LEVEL = 5,
    SLIDER_STYLE_TWO_ENDS = 6,
    SLIDER_STYLE_HCL_HUE = 10,
    SLIDER_STYLE_HCL_HUE_UPPER = 12, // second slider only
};

// Event codes sliders report: pressed (also a typed value), moved while dragging,
// released; the second handle of a two-value slider adds SLIDER_SECOND_HANDLE.
enum : uint8 {
    SLIDER_MOVED = 0,
    SLIDER_PRESSED = 1,
    SLIDER_RELEASED = 2,
    SLIDER_SECOND_HANDLE = 0x80,
};

// Belongs to its window's threads: Draw and the wheel run on the main thread under the
// window lock, presses on the mouse job thread, which changes the values under that lock
// and reports without it; a typed value is committed on the main thread.
class UISliderBase : public UIColorBox {
public:
    ~UISliderBase() override;

    void ResetPreferredSize() override;

    // Limits only: the value and the positions stay as they are.
    void SetRange(float minimum, float maximum);
    // Null is empty; stored upper-cased unless SLIDER_KEEP_LABEL_CASE.
    void SetRangeLabels(const char* minLabel, const char* maxLabel);
    const PString& MinLabel() const { return fMinLabel; }
    const PString& MaxLabel() const { return fMaxLabel; }
    // The value text's and the right text's formats as they stand (no name added).
    void SetFormats(const char* left, const char* right);
    void SetBarHeight(float height);
    // Colour values: ARGB or tokens.
    void SetBarColors(uint32 selected, uint32 background);
    void SetStyle(uint8 style, int32 param1, int32 param2);
    // A font for the three texts from the next draw on; not owned, kept alive by the owner.
    void SetPendingFont(PFont* font) { fPendingFont = font; }

    float Position() const { return fPosition; }
    float Value() const { return fValue; }
    float Value2() const { return fValue2; }
    // The value as the slider shows it: rounded half up under a "%.0f" display format.
    float DisplayValue() const;
    float Minimum() const { return fMinimum; }
    float Maximum() const { return fMaximum; }
    uint32 Options() const { return fOptions; }
    uint8 Style() const { return fStyle; }
    int32 StyleParam1() const { return fStyleParam1; }
    int32 StyleParam2() const { return fStyleParam2; }
    bool IsTracking() const { return fTracking.load(); }
    const PString& DisplayFormat() const { return fDisplayFormat; }
    // The value text and the right text as last drawn.
    const char* ShownValueText() const { return fValueText->Text(); }
    const char* ShownRightText() const { return fRightText->Text(); }
    const PString& RightFormat() const { return fRightFormat; }

    // The display format of a named slider: the name with '%' doubled (a name shows as
    // written), then ": " (" " after a colon, nothing after a space), then the format.
    static PString DisplayFormatFor(const char* name, const char* format);
    // The two-value form of a format: its first conversion (the '%' and the following
    // characters of directiveChars) written twice with a hyphen between.
    static PString TwoValueFormat(const PString& format, const char* directiveChars);

protected:
    // A negative width takes the frame's. The value and right texts are in the default font, or the medium one; under
    // SLIDER_SMALL_VALUE_TEXT the value text is in "system" at size 6.
    UISliderBase(float width, const char* name, const char* format, float minimum,
        float maximum, const char* minLabel, const char* maxLabel, uint32 options,
        bool mediumFont);

    // One line of the default font high, with the texts centred in it, unless the owner
    // fixed the height.
    void measureBar();
    // Into [min(minimum, maximum), max(...)]; NaN gives the lower end.
    float clampToRange(float value) const;
    // Of a value measured from the minimum; 1 for an empty range.
    float positionOf(float value) const;
    float span() const { return fMaximum - fMinimum; }
    bool roundsDisplay() const { return fDisplayFormat.Contains("%.0f"); }
    float roundedForDisplay(float value) const;
    // Built on first use and kept.
    const PString& rangeFormat(const char* directiveChars);
    const PString& rightRangeFormat();

    // Drawing pieces, in the order a slider draws.
    struct BarColors {
        uint32 selected;
        uint32 background;
        uint32 edge;
        float radius;
    };
    BarColors barColors() const;
    void drawPanel(PBitmap& bitmap, PRect rect, uint32 edgeWidth, uint32 edge, uint32 fill,
        float radius) const;
    // The panel filled with the background.
    void drawBarBackground(PBitmap& bitmap, PRect bar, const BarColors& colors) const;
    // Style 0 up to the handle: sel from the left end to the offset.
    void drawFillTo(PBitmap& bitmap, PRect bar, float offset, const BarColors& colors) const;
    // Style 0 between the handles (h is moved 2 past t when not right of it).
    void drawFillBetween(PBitmap& bitmap, PRect bar, float t, float h,
        const BarColors& colors) const;
    void drawEdge(PBitmap& bitmap, PRect bar, const BarColors& colors) const;
    // The styles both sliders draw alike (1, 2, 4, 5, 10); false for any other style.
    bool drawCommonStyle(PBitmap& bitmap, PRect bar, float t, const BarColors& colors);
    // Bands [left, t), [t, h), [h, right - 1) in three colours, with the dark top band and
    // the light bottom line.
    void drawShadedBands(PBitmap& bitmap, PRect bar, float t, float h, uint32 first,
        uint32 middle, uint32 last) const;
    // A hue rainbow in OKLCH from `start` degrees growing by `range` over the bar.
    void drawHCLHues(PBitmap& bitmap, PRect bar, float start, float range) const;
    void drawKnob(PBitmap& bitmap, PRect bar, float t, float h, bool twoHandles) const;
    // Colours the texts for the style and state and applies a pending font.
    void prepareTexts(uint32 labelColor, bool blackTexts);
    // Draws the limit labels; the room each reserves at its end (0 without a label).
    void drawLabels(PBitmap& bitmap, PRect bar, float* leftRoom, float* rightRoom);
    void drawLabel(PBitmap& bitmap, const char* text, float x, float top);
    // Sets the text only when it changed, so the layout is kept.
    static void setText(RichText& text, const char* value);
    // The disabled value text: the name before the display format's first ':', else the
    // formatted value.
    PString disabledValueText() const;
    void drawDisabledValueText(PBitmap& bitmap, PRect bar, float leftRoom, const char* text);
    // The right text's value: the second value in complement form, else the rest of the
    // range; "-0" never shows under "%.0f".
    float rightTextValue(float complementValue, bool complement) const;

    // Range mode (both positions from the left): both ends clamped, the lower kept at or
    // below the upper; each stored with its position when it changed.
    void storeRangeValues(float low, float high);
    // Whether a press at offset along a bar of that length takes the second handle: the
    // nearer one, handles on one spot split by which side the press is on.
    bool takesSecondHandle(float offset, float length) const;
    // Range mode: puts the handle at the position.
    void placeRangeHandle(bool second, float position);
    // The same while dragging: handles that crossed move together. True when they did.
    bool dragRangeHandle(bool second, float position);
    // Runs the window's tracking loop until the buttons are let go, calling step whenever
    // the pointer's x differs from the one before (the press's at first).
    void trackAlongX(UIWindowBase* window, float pressX, const std::function<void(PPoint)>& step);

    // Opens the flying field over the bar with the value's text and clears the tracking
    // flag. The commit function runs on the main thread for an accepted, non-empty text
    // while the window still holds the slider: it gets the typed value clamped into the
    // range with the window locked, and unlocks it before it reports.
    void openTypedEntry(float value, std::function<void(float)> commit);
    // Raises the tracking flag; false when a press is already being tracked.
    bool beginTracking() { return !fTracking.exchange(true); }
    void endTracking() { fTracking.store(false); }
    void invalidateNow();

    PString fValueFormat;
    PString fDisplayFormat;
    PString fRightFormat;
    PString fRangeFormat;
    PString fRightRangeFormat;
    bool fRangeFormatBuilt = false;
    bool fRightRangeFormatBuilt = false;
    PString fMinLabel;
    PString fMaxLabel;
    std::unique_ptr<RichText> fValueText;
    std::unique_ptr<RichText> fRightText;
    std::unique_ptr<RichText> fLabelText;
    uint32 fSelectedColor = 0xE50000;   // "Slider selected range"
    uint32 fBackgroundColor = 0xE40000; // "Slider background"
    PFont* fPendingFont = nullptr;      // not owned
    float fPosition = 0;
    float fPosition2 = 0;
    std::atomic<bool> fTracking{false};
    uint8 fStyle = SLIDER_STYLE_FILL;
    int32 fStyleParam1 = 0;
    int32 fStyleParam2 = 0;
    float fValue = -1234.5f;
    float fValue2 = 0;
    float fWidth = 240;
    float fMinimum = 0;
    float fMaximum = 100;
    float fBarHeight = 20;
    bool fBarHeightFixed = false;
    uint32 fOptions = 0;
    float fValueTextTop = 0;
    float fLabelTextTop = 0;
};
