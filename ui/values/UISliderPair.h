// UISliderPair: one range split in three by a slider in complement mode: a left amount
// (measured from the left end), a right amount (from the right end) and the rest between.
// It reports through its own handler and its own message ("value1", "value2", "value3",
// "event"); switched to range mode it reports a lower and an upper value instead.
#pragma once

#include <functional>
#include <memory>

#include "core/PMessage.h"
#include "ui/UIElement.h"

class UISliderControl;

// Threads as UISliderControl, whose reports it passes on.
class UISliderPair : public UIElement {
public:
    // (pair, event without the second-handle bit)
    using ChangeHandler = std::function<void(UISliderPair*, int32 event)>;

    // The message is copied, with a pointer "slidercontrol" to the pair added.
    UISliderPair(float width, const char* leftFormat, const char* rightFormat, float minimum,
        float maximum, const PMessage* message);
    ~UISliderPair() override;

    void ResetPreferredSize() override;
    // Enables or disables the slider; the pair's own flag stays.
    virtual void SetSlidersEnabled(bool enabled);
    virtual void MoveToPoint(PPoint point, bool invalidate);

    // Silent: no report.
    void SetValue(float value);
    void SetValue2(float value);
    // The left amount as shown (rounded under "%.0f"), the right amount, and the rest.
    float Value() const;
    float Value2() const;
    float Value3() const;
    float RawValue() const;
    float RawValue2() const;
    void SetRangeMode(bool rangeMode);
    void SetRangeValues(float low, float high);
    void SetChangeHandler(ChangeHandler handler) { fChangeHandler = std::move(handler); }
    UISliderControl* Slider() const { return fSlider; }

private:
    static void sliderChanged(UISliderControl* slider, uint8 event, float value, int32 unused);

    UISliderControl* fSlider; // a child
    float fWidth;
    ChangeHandler fChangeHandler;
    std::unique_ptr<PMessage> fMessage;
};
