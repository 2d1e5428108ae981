// UIAccentController: the row of accent buttons and the velocity slider.
#include "ui/values/UIAccentController.h"

#include "draw/FontManager.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr int32 kHorizontalGroup = 1;
constexpr uint32 kHoverToken = 0xA30000; // "SVG button hover color"
constexpr float kIconScale = 0.8f;
constexpr float kStrongVelocity = 127;
constexpr float kMediumVelocity = 100;
constexpr float kWeakVelocity = 80;
// SetValue mode that moves the knob without telling anybody.
constexpr int32 kQuietly = 3;

const char* const kWeakHelp =
    "Weak accent:\na special velocity value that can be automated by the track [b]Expression[/b] variation.";
const char* const kMediumHelp =
    "Medium accent:\na special velocity value that can be automated by the track [b]Expression[/b] variation.";
const char* const kStrongHelp =
    "Strong accent:\na special velocity value that can be automated by the track [b]Expression[/b] variation.";
const char* const kSliderHelp =
    "Set note on velocity.\nThe displayed velocity for strong, medium and weak accents\n"
    "should be ignored, because it is the 'Expression' variation\n"
    "that decides the velocity for strong/medium/weak accents.";

// A radio button of the row: pressing the selected one again keeps it selected.
void makeRadio(UIButton* button, bool selected)
{
    // The button's own flags and the element's flags are separate words that both have a
    // Flags/SetFlags pair, so the radio bit needs the qualified UIElement calls.
    button->SetFlags(button->Flags() | BUTTON_STAY_ON);
    button->SetValueQuietly(selected ? 1 : 0);
    button->UIElement::SetFlags(button->UIElement::Flags() | UI_RADIO_BUTTON);
}

} // namespace

// Accent -2 selects Medium with the slider at 100; accent 64 selects "Velocity:" with the slider
// at 64. A negative value that is no accent code, such as -5, selects no button and puts the
// slider at 0. fAccent is set in the initializer list because makeAccentButton compares it with
// each button's code.
UIAccentController::UIAccentController(int8 accent, Handler handler)
    : UIElement(kHorizontalGroup, "accent", 0, 0), fChangeHandler(std::move(handler)),
      fAccent(accent)
{
    fWeakButton = makeAccentButton("Weak", 'weak', fWeakCode);
    fMediumButton = makeAccentButton("Medium", 'medi', fMediumCode);
    fStrongButton = makeAccentButton("Strong", 'stro', fStrongCode);
    fVelocityButton = new UIButton("Velocity:", static_cast<const PMessage*>(nullptr), nullptr);
    // Must come before makeRadio, which ORs its bit into the flags already there; set afterwards,
    // this would wipe out BUTTON_STAY_ON.
    fVelocityButton->SetFlags(BUTTON_TOGGLE);
    makeRadio(fVelocityButton, accent >= 0);
    AddChildren4(this, fWeakButton, fMediumButton, fStrongButton, fVelocityButton);
    fWeakButton->SetHelpText(kWeakHelp);
    fMediumButton->SetHelpText(kMediumHelp);
    fStrongButton->SetHelpText(kStrongHelp);

    // The range must end at 127, the largest int8. A wider slider would wrap into the accent codes
    // when cast: 255 would become -1, the strong accent.
    fVelocitySlider = new UISliderControl(128, "Velocity", "%.0f", 0, 127, "0", "127", nullptr, 0);
    fVelocitySlider->SetSizeLimits(128, 256, 8, 200, 0, -1);
    fVelocitySlider->SetHelpText(kSliderHelp);
    fVelocitySlider->SetChangeHandler([this](UISliderControl*, uint8) { sliderMoved(); });
    // The change handler is already attached, so the value is set quietly. Otherwise sliderMoved
    // would run and turn accent -1 into the plain velocity 127.
    fVelocitySlider->SetValue(ShownVelocity(accent), kQuietly);
    AddChild(fVelocitySlider);

    fWeakButton->SetHandler([this](UIButton*) { pickAccent(fWeakCode); });
    fMediumButton->SetHandler([this](UIButton*) { pickAccent(fMediumCode); });
    fStrongButton->SetHandler([this](UIButton*) { pickAccent(fStrongCode); });
    // Takes over whatever the slider shows. After Medium was picked the slider stands at 100, so
    // pressing this button gives the plain velocity 100.
    fVelocityButton->SetHandler([this](UIButton*) {
        fAccent = int8(int32(fVelocitySlider->Value()));
        notifyChange();
    });
}

UIAccentController::~UIAccentController() = default;

UIButton* UIAccentController::makeAccentButton(const char* label, uint32 icon, int8 code)
{
    auto* button = new UIButton(label, static_cast<const PMessage*>(nullptr), nullptr);
    button->SetIconButton(int32(icon), int32(icon), false, "", 0, kIconScale, 0, 0);
    // The shift halves the line height and rounds down: 17 gives 8.
    const int32 lineHeight = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    button->SetRoundHighlight(kHoverToken, lineHeight >> 1, false);
    makeRadio(button, fAccent == code);
    return button;
}

// The mapping cannot be reversed: 127 on the slider may be a plain velocity or the strong accent.
// fAccent alone tells which, so never derive the accent from the slider.
float UIAccentController::ShownVelocity(int8 accent) const
{
    if (accent >= 0)
        return float(accent);
    if (accent == fStrongCode)
        return kStrongVelocity;
    if (accent == fMediumCode)
        return kMediumVelocity;
    if (accent == fWeakCode)
        return kWeakVelocity;
    return 0;
}

// Sets all four buttons itself, and at most one comparison can hold. Unlike pickAccent and
// sliderMoved it takes no window lock.
void UIAccentController::SetAccent(int8 accent)
{
    fAccent = accent;
    fWeakButton->SetValue(accent == fWeakCode ? 1 : 0);
    fMediumButton->SetValue(accent == fMediumCode ? 1 : 0);
    fStrongButton->SetValue(accent == fStrongCode ? 1 : 0);
    fVelocityButton->SetValue(accent >= 0 ? 1 : 0);
    fVelocitySlider->SetValue(ShownVelocity(accent), kQuietly);
}

// Sets no button values, only the accent and the slider that has to follow it.
void UIAccentController::pickAccent(int8 code)
{
    {
        // The inner block releases the lock before notifyChange, since the change handler runs
        // without it. fAccent is stored by then, so a handler calling Accent() reads the new code.
        const OptionalWindowLock lock(Window());
        fAccent = code;
        fVelocitySlider->SetValue(ShownVelocity(code), kQuietly);
    }
    notifyChange();
}

// Moving the slider makes the accent a plain velocity.
void UIAccentController::sliderMoved()
{
    {
        const OptionalWindowLock lock(Window());
        // Only the first move away from an accent has to switch the buttons; later moves of the
        // same drag find "Velocity:" on. With Strong selected, dragging to 90 clears the three
        // accent buttons, turns "Velocity:" on and stores 90.
        if (fVelocityButton->Value() == 0) {
            fStrongButton->SetValue(0);
            fMediumButton->SetValue(0);
            fWeakButton->SetValue(0);
            fVelocityButton->SetValue(1);
        }
        fAccent = int8(int32(fVelocitySlider->DisplayValue()));
    }
    notifyChange();
}

void UIAccentController::notifyChange()
{
    // The handler may be empty, and calling an empty std::function throws.
    if (fChangeHandler)
        fChangeHandler(this);
}
