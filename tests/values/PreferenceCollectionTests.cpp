// Settings described by preference items: the choice lists' end rules, the collections of
// owners and of the process (and what happens when either side goes first), the control
// each kind generates, bound to its variable and telling the item's handler, and adding six
// children at once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/PreferenceCollectionItem.h"
#include "tests/values/ValueSelectorTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/values/GenerateUI.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Ties items to plain variables and follows a value both ways: into the control that GenerateUI
// builds, and back to the variable and the handler when the control is used. The constructor's
// arguments decide the item's kind, so their order and types matter as much as their values. An
// item enters its owner's collection on construction and leaves it on destruction; a null owner
// stands for the collection of the whole process. Owner is a bare PArchivable, enough to hold a
// collection.
class Owner : public PArchivable {};

TEST(PreferenceCollection, ChoiceListsEndAtANullOrAColonText)
{
    int32 variable = 0;
    // The entry that starts with a colon ends the list and becomes the help text without its
    // colon. "never" comes after it and is lost, so two of the four entries count.
    PreferenceCollectionItem item(nullptr, &variable, "view", "View:",
        PreferenceChoices{{"List", 0}, {"Icons", 1}, {":How files are shown", 0}, {"never", 2}});
    ASSERT_EQ(item.CountChoices(), 2);
    EXPECT_STREQ(item.ChoiceText(1).String(), "Icons");
    EXPECT_STREQ(item.HelpText().String(), "How files are shown");
    EXPECT_EQ(item.GetKind(), PreferenceCollectionItem::kChoice);

    signed char byte = 0;
    // A null text ends the list as well but leaves no help text, so "lost" is not counted.
    PreferenceCollectionItem bytes(nullptr, &byte, "commas", "Use Commas:",
        PreferenceChoices{{"No", 0}, {nullptr, 0}, {"lost", 1}});
    EXPECT_EQ(bytes.CountChoices(), 1);
    EXPECT_TRUE(bytes.HelpText().IsEmpty());
    // An integer ahead of the choices makes this a set of bits instead of a single choice. No end
    // marker is present, and both entries count.
    PreferenceCollectionItem bits(nullptr, &variable, "bars", "Bars:", 99,
        PreferenceChoices{{"Fading Bar", 1}, {"Fading Label", 2}});
    EXPECT_EQ(bits.GetKind(), PreferenceCollectionItem::kBits);
    EXPECT_EQ(bits.CountChoices(), 2);
}

TEST(PreferenceCollection, ItemsJoinTheirOwnersCollection)
{
    int32 a = 0, b = 0;
    PreferenceCollection* processWide = PreferenceCollection::Of(nullptr);
    // The process-wide collection may already hold items from elsewhere, so counts and indexes are
    // taken relative to this number.
    const int32 before = processWide->CountItems();
    auto first = std::make_unique<PreferenceCollectionItem>(nullptr, &a, "a", "A:", nullptr);
    PreferenceCollectionItem second(nullptr, &b, "b", "B:", 0, 10, nullptr);
    EXPECT_EQ(processWide->CountItems(), before + 2);
    first.reset(); // an item leaves its collection when it goes
    EXPECT_EQ(processWide->CountItems(), before + 1);
    // The list closes up after a removal: second was at before + 1 and has moved down to before.
    EXPECT_EQ(processWide->ItemAt(before), &second);

    // This owner is on the heap so that it can go while x and z still exist. The other owner, two,
    // is declared before y and therefore outlives it.
    auto one = std::make_unique<Owner>();
    Owner two;
    PreferenceCollectionItem x(one.get(), &a, "x", "X:", nullptr);
    PreferenceCollectionItem y(&two, &b, "y", "Y:", nullptr);
    PreferenceCollectionItem z(one.get(), &b, "z", "Z:", nullptr);
    // The owner keeps its collection as a pointer data item under this name.
    ASSERT_NE(one->FindDataItem("PreferenceCollection"), nullptr);
    EXPECT_EQ(one->FindDataItem("PreferenceCollection")->Type(), DataItem::kPointer);
    PreferenceCollection* ofOne = PreferenceCollection::Of(one.get());
    EXPECT_EQ(ofOne->CountItems(), 2);
    EXPECT_EQ(ofOne->ItemAt(1), &z);
    EXPECT_EQ(PreferenceCollection::Of(&two)->CountItems(), 1);
    EXPECT_EQ(processWide->CountItems(), before + 1);
    // The owner frees its collection; its items outlive it without a dangling list.
    one.reset();
    // Both items have lost their collection and must still be destroyed cleanly at the end of the
    // test. ofOne points to the freed collection and must not be used from here on.
    EXPECT_EQ(x.Collection(), nullptr);
    EXPECT_EQ(z.Collection(), nullptr);
}

