// The tab strip on the test window with a scripted mouse: adding, labelling, selecting and
// removing tabs, the id bits, the parent-folder and close buttons, scrolling (hold, glide,
// double clicks, bringing a tab into view), reordering by dragging, and the selection by a
// drag resting on a tab, also when the tab is closed before that selection runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/BrowserPreferences.h"
#include "browser/UIModernTabs.h"
#include "core/PMessage.h"
#include "draw/RichText.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Runs a real tab strip in a test window whose mouse positions and buttons come from a script, so
// presses that poll the mouse until release finish inside one MouseDown() call. The Strip fixture
// builds window, root and strip, sets the container to an exact width and adds tabs of exactly 100
// pixels, which lets scroll offsets and swap points be worked out by hand. Tabs are told apart by
// small numbers passed as their pointers, and order() turns these into letters. Callbacks of the
// strip record what it reports.
constexpr int32 kEditorFlags = 0xF7;
const char* const kLongName = "a folder with a name far too long for one hundred pixels ";

// Records the strip's scroll offset at every mouse poll and at every redraw request.
class RecordingWindow : public TestWindow {
public:
    RecordingWindow() : TestWindow(PRect(0, 0, 700, 200)) {}
    void GetMouse(PPoint* position, int32* buttons) override
    {
        TestWindow::GetMouse(position, buttons);
        if (strip != nullptr)
            pollOffsets.push_back(strip->ScrollOffset());
    }
    void RequestRedraw(PRect rect) override
    {
        TestWindow::RequestRedraw(rect);
        // Several requests at one offset count once, so the list holds the distinct positions the
        // tabs passed through, in order.
        if (strip != nullptr && (redrawOffsets.empty() || redrawOffsets.back() != strip->ScrollOffset()))
            redrawOffsets.push_back(strip->ScrollOffset());
    }
    // Null until a test sets it, which keeps the polls and redraws of the set-up out of both
    // lists.
    UIModernTabs* strip = nullptr;
    std::vector<float> pollOffsets;
    std::vector<float> redrawOffsets;
};

struct Strip {
    RecordingWindow* window = new RecordingWindow();
    UIElement* root = new UIElement(PRect(0, 0, 700, 200), "root", 0, 700, 700, 200, 200, 1, 0);
    UIModernTabs* strip;
    float iconWidth = 0;

    explicit Strip(int32 flags = kEditorFlags)
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        strip = new UIModernTabs(flags);
        root->AddChild(strip);
        setContainerWidth(400);
    }
    // The window is shown but not run by this fixture, so it is deleted here directly.
    ~Strip() { delete window; }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    // Lays the strip out so that the tab container is width pixels wide.
    void setContainerWidth(float width)
    {
        UIWindowLocker locker(window, false);
        strip->CalculateLimits();
        // The first pass with a provisional size is there to learn the icon width. The second adds
        // three such widths for the buttons beside the container: for 400 pixels of tabs the strip
        // becomes 400 plus three icons wide.
        strip->SetFrame(PRect(0, 0, 100, 20));
        strip->Layout(100, 20);
        iconWidth = strip->ScrollLeftButton()->Frame().Width();
        const float height = strip->Frame().Height();
        strip->SetFrame(PRect(0, 0, width + 3 * iconWidth, height));
        strip->Layout(width + 3 * iconWidth, height);
    }
    // Tabs of exactly 100 pixels (long names cut by the width limit), pointers 1, 2, ...
    void addWideTabs(int32 count, bool select = true)
    {
        for (int32 i = 0; i < count; i++) {
            const std::string title = std::string("/s/") + kLongName + std::to_string(i);
            // The number comes from the current tab count, so a second call goes on where the
            // first stopped. After a removal it could repeat a number still in use, so add all
            // tabs before removing some.
            strip->AddTab(title.c_str(), nullptr, pointer(strip->CountTabs() + 1), select, true, 100,
                strip->FreeTabBit(), false);
        }
    }
    // The number serves as an identity only; the tests compare it and do not dereference it.
    static void* pointer(int32 n) { return reinterpret_cast<void*>(intptr_t(n)); }
    PRect tabFrame(int32 index) { return strip->TabAt(index)->button->Frame(); }
    std::string order()
    {
        std::string text;
        // Number 1 gives 'A' and 3 gives 'C'. The result reads as letters only for numbers 1 to
        // 26, and a null pointer has no letter.
        for (int32 i = 0; i < strip->CountTabs(); i++)
            text += char('A' - 1 + int32(reinterpret_cast<intptr_t>(strip->TabPointerAt(i))));
        return text;
    }
    void click(UIButton* button, int32 clicks = 1)
    {
        // The centre is taken first because the click may move or remove the button. The script
        // must be in place before MouseDown(), which may poll the mouse, and it must end with a
        // release. Nothing touches the button after MouseUp(), since a close button goes away with
        // its tab.
        const PPoint centre = button->Frame().Center();
        window->ScriptMouse({{centre, 1}, {centre, 0}});
        button->MouseDown(centre, 1, clicks, 0);
        button->MouseUp(centre);
    }
};

