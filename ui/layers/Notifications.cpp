// Notifications: the panel, its fading in and out in the middle of the window, the error
// and info forms, and changing the texts of an open one.
#include "ui/layers/Notifications.h"

#include <cmath>
#include <cstring>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/layers/LayerBuilding.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/window/UIWindowBase.h"

namespace {

// PrepareNotificationPanel builds and measures a detached panel, stores its labels as user data
// and works out a display time from the text length. ShowNotification centres that panel, adds it
// as an invisible layer and schedules its fades; the error and info forms lead there with their
// own colours and defaults. The later calls take just a layer id and reach the labels through the
// user data, so the pointers stored when building and the casts when changing a text must agree.
// They hold the window lock while they look up and change the layer.
constexpr uint32 kErrorBackground = 0xae0000;
constexpr uint32 kInfoBackground = 0xaf0000;
constexpr float kShownOpacity = 0.8f;
constexpr int64 kFadeInTime = 300000;
constexpr int64 kFadeOutTime = 500000;

// The id must be that of a notification, because the user data is cast without a check; a standard
// panel, for one, keeps its OK button there. The result is null when the layer has no element, or
// when the second label is asked for and the panel was made without a second text.
UILabel* notificationLabel(UIWindowBase* window, layer_id id, bool second)
{
    UIElement* panel = window->GetLayerInfo(id, nullptr, nullptr, nullptr, nullptr);
    if (panel == nullptr)
        return nullptr;
    return static_cast<UILabel*>(second ? panel->UserData2() : panel->UserData());
}

} // namespace

UIRoundedBackground* PrepareNotificationPanel(uint32 fillColor, int32 cornerRadius,
    int32 margin, const char* text, float textSize, uint32 textColor, const char* secondText,
    float secondSize, uint32 secondColor, int64* displayTime)
{
    const uint32 fill = UIColorManager::Get()->GetColor(fillColor != 0 ? fillColor
                                                                      : kInfoBackground);
    // Zero works as "use the default" for the radius, the margin, the text sizes and the colours
    // alike, so a caller cannot ask for a true 0.
    const float radius = cornerRadius != 0 ? float(cornerRadius) : UIScale(0.66f);
    const float edge = margin != 0 ? float(margin) : UIScale(1.3f);
    auto* panel = new UIRoundedBackground(BlendColors(fill, 0x40ffffff), fill, true);
    panel->fRadius = int32(radius);
    panel->fBorderColor = 0x80ffffff;
    panel->fBorderKind = 2;
    panel->SetGroupType(2);
    panel->SetMargins(edge, edge, edge, edge);

    FontManager* fonts = FontManager::Get();
    const float baseSize = float(fonts->BaseSize());
    // Without a positive textSize the main text is 4 larger than the base size. The reference is
    // held past the making of the label and given back when the function returns.
    FontReference mainFont(
        fonts->GetFont("systemmedium", P_FONT_MEDIUM, textSize > 0 ? textSize : baseSize + 4, 0));
    auto* label = new UILabel(text, mainFont.get(), textColor != 0 ? textColor : 0xffffffff,
        true);
    panel->AddChild(label);
    panel->SetUserData(label);
    if (secondText != nullptr) {
        FontReference font(secondSize > 0
                ? fonts->GetFont("system", P_FONT_BOLD, secondSize, 0)
                : fonts->GetFont("systembold", P_FONT_BOLD, baseSize, 0));
        auto* second = new UILabel(secondText, font.get(),
            secondColor != 0 ? secondColor : 0xffffffff, true);
        auto* row = new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 64000, 1, 64000, 1, 0.5f);
        row->SetGroupType(1);
        row->AddChild(second);
        panel->AddChild(row);
        // The row stands between the panel and this label, so the label is stored directly and can
        // be found without walking the tree.
        panel->SetUserData2(second);
    }
    SizeToPreferred(panel);
    // These are bytes, not letters, and both texts count: 70 bytes with a second text of 40 make
    // 110 and so 6 s. A null text counts as 0.
    const size_t bytes = (text != nullptr ? std::strlen(text) : 0)
        + (secondText != nullptr ? std::strlen(secondText) : 0);
    if (displayTime != nullptr)
        *displayTime = bytes <= 100 ? 3000000 : 6000000;
    return panel;
}

