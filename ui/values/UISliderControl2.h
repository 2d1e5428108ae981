// UISliderControl2: the second slider style: the bar of UISliderControl, which can also
// stand upright, snap its value to a step, take its value text from a function and adjust
// finely with Shift held. It reports through its handler only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "ui/values/UISliderBase.h"

// Threads as UISliderBase; the handler runs on the thread that made the change, without
// the window lock.
class UISliderControl2 : public UISliderBase {
public:
    using ChangeHandler = std::function<void(UISliderControl2*, uint8 event)>;
    // Writes the value's text into the buffer (size bytes) and answers true, or answers
    // false for the slider's own text.
    using ValueTextFunction = std::function<bool(char* buffer, size_t size, float value)>;

    // As wide (upright: as high) as a new element's frame.
    UISliderControl2(const char* name, const char* format, float minimum, float maximum,
        const char* minLabel, const char* maxLabel, uint32 options);
    ~UISliderControl2() override;

    void ResetPreferredSize() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;

    // Mode bit 0 moves the knob too; any mode but 3 calls the handler. Not snapped.
    void SetValue(float value, int32 mode);
    // Turns the slider into a two-value one.
    void SetValue2(float value, int32 mode);
    void SetValues(float low, float high);
    // Snapped to the step when there is one.
    void SetPosition(float position);

    // 0 is continuous.
    void SetStep(float step) { fStep = step; }
    float Step() const { return fStep; }
    void SetValueTextFunction(ValueTextFunction function) { fValueTextFunction = std::move(function); }
    void SetChangeHandler(ChangeHandler&& handler) { fChangeHandler = std::move(handler); }

private:
    bool vertical() const { return (fOptions & SLIDER_VERTICAL) != 0; }
    bool twoValues() const { return (fOptions & SLIDER_TWO_VALUES) != 0; }
    PRect barRect() const;
    float barLength() const;
    void notify(uint8 event);
    // The value's text from the function, else from the display format.
    void valueText(char* buffer, size_t size, float value);
    // The limit labels; a label of two dots gets one dot beside it.
    void drawDottedLabels(PBitmap& bitmap, PRect bar, float* leftRoom, float* rightRoom);
    void drawValueTexts(PBitmap& bitmap, PRect bar, float leftRoom, float rightRoom);
    // The position, snapped to the step; updates the value.
    void setSnappedPosition(float position);
    void trackSingle(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);
    void trackTwoValues(PPoint point, uint32 buttons);

    float fStep = 0;
    ChangeHandler fChangeHandler;
    ValueTextFunction fValueTextFunction;
    std::unique_ptr<RichText> fDotText;
    PRect fFittedFrame;
};
