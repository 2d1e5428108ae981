// The universal controllers: the presentation chosen from the room there is (buttons, a
// pop-up, a check box; the label beside, above or hidden), the three modes, the nine value
// types through their traits (a one-byte enumeration stands for the date and size format
// rows), bindings at their own widths, and picks that arrive after their choice or their
// controller is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/values/ValueSelectorTestSupport.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"

namespace {

enum class TestFormat : unsigned char { Iso = 1, Slashes = 2, DaysAgo = 11 };

template <class Controller> Controller* laidOut(ValueWindowFixture& f, Controller* controller, float width)
{
    f.root->AddChild(controller);
    controller->CalculateLimits();
    controller->MoveTo(PPoint(0, 40), false);
    controller->ResizeTo(width, 24, false);
    controller->LayoutAtSize(width, 24);
    return controller;
}

std::vector<int32> buttonValues(UIChoiceController* controller)
{
    std::vector<int32> values;
    for (int32 i = 0; i < controller->ButtonGroup()->CountChildren(); i++)
        values.push_back(static_cast<UIButton*>(controller->ButtonGroup()->ChildAt(i))->Value());
    return values;
}

UIButton* button(UIChoiceController* controller, int32 index)
{
    return static_cast<UIButton*>(controller->ButtonGroup()->ChildAt(index));
}

void click(UIButton* button)
{
    button->MouseDown(button->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0);
    button->MouseUp(button->Frame().LeftTop() + PPoint(2, 2));
}

TEST(UniversalController, ThePresentationFollowsTheRoom)
{
    ValueWindowFixture f;
    auto* controller = new UIUniversalControllerT<int>(1, 6);
    controller->SetLabel("Justification:");
    controller->AddChoice("Left", 0)->AddChoice("Centre", 1)->AddChoice("Right", 2);
    controller->SetValueSilently(1);
    laidOut(f, controller, 390);
    ASSERT_EQ(controller->ShownKind(), UIChoiceController::KIND_BUTTONS);
    EXPECT_EQ(buttonValues(controller), (std::vector<int32>{0, 1, 0}));
    EXPECT_FALSE(controller->LabelView()->IsHidden());
    EXPECT_EQ(controller->GroupType(), 1);

    float buttonsWidth = 0, labelWidth = 0;
    controller->ButtonGroup()->GetPreferredSize(&buttonsWidth, nullptr);
    controller->LabelView()->GetPreferredSize(&labelWidth, nullptr);
    controller->LayoutAtSize(labelWidth + buttonsWidth - 5, 24);
    ASSERT_EQ(controller->ShownKind(), UIChoiceController::KIND_POP_UP);
    EXPECT_TRUE(controller->ButtonGroup()->IsHidden());
    EXPECT_STREQ(controller->PopUp()->Label(), "Centre");

    // Below the label width plus 10 the label goes above the control.
    controller->LayoutAtSize(labelWidth + 5, 60);
    EXPECT_EQ(controller->GroupType(), 2);
    controller->LayoutAtSize(390, 24);
    EXPECT_EQ(controller->GroupType(), 1);
    EXPECT_EQ(controller->ShownKind(), UIChoiceController::KIND_BUTTONS);

    // No matching choice: no button on, the pop-up reads "Select".
    controller->SetValueSilently(7);
    EXPECT_EQ(buttonValues(controller), (std::vector<int32>{0, 0, 0}));
    EXPECT_STREQ(controller->PopUp()->Label(), "Select");
}

TEST(UniversalController, ModesActOnTheValue)
{
    ValueWindowFixture f;
    // Mode 3: bits of a mask.
    auto* mask = laidOut(f, (new UIUniversalControllerT<unsigned char>(3, 4))->AddChoice("Fading Bar", 1)->AddChoice("Fading Label", 2), 390);
    mask->SetValueSilently(3);
    EXPECT_EQ(buttonValues(mask), (std::vector<int32>{1, 1}));
    std::vector<int32> told;
    mask->SetChangeHandler([&told](UIUniversalControllerT<unsigned char>* c, bool) { told.push_back(c->Value()); });
    click(button(mask, 0));
    EXPECT_EQ(mask->Value(), 2);
    EXPECT_EQ(told, (std::vector<int32>{2}));
    EXPECT_EQ(buttonValues(mask), (std::vector<int32>{0, 1}));

    // One choice with buttons in mode 1 toggles between its value and 0.
    auto* single = laidOut(f, (new UIUniversalControllerT<int>(1, 4))->AddChoice("Loop", 5), 390);
    click(button(single, 0));
    EXPECT_EQ(single->Value(), 5);
    click(button(single, 0));
    EXPECT_EQ(single->Value(), 0);

    // Mode 2: the choices' flags change, the value does not.
    auto* flags = laidOut(f, (new UIUniversalControllerT<int>(2, 4))->AddChoice("A", 10)->AddChoice("B", 20), 390);
    click(button(flags, 1));
    EXPECT_TRUE(flags->ChoiceAt(1)->flag);
    EXPECT_EQ(flags->Value(), 0);

    // Two choices with a check box: on when the value differs from the first choice's.
    auto* check = laidOut(f, (new UIUniversalControllerT<int>(1, 1))->AddChoice("off", 0)->AddChoice("on", 1), 390);
    ASSERT_EQ(check->ShownKind(), UIChoiceController::KIND_CHECK_BOX);
    check->SetValueSilently(7);
    EXPECT_EQ(check->CheckBox()->Value(), 1);
    click(check->CheckBox());
    EXPECT_EQ(check->Value(), 0);
    click(check->CheckBox());
    EXPECT_EQ(check->Value(), 1);
}

TEST(UniversalController, SpecialTextsShapeTheMenuNotTheButtons)
{
    ValueWindowFixture f;
    auto* controller = new UIUniversalControllerT<int>(1, 6);
    for (const char* text : {"#a", "--", "-b", "c"})
        controller->AddChoice(text, 1);
    laidOut(f, controller, 390);
    UIPopUp* menu = controller->PopUp()->Menu();
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_TRUE(menu->ItemAt(0)->IsSeparator());
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "b");
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
    EXPECT_STREQ(menu->ItemAt(2)->Label(), "c");
    std::vector<std::string> labels;
    for (int32 i = 0; i < controller->ButtonGroup()->CountChildren(); i++)
        labels.push_back(button(controller, i)->Label());
    EXPECT_EQ(labels, (std::vector<std::string>{"#a", "--", "-b", "c"}));
}

