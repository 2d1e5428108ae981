// The menu model: ids, items from texts, display labels, marks and searches, and Go with a
// window that answers the choice as the menu code on the main thread would.
#include <gtest/gtest.h>
#include <functional>
#include "core/PMessage.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/MenuMetrics.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Chooses by a function instead of opening a menu.
class ChoosingWindow : public TestWindow {
public:
    std::function<UIMenuItem*(PPoint, UIPopUp*)> chooser;
    UIMenuItem* TrackPopupMenu(PPoint point, UIPopUp* menu) override
    {
        return chooser ? chooser(point, menu) : nullptr;
    }
};

} // namespace

TEST(MenuModel, IdsCountEveryItemSeparatorsToo)
{
    UIMenuItem first("a", uint32(0));
    UIPopUp menu;
    menu.AddSeparator();
    UIMenuItem second("b", uint32(0));
    EXPECT_GT(first.Id(), 0);
    EXPECT_EQ(menu.ItemAt(0)->Id(), first.Id() + 1);
    EXPECT_EQ(second.Id(), first.Id() + 2);
    EXPECT_TRUE(menu.ItemAt(0)->IsSeparator());
}

TEST(MenuModel, ItemsFromTexts)
{
    UIPopUp menu;
    menu.AddItems("One|Two|-|-Three");
    ASSERT_EQ(menu.CountItems(), 4);
    EXPECT_STREQ(menu.ItemAt(0)->Label(), "One");
    EXPECT_TRUE(menu.ItemAt(0)->IsEnabled());
    EXPECT_TRUE(menu.ItemAt(1)->IsEnabled());
    EXPECT_TRUE(menu.ItemAt(2)->IsSeparator());
    EXPECT_STREQ(menu.ItemAt(3)->Label(), "Three");
    EXPECT_FALSE(menu.ItemAt(3)->IsEnabled());
    EXPECT_EQ(menu.ItemAt(0)->Modifiers(), UIMenuItem::kAlt);
    EXPECT_STREQ(menu.ItemAt(0)->DisplayLabel(), "One");

    // Two dashes: a disabled item labelled "-", drawn as a separator.
    UIPopUp dashes;
    dashes.AddItems("--");
    ASSERT_EQ(dashes.CountItems(), 1);
    EXPECT_TRUE(dashes.ItemAt(0)->IsSeparator());
    EXPECT_FALSE(dashes.ItemAt(0)->IsEnabled());

    dashes.AddItems(nullptr);
    EXPECT_EQ(dashes.CountItems(), 1);

    TArray<PString> strings;
    strings.Add(PString("x"));
    strings.Add(PString("-"));
    UIPopUp fromStrings(std::move(strings));
    EXPECT_EQ(fromStrings.CountItems(), 2);
    TArray<const char*> chars;
    chars.Add("-y");
    UIPopUp fromChars(std::move(chars));
    EXPECT_FALSE(fromChars.FindItem("y")->IsEnabled());
}

TEST(MenuModel, DisplayLabels)
{
    struct Case {
        const char* label;
        char shortcut;
        uint32 modifiers;
        const char* expected;
    };
    const Case cases[] = {
        {"Save", 's', UIMenuItem::kCtrl | UIMenuItem::kShift, "Save\tCtrl-Shift-s"},
        {"Play", ' ', UIMenuItem::kAlt, "Play\tAlt-Space"},
        {"Open", '\r', 0, "Open\tEnter"},
        {"All", 'a', 15, "All\tCtrl-Alt-Shift-Option-a"},
        {"Plain", 0, UIMenuItem::kCtrl, "Plain"},
        {"Drum & Bass", 'd', UIMenuItem::kCtrl, "Drum && Bass\tCtrl-d"},
    };
    for (const Case& c : cases) {
        UIMenuItem item(c.label, uint32(0), c.shortcut, c.modifiers);
        EXPECT_STREQ(item.DisplayLabel(), c.expected) << c.label;
    }
    UIMenuItem item("Rock & Roll", uint32('Rock'));
    EXPECT_STREQ(item.DisplayLabel(), "Rock && Roll");
    item.SetLabel("Rock & Roll");
    EXPECT_STREQ(item.DisplayLabel(), "Rock & Roll");
    UIMenuItem sub("Sub & more", new UIPopUp);
    EXPECT_STREQ(sub.DisplayLabel(), "Sub & more");
}