TEST(PreferenceCollection, EachKindGeneratesItsControl)
{
    ValueWindowFixture f;
    int32 onOff = 1, range = 30, choice = 2, bits = 5, formatted = 7;
    float real = 2.9f;
    PString text("hello");
    signed char byte = -1;
    std::vector<int32> told;
    const auto record = [&told](int32 value) { told.push_back(value); };

    // An integer variable with neither limits nor choices gives an off/on control.
    PreferenceCollectionItem onOffItem(nullptr, &onOff, "on", "Loop:", record, "Loops the preview");
    auto* controller = dynamic_cast<UIUniversalController*>(onOffItem.GenerateUI(120));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Mode(), 1);
    EXPECT_EQ(controller->ControllerFlags(), 1u);
    EXPECT_STREQ(controller->ChoiceText(0), "off");
    EXPECT_STREQ(controller->ChoiceText(1), "on");
    EXPECT_EQ(controller->Value(), 1);
    EXPECT_STREQ(controller->HelpText(), "Loops the preview");
    f.place(controller, 10, 380);
    // Writes 0 to onOff through the control and then tells the handler once.
    controller->SetValueAndNotify(0);
    EXPECT_EQ(onOff, 0);
    EXPECT_EQ(told, (std::vector<int32>{0}));

    // The variable holds the value of a choice and not its index: 2 selects "Date", which is at
    // index 1.
    PreferenceCollectionItem choiceItem(nullptr, &choice, "sort", "Sort:", record,
        PreferenceChoices{{"Name", 1}, {"Date", 2}, {"Size", 3}});
    auto* choices = dynamic_cast<UIUniversalController*>(choiceItem.GenerateUI(120));
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->ControllerFlags(), 6u);
    EXPECT_EQ(choices->CountChoices(), 3);
    EXPECT_EQ(choices->Value(), 2);
    // This control was never placed in the window, so the test frees it itself.
    delete choices;

    // The starting value 5 is 1 + 4, so "One" and "Four" are set.
    PreferenceCollectionItem bitsItem(nullptr, &bits, "bits", "Bits:", 0,
        PreferenceChoices{{"One", 1}, {"Two", 2}, {"Four", 4}});
    std::unique_ptr<UIElement> bitsControl(bitsItem.GenerateUI(120));
    EXPECT_EQ(static_cast<UIUniversalController*>(bitsControl.get())->Mode(), 3);

    PreferenceCollectionItem rangeItem(nullptr, &range, "width", "Maximum tab width:", record, 10, 2000, nullptr);
    // A ranged item comes as a nest: a row with one child, the label group, which holds the
    // selector.
    UIElement* row = rangeItem.GenerateUI(150);
    ASSERT_EQ(row->CountChildren(), 1);
    auto* group = dynamic_cast<UILabelGroup*>(row->ChildAt(0));
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->Label(), "Maximum tab width:");
    auto* selector = dynamic_cast<UIValueSelector<int>*>(group->ChildAt(0));
    ASSERT_NE(selector, nullptr);
    EXPECT_STREQ(selector->Label(), "30");
    f.place(row, 60, 380);
    // The wheel acts at a point inside the selector's frame, so the row is placed first. One notch
    // takes 30 to 31 in the variable and in the handler.
    selector->MouseWheel(selector->Frame().LeftTop() + PPoint(3, 3), 1, 0);
    EXPECT_EQ(range, 31);
    EXPECT_EQ(told.back(), 31);

    PreferenceCollectionItem formattedItem(nullptr, &formatted, "wait", "Wait:", record, "%d ms", 0, 100, nullptr);
    std::unique_ptr<UIElement> formattedRow(formattedItem.GenerateUI(0));
    EXPECT_STREQ(static_cast<UIButton*>(formattedRow->ChildAt(0)->ChildAt(0))->Label(), "7 ms");

    // The float kind tells its handler the value truncated toward zero.
    PreferenceCollectionItem realItem(nullptr, &real, "gain", "Gain:", record, "%.1f", -10, 10, nullptr);
    UIElement* realRow = realItem.GenerateUI(100);
    auto* realSelector = dynamic_cast<UIValueSelector<float>*>(realRow->ChildAt(0)->ChildAt(0));
    ASSERT_NE(realSelector, nullptr);
    EXPECT_STREQ(realSelector->Label(), "3.0"); // rounded to the step of 1
    f.place(realRow, 100, 380);
    // With the generated step of 1 the value would stay on whole numbers, so a step of 0.1 is set
    // to reach 2.9. The handler then gets 2, where rounding would give 3.
    realSelector->SetRange(-10, 10, 0.1f, 0.1f, "%.1f", nullptr);
    realSelector->SetValue(2.8f);
    realSelector->MouseWheel(realSelector->Frame().LeftTop() + PPoint(3, 3), 1, 0);
    EXPECT_NEAR(real, 2.9f, 1e-5f);
    EXPECT_EQ(told.back(), 2);
    realSelector->SetValue(-2.8f);
    realSelector->MouseWheel(realSelector->Frame().LeftTop() + PPoint(3, 3), -1, 0);
    // -2.8 less 0.1 is -2.9, told as -2; rounding down would give -3.
    EXPECT_EQ(told.back(), -2);

    // The label "nolabel" makes GenerateUI return the bare text control, without the row and label
    // group that "Name:" gets further down.
    PreferenceCollectionItem textItem(nullptr, &text, "name", "nolabel", "A name");
    auto* field = dynamic_cast<UITextControl*>(textItem.GenerateUI(100));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->Text().String(), "hello");
    EXPECT_EQ(field->Options(), 195u);
    f.place(field, 140, 300);
    field->MouseDown(field->TextBox().LeftTop() + PPoint(2, 2), 1, 1, 0);
    // A single Backspace has to clear all of "hello", so the press before it must leave the whole
    // text selected. The variable is compared only after Return.
    f.window->PressKey(kKeyBackspace);
    f.window->TypeText("world");
    f.window->PressKey(kKeyReturn);
    EXPECT_STREQ(text.String(), "world");
    PreferenceCollectionItem labelledText(nullptr, &text, "name2", "Name:", nullptr);
    std::unique_ptr<UIElement> textRow(labelledText.GenerateUI(100));
    EXPECT_NE(dynamic_cast<UILabelGroup*>(textRow->ChildAt(0)), nullptr);

    // A signed char variable gets a controller of its own type, and the -1 has to come back as -1,
    // not as 255.
    PreferenceCollectionItem byteItem(nullptr, &byte, "commas", "Use Commas:",
        PreferenceChoices{{"Use global setting", -1}, {"No", 0}, {"Yes", 1}});
    auto* bytes = dynamic_cast<UIUniversalControllerT<signed char>*>(byteItem.GenerateUI(100));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->Value(), -1);
    bytes->SetValue(1);
    EXPECT_EQ(byte, 1);
    delete bytes;

    PreferenceCollectionItem unknown(nullptr, &onOff, "odd", "Odd:", nullptr);
    // No control belongs to this kind, so GenerateUI gives null and its caller has to allow for
    // that.
    unknown.SetKind(8);
    EXPECT_EQ(unknown.GenerateUI(100), nullptr);
}

