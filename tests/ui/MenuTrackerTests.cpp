// The drawn pop-up menu apart from SDL: row layout agreeing with item frames, painting,
// and the modal run driven by pointer and keys (sub-menus, placement on the screen).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/ui/WidgetTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/platform/MenuTracker.h"
#include "ui/widgets/MenuMetrics.h"
#include "ui/widgets/UIPopUp.h"

namespace {

class RecordingView : public MenuTrackerView {
public:
    void LevelOpened(int32 level) override { events.push_back("open " + std::to_string(level)); }
    void LevelClosed(int32 level) override { events.push_back("close " + std::to_string(level)); }
    void LevelChanged(int32 level) override { changes++; (void)level; }
    std::vector<std::string> events;
    int32 changes = 0;
};

// "Open", "Save", a separator, a disabled "Gone", "Recent" opening "a.wav" and "b.wav".
struct TestMenu {
    TestMenu()
    {
        LoadTestFonts();
        menu.AddItems("Open|Save|-|-Gone");
        auto* recent = new UIPopUp();
        recent->AddItems("a.wav|b.wav");
        menu.AddSubmenu("Recent", recent);
    }
    UIMenuItem* item(int32 index) { return menu.ItemAt(index); }
    UIMenuItem* sub(int32 index) { return menu.ItemAt(4)->Submenu()->ItemAt(index); }
    UIPopUp menu;
};

const PRect kScreen(0, 0, 800, 600);

// The centre of a row of a level, in screen points.
PPoint rowCentre(const MenuTracker& tracker, int32 level, int32 row)
{
    const MenuTracker::Level& shown = tracker.LevelAt(level);
    const PRect frame = shown.layout.RowAt(row).frame;
    return PPoint(shown.origin.x + (frame.left + frame.right) / 2,
        shown.origin.y + (frame.top + frame.bottom) / 2);
}

} // namespace

TEST(DrawnMenu, RowsLieWhereItemFramesSayAndLabelsLoseTheirMarkers)
{
    LoadTestFonts();
    UIPopUp menu;
    menu.AddItem(new UIMenuItem("Copy & paste", uint32(0), 's', UIMenuItem::kCtrl | UIMenuItem::kShift));
    menu.AddSeparator();
    menu.AddItems("Plain|A much longer label than the minimum width allows for");
    MenuLayout layout(&menu);
    ASSERT_EQ(layout.CountRows(), 4);
    const float first = layout.RowAt(0).frame.top;
    for (int32 i = 0; i < 4; i++) {
        const PRect frame = layout.RowAt(i).frame;
        EXPECT_EQ(frame.top - first, menu.ItemAt(i)->ScreenFrame().top) << i;
        EXPECT_EQ(frame.Height(), menu.ItemAt(i)->ScreenFrame().Height()) << i;
    }
    EXPECT_EQ(layout.RowAt(1).frame.Height(), MenuMetrics::kSeparatorHeight);
    EXPECT_STREQ(layout.RowAt(0).label.String(), "Copy & paste");
    EXPECT_STREQ(layout.RowAt(0).shortcut.String(), "Ctrl-Shift-s");
    EXPECT_GT(layout.Width(), MenuMetrics::kMinWidth + 2);
    EXPECT_EQ(layout.Height(), 3 * MenuMetrics::kItemHeight + MenuMetrics::kSeparatorHeight + 2);
    EXPECT_EQ(layout.RowAtPoint(PPoint(5, first + 1)), 0);
    EXPECT_EQ(layout.RowAtPoint(PPoint(0, first + 1)), -1); // the border
    EXPECT_FALSE(layout.IsSelectable(1));

    PString label, shortcut;
    MenuLayout::SplitDisplayLabel("&File && more\tAlt-Space", &label, &shortcut);
    EXPECT_STREQ(label.String(), "File & more");
    EXPECT_STREQ(shortcut.String(), "Alt-Space");
}

