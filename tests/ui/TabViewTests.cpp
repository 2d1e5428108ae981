// UITabView on the test window: hit tests on the tabs' shown pixels (transparent corners,
// the current tab on top of its neighbours), selecting, removing tabs, wrapping rows, equal
// widths, and replacing a page.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UITabView.h"

namespace {

UIElement* page(const char* name)
{
    return new UIElement(PRect(0, 0, 10, 10), name, UI_WILL_DRAW, 1, 64000, 1, 64000, 1, 0);
}

struct TabFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = page("root");
    UITabView* view;

    explicit TabFixture(uint32 options = 0, float width = 300, int32 tabs = 3)
    {
        window->SetRootElement(root, false, true, false);
        view = new UITabView(options);
        root->AddChild(view);
        view->MoveTo(PPoint(0, 0), false);
        view->ResizeTo(width, 200, false);
        const char* titles[] = {"General", "Metadata", "Tags", "Icon", "About"};
        for (int32 i = 0; i < tabs; i++)
            view->AddTab(titles[i], page(titles[i]));
        view->LayoutPages(view->Frame());
    }
    ~TabFixture() { delete window; }

    PPoint middleOf(int32 index) { return view->TabAt(index)->place.Center(); }
    void press(PPoint point) { view->MouseDown(point, 1, 1, 0); }
};

TEST(TabViewTests, TabsOverlapByFourPixelsAndHaveTransparentTopCorners)
{
    TabFixture f;
    for (int32 i = 0; i < 3; i++) {
        const UITabRecord* tab = f.view->TabAt(i);
        ASSERT_NE(tab->bitmap, nullptr);
        EXPECT_EQ(tab->place.Height(), f.view->StripHeight());
        EXPECT_EQ(tab->bitmap->PixelAt(PPoint(0, 0)) >> 24, 0u) << i;
        EXPECT_NE(tab->bitmap->PixelAt(PPoint(tab->place.Width() / 2, 1)) >> 24, 0u) << i;
        if (i > 0) {
            EXPECT_EQ(tab->place.left, f.view->TabAt(i - 1)->place.right - 4) << i;
        }
    }
}

TEST(TabViewTests, HitTestFindsOnlyShownTabPixels)
{
    TabFixture f;
    EXPECT_TRUE(f.view->LayeredElementHitTest(f.middleOf(1)));
    // The strip right of the last tab, the page and the first tab's corner pass through.
    EXPECT_FALSE(f.view->LayeredElementHitTest(PPoint(290, 2)));
    EXPECT_FALSE(f.view->LayeredElementHitTest(PPoint(150, 100)));
    EXPECT_FALSE(f.view->LayeredElementHitTest(PPoint(0, 0)));
    // The window's search asks the view before taking a press on the page area.
    EXPECT_NE(f.window->FindElement(PPoint(150, 100), false, true), f.view);
}

TEST(TabViewTests, PressSelectsTheTabUnderItsOpaquePixels)
{
    TabFixture f;
    f.press(f.middleOf(2));
    EXPECT_EQ(f.view->CurrentTab(), 2);
    EXPECT_FALSE(f.view->PageAt(2)->IsHidden());
    EXPECT_TRUE(f.view->PageAt(0)->IsHidden());
    // A transparent corner selects nothing there.
    f.press(PPoint(0, 0));
    EXPECT_EQ(f.view->CurrentTab(), 2);
    // In the overlap of tabs 1 and 2 the current tab (2) keeps the press; with tab 0
    // current the later tab (2) lies on top.
    const PRect second = f.view->TabAt(2)->place;
    const PPoint overlap(second.left + 2, second.Center().y);
    f.press(overlap);
    EXPECT_EQ(f.view->CurrentTab(), 2);
    f.view->SelectTab(0, false);
    f.press(overlap);
    EXPECT_EQ(f.view->CurrentTab(), 2);
}