TEST(TabStripTests, TabsAreAddedLabelledAndSelected)
{
    Strip f;
    UIElement* page = new UIElement(PRect(0, 300, 10, 310), "page", 0, 1, 10, 1, 10, 0, 0);
    f.root->AddChild(page);
    std::vector<int32> selected;
    f.strip->onTabSelected = [&](UIModernTabs*, int32 index) { selected.push_back(index); };

    // A first tab added without select leaves no current tab and its page hidden.
    f.strip->AddTab("/a/b/Drums", page, Strip::pointer(1), false, true, 320, 1, false);
    EXPECT_EQ(f.strip->CurrentTab(), -1);
    EXPECT_TRUE(page->IsHidden());
    EXPECT_TRUE(selected.empty());
    // An index past the end selects the last tab: 7 becomes 0 with one tab. This also shows the
    // page and reports the selection once.
    f.strip->SelectTab(7);
    EXPECT_EQ(f.strip->CurrentTab(), 0);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_EQ(selected, std::vector<int32>{0});

    struct Case {
        const char* title;
        bool fullTitle;
        const char* label;
    };
    // The label is what follows the last slash. "/" alone stays whole, a slash at the end leaves
    // an empty label, and a title without a slash is kept. The full-title flag turns the
    // shortening off.
    const Case cases[] = {
        {"/a/b/Drums", false, "Drums"},
        {"/", false, "/"},
        {"/Samples/", false, ""},
        {"#drives", false, "#drives"},
        {"/a/b/Drums", true, "/a/b/Drums"},
        {"/x/[b]old", false, "[b]old"},
    };
    for (const Case& c : cases) {
        f.strip->AddTab(c.title, nullptr, nullptr, false, false, 320, 1, c.fullTitle);
        const UIModernTabs::TabInfo* tab = f.strip->TabAt(f.strip->CountTabs() - 1);
        // Label and help text hold escaped text, so the brackets of "[b]old" show as characters
        // instead of acting as markup.
        EXPECT_STREQ(tab->button->Label(), RichText::Escape(c.label).String()) << c.title;
        EXPECT_STREQ(tab->button->HelpText(), RichText::Escape(c.title).String()) << c.title;
        EXPECT_TRUE(tab->hidden) << c.title;
    }
    EXPECT_EQ(f.strip->CurrentTab(), 0);

    // A new title shows whole although the strip shows folder names.
    f.strip->SetTabTitle(Strip::pointer(1), "/a/b/Loops");
    EXPECT_STREQ(f.strip->TabAt(0)->button->Label(), "/a/b/Loops");
    EXPECT_STREQ(f.strip->TabAt(0)->title.String(), "/a/b/Loops");
    // A pointer that belongs to no tab changes nothing.
    f.strip->SetTabTitle(Strip::pointer(99), "/nowhere");
    // This call labels the existing tabs anew, so the whole title set above is shortened as well.
    f.strip->ShowFullPaths(false);
    EXPECT_STREQ(f.strip->TabAt(0)->button->Label(), "Loops");
    EXPECT_STREQ(f.strip->TabAt(1)->button->Label(), "Drums");

    // Next and previous stop at the ends.
    f.strip->PreviousTab();
    EXPECT_EQ(f.strip->CurrentTab(), 0);
    f.strip->NextTab();
    EXPECT_EQ(f.strip->CurrentTab(), 1);
    // The button's value marks the current tab, so exactly one of these two may be 1.
    EXPECT_EQ(f.strip->TabAt(1)->button->Value(), 1);
    EXPECT_EQ(f.strip->TabAt(0)->button->Value(), 0);
    f.strip->SelectTab(f.strip->CountTabs() - 1);
    f.strip->NextTab();
    EXPECT_EQ(f.strip->CurrentTab(), f.strip->CountTabs() - 1);
    EXPECT_TRUE(page->IsHidden());
    EXPECT_EQ(f.strip->FindTabIndexWithPointer(Strip::pointer(1)), 0);
    // The tabs of the table were added with null pointers, so number 5 belongs to none.
    EXPECT_EQ(f.strip->FindTabIndexWithPointer(Strip::pointer(5)), -1);
    EXPECT_EQ(f.strip->TabPointerAt(-1), nullptr);
    EXPECT_EQ(f.strip->TabElementAt(99), nullptr);
}