TEST(UniversalController, SettersAndTheChangeHandler)
{
    ValueWindowFixture f;
    auto* controller = laidOut(f, (new UIUniversalControllerT<int>(1, 4))->AddChoice("No", 0)->AddChoice("Yes", 1), 390);
    int32 calls = 0;
    int32 buttonAtCall = -1;
    controller->SetChangeHandler([&](UIUniversalControllerT<int>*, bool) {
        calls++;
        buttonAtCall = button(controller, 1)->Value();
    });
    controller->SetValueSilently(1);
    EXPECT_EQ(calls, 0);
    controller->SetValue(0);
    controller->SetValue(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(buttonAtCall, 0); // told before the elements follow
    EXPECT_EQ(buttonValues(controller), (std::vector<int32>{0, 1}));
}

TEST(UniversalController, ValueTypesThroughTheirTraits)
{
    ValueWindowFixture f;
    // double: marked when neither less nor greater; mode 3 changes nothing.
    auto* position = laidOut(f, (new UIUniversalControllerT<double>(1, 4))->AddChoice("Left Top", 0.0)->AddChoice("Right Bottom", 8.0), 390);
    position->SetValueSilently(-0.0);
    EXPECT_EQ(buttonValues(position), (std::vector<int32>{1, 0}));
    auto* doubleMask = laidOut(f, (new UIUniversalControllerT<double>(3, 4))->AddChoice("x", 1.0), 390);
    doubleMask->SetValueSilently(3.0);
    click(button(doubleMask, 0));
    EXPECT_EQ(doubleMask->Value(), 3.0);
    EXPECT_EQ(buttonValues(doubleMask), (std::vector<int32>{0}));

    // long long in mode 3: only the low 32 bits, widened with their sign.
    auto* wide = laidOut(f, (new UIUniversalControllerT<long long>(3, 4))->AddChoice("high", 0x100000001LL)->AddChoice("sign", 0x80000000LL), 390);
    wide->SetValueSilently(0x200000000LL);
    EXPECT_EQ(buttonValues(wide), (std::vector<int32>{0, 0}));
    click(button(wide, 0));
    EXPECT_EQ(wide->Value(), 1);
    click(button(wide, 1));
    EXPECT_EQ(wide->Value(), int64(int32(0x80000001)));

    // A one-byte enumeration: one value among its choices, never assigned to a listened
    // item, and no mask.
    auto* format = laidOut(f, (new UIUniversalControllerT<TestFormat>(1, 6))
                                  ->AddChoice("YYYY-MM-DD", TestFormat::Iso)
                                  ->AddChoice("YYYY/MM/DD", TestFormat::Slashes)
                                  ->AddChoice("N days/hours/minutes ago", TestFormat::DaysAgo),
        390);
    TestFormat setting = TestFormat::Iso;
    format->BindValue(&setting);
    click(button(format, 2));
    EXPECT_EQ(setting, TestFormat::DaysAgo);
    int32 listened = 1;
    DataItem item(&listened);
    format->BindDataItem(&item);
    format->SetValueSilently(TestFormat::Slashes);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(format->Value(), TestFormat::Iso); // read from the listened item
    format->BindDataItem(nullptr); // the item goes before the window

    static_assert(sizeof(UIValueInfo<TestFormat>::value) == 1);
}

// Bytes bound to an item are written at their own width: the guard bytes either side of the
// variable stay as they were.
TEST(UniversalController, AListenedByteItemIsWrittenAtItsWidth)
{
    ValueWindowFixture f;
    unsigned char bytes[3] = {0xAA, 0, 0xBB};
    DataItem item(&bytes[1]);
    auto* controller = laidOut(f, (new UIUniversalControllerT<unsigned char>(1, 4))->AddChoice("No", 0)->AddChoice("Yes", 1), 390);
    controller->BindDataItem(&item);
    click(button(controller, 1));
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[0], 0xAA);
    EXPECT_EQ(bytes[2], 0xBB);
    EXPECT_EQ(buttonValues(controller), (std::vector<int32>{0, 1}));

    signed char others[3] = {0x11, 0, 0x22};
    DataItem byteItem(&others[1]);
    auto* plain = laidOut(f, (new UIUniversalController(1, 4))->AddChoices("a|-1|b|2"), 390);
    plain->BindDataItem(&byteItem);
    plain->SetValueAndNotify(-1);
    EXPECT_EQ(others[1], -1);
    EXPECT_EQ(plain->Value(), -1);
    EXPECT_EQ(others[0], 0x11);
    EXPECT_EQ(others[2], 0x22);
    controller->BindDataItem(nullptr); // the items go before the window
    plain->BindDataItem(nullptr);
}

