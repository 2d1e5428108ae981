// UIAccentController: the velocity of a note event, either a plain MIDI velocity (0-127) or
// one of three accent levels whose velocity the track's "Expression" variation decides
// later. A row of four radio buttons ("Weak", "Medium", "Strong" as icons, "Velocity:" as
// text) followed by a velocity slider.
#pragma once

#include <functional>

#include "ui/UIElement.h"

class UIButton;
class UISliderControl;

// Belongs to its window's threads. The buttons' and the slider's handlers run on the
// thread of the gesture; the change handler without the window lock.
class UIAccentController : public UIElement {
public:
    using Handler = std::function<void(UIAccentController*)>;

    // 0 to 127 are velocities; the accent levels are negative.
    static constexpr int8 kStrongAccent = -1;
    static constexpr int8 kMediumAccent = -2;
    static constexpr int8 kWeakAccent = -3;

    UIAccentController(int8 accent, Handler handler);
    ~UIAccentController() override;

    // Shows the accent: its button selected, the slider at its velocity. Calls no handler.
    void SetAccent(int8 accent);
    int8 Accent() const { return fAccent; }
    // The velocity the slider shows for an accent: the velocity itself, 127, 100 or 80 for
    // the strong, medium and weak accents, 0 for any other negative value.
    float ShownVelocity(int8 accent) const;

    UIButton* WeakButton() const { return fWeakButton; }
    UIButton* MediumButton() const { return fMediumButton; }
    UIButton* StrongButton() const { return fStrongButton; }
    UIButton* VelocityButton() const { return fVelocityButton; }
    UISliderControl* VelocitySlider() const { return fVelocitySlider; }

private:
    UIButton* makeAccentButton(const char* label, uint32 icon, int8 code);
    void pickAccent(int8 code);
    void sliderMoved();
    void notifyChange();

    Handler fChangeHandler;
    int8 fStrongCode = kStrongAccent;
    int8 fMediumCode = kMediumAccent;
    int8 fWeakCode = kWeakAccent;
    int8 fAccent;
    // Children, deleted with the controller.
    UIButton* fWeakButton = nullptr;
    UIButton* fMediumButton = nullptr;
    UIButton* fStrongButton = nullptr;
    UIButton* fVelocityButton = nullptr;
    UISliderControl* fVelocitySlider = nullptr;
};