// Removes one tab from strips of different lengths and checks that tab list, container and page
// stack shrink together. The current index must still name a shown page, or be -1 when nothing is
// left.
TEST(TabStripTests, RemovingSelectsTheNeighbourAndFreesTheElement)
{
    struct Case {
        int32 tabs;
        int32 removed;
        int32 current;
        std::string order;
    };
    // Tab 1 is selected before each removal. Taking tab 0 away moves B from index 1 to 0, taking
    // tab 2 away leaves B at 1, and the indices 3 and -1 lie outside the strip and remove nothing.
    const Case cases[] = {
        {3, 2, 1, "AB"},
        {3, 0, 0, "BC"},
        {1, 0, -1, ""},
        {3, 3, 1, "ABC"},
        {3, -1, 1, "ABC"},
    };
    for (const Case& c : cases) {
        Strip f;
        auto* stack = new UIStackView();
        f.root->AddChild(stack);
        f.strip->stackView = stack;
        for (int32 i = 0; i < c.tabs; i++) {
            UIElement* page = new UIElement(PRect(0, 0, 10, 10), "page", 0, 1, 10, 1, 10, 0, 0);
            stack->AddChild(page);
            f.strip->AddTab("/t", page, Strip::pointer(i + 1), true, true, 320, f.strip->FreeTabBit(), false);
        }
        // With a single tab this index is past the end and selects tab 0.
        f.strip->SelectTab(1);
        f.strip->RemoveTab(c.removed);
        EXPECT_EQ(f.strip->CurrentTab(), c.current) << c.tabs << " remove " << c.removed;
        EXPECT_EQ(f.order(), c.order) << c.tabs << " remove " << c.removed;
        // The page leaves the stack with its tab, so as many children remain as there are letters
        // in the order.
        EXPECT_EQ(stack->CountChildren(), int32(c.order.size()));
        EXPECT_EQ(f.strip->Container()->CountChildren(), int32(c.order.size()));
        if (c.current >= 0) {
            EXPECT_EQ(stack->ShownElement(), f.strip->TabElementAt(c.current));
        }
    }
}

// Checks where the two small buttons of a tab sit and what they report. The parent button is
// optional per tab, the close button is present on the tabs used here.
TEST(TabStripTests, TheCloseAndParentButtonsTellTheOwner)
{
    Strip f;
    std::vector<std::string> told;
    f.strip->onCloseTab = [&](UIModernTabs* strip, int32 index) {
        told.push_back("close " + std::to_string(index) + " of " + std::to_string(strip->CountTabs()));
    };
    f.strip->onParentFolder = [&](UIModernTabs*, int32 index) { told.push_back("parent " + std::to_string(index)); };
    f.strip->AddTab("/a/b", nullptr, Strip::pointer(1), true, true, 320, 1, false);
    f.strip->AddTab("#drives", nullptr, Strip::pointer(2), true, false, 320, 2, false);
    f.strip->AddTab("/c/d", nullptr, Strip::pointer(3), true, true, 320, 4, false);

    // A tab added without a parent button never shows one.
    f.strip->ShowParentButton(Strip::pointer(2), true);
    const UIModernTabs::TabInfo* special = f.strip->TabAt(1);
    EXPECT_EQ(special->parentButton, nullptr);
    // The one child is the close button.
    EXPECT_EQ(special->button->CountChildren(), 1);
    // The gap to the right edge follows the font: a line height of 17 gives 5.1, rounded down to 5
    // pixels.
    const float inset = std::floor(0.3f * FontManager::Get()->LineHeight(nullptr, nullptr));
    EXPECT_EQ(special->closeButton->Frame().right, special->button->Frame().right - inset);

    // A hidden parent button keeps out of sight; shown again it sits at the tab's left.
    UIButton* parent = f.strip->TabAt(2)->parentButton;
    ASSERT_NE(parent, nullptr);
    f.strip->ShowParentButton(Strip::pointer(3), false);
    // Hiding works by moving the button out of the tab to x = -200, so it stays a child and keeps
    // its pointer.
    EXPECT_EQ(parent->Frame().left, -200);
    f.strip->ShowParentButton(Strip::pointer(3), true);
    EXPECT_GT(parent->Frame().left, f.tabFrame(2).left);
    EXPECT_LT(parent->Frame().right, f.tabFrame(2).Center().x);
    EXPECT_GT(f.strip->TabAt(2)->closeButton->Frame().left, f.tabFrame(2).Center().x);
    EXPECT_LT(f.strip->TabAt(2)->closeButton->Frame().right, f.tabFrame(2).right);

    f.click(parent);
    f.click(f.strip->TabAt(0)->closeButton);
    // The close report still counts three tabs, so the owner is told before the tab goes. The
    // callback here only takes notes; the strip itself removes the tab, as the order below shows.
    EXPECT_EQ(told, (std::vector<std::string>{"parent 2", "close 0 of 3"}));
    EXPECT_EQ(f.order(), "BC");
}

