// The menu with a free text entry: a text matching no choice marks "Other..." and shows
// the field; a listed choice hides it and takes the item's value; "Other..." brings back
// the custom text; the end of typing takes the field's text; a setup function refills the
// menu each time it opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/MenuTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIMenuWithTextEntry.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Puts the entry under test in the window at a fixed width and plays the user: choosing an item
// goes through a mouse press on the button's face, so the menu opens the way it does in use
// instead of being set directly.
struct Fixture : MenuWindowFixture {
    UIMenuWithTextEntry* add(UIMenuWithTextEntry* entry) { return place(entry, 40, 360); }
    void layOut(UIMenuWithTextEntry* entry)
    {
        entry->LayoutAtSize(360, 24);
        window->DrawPass();
    }
    void choose(UIMenuWithTextEntry* entry, const char* label)
    {
        const std::string wanted(label);
        // The chooser stays in the window after this function returns, so it holds its own copy of
        // the label; a reference to the local string would dangle.
        window->chooser = [wanted](UIPopUp* menu) {
            for (int32 i = 0; i < menu->CountItems(); i++) {
                if (wanted == menu->ItemAt(i)->Label())
                    return menu->ItemAt(i);
            }
            // The cast gives both returns the type UIMenuItem*; with a bare nullptr the lambda's
            // return type could not be deduced.
            return static_cast<UIMenuItem*>(nullptr);
        };
        const PRect face = MenuFaceRect(*entry->PopUp());
        entry->PopUp()->MouseDown(PPoint(face.left + 3, face.top + 3), 1, 1, 0);
    }
};

TArray<PString> rates()
{
    TArray<PString> choices;
    choices.Add(PString("44100"));
    choices.Add(PString("48000"));
    return choices;
}

} // namespace

TEST(MenuWithTextEntry, AFreeValueShowsTheFieldAndAChoiceHidesIt)
{
    Fixture f;
    int32 changes = 0;
    auto* entry = f.add(new UIMenuWithTextEntry(rates(), "22050", "96000", ""));
    entry->SetChangeHandler([&](UIMenuWithTextEntry*) { changes++; });
    UIPopUp* menu = entry->PopUp()->Menu();
    // Two rates plus the two items the widget appends; the free entry is the last, at index 3.
    ASSERT_EQ(menu->CountItems(), 4);
    EXPECT_STREQ(menu->ItemAt(3)->Label(), "Other...");
    EXPECT_TRUE(menu->ItemAt(3)->IsMarked());
    EXPECT_STREQ(entry->PopUp()->Label(), "Other...");
    EXPECT_EQ(entry->TextField()->HideCount(), 0);
    EXPECT_EQ(entry->TextField()->Text(), PString("22050"));

    f.choose(entry, "48000");
    EXPECT_EQ(entry->Text(), PString("48000"));
    EXPECT_GT(entry->TextField()->HideCount(), 0);
    EXPECT_STREQ(entry->PopUp()->Label(), "48000");
    EXPECT_EQ(changes, 1);

    // Typed text is the value, but "Other..." brings back the custom text.
    f.choose(entry, "Other...");
    // The text comes from the third constructor argument, not from the 22050 the entry started
    // with.
    EXPECT_EQ(entry->Text(), PString("96000"));
    EXPECT_EQ(entry->TextField()->HideCount(), 0);
    f.layOut(entry); // the shown field takes its place
    entry->TextField()->MouseDown(entry->TextField()->TextBox().LeftTop() + PPoint(3, 3), 1, 1, 0);
    // One Backspace has to empty the whole field: were only one character of "96000" removed, the
    // typing would not leave exactly "88200".
    f.window->PressKey(kKeyBackspace);
    f.window->TypeText("88200");
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(entry->Text(), PString("88200"));
    // Since the count of 1, only "Other..." and the end of typing have added to it; the single
    // keystrokes report nothing.
    EXPECT_EQ(changes, 3);
    f.choose(entry, "44100");
    f.choose(entry, "Other...");
    // The typed 88200 did not replace the custom text given at construction.
    EXPECT_EQ(entry->Text(), PString("96000"));
}

TEST(MenuWithTextEntry, AMatchingTextMarksItsChoiceAndHidesTheField)
{
    Fixture f;
    TArray<const char*> choices;
    choices.Add("Low");
    choices.Add("High");
    auto* entry = f.add(new UIMenuWithTextEntry(std::move(choices), "High", "", "Custom"));
    UIPopUp* menu = entry->PopUp()->Menu();
    EXPECT_TRUE(menu->ItemAt(1)->IsMarked());
    EXPECT_FALSE(menu->ItemAt(3)->IsMarked());
    EXPECT_STREQ(menu->ItemAt(3)->Label(), "Custom");
    EXPECT_STREQ(entry->PopUp()->Label(), "High");
    EXPECT_GT(entry->TextField()->HideCount(), 0);
}

TEST(MenuWithTextEntry, ASetupFunctionRefillsTheMenuOnEveryOpening)
{
    Fixture f;
    int32 fills = 0;
    auto* entry = f.add(new UIMenuWithTextEntry(
        [&fills](UIPopUp* menu) {
            fills++;
            menu->AddItems("Left|Right");
            // "Right" now stands for the text "R", while "Left" has no value set and yields its
            // label.
            menu->ItemAt(1)->SetValue(DataItem(PString("R")));
        },
        "R", "", ""));
    // Construction already fills the menu once, which lets "R" be matched and the face read
    // "Right" before any opening.
    EXPECT_EQ(fills, 1);
    EXPECT_STREQ(entry->PopUp()->Label(), "Right");
    EXPECT_GT(entry->TextField()->HideCount(), 0);
    f.choose(entry, "Left");
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(entry->Text(), PString("Left"));
    // The second fill starts from an emptied menu: two items from the function and two appended.
    // Adding to the old ones would give at least six.
    EXPECT_EQ(entry->PopUp()->Menu()->CountItems(), 4);
}
