// The accent controller on a test window: the button and slider shown for velocities and
// accent levels, picking an accent, moving the slider, the velocity button, and accents set
// by code.
#include <gtest/gtest.h>

#include <vector>

#include "tests/values/ValueSelectorTestSupport.h"
#include "ui/values/UIAccentController.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UIButton.h"

namespace {

struct AccentFixture : ValueWindowFixture {
    int32 told = 0;
    std::vector<int32> heard;

    UIAccentController* make(int8 accent)
    {
        auto* controller = new UIAccentController(accent, [this](UIAccentController* c) {
            told++;
            heard.push_back(c->Accent());
        });
        return place(controller, 40, 380, 30);
    }
    void click(UIButton* button)
    {
        const PRect frame = button->Frame();
        const PPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        window->ScriptMouse({{centre, 0}});
        button->MouseDown(centre, 1, 1, 0);
        button->MouseUp(centre);
    }
    // Presses the slider's bar at the fraction and drags to the next one.
    void slide(UISliderControl* slider, float from, float to)
    {
        const PRect frame = slider->Frame();
        const float y = frame.top + 4;
        const PPoint start(frame.left + 1 + from * frame.Width(), y);
        const PPoint end(frame.left + 1 + to * frame.Width(), y);
        window->ScriptMouse({{start, 1}, {end, 1}, {end, 0}});
        slider->MouseDown(start, 1, 1, 0);
    }
};

// Which of weak, medium, strong and velocity is selected.
std::vector<int32> selection(UIAccentController* c)
{
    return {c->WeakButton()->Value(), c->MediumButton()->Value(), c->StrongButton()->Value(),
        c->VelocityButton()->Value()};
}

TEST(AccentController, ShownForVelocitiesAndAccents)
{
    struct Case {
        int8 accent;
        std::vector<int32> selected;
        float velocity;
    };
    const std::vector<Case> cases = {
        {-2, {0, 1, 0, 0}, 100},
        {64, {0, 0, 0, 1}, 64},
        {-7, {0, 0, 0, 0}, 0},
        {-1, {0, 0, 1, 0}, 127},
        {-3, {1, 0, 0, 0}, 80},
        {0, {0, 0, 0, 1}, 0},
        {127, {0, 0, 0, 1}, 127},
    };
    for (const Case& c : cases) {
        AccentFixture f;
        UIAccentController* accent = f.make(c.accent);
        EXPECT_EQ(selection(accent), c.selected) << int(c.accent);
        EXPECT_EQ(accent->VelocitySlider()->Value(), c.velocity) << int(c.accent);
        EXPECT_EQ(accent->Accent(), c.accent);
        EXPECT_EQ(f.told, 0);
        // The row: three icon buttons, the velocity button, then the slider.
        ASSERT_EQ(accent->CountChildren(), 5);
        EXPECT_EQ(accent->ChildAt(0), accent->WeakButton());
        EXPECT_EQ(accent->ChildAt(3), accent->VelocityButton());
        EXPECT_EQ(accent->ChildAt(4), accent->VelocitySlider());
        EXPECT_STREQ(accent->VelocityButton()->Label(), "Velocity:");
        EXPECT_EQ(accent->VelocitySlider()->Frame().left >= accent->VelocityButton()->Frame().right, true);
    }
}

TEST(AccentController, PickingAnAccentAndMovingTheSlider)
{
    AccentFixture f;
    UIAccentController* accent = f.make(64);
    // "Strong" after "Velocity:" at 64.
    f.click(accent->StrongButton());
    EXPECT_EQ(accent->Accent(), -1);
    EXPECT_EQ(accent->VelocitySlider()->Value(), 127.0f);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 1, 0}));
    EXPECT_EQ(f.told, 1);
    // Pressed again it stays selected.
    f.click(accent->StrongButton());
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 1, 0}));
    EXPECT_EQ(accent->Accent(), -1);

    f.click(accent->WeakButton());
    EXPECT_EQ(accent->Accent(), -3);
    EXPECT_EQ(accent->VelocitySlider()->Value(), 80.0f);
    EXPECT_EQ(selection(accent), (std::vector<int32>{1, 0, 0, 0}));

    // Moving the slider while "Weak" is selected selects "Velocity:" and makes the accent
    // the slider's value.
    f.heard.clear();
    f.slide(accent->VelocitySlider(), 0.5f, 0.25f);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 0, 1}));
    const float shown = accent->VelocitySlider()->DisplayValue();
    EXPECT_NEAR(shown, 127 * 0.25f, 2);
    EXPECT_EQ(accent->Accent(), int32(shown));
    ASSERT_FALSE(f.heard.empty());
    EXPECT_NEAR(f.heard.front(), 127 * 0.5f, 2);
    EXPECT_EQ(f.heard.back(), int32(shown));

    // "Medium", then "Velocity:" takes the slider's velocity (100 from the medium accent).
    f.click(accent->MediumButton());
    EXPECT_EQ(accent->Accent(), -2);
    const int32 before = f.told;
    f.click(accent->VelocityButton());
    EXPECT_EQ(accent->Accent(), 100);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 0, 1}));
    EXPECT_EQ(f.told, before + 1);
}

TEST(AccentController, SetAccentTellsNobody)
{
    AccentFixture f;
    UIAccentController* accent = f.make(-3);
    accent->SetAccent(90);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 0, 1}));
    EXPECT_EQ(accent->VelocitySlider()->Value(), 90.0f);
    accent->SetAccent(-2);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 1, 0, 0}));
    EXPECT_EQ(accent->VelocitySlider()->Value(), 100.0f);
    accent->SetAccent(-100);
    EXPECT_EQ(selection(accent), (std::vector<int32>{0, 0, 0, 0}));
    EXPECT_EQ(accent->VelocitySlider()->Value(), 0.0f);
    EXPECT_EQ(accent->Accent(), -100);
    EXPECT_EQ(f.told, 0);
}

} // namespace