TEST(UniversalController, DisabledBeforeTheFirstLayout)
{
    ValueWindowFixture f;
    auto* controller = new UIUniversalControllerT<int>(1, 7);
    controller->AddChoice("off", 0)->AddChoice("on", 1);
    controller->SetEnabled(false);
    laidOut(f, controller, 390);
    EXPECT_FALSE(controller->ButtonGroup()->IsEnabled());
    EXPECT_FALSE(controller->PopUp()->IsEnabled());
    EXPECT_FALSE(controller->CheckBox()->IsEnabled());

    UIUniversalControllerT<int>* yesNo = CreateYesNoController("Read folder sizes:", "Slow on network drives");
    laidOut(f, yesNo, 390);
    ASSERT_EQ(yesNo->ShownKind(), UIChoiceController::KIND_CHECK_BOX);
    EXPECT_STREQ(yesNo->CheckBox()->Label(), "Read folder sizes:");
    EXPECT_EQ(yesNo->LabelView(), nullptr);
    EXPECT_STREQ(yesNo->HelpText(), "Slow on network drives");
}

TEST(NonTemplateController, ChoicesFromOneStringAndLookups)
{
    UIUniversalController controller(1, 2);
    controller.AddChoices("a|1|b|0x10|c");
    ASSERT_EQ(controller.CountChoices(), 2);
    EXPECT_EQ(controller.ChoiceValue("b"), 16);
    EXPECT_EQ(controller.ChoiceValue(PString("c")), -1);
    EXPECT_STREQ(controller.ChoiceText(1), "a");
    EXPECT_EQ(controller.ChoiceText(2), nullptr);
    controller.AddChoices("oct|010|last|7");
    EXPECT_EQ(controller.ChoiceValue("oct"), 8);
    EXPECT_EQ(controller.ChoiceValue("last"), 7);
    controller.SetValue(99);
    EXPECT_EQ(controller.CurrentChoiceText(), nullptr);
    controller.SetValue(16);
    EXPECT_STREQ(controller.CurrentChoiceText(), "b");
}

