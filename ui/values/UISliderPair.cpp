// UISliderPair: the slider's callback turned into the pair's handler and message.
#include "ui/values/UISliderPair.h"

#include "ui/values/UISliderControl.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Forwards its calls to one child slider, set up for two amounts in complement mode, and turns
// that slider's callback into a handler call and a filled-in message. The constructor gives the
// slider a static function and the pair as user data, which is how sliderChanged finds its pair
// again. The handler runs first and needs no window; the message is sent only when there is a
// window and one was given at construction.
constexpr float kDefaultWidth = 260;
constexpr float kSmallestWidth = 40;

} // namespace

UISliderPair::UISliderPair(float width, const char* leftFormat, const char* rightFormat,
    float minimum, float maximum, const PMessage* message)
    : UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 64000, 1, 64000, 0, 0)
{
    fWeight = -2;
    fSlider = new UISliderControl(width, leftFormat, "", minimum, maximum, nullptr, nullptr,
        nullptr, 0);
    fSlider->SetFormats(leftFormat, rightFormat);
    fSlider->SetCallback(&UISliderPair::sliderChanged);
    // sliderChanged casts this pointer back and uses it without a null test, so it must stay set
    // to the pair.
    fSlider->SetUserData(this);
    fSlider->SetStyle(SLIDER_STYLE_TWO_ENDS, 0, 0);
    fSlider->SetComplementMode(true);
    SetGroupType(2);
    AddChild(fSlider);
    if (message != nullptr) {
        fMessage = std::make_unique<PMessage>(*message);
        fMessage->AddPointer("slidercontrol", this);
    }
    // As wide as its slider: a pair narrower than the slider would cut it off.
    fWidth = width < kSmallestWidth ? kDefaultWidth : width;
    fPreferredWidth = fWidth;
    ApplyLimits();
}

UISliderPair::~UISliderPair() = default;

void UISliderPair::ResetPreferredSize()
{
    fPreferredWidth = fWidth;
    ApplyLimits();
}

void UISliderPair::SetSlidersEnabled(bool enabled)
{
    fSlider->SetEnabled(enabled);
}

void UISliderPair::MoveToPoint(PPoint point, bool invalidate)
{
    MoveTo(point, invalidate);
}

void UISliderPair::SetValue(float value)
{
    fSlider->SetValue(value, 3);
}

void UISliderPair::SetValue2(float value)
{
    fSlider->SetValue2(value, 3);
}

float UISliderPair::Value() const
{
    return fSlider->DisplayValue();
}

float UISliderPair::Value2() const
{
    return fSlider->Value2();
}

float UISliderPair::Value3() const
{
    // Built on the left amount as shown, so the three figures on display add up to the maximum:
    // with a maximum of 100, 33 and 20 leave 47.
    return fSlider->Maximum() - Value() - Value2();
}

float UISliderPair::RawValue() const
{
    return fSlider->Value();
}

float UISliderPair::RawValue2() const
{
    return fSlider->Value2();
}

void UISliderPair::SetRangeMode(bool rangeMode)
{
    fSlider->SetRangeMode(rangeMode);
}

void UISliderPair::SetRangeValues(float low, float high)
{
    fSlider->SetValues(low, high);
}

void UISliderPair::sliderChanged(UISliderControl* slider, uint8 event, float, int32)
{
    auto* pair = static_cast<UISliderPair*>(slider->UserData());
    // The handler gets the event with its top bit cleared, while the message below carries the
    // event whole. The window lock is not yet taken here.
    if (pair->fChangeHandler)
        pair->fChangeHandler(pair, event & 0x7F);
    UIWindowBase* window = pair->Window();
    if (window == nullptr || pair->fMessage == nullptr)
        return;
    const OptionalWindowLock lock(window);
    PMessage& message = *pair->fMessage;
    // The same message object is refilled for each report. This branch leaves "value2" and
    // "value3" as they were, so a receiver in range mode should read "value1" and "value1max".
    if (slider->IsRangeMode()) {
        message.ReplaceFloat("value1", slider->Value());
        message.ReplaceFloat("value1max", slider->Value2());
    } else {
        const float first = slider->DisplayValue();
        message.ReplaceFloat("value1", first);
        message.ReplaceFloat("value2", slider->Value2());
        message.ReplaceFloat("value3", slider->Maximum() - first - slider->Value2());
    }
    message.ReplaceInt32("event", event);
    window->PostMessageFrom(message, slider->GetContext());
}