TEST(MenuModel, MarksAndSearches)
{
    UIPopUp menu;
    menu.AddItems("A|B|A");
    auto* sub = new UIPopUp;
    sub->AddItems("C|D");
    menu.AddSubmenu("More", sub);
    EXPECT_EQ(sub->Supermenu(), &menu);
    EXPECT_EQ(menu.FindMarked(), nullptr);

    menu.MarkItemWithLabel("A");
    EXPECT_TRUE(menu.ItemAt(0)->IsMarked());
    EXPECT_FALSE(menu.ItemAt(2)->IsMarked());
    EXPECT_EQ(menu.ItemAt(0)->State() & UIMenuItem::kChecked, UIMenuItem::kChecked);
    menu.MarkItemsWithLabel("A");
    EXPECT_TRUE(menu.ItemAt(0)->IsMarked());
    EXPECT_TRUE(menu.ItemAt(2)->IsMarked());
    EXPECT_EQ(menu.FindMarkedFrom(1), menu.ItemAt(2));

    // The only mark in a sub-menu is found through it.
    menu.MarkItemWithLabel("D");
    EXPECT_EQ(menu.FindMarked(), sub->ItemAt(1));
    menu.UnmarkAll();
    EXPECT_EQ(menu.FindMarked(), sub->ItemAt(1)) << "a menu never shown leaves sub-menus";

    UIMenuItem* withMessage = menu.AddItem(new UIMenuItem("Go", uint32('GoGo')), 0);
    EXPECT_EQ(menu.IndexOf(withMessage), 0);
    EXPECT_EQ(menu.FindItemByWhat('GoGo'), withMessage);
    EXPECT_EQ(menu.FindItemByWhat('None'), nullptr);
    EXPECT_EQ(menu.FindItem("a"), nullptr);
    EXPECT_EQ(menu.ItemAt(99), nullptr);
    EXPECT_EQ(menu.AddItem(nullptr), nullptr);
    UIMenuItem::SetMarked(nullptr, true);
}

TEST(MenuModel, RemovalAndFrames)
{
    UIPopUp menu;
    menu.AddItems("A|-|B");
    EXPECT_EQ(menu.ItemAt(2)->ScreenFrame().top,
        MenuMetrics::kItemHeight + MenuMetrics::kSeparatorHeight);
    UIMenuItem loose("loose", uint32(0));
    EXPECT_EQ(loose.ScreenFrame().right, 0);
    menu.RemoveItem(&loose);
    menu.RemoveItemAt(7);
    EXPECT_EQ(menu.CountItems(), 3);
    menu.RemoveItemAt(1);
    EXPECT_STREQ(menu.ItemAt(1)->Label(), "B");
    menu.RemoveAllItems();
    EXPECT_EQ(menu.CountItems(), 0);
    EXPECT_FALSE(menu.IsShown());
}

TEST(MenuModel, GoAnswersTheChoice)
{
    auto* window = new ChoosingWindow;
    UIPopUp menu;
    menu.AddItems("A|B");
    int called = 0;
    menu.AddItem(new UIMenuItem("C", [&](UIMenuItem*) { called++; }));
    auto* sub = new UIPopUp;
    sub->AddItems("S|T");
    menu.AddSubmenu("Sub", sub);
    UIMenuItem* handled = nullptr;
    menu.SetHandler([&](UIMenuItem* item) { handled = item; });

    PPoint asked;
    UIMenuItem* answer = nullptr;
    window->chooser = [&](PPoint point, UIPopUp*) {
        asked = point;
        return answer;
    };
    EXPECT_EQ(menu.Go(PPoint(5, 6), window, nullptr), nullptr);
    EXPECT_EQ(asked, PPoint(5, 6));
    EXPECT_TRUE(menu.IsShown());

    answer = menu.ItemAt(1);
    EXPECT_EQ(menu.Go(PPoint(0, 0), window, nullptr), answer);
    EXPECT_EQ(handled, answer);

    handled = nullptr;
    answer = menu.ItemAt(2);
    EXPECT_EQ(menu.Go(PPoint(0, 0), window, nullptr), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(handled, nullptr);

    // Once shown, marking the sub-menu's item marks the sub-menu's choices instead.
    menu.ItemAt(3)->SetMarked(true);
    EXPECT_FALSE(menu.ItemAt(3)->IsMarked());
    EXPECT_TRUE(sub->ItemAt(0)->IsMarked());
    EXPECT_TRUE(sub->ItemAt(1)->IsMarked());
    menu.UnmarkAll();
    EXPECT_EQ(menu.FindMarked(), nullptr);
    delete window;
}