TEST(NonTemplateController, TheDurationEditorsPopUpAndItsLabel)
{
    ValueWindowFixture f;
    auto* units = new UIUniversalController(1, 2);
    units->AddChoices("sec|1|msec|2|usec|3|nsec|4|TC 1/1000|5|TC 1/100|6|TC 24|8|TC 25|9|TC 30DF|10|TC 30|11");
    units->SetValue(8);
    units->SetPopUpLabel("frames");
    laidOut(f, units, 300);
    ASSERT_EQ(units->ShownKind(), UIChoiceController::KIND_POP_UP);
    EXPECT_EQ(units->ButtonGroup(), nullptr);
    EXPECT_STREQ(units->PopUp()->Label(), "frames"); // the pending label wins at the first update
    units->SetValue(2);
    EXPECT_STREQ(units->PopUp()->Label(), "msec");
    units->SetPopUpLabel("now");
    EXPECT_STREQ(units->PopUp()->Label(), "now");

    // A pop-up pick tells the handler and marks the item.
    int32 told = 0;
    units->SetChangeHandler([&told](UIUniversalController*, bool) { told++; });
    f.window->ChooseIndex(3);
    units->PopUp()->MouseDown(units->PopUp()->Frame().LeftTop() + PPoint(5, 5), 1, 1, 0);
    EXPECT_EQ(units->Value(), 4);
    EXPECT_EQ(told, 1);

    // With buttons on show the pop-up label stays as it is.
    auto* buttons = laidOut(f, (new UIUniversalController(1, 6))->AddChoices("Xylophone|1|Yodel|2"), 390);
    ASSERT_EQ(buttons->ShownKind(), UIChoiceController::KIND_BUTTONS);
    buttons->SetPopUpLabel("ignored");
    EXPECT_STRNE(buttons->PopUp()->Label(), "ignored");
}

TEST(NonTemplateController, TheLabelHidesWithoutRoom)
{
    ValueWindowFixture f;
    auto* controller = (new UIUniversalController(1, 2))->AddChoices("Rhythm|0|Shape|1|Both|2");
    controller->SetLabel("Regenerate:");
    int32 setups = 0;
    controller->SetAfterSetupHandler([&setups](UIUniversalController*) { setups++; });
    laidOut(f, controller, 390);
    EXPECT_EQ(setups, 1);
    float labelWidth = 0;
    controller->LabelView()->GetPreferredSize(&labelWidth, nullptr);
    EXPECT_FALSE(controller->Layout(390, 24));
    EXPECT_TRUE(controller->Layout(labelWidth + 5, 24)); // asks for a new pass
    EXPECT_TRUE(controller->LabelView()->IsHidden());
    EXPECT_TRUE(controller->Layout(390, 24));
    EXPECT_FALSE(controller->LabelView()->IsHidden());
    EXPECT_EQ(controller->GroupType(), 1);
}

// A handler that removes its controller, and picks after RemoveAllChoices: nothing touches
// freed memory (ASan would see it) and a gone choice does nothing.
TEST(NonTemplateController, PicksAfterTheirChoiceOrControllerIsGone)
{
    ValueWindowFixture f;
    auto* doomed = laidOut(f, (new UIUniversalController(1, 4))->AddChoices("one|1|two|2"), 390);
    doomed->SetChangeHandler([&f](UIUniversalController* c, bool) { f.root->RemoveChild(c, false); });
    UIButton* pressed = button(doomed, 1);
    pressed->MouseDown(pressed->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0); // no release: it is gone
    EXPECT_EQ(f.root->CountChildren(), 0);

    auto* controller = laidOut(f, (new UIUniversalController(1, 6))->AddChoices("one|1|two|2"), 390);
    int32 told = 0;
    controller->SetChangeHandler([&told](UIUniversalController*, bool) { told++; });
    UIButton* second = button(controller, 1);
    controller->RemoveAllChoices();
    click(second);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(controller->Value(), 0);
    f.window->chooser = [](UIPopUp* menu) { return menu->ItemAt(0); };
    controller->PopUp()->MouseDown(controller->PopUp()->Frame().LeftTop() + PPoint(5, 5), 1, 1, 0);
    EXPECT_EQ(told, 0);
    // The next update empties the menu.
    controller->UpdateChoiceButtons();
    EXPECT_EQ(controller->PopUp()->Menu()->CountItems(), 0);

    auto* templated = laidOut(f, (new UIUniversalControllerT<int>(1, 6))->AddChoice("a", 1)->AddChoice("b", 2), 390);
    templated->SetChangeHandler([&f](UIUniversalControllerT<int>* c, bool) { f.root->RemoveChild(c, false); });
    pressed = button(templated, 1);
    pressed->MouseDown(pressed->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0);
    EXPECT_EQ(f.root->CountChildren(), 1);
}