// Each tab holds one bit of a 32-bit number. Tabs are given bits 0 to 31 in turn, after which none
// is free.
TEST(TabStripTests, IdBitsAreTheLowestFreeAndWrapToOne)
{
    Strip f;
    for (int32 i = 0; i < 32; i++) {
        const uint32 bit = f.strip->FreeTabBit();
        EXPECT_EQ(bit, 1u << i);
        f.strip->AddTab("/t", nullptr, Strip::pointer(i + 1), false, false, 50, bit, false);
    }
    // With all 32 bits taken the answer is 1 again, although tab 0 holds it; a bit is unique only
    // among up to 32 tabs.
    EXPECT_EQ(f.strip->FreeTabBit(), 1u);
    // Clearing the bit of tab 4 makes 1 << 4 the lowest free one. Index 99 names no tab and is
    // ignored.
    f.strip->SetTabIdBit(4, 0);
    f.strip->SetTabIdBit(99, 0);
    EXPECT_EQ(f.strip->FreeTabBit(), 1u << 4);
}

TEST(TabStripTests, ScrollButtonsAreOffAndTheOffsetBackAtZeroWhenTheTabsFit)
{
    Strip f;
    // Five tabs take 500 pixels, so 140 stick out and the end of the scroll range is -140.
    f.setContainerWidth(360);
    f.addWideTabs(5);
    EXPECT_TRUE(f.strip->ScrollRightButton()->IsEnabled());
    f.click(f.strip->ScrollRightButton(), 2);
    EXPECT_EQ(f.strip->ScrollOffset(), -140);
    EXPECT_EQ(f.tabFrame(4).right, 360);
    for (int32 i = 0; i < 3; i++)
        f.strip->RemoveTab(0);
    EXPECT_FALSE(f.strip->ScrollLeftButton()->IsEnabled());
    EXPECT_FALSE(f.strip->ScrollRightButton()->IsEnabled());
    // The two tabs left take 200 of 360 pixels. Laying out again must bring the offset to 0, or
    // the tabs would stay shifted out to the left.
    f.strip->LayoutTabs(-1);
    EXPECT_EQ(f.strip->ScrollOffset(), 0);
    EXPECT_EQ(f.tabFrame(0).left, 0);
}

