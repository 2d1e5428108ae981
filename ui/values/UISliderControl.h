// UISliderControl: the horizontal slider: one float value between a minimum and a maximum,
// or two values on one bar (a range with a lower and an upper handle, or two amounts
// measured from the two ends). It reports through a handler, a plain callback and a copy
// of a message posted to its window, each optional.
#pragma once

#include <functional>
#include <memory>

#include "core/PMessage.h"
#include "ui/values/UISliderBase.h"

// Threads as UISliderBase. Handler, callback and message are served on the thread that
// made the change (the mouse job thread while dragging), without the window lock.
class UISliderControl : public UISliderBase {
public:
    // (slider, event, value, -1)
    using Callback = void (*)(UISliderControl* slider, uint8 event, float value, int32 unused);
    using ChangeHandler = std::function<void(UISliderControl*, uint8 event)>;

    // The message is copied, with a pointer "slidercontrol" to the slider added.
    UISliderControl(float width, const char* name, const char* format, float minimum,
        float maximum, const char* minLabel, const char* maxLabel, const PMessage* message,
        uint32 options);
    // Without a message; as wide as a new element's frame.
    UISliderControl(const char* name, const char* format, float minimum, float maximum,
        const char* minLabel, const char* maxLabel, uint32 options);
    ~UISliderControl() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;

    // Mode bit 0 moves the knob too; any mode but 3 posts the value with event 2.
    void SetValue(float value, int32 mode);
    // The second value, measured from the maximum (complement mode).
    void SetValue2(float value, int32 mode);
    // Range mode: both ends, the lower one kept at or below the upper.
    void SetValues(float low, float high);
    void SetPosition(float position);

    void SetRangeMode(bool rangeMode) { fRangeMode = rangeMode; }
    bool IsRangeMode() const { return fRangeMode; }
    // Two amounts measured from the ends (the slider pair's mode); range mode wins.
    void SetComplementMode(bool complementMode) { fComplementMode = complementMode; }
    bool IsComplementMode() const { return fComplementMode; }
    void SetCallback(Callback callback) { fCallback = callback; }
    void GetCallback(Callback* callback) const;
    void SetChangeHandler(ChangeHandler&& handler) { fChangeHandler = std::move(handler); }
    // The colour of the limit labels (ARGB or token).
    void SetLabelColor(uint32 color) { fLabelColor = color; }
    // Bits of the two-value modes: 1 the press, 2 the drag, 4 the release are reported.
    void SetNotifyMask(int32 mask) { fNotifyMask = mask; }
    const PMessage* Message() const { return fMessage.get(); }

private:
    void init(const PMessage* message);
    bool twoValues() const { return fRangeMode || fComplementMode; }
    void setFraction(float position);
    // Puts the chosen handle at the position, as the two-value rules say.
    void moveHandle(bool second, float position);
    void notify(uint8 event, float value);
    // The message with the values and the event, posted while the slider has a window.
    void post(int32 event);
    // The first channel there is: handler, else callback, else message.
    void notifyRelease(uint8 event, float value);
    void trackSingle(PPoint point, uint32 buttons, uint32 modifiers, int32 clicks);
    void trackTwoValues(PPoint point, uint32 buttons, int32 clicks);
    void openEntry(bool secondHandle);

    ChangeHandler fChangeHandler;
    Callback fCallback = nullptr;
    std::unique_ptr<PMessage> fMessage;
    uint32 fLabelColor = 0xE70000; // "Slider min/max text"
    bool fComplementMode = false;
    bool fRangeMode = false;
    int32 fNotifyMask = 7;
};
