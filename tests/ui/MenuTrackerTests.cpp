// The drawn pop-up menu apart from SDL: row layout agreeing with item frames, painting,
// and the modal run driven by pointer and keys (sub-menus, placement on the screen); levels
// taller than the screen allows show a band of their rows that scrolls.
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
        shown.origin.y + shown.view.ToWindow((frame.top + frame.bottom) / 2));
}

// A menu far taller than the screen: "Item 0" to "Item 299", with "Item 150" opening a
// sub-menu of "x" and "y".
struct TallMenu {
    static constexpr int32 kCount = 300;
    static constexpr int32 kWithSubmenu = 150;
    TallMenu()
    {
        LoadTestFonts();
        for (int32 i = 0; i < kCount; i++) {
            const std::string label = "Item " + std::to_string(i);
            if (i == kWithSubmenu) {
                auto* sub = new UIPopUp();
                sub->AddItems("x|y");
                menu.AddSubmenu(label.c_str(), sub);
            } else {
                menu.AddItem(new UIMenuItem(label.c_str(), uint32(0)));
            }
        }
    }
    UIPopUp menu;
};

// Whether a row shows whole in the band of its level's window.
bool rowShowsWhole(const MenuTracker& tracker, int32 level, int32 row)
{
    const MenuTracker::Level& shown = tracker.LevelAt(level);
    const PRect frame = shown.layout.RowAt(row).frame;
    return shown.view.ToWindow(frame.top) >= float(shown.view.BandTop())
        && shown.view.ToWindow(frame.bottom) <= float(shown.view.BandBottom());
}