TEST(DrawnMenu, PaintsTheHighlightAndTheCheckMark)
{
    TestMenu test;
    test.item(1)->SetMarked(true);
    MenuLayout layout(&test.menu);
    PBitmap bitmap(PRect(0, 0, float(layout.Width()), float(layout.Height())), 4);
    layout.Draw(bitmap, 0);
    const PRect first = layout.RowAt(0).frame;
    const uint32 selection = bitmap.GetPixel(int32(first.right) - 3, int32(first.top) + 1);
    const uint32 background = bitmap.GetPixel(int32(first.right) - 3, int32(first.bottom) + 1);
    EXPECT_NE(selection, background);
    // The check mark of the marked second row, in the column left of the label.
    const PRect second = layout.RowAt(1).frame;
    int32 inked = 0;
    for (int32 y = int32(second.top); y < int32(second.bottom); y++) {
        for (int32 x = 2; x < 20; x++)
            inked += bitmap.GetPixel(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(inked, 6);
    // A disabled row is never highlighted.
    layout.Draw(bitmap, 3);
    const PRect gone = layout.RowAt(3).frame;
    EXPECT_EQ(bitmap.GetPixel(int32(gone.right) - 3, int32(gone.top) + 1), background);
}

TEST(DrawnMenu, TheReleaseOfTheOpeningPressChoosesNothing)
{
    TestMenu test;
    RecordingView view;
    MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    EXPECT_EQ(view.events, (std::vector<std::string>{"open 0"}));
    const PPoint open = rowCentre(tracker, 0, 0);
    tracker.PointerMoved(open);
    EXPECT_EQ(tracker.ButtonUp(open), MenuTracker::Outcome::kOpen);
    // Moving on to "Save" and letting go there chooses it.
    tracker.PointerMoved(rowCentre(tracker, 0, 1));
    EXPECT_EQ(tracker.LevelAt(0).highlighted, 1);
    EXPECT_EQ(tracker.ButtonUp(rowCentre(tracker, 0, 1)), MenuTracker::Outcome::kChosen);
    EXPECT_EQ(tracker.Chosen(), test.item(1));
    EXPECT_EQ(view.events.back(), "close 0");
}

TEST(DrawnMenu, ClicksChooseEnabledItemsAndAPressOutsideDismisses)
{
    TestMenu test;
    RecordingView view;
    MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    // The separator and the disabled item take no choice.
    for (int32 row : {2, 3}) {
        tracker.ButtonDown(rowCentre(tracker, 0, row));
        EXPECT_EQ(tracker.LevelAt(0).highlighted, -1);
        EXPECT_EQ(tracker.ButtonUp(rowCentre(tracker, 0, row)), MenuTracker::Outcome::kOpen);
    }
    EXPECT_EQ(tracker.ButtonDown(PPoint(20, 20)), MenuTracker::Outcome::kDismissed);
    EXPECT_EQ(tracker.Chosen(), nullptr);
    EXPECT_EQ(tracker.CountLevels(), 0);
}

TEST(DrawnMenu, KeysMoveOverChoosableItemsOnly)
{
    struct Case {
        std::vector<int32> keys;
        int32 chosenIndex; // -1: dismissed
    };
    const std::vector<Case> cases = {
        {{kKeyDown, kKeyDown, kKeyReturn}, 1},
        {{kKeyDown, kKeyDown, kKeyDown, kKeySpace}, -2}, // "Recent" opens, nothing chosen
        {{kKeyUp, kKeyUp, kKeyReturn}, 1},               // from nothing: last, then back
        {{kKeyEnd, kKeyDown, kKeyReturn}, 0},            // wraps round
        {{kKeyHome, kKeyEscape}, -1},
        {{kKeyReturn, kKeyEscape}, -1}, // Return with nothing highlighted does nothing
    };
    for (const Case& c : cases) {
        TestMenu test;
        RecordingView view;
        MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
        tracker.Start();
        MenuTracker::Outcome outcome = MenuTracker::Outcome::kOpen;
        for (int32 key : c.keys)
            outcome = tracker.KeyDown(key);
        if (c.chosenIndex >= 0) {
            EXPECT_EQ(outcome, MenuTracker::Outcome::kChosen);
            EXPECT_EQ(tracker.Chosen(), test.item(c.chosenIndex));
        } else if (c.chosenIndex == -1) {
            EXPECT_EQ(outcome, MenuTracker::Outcome::kDismissed);
        } else {
            EXPECT_EQ(outcome, MenuTracker::Outcome::kOpen);
            EXPECT_EQ(tracker.CountLevels(), 2);
        }
    }
}

TEST(DrawnMenu, SubmenusOpenBesideTheirItemAndCloseLevelByLevel)
{
    TestMenu test;
    RecordingView view;
    MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    // Pointing at "Recent" opens its sub-menu at the item's height, right of the menu.
    tracker.PointerMoved(rowCentre(tracker, 0, 4));
    ASSERT_EQ(tracker.CountLevels(), 2);
    const PRect parent = tracker.LevelFrame(0);
    const PRect child = tracker.LevelFrame(1);
    EXPECT_LT(child.left, parent.right);
    EXPECT_GT(child.left, parent.right - 10);
    EXPECT_EQ(child.top, parent.top + test.item(4)->ScreenFrame().top);
    EXPECT_EQ(tracker.LevelAt(1).highlighted, -1);
    // Keys stay with the parent until Right enters the sub-menu.
    tracker.KeyDown(kKeyRight);
    EXPECT_EQ(tracker.LevelAt(1).highlighted, 0);
    tracker.KeyDown(kKeyDown);
    EXPECT_EQ(tracker.LevelAt(1).highlighted, 1);
    tracker.KeyDown(kKeyLeft);
    EXPECT_EQ(tracker.CountLevels(), 1);
    EXPECT_EQ(tracker.LevelAt(0).highlighted, 4);
    // Return opens it again with its first item highlighted; Escape closes one level.
    tracker.KeyDown(kKeyReturn);
    ASSERT_EQ(tracker.CountLevels(), 2);
    EXPECT_EQ(tracker.LevelAt(1).highlighted, 0);
    EXPECT_EQ(tracker.KeyDown(kKeyEscape), MenuTracker::Outcome::kOpen);
    EXPECT_EQ(tracker.CountLevels(), 1);
    // Moving on to another item closes the sub-menu; a click in it chooses its item.
    tracker.PointerMoved(rowCentre(tracker, 0, 4));
    tracker.PointerMoved(rowCentre(tracker, 1, 1));
    EXPECT_EQ(tracker.LevelAt(0).highlighted, 4);
    tracker.PointerMoved(rowCentre(tracker, 0, 0));
    EXPECT_EQ(tracker.CountLevels(), 1);
    tracker.PointerMoved(rowCentre(tracker, 0, 4));
    tracker.ButtonDown(rowCentre(tracker, 1, 1));
    EXPECT_EQ(tracker.ButtonUp(rowCentre(tracker, 1, 1)), MenuTracker::Outcome::kChosen);
    EXPECT_EQ(tracker.Chosen(), test.sub(1));
    EXPECT_EQ(view.events, (std::vector<std::string>{"open 0", "open 1", "close 1", "open 1",
                               "close 1", "open 1", "close 1", "open 1", "close 1", "close 0"}));
}

TEST(DrawnMenu, LevelsStayOnTheScreen)
{
    TestMenu test;
    RecordingView view;
    // Opened near the bottom right corner: moved up and left to fit.
    MenuTracker tracker(&test.menu, PPoint(790, 590), kScreen, &view);
    tracker.Start();
    const PRect frame = tracker.LevelFrame(0);
    EXPECT_EQ(frame.right, kScreen.right);
    EXPECT_EQ(frame.bottom, kScreen.bottom);
    // No room on the right: the sub-menu opens on the left of its parent.
    tracker.PointerMoved(rowCentre(tracker, 0, 4));
    ASSERT_EQ(tracker.CountLevels(), 2);
    EXPECT_LT(tracker.LevelFrame(1).left, frame.left);
    EXPECT_GT(tracker.LevelFrame(1).right, frame.left);
}
