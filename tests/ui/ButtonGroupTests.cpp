// UIButtonGroup: the look and behaviour given to its buttons at each measuring (joined
// segments, radio set, text buttons), the rows and least width of each option, the flow
// that wraps the buttons within the width it is given, a radio press that turns the
// others off, and enabling the whole group.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"

namespace {

std::vector<UIButton*> addButtons(UIButtonGroup& group, std::vector<const char*> labels)
{
    std::vector<UIButton*> buttons;
    for (const char* label : labels) {
        buttons.push_back(new UIButton(label, int32('Btn ')));
        group.AddChild(buttons.back());
    }
    return buttons;
}

float preferredWidth(const UIElement* element)
{
    float width;
    element->GetPreferredSize(&width, nullptr);
    return width;
}

float preferredHeight(const UIElement* element)
{
    float height;
    element->GetPreferredSize(nullptr, &height);
    return height;
}

constexpr uint64 kPositionBits = BUTTON_GROUP_FIRST | BUTTON_GROUP_MIDDLE | BUTTON_GROUP_LAST;

TEST(ButtonGroupTests, ButtonsGetTheirPlaceInTheJoinedRow)
{
    LoadTestFonts();
    UIButtonGroup empty(0, false, false, 0, 2, 400, false, false);
    empty.CalculateLimits();
    EXPECT_EQ(empty.ContentHeight(), 0);

    struct Case {
        std::vector<const char*> labels;
        std::vector<uint64> positions;
    };
    const std::vector<Case> cases = {
        {{"Only"}, {BUTTON_GROUP_FIRST | BUTTON_GROUP_LAST}},
        {{"A", "B"}, {BUTTON_GROUP_FIRST, BUTTON_GROUP_LAST}},
        {{"A", "B", "C", "D"},
            {BUTTON_GROUP_FIRST, BUTTON_GROUP_MIDDLE, BUTTON_GROUP_MIDDLE, BUTTON_GROUP_LAST}},
    };
    for (const Case& c : cases) {
        UIButtonGroup group(0, false, false, 0, 2, 400, false, false);
        std::vector<UIButton*> buttons = addButtons(group, c.labels);
        group.CalculateLimits();
        for (size_t i = 0; i < buttons.size(); i++)
            EXPECT_EQ(buttons[i]->Flags() & kPositionBits, c.positions[i]) << c.labels.size();
    }
}

TEST(ButtonGroupTests, GroupKindDecidesEveryButtonsBehaviourAndLook)
{
    LoadTestFonts();
    struct Case {
        const char* what;
        int32 options;
        bool radio;
        bool radioInParent;
        bool resetTextColor;
        uint64 ownFlags;
        uint64 behaviour;
        uint32 elementFlags;
        int32 kind;
    };
    const std::vector<Case> cases = {
        {"toggles", 0, false, false, false, BUTTON_KEEP_VALUE | BUTTON_MOMENTARY,
            BUTTON_TOGGLE | BUTTON_KEEP_VALUE, 0, BUTTON_KIND_PUSH},
        {"radio", 0, true, false, true, BUTTON_KEEP_VALUE,
            BUTTON_STAY_ON | BUTTON_RESET_TEXT_COLOR, UI_RADIO_BUTTON, BUTTON_KIND_PUSH},
        {"radio of the parent", 0, true, true, false, 0, BUTTON_STAY_ON,
            UI_RADIO_BUTTON | UI_RADIO_BUTTON_IN_PARENT | UI_RADIO_BUTTON_CHECK_FIRST_CHILD,
            BUTTON_KIND_PUSH},
        {"text buttons", UIButtonGroup::TEXT_BUTTONS, false, false, false, 0, BUTTON_TOGGLE, 0,
            BUTTON_KIND_TEXT},
    };
    for (const Case& c : cases) {
        UIButtonGroup group(c.options, c.radio, c.radioInParent, 0, 2, 400, c.resetTextColor,
            false);
        std::vector<UIButton*> buttons = addButtons(group, {"One", "Two"});
        buttons[1]->SetFlags(c.ownFlags);
        group.CalculateLimits();
        EXPECT_EQ(buttons[1]->Flags() & ~kPositionBits, c.behaviour) << c.what;
        const uint32 radioBits =
            UI_RADIO_BUTTON | UI_RADIO_BUTTON_IN_PARENT | UI_RADIO_BUTTON_CHECK_FIRST_CHILD;
        EXPECT_EQ(buttons[1]->UIElement::Flags() & radioBits, c.elementFlags) << c.what;
        EXPECT_EQ(buttons[1]->Kind(), c.kind) << c.what;
    }
}

TEST(ButtonGroupTests, SmallButtonsAreOneLineHighInTheSmallFont)
{
    FontManager* fonts = LoadTestFonts();
    UIButtonGroup plain(0, false, false, 0, 2, 400, false, false);
    UIButtonGroup small(UIButtonGroup::SMALL_BUTTONS, false, false, 0, 2, 400, false, false);
    UIButton* normal = addButtons(plain, {"Loop"})[0];
    UIButton* reduced = addButtons(small, {"Loop"})[0];
    plain.CalculateLimits();
    small.CalculateLimits();
    EXPECT_EQ(preferredHeight(reduced), fonts->LineHeight(nullptr, nullptr));
    EXPECT_EQ(preferredHeight(&small), fonts->LineHeight(nullptr, nullptr));
    PFont* smallFont = fonts->SmallFont();
    EXPECT_EQ(reduced->LabelLayout()->Font(), smallFont);
    EXPECT_NE(normal->LabelLayout()->Font(), smallFont);
    smallFont->Release();
    // Measured again, the group does not stack the small font's references or rules.
    small.CalculateLimits();
    EXPECT_EQ(preferredHeight(reduced), fonts->LineHeight(nullptr, nullptr));
}

TEST(ButtonGroupTests, OptionsChooseTheRowsAndTheLeastWidth)
{
    LoadTestFonts();
    struct Case {
        int32 options;
        bool wraps;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {1, true}, {2, true}, {3, true}}) {
        UIButtonGroup group(c.options, false, false, 4, 2, 100, false, false);
        std::vector<UIButton*> buttons =
            addButtons(group, {"First choice", "Second choice", "Third choice"});
        group.SetFrame(PRect(0, 0, 1, 40));
        group.CalculateLimits();
        float sum = 0;
        float widest = 0;
        for (UIButton* button : buttons) {
            float minWidth;
            button->GetSizeLimits(&minWidth, nullptr, nullptr, nullptr, nullptr, nullptr);
            sum += minWidth;
            widest = std::max(widest, minWidth);
        }
        const float buttonHeight = preferredHeight(buttons[0]);
        ASSERT_GT(preferredWidth(buttons[0]) + preferredWidth(buttons[1]), 100);
        // Wrapping rows at 100 pixels: each button on a row of its own.
        EXPECT_EQ(preferredHeight(&group), c.wraps ? 3 * buttonHeight + 4 : buttonHeight)
            << c.options;
        float minWidth;
        group.GetSizeLimits(&minWidth, nullptr, nullptr, nullptr, nullptr, nullptr);
        const float expectedMin[] = {sum, std::floor(sum / 2), widest, 1};
        EXPECT_EQ(minWidth, expectedMin[c.options]) << c.options;
    }
}