TEST(PreferenceCollection, AnIntegerFieldForSettingsPages)
{
    int32 wait = 250;
    // The label is the formatted number, a space and the unit. Increment moves by the 50, not the
    // 10: 250 becomes 300, written straight to wait.
    std::unique_ptr<UIValueSelector<int>> selector(
        MakeIntValueSelector(&wait, 100, 5000, 10, 50, "%d", "Milliseconds", "Drag wait"));
    EXPECT_STREQ(selector->Label(), "250 Milliseconds");
    EXPECT_EQ(selector->IncrementSize(), 50);
    EXPECT_STREQ(selector->HelpText(), "Drag wait");
    selector->Increment();
    EXPECT_EQ(wait, 300);
    // Without a variable the selector starts at the upper limit, 32, and a null unit adds nothing
    // to the label.
    std::unique_ptr<UIValueSelector<int>> unbound(MakeIntValueSelector(nullptr, 8, 32, 1, 1, "%d", nullptr, nullptr));
    EXPECT_STREQ(unbound->Label(), "32");
}

TEST(PreferenceCollection, SixChildrenAtOnce)
{
    UIElement parent(1, "parent", 0, 0);
    UIElement* children[5];
    // The loop variable is a reference to the pointer, so each new element is stored in the array.
    for (auto*& child : children)
        child = new UIElement(1, "child", 0, 0);
    // The null in the third place is skipped without leaving a hole: five children remain, in the
    // order given, and the call returns the parent.
    EXPECT_EQ(UIElement::AddChildren6(&parent, children[0], children[1], nullptr, children[2],
                  children[3], children[4]),
        &parent);
    ASSERT_EQ(parent.CountChildren(), 5);
    for (int32 i = 0; i < 5; i++)
        EXPECT_EQ(parent.ChildAt(i), children[i]);
}

} // namespace