// Holding the button steps 8 pixels at the press and every 10 ms (one poll after each 10 ms
// wait, one more before the next step); after the release the tabs glide 60 pixels in 16
// steps, never past the end.
TEST(TabStripTests, HoldingScrollRightStepsThenGlidesUpToTheEnd)
{
    struct Case {
        float overhang;
        std::vector<float> redraws;
    };
    // The hold reaches -24, and the glide aims 60 further, at -84, in steps that shrink from 7
    // pixels to 1. With 40 pixels of overhang it stops at -40 instead. The last number of each
    // list is the resting offset.
    const Case cases[] = {
        {400, {0, -8, -16, -24, -31, -38, -45, -51, -56, -61, -66, -70, -73, -76, -79, -81, -82, -83, -84}},
        {40, {0, -8, -16, -24, -31, -38, -40}},
    };
    for (const Case& c : cases) {
        Strip f;
        f.setContainerWidth(500 - c.overhang);
        f.addWideTabs(5);
        // Adding the tabs selected the last one and scrolled to it. Selecting the first puts the
        // offset back to 0 before recording starts.
        f.strip->SelectTab(0);
        f.window->strip = f.strip;
        UIButton* right = f.strip->ScrollRightButton();
        const PPoint centre = right->Frame().Center();
        // Six held polls and a release make seven polls. The first comes before any step, then two
        // follow each of the three steps, which gives 0, -8, -8, -16, -16, -24, -24.
        std::vector<std::pair<PPoint, int32>> script(6, {centre, 1});
        script.push_back({centre, 0});
        f.window->ScriptMouse(script);
        right->MouseDown(centre, 1, 1, 0);
        EXPECT_EQ(f.window->pollOffsets, (std::vector<float>{0, -8, -8, -16, -16, -24, -24})) << c.overhang;
        EXPECT_EQ(f.window->redrawOffsets, c.redraws) << c.overhang;
        // The button must not stay pressed once the glide is over.
        EXPECT_EQ(right->Value(), 0);
        EXPECT_GE(f.tabFrame(4).right, f.strip->Container()->Frame().right);
    }
}

TEST(TabStripTests, DoubleClicksJumpToTheEnds)
{
    Strip f;
    f.setContainerWidth(250);
    f.addWideTabs(5);
    // Adding selects each tab in turn, so the strip is already at its end: 500 pixels of tabs in
    // 250 give -250.
    EXPECT_EQ(f.strip->ScrollOffset(), -250);
    f.click(f.strip->ScrollLeftButton(), 2);
    EXPECT_EQ(f.strip->ScrollOffset(), 0);
    EXPECT_EQ(f.strip->ScrollLeftButton()->Value(), 0);
    f.click(f.strip->ScrollRightButton(), 2);
    EXPECT_EQ(f.strip->ScrollOffset(), -250);
}

TEST(TabStripTests, SelectingAPartlyHiddenTabScrollsItToTheNearerEdge)
{
    Strip f;
    f.setContainerWidth(250);
    f.addWideTabs(5, false);
    struct Case {
        int32 tab;
        float offset;
    };
    // Tab 2 lies across the right edge, then tab 0 across the left one; tab 1 is in view.
    const Case cases[] = {{2, -50}, {0, 0}, {1, 0}, {4, -250}, {3, -250}, {2, -200}};
    for (const Case& c : cases) {
        f.strip->SelectTab(c.tab);
        EXPECT_EQ(f.strip->ScrollOffset(), c.offset) << c.tab;
    }
}

// The second of three 100-pixel tabs, dragged right, swaps with the third once the mouse
// passes x = 200, the middle between its left edge and the third tab's right edge.
TEST(TabStripTests, DraggingATabPastTheMiddleSwapsIt)
{
    struct Case {
        float x;
        std::string order;
    };
    // To the left the middle lies between the first tab's left edge and the second's right edge,
    // at x = 100. Both limits are exclusive: 200 and 100 leave the order alone, 201 and 99 swap.
    const Case cases[] = {{200, "ABC"}, {201, "ACB"}, {99, "BAC"}, {100, "ABC"}};
    for (const Case& c : cases) {
        Strip f;
        f.addWideTabs(3);
        int32 reordered = 0;
        f.strip->onTabsReordered = [&](UIModernTabs*) { reordered++; };
        UIButton* second = f.strip->TabAt(1)->button;
        const PPoint press(150, 10);
        f.window->ScriptMouse({{press, 1}, {PPoint(160, 10), 1}, {PPoint(160, 10), 1}, {PPoint(c.x, 10), 1},
            {PPoint(c.x, 10), 0}});
        // The whole drag runs inside this call, up to the scripted release, so no MouseUp()
        // follows.
        second->MouseDown(press, 1, 1, 0);
        EXPECT_EQ(f.order(), c.order) << c.x;
        // The report comes once per finished drag, also when the order ends as it began.
        EXPECT_EQ(reordered, 1);
        // The third tab was current before the press, so the dragged tab has become the selected
        // one and stays so at its new index.
        EXPECT_EQ(f.strip->CurrentTab(), f.strip->FindTabIndexWithPointer(Strip::pointer(2)));
        for (int32 i = 0; i < 3; i++) {
            // After the drop the tabs sit side by side again, and the container's children follow
            // the tab order.
            EXPECT_EQ(f.tabFrame(i).left, 100 * i) << c.x;
            EXPECT_EQ(f.strip->Container()->ChildAt(i), f.strip->TabAt(i)->button) << c.x;
        }
        // A layer left over after the drag would show up here.
        EXPECT_EQ(f.window->CountLayers(), 0);
    }
}