TEST(ButtonGroupTests, FlowWrapsWithinTheGivenWidthAndReportsANewHeight)
{
    LoadTestFonts();
    UIButtonGroup group(0, false, false, 3, 2, 400, false, false);
    std::vector<UIButton*> buttons = addButtons(group, {"Alpha", "Beta", "Gamma"});
    group.CalculateLimits();
    const float w0 = preferredWidth(buttons[0]);
    const float w1 = preferredWidth(buttons[1]);
    const float h = preferredHeight(buttons[0]);
    group.SetFrame(PRect(10, 20, 410, 60));
    EXPECT_FALSE(group.FlowLayout(400));
    EXPECT_EQ(buttons[1]->Frame().LeftTop(), PPoint(10 + w0 + 3, 20));
    EXPECT_EQ(buttons[2]->Frame().LeftTop(), PPoint(10 + w0 + 3 + w1 + 3, 20));

    // Narrower than the one row: the third button goes to a second row.
    const float narrow = w0 + 3 + w1 + 3;
    EXPECT_TRUE(group.Layout(narrow, 40));
    EXPECT_EQ(buttons[2]->Frame().LeftTop(), PPoint(10, 20 + h + 2));
}

TEST(ButtonGroupTests, RadioPressTurnsTheOthersOffAndEnablingReachesEveryButton)
{
    LoadTestFonts();
    auto* window = new TestWindow(PRect(0, 0, 400, 100));
    auto* root = new UIElement(2, "root", 1, 1);
    window->SetRootElement(root, false, true, false);
    auto* group = new UIButtonGroup(0, true, false, 0, 2, 400, false, false);
    root->AddChild(group);
    std::vector<UIButton*> buttons;
    for (const char* label : {"Bars", "Beats", "Ticks"}) {
        buttons.push_back(new UIButton(label, int32('Unit')));
        group->AddChild(buttons.back());
    }
    window->PlatformShow();
    window->DrawPass();
    buttons[0]->SetValue(1);
    window->LockWindow();
    const PPoint middle = buttons[2]->Frame().LeftTop() + PPoint(3, 3);
    buttons[2]->MouseDown(middle, 1, 1, 0);
    buttons[2]->MouseUp(middle);
    window->UnlockWindow();
    EXPECT_EQ(buttons[0]->Value(), 0);
    EXPECT_EQ(buttons[1]->Value(), 0);
    EXPECT_EQ(buttons[2]->Value(), 1);

    group->SetEnabled(false);
    for (UIButton* button : buttons)
        EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(group->IsEnabled());
    group->SetEnabled(true);
    EXPECT_TRUE(buttons[1]->IsEnabled());
    delete window;
}

} // namespace