TEST(NonTemplateController, ADescribedItem)
{
    ValueWindowFixture f;
    DescribedDataItem described{DataItem(int32(1))};
    described.helpText.SetTo("Shows hidden files");
    described.entries = {{0, PString("No")}, {1, PString("Yes")}};
    auto* controller = laidOut(f, new UIUniversalController(described, 6), 390);
    EXPECT_EQ(controller->ControllerFlags(), 1u);
    ASSERT_EQ(controller->ShownKind(), UIChoiceController::KIND_CHECK_BOX);
    EXPECT_EQ(controller->CheckBox()->Value(), 1);
    EXPECT_STREQ(controller->HelpText(), "Shows hidden files");
    click(controller->CheckBox());
    EXPECT_EQ(described.item.Int32Value(), 0);

    DescribedDataItem labelled;
    labelled.entries = {{0, PString("No")}, {1, PString("Yes")}};
    UIUniversalController keeps(labelled, 0x20);
    EXPECT_EQ(keeps.ControllerFlags(), 0x20u);
    DescribedDataItem three;
    three.entries = {{0, PString("Low")}, {1, PString("Mid")}, {2, PString("High")}};
    UIUniversalController menu(three, 6);
    EXPECT_EQ(menu.ControllerFlags(), 6u);
    EXPECT_EQ(menu.CountChoices(), 3);
}

} // namespace

// The 16-bit instance (the tag types of the add-tag layer): a listened 32-bit item is cut to
// 16 bits; a silent set of a listened item stops there; the pop-up's width is the least.
TEST(UniversalController, TheUnsignedShortInstance)
{
    ValueWindowFixture f;
    auto* controller = new UIUniversalControllerT<unsigned short>(1, 2);
    controller->AddChoice("String", 1)->AddChoice("-", 0)->AddChoice("Rating (0-5, integer)", 0x322);
    laidOut(f, controller, 300);
    ASSERT_EQ(controller->ShownKind(), UIChoiceController::KIND_POP_UP);
    float minWidth = 0, maxWidth = 0, popUpMinWidth = 0;
    controller->GetSizeLimits(&minWidth, &maxWidth, nullptr, nullptr, nullptr, nullptr);
    controller->PopUp()->GetSizeLimits(&popUpMinWidth, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(maxWidth, 64000);
    EXPECT_EQ(minWidth, popUpMinWidth);
    UIPopUp* menu = controller->PopUp()->Menu();
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "");
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());

    unsigned short bound = 7;
    controller->BindValue(&bound);
    int32 told = 0;
    controller->SetChangeHandler([&told](UIUniversalControllerT<unsigned short>*, bool) { told++; });
    controller->SetValue(0x322);
    EXPECT_EQ(bound, 0x322);
    EXPECT_EQ(told, 1);
    EXPECT_STREQ(controller->PopUp()->Label(), "Rating (0-5, integer)");

    int32 wide = 0x10001;
    DataItem item(&wide);
    controller->BindDataItem(&item);
    EXPECT_EQ(controller->Value(), 1);
    controller->SetValueSilently(0x12);
    EXPECT_EQ(wide, 0x12);
    EXPECT_EQ(bound, 0x322); // the pointer is left as it was
    EXPECT_EQ(told, 1);
    controller->BindDataItem(nullptr); // the item goes before the window
}
