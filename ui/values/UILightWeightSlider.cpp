// UILightWeightSlider: positions and values, the value text, and drawing.
#include "ui/values/UILightWeightSlider.h"

#include <algorithm>
#include <cmath>

#include "core/ValueFormat.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "core/Decibels.h"
#include "ui/values/SliderValueText.h"
#include "ui/widgets/DrawPanelFrame.h"

namespace {

constexpr uint32 kCornerRoundingToken = 0x87FFFF; // "Slider corner rounding", a number
constexpr uint32 kEdgeColorToken = 0x880000;      // "Slider edge color"
constexpr uint32 kInactiveAlpha = 0x80;
constexpr uint32 kTextFontStyle = 0x100;
constexpr float kTextInset = 3;
constexpr int32 kValueTextCapacity = 128;

uint32 withInactiveAlpha(uint32 color)
{
    // The alpha is replaced, not scaled: 0xFF336699 becomes 0x80336699, and a fully transparent
    // colour becomes half visible.
    return (color & 0x00FFFFFF) | (kInactiveAlpha << 24);
}

// Narrows the bitmap's clip at the right for one scope. The destructor puts the whole saved
// rectangle back, so these objects have to be nested, and other clip changes made inside the scope
// are lost.
class ClipRight {
public:
    ClipRight(PBitmap& bitmap, float right) : fBitmap(bitmap), fSaved(bitmap.clip)
    {
        // Taking the smaller edge keeps an already tighter clip from being widened.
        fBitmap.clip.right = std::min(fSaved.right, right);
    }
    ~ClipRight() { fBitmap.clip = fSaved; }
    ClipRight(const ClipRight&) = delete;
    ClipRight& operator=(const ClipRight&) = delete;

private:
    PBitmap& fBitmap;
    PRect fSaved;
};

} // namespace

UILightWeightSlider::UILightWeightSlider() = default;
UILightWeightSlider::~UILightWeightSlider() = default;

float UILightWeightSlider::ValueToPosition(float level) const
{
    // The left end is floorDb here, and minimum plays no part. With a floor of -60 and a maximum
    // of 1 (0 dB), a level of 0.1 is -20 dB and lies at 40 / 60, about 0.67.
    if (decibelMode) {
        const float top = AmplitudeToDb(maximum, floorDb);
        return (AmplitudeToDb(level, floorDb) - floorDb) / (top - floorDb);
    }
    return (level - minimum) / (maximum - minimum);
}

float UILightWeightSlider::PositionToValue(float position) const
{
    // Reverses ValueToPosition: with the same limits, position 0.5 is -30 dB, an amplitude of
    // about 0.032. The position is not clamped here; the callers see to that.
    if (decibelMode) {
        const float top = AmplitudeToDb(maximum, floorDb);
        return DbToAmplitude(floorDb + position * (top - floorDb), floorDb);
    }
    return minimum + position * (maximum - minimum);
}

bool UILightWeightSlider::isInactive() const
{
    // Values outside the limits count as inactive only when the owner asked for it. A NaN fails
    // both comparisons and counts as active.
    return inactiveOutsideRange && (value < minimum || value > maximum);
}

PString UILightWeightSlider::NameText() const
{
    // The name as format: conversions that take no number print as they stand.
    return valueFormat.IsEmpty() ? FormatDoubleValue(name, double(value)) : name;
}

PString UILightWeightSlider::ValueText() const
{
    if (valueFormat.IsEmpty())
        return PString();
    if (decibelMode) {
        // The logarithm needs a value above 0; anything else shows as minus infinity. An amplitude
        // of 0.5 gives "-6.0 dB", and 0.0001 would be -80 dB but shows the floor, "-60.0 dB" by
        // default.
        if (value > 0)
            return PString::Format("%+.1f dB", std::max(20 * std::log10(value), floorDb));
        return PString("-\xE2\x88\x9E dB");
    }
    if (isInactive())
        return PString("(empty)");
    char text[kValueTextCapacity];
    FormatSliderValue(text, sizeof(text), valueFormat.String(), value);
    return PString(text);
}