// A point on a level's scroll arrow (-1 up, 1 down), in screen points.
PPoint arrowPoint(const MenuTracker& tracker, int32 level, int32 direction)
{
    const MenuTracker::Level& shown = tracker.LevelAt(level);
    const int32 width = shown.layout.Width();
    const PRect arrow = direction < 0 ? shown.view.UpArrowFrame(width)
                                      : shown.view.DownArrowFrame(width);
    return PPoint(shown.origin.x + (arrow.left + arrow.right) / 2,
        shown.origin.y + (arrow.top + arrow.bottom) / 2);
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
    const MenuViewport whole(layout.Height(), layout.Height());
    layout.Draw(bitmap, 0, whole);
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
    layout.Draw(bitmap, 3, whole);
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

TEST(DrawnMenuViewport, LevelsTallerThanTheCapScrollInAWindowOfTheCap)
{
    struct Case {
        int32 content, cap;
        bool scrolls;
        int32 height, maxOffset;
    };
    const Case cases[] = {
        {100, 500, false, 100, 0},
        {500, 500, false, 500, 0}, // at the cap
        {501, 500, true, 500, 1 + 2 * MenuViewport::kArrowHeight},
        {28000, 1008, true, 1008, 28000 - 1008 + 2 * MenuViewport::kArrowHeight},
        // A screen too low for the arrows and a row still gets them.
        {1000, 10, true, 54, 1000 - 54 + 2 * MenuViewport::kArrowHeight},
        {50, 10, false, 50, 0},
    };
    for (const Case& c : cases) {
        const MenuViewport view(c.content, c.cap);
        SCOPED_TRACE(std::to_string(c.content) + " in " + std::to_string(c.cap));
        EXPECT_EQ(view.Scrolls(), c.scrolls);
        EXPECT_EQ(view.Height(), c.height);
        EXPECT_EQ(view.MaxOffset(), c.maxOffset);
        EXPECT_EQ(view.Offset(), 0);
        EXPECT_EQ(view.UpArrowFrame(100).IsValid(), c.scrolls);
        if (!c.scrolls) {
            EXPECT_EQ(view.ToWindow(37), 37); // shown as laid out
        }
    }
}

TEST(DrawnMenuViewport, OffsetsStayInRangeAndMapPointsToRowsAndArrows)
{
    // A band of 200 - 2 * 17 = 166 pixels over 1000 pixels of rows.
    MenuViewport view(1000, 200);
    const int32 max = view.MaxOffset();
    struct Step {
        int32 scrollTo;
        int32 offset;
        bool moved;
    };
    const Step steps[] = {{-5, 0, false}, {40, 40, true}, {40, 40, false}, {max + 100, max, true},
        {max, max, false}, {0, 0, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(view.ScrollTo(step.scrollTo), step.moved) << step.scrollTo;
        EXPECT_EQ(view.Offset(), step.offset) << step.scrollTo;
    }
    EXPECT_FALSE(view.ScrollBy(-1));
    EXPECT_FALSE(view.CanScrollUp());
    EXPECT_TRUE(view.CanScrollDown());

    // The band starts below the border and the up arrow; at offset 40 content y 41 (the
    // first row's top is 1) shows at its top.
    view.ScrollTo(40);
    EXPECT_EQ(view.BandTop(), 17);
    EXPECT_EQ(view.BandBottom(), 183);
    EXPECT_EQ(view.ToWindow(41), 17);
    EXPECT_EQ(view.ToContent(view.ToWindow(523)), 523);
    struct Hit {
        float windowY;
        MenuViewport::Part part;
    };
    const Hit hits[] = {{0, MenuViewport::Part::kUpArrow}, {16.5f, MenuViewport::Part::kUpArrow},
        {17, MenuViewport::Part::kRows}, {182.9f, MenuViewport::Part::kRows},
        {183, MenuViewport::Part::kDownArrow}, {199, MenuViewport::Part::kDownArrow}};
    for (const Hit& hit : hits)
        EXPECT_EQ(view.PartAt(hit.windowY), hit.part) << hit.windowY;

    // Revealing a span scrolls the least that shows it whole.
    struct Reveal {
        int32 from;
        float top, bottom;
        int32 offset;
    };
    const Reveal reveals[] = {
        {0, 1, 21, 0},        // shown already
        {0, 161, 181, 14},    // below the band: its bottom comes to the band's bottom
        {100, 41, 61, 40},    // above: its top comes to the band's top
        {0, 979, 999, max},   // the last row
        {max, 1, 21, 0},      // the first
    };
    for (const Reveal& reveal : reveals) {
        view.ScrollTo(reveal.from);
        view.Reveal(reveal.top, reveal.bottom);
        EXPECT_EQ(view.Offset(), reveal.offset) << reveal.top;
    }
}

TEST(DrawnMenu, ATallLevelScrollsWithKeysWheelAndArrows)
{
    TallMenu test;
    RecordingView view;
    MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    const MenuTracker::Level& level = tracker.LevelAt(0);
    // Capped to the screen less its margins, and kept on it.
    ASSERT_TRUE(level.view.Scrolls());
    EXPECT_EQ(tracker.LevelFrame(0).Height(), kScreen.Height() - 16);
    EXPECT_EQ(tracker.LevelFrame(0).top, kScreen.top + 8);
    EXPECT_EQ(tracker.LevelFrame(0).bottom, kScreen.bottom - 8);

    // Keys keep the highlighted row in view.
    const int32 last = TallMenu::kCount - 1;
    struct KeyStep {
        int32 key;
        int32 highlighted;
    };
    const KeyStep keys[] = {{kKeyEnd, last}, {kKeyUp, last - 1}, {kKeyHome, 0}, {kKeyUp, last},
        {kKeyDown, 0}, {kKeyDown, 1}};
    for (const KeyStep& step : keys) {
        tracker.KeyDown(step.key);
        EXPECT_EQ(level.highlighted, step.highlighted);
        EXPECT_TRUE(rowShowsWhole(tracker, 0, step.highlighted)) << step.highlighted;
    }
    EXPECT_EQ(level.view.Offset(), 0);
    for (int32 i = 0; i < 100; i++)
        tracker.KeyDown(kKeyDown);
    EXPECT_EQ(level.highlighted, 101);
    EXPECT_TRUE(rowShowsWhole(tracker, 0, 101));
    EXPECT_FALSE(rowShowsWhole(tracker, 0, 0));

    // The pointer hits the rows where they show, never under an arrow.
    const int32 offset = level.view.Offset();
    tracker.PointerMoved(rowCentre(tracker, 0, 95));
    EXPECT_EQ(level.highlighted, 95);
    tracker.PointerMoved(arrowPoint(tracker, 0, -1));
    EXPECT_EQ(level.highlighted, -1);
    EXPECT_TRUE(tracker.PointsAtScrollArrow());
    EXPECT_EQ(level.view.Offset(), offset);

    // Resting on an arrow scrolls a row per step; pressing it one more; its release
    // chooses nothing.
    EXPECT_TRUE(tracker.ScrollStep());
    EXPECT_EQ(level.view.Offset(), offset - MenuMetrics::kItemHeight);
    EXPECT_EQ(tracker.ButtonDown(arrowPoint(tracker, 0, -1)), MenuTracker::Outcome::kOpen);
    EXPECT_EQ(level.view.Offset(), offset - 2 * MenuMetrics::kItemHeight);
    EXPECT_EQ(tracker.ButtonUp(arrowPoint(tracker, 0, -1)), MenuTracker::Outcome::kOpen);
    tracker.PointerMoved(arrowPoint(tracker, 0, 1));
    EXPECT_TRUE(tracker.ScrollStep());
    EXPECT_EQ(level.view.Offset(), offset - MenuMetrics::kItemHeight);
    tracker.PointerMoved(rowCentre(tracker, 0, 95));
    EXPECT_FALSE(tracker.PointsAtScrollArrow());
    EXPECT_FALSE(tracker.ScrollStep());

    // A wheel notch towards the user scrolls three rows down; the row that came under the
    // pointer is highlighted.
    const PPoint pointer = rowCentre(tracker, 0, 95);
    tracker.Wheel(-1);
    EXPECT_EQ(level.view.Offset(), offset + 2 * MenuMetrics::kItemHeight);
    EXPECT_EQ(level.highlighted, 98);
    EXPECT_EQ(rowCentre(tracker, 0, 98).y, pointer.y);
    tracker.Wheel(100);
    EXPECT_EQ(level.view.Offset(), 0);

    // A row chosen by a click where it shows.
    for (int32 i = 0; i < 10; i++)
        tracker.Wheel(-1);
    const PPoint at = rowCentre(tracker, 0, 40);
    tracker.ButtonDown(at);
    EXPECT_EQ(tracker.ButtonUp(at), MenuTracker::Outcome::kChosen);
    EXPECT_EQ(tracker.Chosen(), test.menu.ItemAt(40));
}

TEST(DrawnMenu, SubmenusOfAScrolledLevelOpenBesideTheRowAsShown)
{
    TallMenu test;
    RecordingView view;
    MenuTracker tracker(&test.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    for (int32 i = 0; i <= TallMenu::kWithSubmenu; i++)
        tracker.KeyDown(kKeyDown);
    ASSERT_EQ(tracker.LevelAt(0).highlighted, TallMenu::kWithSubmenu);
    // The wheel, with the pointer never seen, scrolls the row from the band's bottom to
    // its middle, where the sub-menu fits beside it.
    tracker.Wheel(-5);
    tracker.KeyDown(kKeyRight);
    ASSERT_EQ(tracker.CountLevels(), 2);
    const PRect row = tracker.LevelAt(0).layout.RowAt(TallMenu::kWithSubmenu).frame;
    EXPECT_EQ(tracker.LevelFrame(1).top,
        tracker.LevelFrame(0).top + tracker.LevelAt(0).view.ToWindow(row.top) - 1);
    EXPECT_FALSE(tracker.LevelAt(1).view.Scrolls());
    // Scrolling the parent closes it.
    tracker.PointerMoved(rowCentre(tracker, 0, TallMenu::kWithSubmenu));
    ASSERT_EQ(tracker.CountLevels(), 2);
    tracker.Wheel(1);
    EXPECT_EQ(tracker.CountLevels(), 1);
}

TEST(DrawnMenu, ATallLevelAskedForAboveTheScreenShowsItsRowsWhereAsked)
{
    // As a pop-up button whose marked item lies deep opens it: row 60's top at y 201.
    TallMenu test;
    RecordingView view;
    const float top = 201 - (1 + 60.0f * MenuMetrics::kItemHeight);
    MenuTracker tracker(&test.menu, PPoint(100, top), kScreen, &view);
    tracker.Start();
    EXPECT_EQ(tracker.LevelFrame(0).top, kScreen.top + 8);
    const MenuTracker::Level& level = tracker.LevelAt(0);
    EXPECT_EQ(level.origin.y + level.view.ToWindow(level.layout.RowAt(60).frame.top), 201);
}

TEST(DrawnMenu, PaintsTheShownBandOfATallLevelUnderItsArrows)
{
    TallMenu test;
    MenuLayout layout(&test.menu);
    MenuViewport view(layout.Height(), 300);
    PBitmap bitmap(PRect(0, 0, float(layout.Width()), float(view.Height())), 4);
    const int32 width = layout.Width();
    // The ink of a window rectangle: pixels unlike the background at its right edge.
    auto inked = [&](const PRect& area) {
        const uint32 background = bitmap.GetPixel(width - 3, 100);
        int32 count = 0;
        for (int32 y = int32(area.top); y < int32(area.bottom); y++) {
            for (int32 x = int32(area.left) + 1; x < int32(area.right) - 1; x++)
                count += bitmap.GetPixel(x, y) != background ? 1 : 0;
        }
        return count;
    };
    auto arrowColour = [&](const PRect& arrow) {
        return bitmap.GetPixel(int32((arrow.left + arrow.right) / 2),
            int32((arrow.top + arrow.bottom) / 2));
    };
    view.ScrollTo(400);
    layout.Draw(bitmap, 22, view);
    // Row 22 (content 441 to 461) is highlighted at window y 57 to 77.
    const PRect row = layout.RowAt(22).frame;
    EXPECT_EQ(view.ToWindow(row.top), 57);
    const uint32 selection = bitmap.GetPixel(width - 3, 58);
    EXPECT_NE(selection, bitmap.GetPixel(width - 3, 100));
    EXPECT_EQ(bitmap.GetPixel(width - 3, 76), selection);
    EXPECT_NE(bitmap.GetPixel(width - 3, 78), selection);
    // Both arrows are drawn and nothing else shows in their places.
    const PRect up = view.UpArrowFrame(width);
    const PRect down = view.DownArrowFrame(width);
    EXPECT_GT(inked(up), 6);
    EXPECT_EQ(inked(up), inked(down));
    const uint32 active = arrowColour(up);
    EXPECT_EQ(arrowColour(down), active);
    // At the top the up arrow greys out.
    view.ScrollTo(0);
    layout.Draw(bitmap, -1, view);
    EXPECT_NE(arrowColour(up), active);
    EXPECT_EQ(arrowColour(down), active);
}

TEST(DrawnMenu, PageKeysMoveTheHighlightByTheRowsShown)
{
    TallMenu tall;
    RecordingView view;
    MenuTracker tracker(&tall.menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    const MenuTracker::Level& level = tracker.LevelAt(0);
    const int32 rowsShown = (level.view.BandBottom() - level.view.BandTop()) / MenuMetrics::kItemHeight;
    ASSERT_GT(rowsShown, 5);
    const int32 last = TallMenu::kCount - 1;
    struct KeyStep {
        int32 key;
        int32 highlighted;
    };
    const KeyStep steps[] = {{kKeyPageDown, 0}, {kKeyPageDown, rowsShown}, {kKeyPageDown, 2 * rowsShown},
        {kKeyPageUp, rowsShown}, {kKeyPageUp, 0}, {kKeyPageUp, 0}, {kKeyEnd, last}, {kKeyPageDown, last},
        {kKeyPageUp, last - rowsShown}};
    for (const KeyStep& step : steps) {
        tracker.KeyDown(step.key);
        EXPECT_EQ(level.highlighted, step.highlighted);
        EXPECT_TRUE(rowShowsWhole(tracker, 0, level.highlighted)) << level.highlighted;
    }

    // A level that shows whole pages to its ends, over the disabled row.
    TestMenu shortMenu;
    MenuTracker whole(&shortMenu.menu, PPoint(100, 100), kScreen, &view);
    whole.Start();
    whole.KeyDown(kKeyDown);
    whole.KeyDown(kKeyPageDown);
    EXPECT_EQ(whole.LevelAt(0).highlighted, 4);
    whole.KeyDown(kKeyPageUp);
    EXPECT_EQ(whole.LevelAt(0).highlighted, 0);
}

TEST(DrawnMenu, TypedLettersHighlightTheRowsTheyBeginAndReturnChooses)
{
    LoadTestFonts();
    UIPopUp menu;
    menu.AddItems("Save|Open|Solo|Sample|-|-Silent|Export");
    RecordingView view;
    MenuTracker tracker(&menu, PPoint(100, 100), kScreen, &view);
    tracker.Start();
    struct Typed {
        const char* text;
        uint32 at; // milliseconds
        int32 highlighted;
    };
    const Typed typing[] = {
        {"s", 0, 0},      // the first row beginning with it
        {"s", 100, 2},    // the same letter again: the next such row
        {"s", 200, 3},
        {"s", 300, 0},    // past the disabled row, round to the first
        {"o", 2000, 1},   // after a pause a new prefix
        {"s", 4000, 2},
        {"a", 4100, 3},   // "sa": the highlighted row no longer fits it, the next does
        {"E", 6000, 6},   // letters compare without case
        {"z", 8000, 6},   // nothing begins with it: the highlight stays
        {" ", 10000, 6},
    };
    for (const Typed& step : typing) {
        EXPECT_EQ(tracker.TypeText(step.text, step.at), MenuTracker::Outcome::kOpen);
        EXPECT_EQ(tracker.LevelAt(0).highlighted, step.highlighted) << step.text << " at " << step.at;
    }
    EXPECT_EQ(tracker.KeyDown(kKeyReturn), MenuTracker::Outcome::kChosen);
    EXPECT_EQ(tracker.Chosen(), menu.ItemAt(6));
}
