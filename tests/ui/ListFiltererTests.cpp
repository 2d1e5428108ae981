// UIListFilterer on the test window: typing into its field filters the list on every key
// and keeps the parents of matching rows, Escape returns to the text the field keeps, the
// reset button shows every row again with the rows left expanded, brackets are searched as
// they are shown, and a filterer without a list in a window leaves everything alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "draw/RichText.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIDetailListItem.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIListFilterer.h"
#include "ui/widgets/UITextControl.h"

namespace {

// A filterer above its list in a test window, over this tree:
//   Drums (Kick, Snare), Synths (Pad, collapsed), Kicker, [draft] tom
struct FiltererFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIList* list = new UIList(0);
    UIListFilterer* filterer = new UIListFilterer(list);

    FiltererFixture()
    {
        LoadTestFonts();
        auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        root->AddChildQuietly(filterer);
        root->AddChildQuietly(list);
        filterer->CalculateLimits();
        float width = 0, height = 0;
        filterer->GetPreferredSize(&width, &height);
        filterer->SetFrame(PRect(0, 0, 300, height));
        filterer->LayoutAtSize(300, height);
        list->SetFrame(PRect(0, height + 4, 300, 296));
        window->PlatformShow();
        UIListItem* drums = list->AddTextItem("Drums");
        list->AddTextItem("Kick", -1, drums);
        list->AddTextItem("Snare", -1, drums);
        UIListItem* synths = list->AddTextItem("Synths");
        list->AddTextItem("Pad", -1, synths);
        list->AddTextItem("Kicker");
        list->AddItem(new UIDetailListItem(RichText::Escape("[draft] tom").String(), "", 0));
        list->SetItemExpanded(synths, false);
        // The field finds its text box when it is drawn, as a user sees it before a click.
        window->DrawPass();
    }
    ~FiltererFixture()
    {
        if (running)
            window->Quit();
        else
            delete window;
    }
    // Starts the window's looper; the window then goes by Quit.
    void run()
    {
        window->Run();
        running = true;
    }
    std::string filterText()
    {
        window->LockWindow();
        std::string text = list->FilterText().String();
        window->UnlockWindow();
        return text;
    }

    bool running = false;

    // The first letter of each shown row, in list order ('[' for the draft).
    std::string shown() const
    {
        std::string letters;
        for (int32 i = 0; i < list->CountItems(); i++) {
            if (list->ItemAt(i)->IsShown())
                letters += list->ItemAt(i)->FilterText().String()[0];
        }
        return letters;
    }
    void startTyping()
    {
        UITextControl* field = filterer->Field();
        field->MouseDown(field->TextBox().LeftTop() + PPoint(4, 4), 1, 1, 0);
        ASSERT_TRUE(field->IsEditing());
    }
    void click(PPoint point)
    {
        window->SetMouse(point, 0);
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), 1, 1, 0});
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
    }
};

TEST(ListFiltererTests, BuildsIconFieldAndResetButtonInARow)
{
    FiltererFixture f;
    ASSERT_EQ(f.filterer->CountChildren(), 3);
    EXPECT_EQ(f.filterer->GroupType(), 1);
    EXPECT_EQ(f.filterer->ChildAt(1), f.filterer->Field());
    EXPECT_EQ(f.filterer->ChildAt(2), f.filterer->ResetButton());
    EXPECT_STREQ(f.filterer->Field()->HelpText(), "Search by text");
    EXPECT_LT(f.filterer->ChildAt(0)->Frame().right, f.filterer->Field()->Frame().left + 1);
    EXPECT_LT(f.filterer->Field()->Frame().right, f.filterer->ResetButton()->Frame().left + 1);
    EXPECT_EQ(f.filterer->List(), f.list);
}

TEST(ListFiltererTests, TypingFiltersOnEveryKeyAndKeepsParents)
{
    FiltererFixture f;
    EXPECT_EQ(f.shown(), "DKSSK[");
    f.startTyping();
    struct Step {
        const char* typed;
        const char* shown;
    };
    const Step steps[] = {
        {"k", "DKK"},     // Drums stays for its child Kick; the collapsed Synths opened
        {"i", "DKK"},
        {"c", "DKK"},
        {"ker", "K"},     // only Kicker; Drums goes with its child
        {"z", ""},        // nothing matches: every row hidden
    };
    std::string typed;
    for (const Step& step : steps) {
        f.window->TypeText(step.typed);
        typed += step.typed;
        EXPECT_STREQ(f.list->FilterText().String(), typed.c_str());
        EXPECT_EQ(f.shown(), step.shown) << typed;
    }
    EXPECT_TRUE(f.list->ItemAt(3)->IsExpanded()); // a filter text expands every row
    // Escape ends the edit with the text the field kept: empty, so every row shows.
    f.window->PressKey(kKeyEscape);
    EXPECT_FALSE(f.filterer->Field()->IsEditing());
    EXPECT_STREQ(f.list->FilterText().String(), "");
    EXPECT_EQ(f.shown(), "DKSSPK[");
}

TEST(ListFiltererTests, TypingIntoABusyWindowFiltersOnceTheLockIsFree)
{
    FiltererFixture f;
    f.run();
    f.startTyping();
    std::atomic<bool> held{false}, typed{false};
    std::thread holder([&] {
        f.window->LockWindow();
        held = true;
        // Typing must not wait for this lock; the deadline only keeps a failing test short.
        for (int32 i = 0; i < 200 && !typed; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        f.window->UnlockWindow();
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    f.window->TypeText("sn");
    typed = true;
    holder.join();
    EXPECT_TRUE(WaitUntil([&] { return f.filterText() == "sn"; }));
    f.window->LockWindow();
    EXPECT_EQ(f.shown(), "DS");
    f.window->UnlockWindow();
}

TEST(ListFiltererTests, ResetButtonShowsEveryRowAndLeavesThemExpanded)
{
    FiltererFixture f;
    f.startTyping();
    f.window->TypeText("pad");
    f.window->PressKey(kKeyReturn);
    EXPECT_STREQ(f.filterer->Field()->Text().String(), "pad");
    EXPECT_EQ(f.shown(), "SP");
    const PRect button = f.filterer->ResetButton()->Frame();
    f.click(PPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    EXPECT_STREQ(f.filterer->Field()->Text().String(), "");
    EXPECT_STREQ(f.list->FilterText().String(), "");
    EXPECT_EQ(f.shown(), "DKSSPK[");
    EXPECT_TRUE(f.list->ItemAt(3)->IsExpanded());
}

TEST(ListFiltererTests, BracketsAreSearchedAsShown)
{
    FiltererFixture f;
    f.startTyping();
    f.window->TypeText("[draft]");
    EXPECT_EQ(f.shown(), "[");
    f.window->PressKey(kKeyReturn);
    // The field shows the typed text, not markup.
    EXPECT_STREQ(f.filterer->Field()->Text().String(), "[draft]");
}

TEST(ListFiltererTests, WithoutAListInAWindowNothingIsFiltered)
{
    LoadTestFonts();
    UIList list(0);
    list.AddTextItem("one");
    UIListFilterer detached(&list);
    detached.Field()->SetText("zz");
    detached.Field()->NotifyTyping();
    EXPECT_STREQ(list.FilterText().String(), "");
    EXPECT_TRUE(list.ItemAt(0)->IsShown());
    EXPECT_STREQ(detached.Field()->Text().String(), "zz");

    UIListFilterer none(nullptr);
    none.Field()->SetText("zz");
    none.Field()->NotifyTyping();
    EXPECT_STREQ(none.Field()->Text().String(), "zz");
}

} // namespace