TEST(TabViewTests, SelectTabClampsAndSkipsTheCurrentTab)
{
    TabFixture f;
    static int32 selections;
    selections = 0;
    f.view->SetOnSelect([](UITabView*, int32) { selections++; });
    f.view->SelectTab(7, false);
    EXPECT_EQ(f.view->CurrentTab(), 2);
    EXPECT_EQ(selections, 1);
    f.view->SelectTab(-1, false);
    EXPECT_EQ(f.view->CurrentTab(), 2);
    f.view->SelectTab(2, false);
    EXPECT_EQ(selections, 1);
    f.view->SelectTab(2, true);
    EXPECT_EQ(selections, 2);
}

TEST(TabViewTests, RemoveTabKeepsOrMovesTheCurrentTab)
{
    struct Case {
        int32 current;
        int32 removed;
        const char* currentPage;
    };
    // Tabs General, Metadata, Tags, Icon.
    const Case cases[] = {
        {3, 3, "Tags"},     // the current last tab: the new last tab
        {1, 1, "Tags"},     // the current tab in the middle: the next tab
        {2, 0, "Tags"},     // a tab before the current one: the same page stays current
        {1, 3, "Metadata"}, // a tab after it changes nothing
        {0, 0, "Metadata"},
    };
    for (const Case& c : cases) {
        TabFixture f(0, 300, 4);
        f.view->SelectTab(c.current, false);
        f.view->RemoveTab(c.removed);
        ASSERT_EQ(f.view->CountTabs(), 3);
        UIElement* current = f.view->PageAt(f.view->CurrentTab());
        EXPECT_STREQ(current->Name(), c.currentPage) << c.current << " " << c.removed;
        EXPECT_FALSE(current->IsHidden());
        EXPECT_EQ(f.view->FindTabByPageName(c.currentPage), f.view->CurrentTab());
    }
    TabFixture f;
    f.view->RemoveTab(5);
    EXPECT_EQ(f.view->CountTabs(), 3);
}

TEST(TabViewTests, WrappingTabsStartNewRowsButTheFirstNever)
{
    TabFixture narrow(TABVIEW_WRAP, 90, 5);
    EXPECT_GT(narrow.view->RowCount(), 1);
    EXPECT_EQ(narrow.view->StripHeight(),
        narrow.view->RowCount() * narrow.view->TabAt(0)->place.Height());
    EXPECT_EQ(narrow.view->TabAt(0)->place.left, 0);
    EXPECT_EQ(narrow.view->PageAt(0)->Frame().top, narrow.view->StripHeight());
    TabFixture tiny(TABVIEW_WRAP, 5, 1);
    EXPECT_EQ(tiny.view->RowCount(), 1);
}

TEST(TabViewTests, EqualWidthsMakeEveryTabAsWideAsTheWidest)
{
    TabFixture f(TABVIEW_EQUAL_WIDTHS);
    const float width = f.view->TabAt(1)->place.Width(); // "Metadata" is the widest
    for (int32 i = 0; i < 3; i++)
        EXPECT_EQ(f.view->TabAt(i)->place.Width(), width) << i;
}

TEST(TabViewTests, ReplacePageNeedsAWindowAndLeavesThePageWithTheCaller)
{
    UITabView loose(0);
    loose.AddTab("One", page("one"));
    UIElement* spare = page("spare");
    EXPECT_FALSE(loose.ReplacePage(0, spare));
    EXPECT_EQ(spare->Parent(), nullptr);
    delete spare;

    TabFixture f;
    UIElement* fresh = page("fresh");
    EXPECT_TRUE(f.view->ReplacePage(1, fresh));
    EXPECT_EQ(f.view->PageAt(1), fresh);
    EXPECT_EQ(fresh->Parent(), f.view);
    EXPECT_TRUE(fresh->IsHidden());
    UIElement* unused = page("unused");
    EXPECT_FALSE(f.view->ReplacePage(9, unused));
    delete unused;
}

} // namespace