layer_id UIWindowBase::ShowNotification(uint32 fillColor, int32 cornerRadius, int32 margin,
    const char* text, float textSize, uint32 textColor, const char* secondText,
    float secondSize, uint32 secondColor, bool autoClose)
{
    int64 displayTime = 0;
    UIRoundedBackground* panel = PrepareNotificationPanel(fillColor, cornerRadius, margin,
        text, textSize, textColor, secondText, secondSize, secondColor, &displayTime);
    // Any thread may tell: the size, the current tab's layer option and the layers are read
    // under the lock that their changes hold.
    if (!LockWindow()) {
        // Until AddLayer succeeds the panel belongs to this function, so both early returns must
        // delete it.
        delete panel;
        return 0;
    }
    const PRect bounds = Bounds();
    // Rounding down keeps the panel on whole pixels: a window 801 wide and a panel 200 wide give
    // 300, not 300.5.
    const PPoint at(std::floor((bounds.Width() - panel->Frame().Width()) * 0.5f),
        std::floor((bounds.Height() - panel->Frame().Height()) * 0.5f));
    const layer_id id = AddLayer(panel, at, 0,
        LAYER_CLICK_THROUGH | LAYER_PASS_OUTSIDE_CLICK | LAYER_TOP_BAND, 0, false,
        LayerOption(), 0);
    if (id == 0) {
        UnlockWindow();
        delete panel;
        return 0;
    }
    // Both fades are timed from the same moment. With a display time of 3 s the panel fades in
    // until 0.3 s, stays until 3.3 s and is gone at 3.8 s.
    const int64 now = Now();
    AnimateLayerAt(id, now, kFadeInTime, true, 0, kShownOpacity, false, false, PRect(),
        PRect(), false, false, false);
    // Without autoClose no end is scheduled, and the panel stays until something closes it, such
    // as FadeOutNotification.
    if (autoClose)
        AnimateLayerAt(id, now + kFadeInTime + displayTime, kFadeOutTime, true, kShownOpacity,
            0, false, false, PRect(), PRect(), true, true, false);
    UnlockWindow();
    return id;
}

layer_id UIWindowBase::ShowErrorMessage(const char* text)
{
    // Errors use a fixed radius of 8 and margin of 10 with black text, and they always close by
    // themselves.
    return ShowNotification(kErrorBackground, 8, 10, text, 0, 0xff000000, nullptr, 0, 0,
        true);
}

layer_id UIWindowBase::ShowErrorMessage(const PString& text)
{
    return ShowErrorMessage(text.String());
}

layer_id UIWindowBase::ShowErrorMessage(UIWindowBase* window, const char* text)
{
    // A null window is allowed here: nothing is shown and the result is 0.
    return window != nullptr ? window->ShowErrorMessage(text) : 0;
}

layer_id UIWindowBase::ShowInfoMessage(const char* text, const char* secondText,
    bool autoClose)
{
    // The zeros pick the defaults of PrepareNotificationPanel: scaled radius and margin, sizes
    // based on the base font and white text.
    return ShowNotification(kInfoBackground, 0, 0, text, 0, 0, secondText, 0, 0, autoClose);
}

layer_id UIWindowBase::ShowInfoMessage(const PString& text)
{
    return ShowInfoMessage(text.String(), nullptr, true);
}

layer_id UIWindowBase::ShowInfoMessage(UIWindowBase* window, const char* text)
{
    return window != nullptr ? window->ShowInfoMessage(text, nullptr, true) : 0;
}

void UIWindowBase::SetNotificationText(layer_id id, const char* text)
{
    if (!LockWindow())
        return;
    // Only the label is given the new text; the panel is not centred again here, and a fade-out
    // already scheduled keeps its time.
    if (UILabel* label = notificationLabel(this, id, false))
        label->SetText(text, true);
    UnlockWindow();
}

void UIWindowBase::SetNotificationSubtext(layer_id id, const char* text)
{
    if (!LockWindow())
        return;
    // On a panel made without a second text there is no label to change, so the call has no
    // effect.
    if (UILabel* label = notificationLabel(this, id, true))
        label->SetText(text, true);
    UnlockWindow();
}

void UIWindowBase::FadeOutNotification(layer_id id)
{
    if (id == 0 || !LockWindow())
        return;
    // The layer may have run out and closed by itself before this call, so it is looked up under
    // the lock first. The fade starts at 0.8, the opacity where the fade-in ends.
    if (HasLayer(id))
        AnimateLayer(id, kFadeOutTime, true, kShownOpacity, 0, false, false, PRect(), PRect(),
            true, true, false);
    UnlockWindow();
}
