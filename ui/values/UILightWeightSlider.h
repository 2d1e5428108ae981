// UILightWeightSlider: a horizontal slider that is not an element. A host element draws it
// into one of its own rectangles and forwards presses and wheel turns there, so one element
// can show a slider per row without an element per slider. It shows a rounded bar filled up
// to the value, the name at the left and the value text at the right; the value is linear or
// a level in decibels, and can be bound to an outside float.
#pragma once

#include <functional>
#include <memory>

#include "core/PPoint.h"
#include "core/PRect.h"
#include "core/PString.h"

class PBitmap;
class RichText;
class UIWindowBase;

// Belongs to its host element's window: Draw runs on the window's drawing thread under the
// window lock; MouseDown and MouseWheel run on the thread the host got them on and change
// the value under the window lock. The handlers run without it.
class UILightWeightSlider {
public:
    // kind 1: a press set the value; 0: the value changes (drags, resets); 2: a drag that
    // changed the value ended, or the wheel changed it.
    using Handler = std::function<void(UILightWeightSlider*, int32 kind, float value)>;

    UILightWeightSlider();
    ~UILightWeightSlider();
    UILightWeightSlider(const UILightWeightSlider&) = delete;
    UILightWeightSlider& operator=(const UILightWeightSlider&) = delete;

    // Filled by the owner.
    // Decibel mode: the level at the left end; levels at or below it are silence.
    float floorDb = -60;
    // In decibel mode an amplitude (1 is 0 dB).
    float value = 0;
    float minimum = 0;
    // In decibel mode the amplitude at the right end.
    float maximum = 1;
    // ARGB values or colour tokens.
    uint32 backgroundColor = 0xE40000; // "Slider background"
    uint32 fillColor = 0xE50000;       // "Slider selected range"
    uint32 textColor = 0xE60000;       // "Slider text normal"
    // Read at every draw, written at every change; not owned.
    float* boundValue = nullptr;
    bool decibelMode = false;
    // A value outside [minimum, maximum] dims the slider, shows "(empty)" and ignores the
    // mouse.
    bool inactiveOutsideRange = false;
    // Shown at the left; without a value format it is the value's printf format.
    PString name;
    // A slider value format; may be empty.
    PString valueFormat;
    Handler changeHandler;
    // When set, a press of any button but the left one calls it (kind 1, value 0) instead of
    // moving the slider.
    Handler otherButtonHandler;

    bool Draw(PRect rect, PBitmap* bitmap);
    bool MouseDown(PRect rect, UIWindowBase* window, PPoint point, int32 buttons, int32 clicks);
    bool MouseWheel(PRect rect, UIWindowBase* window, PPoint point, float delta);

    // 0 at the left end, 1 at the right.
    float ValueToPosition(float value) const;
    float PositionToValue(float position) const;

    // The text drawn at the left: the name, or without a value format the value in the name
    // as format; and the value text drawn at the right (empty without a value format).
    PString NameText() const;
    PString ValueText() const;
    // The rectangle of the last draw or event.
    PRect LastRect() const { return fLastRect; }

private:
    bool isInactive() const;
    // The value at a position clamped to 0..1, floored on wide and on -4..4 ranges.
    float snappedValueAt(float position) const;
    void setValue(UIWindowBase* window, float newValue);
    void notify(int32 kind);
    void invalidate(UIWindowBase* window) const;
    void drawBar(PBitmap& bitmap, PRect rect, bool inactive);
    void drawTexts(PBitmap& bitmap, PRect rect, bool inactive);
    void track(PRect rect, UIWindowBase* window, PPoint press, bool fine);

    std::unique_ptr<RichText> fText;
    PRect fLastRect;
};