bool UILightWeightSlider::Draw(PRect rect, PBitmap* bitmap)
{
    fLastRect = rect;
    // Read before the inactive test, so dimming, bar and texts all follow the outside value as it
    // is now.
    if (boundValue != nullptr)
        value = *boundValue;
    const bool inactive = isInactive();
    drawBar(*bitmap, rect, inactive);
    drawTexts(*bitmap, rect, inactive);
    return true;
}

void UILightWeightSlider::drawBar(PBitmap& bitmap, PRect rect, bool inactive)
{
    UIColorManager* colors = UIColorManager::Get();
    uint32 background = colors->GetColor(backgroundColor);
    uint32 fill = colors->GetColor(fillColor);
    // This token yields a plain number, so the result is used as a radius and not as a colour.
    const int32 radius = int32(colors->GetColor(kCornerRoundingToken));
    const uint32 edge = colors->GetColor(kEdgeColorToken);
    if (inactive) {
        background = withInactiveAlpha(background);
        fill = withInactiveAlpha(fill);
    }
    // An inactive slider is drawn as if it stood at its minimum, since its own value lies off the
    // bar.
    const float position = ValueToPosition(inactive ? minimum : value);
    DrawPanelFrame(&bitmap, rect, 0, 0, radius, background, 0, false, false, 3);
    {
        // The filled panel is drawn one radius too wide and cut at the value, so its rounded right
        // corners fall outside the clip and the fill ends in a straight edge. With a width of 200,
        // position 0.25 and radius 4, the panel reaches 54 and the clip stops at 50. At the right
        // end the panel stops at rect.right and keeps the bar's rounding.
        const ClipRight clip(bitmap, rect.left + std::floor(position * rect.Width() + 0.5f));
        const float fillRight = std::min(rect.left + std::floor(position * rect.Width() + 0.5f) + float(radius), rect.right);
        DrawPanelFrame(&bitmap, rect.WithRight(fillRight), 0, 0, radius, fill, 0, false, false, 3);
    }
    // The edge comes last, or the fill would cover it.
    DrawPanelFrame(&bitmap, rect, 1, edge, radius, 0, 0, false, false, 3);
}

void UILightWeightSlider::drawTexts(PBitmap& bitmap, PRect rect, bool inactive)
{
    // The text is made at the first draw because its font size depends on the rectangle's height.
    // Later draws keep that font, also for a rectangle of another height.
    if (fText == nullptr) {
        PFont* font = FontManager::Get()->GetFont("system", kTextFontStyle, 2 - rect.Height(), 0);
        fText = std::make_unique<RichText>("slider", font, 0xFF000000);
        if (font != nullptr)
            font->Release();
    }
    uint32 color = UIColorManager::Get()->GetColor(textColor);
    if (inactive)
        color = withInactiveAlpha(color);
    fText->SetColor(color);
    const PPoint nameAt(rect.left + kTextInset, rect.top);
    if (valueFormat.IsEmpty()) {
        fText->SetText(RichText::Escape(NameText().String()));
        fText->Draw(&bitmap, nameAt, 1);
        return;
    }
    fText->SetText(RichText::Escape(ValueText().String()));
    // One RichText serves both texts, so the width has to be read before the name replaces the
    // value.
    const float valueWidth = float(fText->Width());
    fText->Draw(&bitmap, PPoint(rect.right - kTextInset - valueWidth, rect.top), 1);
    // Keeps a long name from running into the value. With the right edge at 200 and a value 30
    // wide, the value starts at 167 and the name is cut at 164.
    const ClipRight clip(bitmap, rect.right - 4 - valueWidth - 2);
    fText->SetText(RichText::Escape(NameText().String()));
    fText->Draw(&bitmap, nameAt, 1);
}