// A drag resting on a tab selects it from a thread of its own; a tab closed before that
// thread runs is left alone (and its freed button never touched).
TEST(TabStripTests, ADragRestingOnATabSelectsItUnlessTheTabIsGone)
{
    // A short wait keeps the test quick. The preference is shared by the whole program, so it gets
    // its usual value back at the end.
    GetBrowserPreferences().dragOverMenusWait = 1000;
    for (bool closedFirst : {false, true}) {
        Strip f;
        std::mutex lock;
        std::vector<std::function<void()>> jobs;
        // The job is only stored, not run, so the test decides whether the tab is closed before
        // it. The lock is needed because the strip may hand the job over from another thread while
        // the test looks at the list.
        f.strip->runAsync = [&](std::function<void()> job) {
            std::lock_guard<std::mutex> guard(lock);
            jobs.push_back(std::move(job));
            return P_OK;
        };
        f.addWideTabs(3);
        PMessage dragged('_DRP');
        UIButton* second = f.strip->TabAt(1)->button;
        second->MouseMoved(second->Frame().Center(), UI_ENTERED, &dragged);
        ASSERT_TRUE(WaitUntil([&] {
            std::lock_guard<std::mutex> guard(lock);
            return !jobs.empty();
        }));
        // The wait has ended but the job has not run, so the last added tab is still current.
        EXPECT_EQ(f.strip->CurrentTab(), 2);
        if (closedFirst)
            f.strip->RemoveTab(1);
        std::thread runner(jobs.front());
        // Joining first makes sure the job is done before the selection is read.
        runner.join();
        // Closing tab 1 selected the tab after it; the late job leaves that selection.
        EXPECT_EQ(f.strip->TabPointerAt(f.strip->CurrentTab()), Strip::pointer(closedFirst ? 3 : 2)) << closedFirst;
        EXPECT_EQ(f.order(), closedFirst ? "AC" : "ABC");
    }
    GetBrowserPreferences().dragOverMenusWait = 500000;
}

// The callback removes tabs while SelectTab() is still at work on one of them, so the strip has to
// settle on an index that still exists.
TEST(TabStripTests, ANotificationThatClosesTabsLeavesTheLastSelected)
{
    Strip f;
    f.addWideTabs(4);
    bool closing = true;
    f.strip->onTabSelected = [&](UIModernTabs* strip, int32) {
        if (closing) {
            // Cleared before the removals, because RemoveTab() may select another tab and so call
            // this function again.
            closing = false;
            strip->RemoveTab(3);
            strip->RemoveTab(2);
        }
    };
    f.strip->SelectTab(3);
    EXPECT_EQ(f.order(), "AB");
    // Tabs 3 and 2 are gone, so the index asked for no longer exists and the last remaining tab,
    // 1, is current.
    EXPECT_EQ(f.strip->CurrentTab(), 1);
}

// Press and release must give a single report that carries the mouse button and the modifiers of
// the press.
TEST(TabStripTests, TheNewTabButtonReportsItsClick)
{
    Strip f;
    std::vector<std::pair<int32, int32>> clicks;
    f.strip->onNewTabClicked = [&](UIModernTabs*, UIButton* button, int32 buttons, int32 modifiers) {
        EXPECT_EQ(button, f.strip->NewTabButton());
        clicks.push_back({buttons, modifiers});
    };
    UIButton* button = f.strip->NewTabButton();
    const PPoint centre = button->Frame().Center();
    f.window->ScriptMouse({{centre, 2}, {centre, 0}});
    // Button 2 with modifiers 2; the script above holds the same button, so the press and the
    // polled state agree.
    button->MouseDown(centre, 2, 1, 2);
    button->MouseUp(centre);
    EXPECT_EQ(clicks, (std::vector<std::pair<int32, int32>>{{2, 2}}));
    EXPECT_EQ(f.strip->NewTabButtonFrame(), button->Frame());
    // The new-tab button ends exactly where the left scroll button begins.
    EXPECT_EQ(button->Frame().right, f.strip->ScrollLeftButton()->Frame().left);
}

} // namespace
