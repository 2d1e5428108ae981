// Vertical scrolling, row zoom and the wheel's scrolling animation of the phrase editor, in
// a test window whose animations run on its manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "core/SystemTime.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/ui/support/TestWindow.h"

namespace {

using Editor = PhraseEditorElement2;

// Advance of the manual clock for one animation step; the pixel sequences expected below hold only
// for this step length.
constexpr int64 kAnimationTick = 16666;

// Window, root and editor for a test. The destructor deletes only the window, so the root and the
// editor are left to the element tree they were attached to.
struct ScrollWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    Editor* editor = new Editor(nullptr, 0, 1);
    ScrollWindow()
    {
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0),
            false, true, false);
        window->RootElement()->AddChild(editor);
        // The height of 160 matters: it gives exactly 10 rows of 16 pixels, from which the zoom
        // test works out its offset.
        editor->SetFrame(PRect(0, 0, 400, 160));
    }
    ~ScrollWindow() { delete window; }
    // The view's lower edge in pixels above note 0.
    int32 viewPosition() const { return int32(editor->userBottomRow * editor->rowHeight) - editor->rowPixelOffset; }
    void tick()
    {
        // The clock moves first, so that the step run by Tick finds the time already passed.
        window->Clock().Advance(kAnimationTick);
        window->Tick();
    }
    // Writes the fields directly, past ZoomRows and its limits. With the offset at 0,
    // viewPosition() is exactly bottom * 16.
    void sixteenPixelRowsAt(int16 bottom)
    {
        editor->rowHeight = 16;
        editor->userRowHeight = 16;
        editor->userBottomRow = bottom;
        editor->rowPixelOffset = 0;
    }
};

// Below one pixel a step halves or doubles the height, with 0.2 as the floor that a further step
// down leaves unchanged. From one pixel up a step adds a whole pixel, so 3 steps from 2 give 5.
TEST(RowScrolling, ZoomRunsThroughTheSmallRowHeights)
{
    ScrollWindow f;
    // Lowers the limit that would otherwise stop the zoom before it reaches heights under a pixel;
    // 0.2 remains the smallest even so.
    f.editor->SetMinRowHeight(0);
    std::vector<float> heights;
    for (int32 i = 0; i < 4; ++i) {
        f.editor->ZoomRows(-1);
        heights.push_back(f.editor->userRowHeight);
        EXPECT_FLOAT_EQ(f.editor->rowHeight, f.editor->userRowHeight);
    }
    EXPECT_EQ(heights, (std::vector<float>{0.5f, 0.25f, 0.2f, 0.2f}));
    heights.clear();
    for (int32 i = 0; i < 4; ++i) {
        f.editor->ZoomRows(1);
        heights.push_back(f.editor->userRowHeight);
    }
    EXPECT_EQ(heights, (std::vector<float>{0.25f, 0.5f, 1, 2}));
    f.editor->ZoomRows(3);
    EXPECT_FLOAT_EQ(f.editor->userRowHeight, 5);
}

TEST(RowScrolling, ZoomStaysWithinTheRowHeightLimits)
{
    ScrollWindow f;
    f.editor->rowHeight = 3;
    f.editor->ZoomRows(-1);
    EXPECT_FLOAT_EQ(f.editor->userRowHeight, 3);
    // At a pixel per step the heights run 4, 5, 10, 16, 14, 3, 7, 16: the steps of 20 and 40 are
    // cut at the upper limit, the one of -30 at the lower.
    for (int32 step : {1, 1, 5, 20, -2, -30, 4, 40}) {
        f.editor->ZoomRows(step);
        EXPECT_GE(f.editor->userRowHeight, 3) << step;
        EXPECT_LE(f.editor->userRowHeight, 16) << step;
    }
    EXPECT_FLOAT_EQ(f.editor->userRowHeight, 16);
}

TEST(RowScrolling, ZoomKeepsTheMiddleRow)
{
    ScrollWindow f;
    f.sixteenPixelRowsAt(40);
    // 160 pixels: 10 rows of 16, then 160 / 15 = 10.67: a third of a row (5 pixels) higher.
    f.editor->ZoomRows(-1);
    EXPECT_FLOAT_EQ(f.editor->rowHeight, 15);
    EXPECT_EQ(f.editor->userBottomRow, 40);
    // The lower edge is now 40 * 15 - 5 = 595 and the middle 595 + 80 = 675 = 45 * 15; before the
    // zoom it was 640 + 80 = 720 = 45 * 16. Row 45 stays in the middle.
    EXPECT_EQ(f.editor->rowPixelOffset, 5);
}

TEST(RowScrolling, ScrollingByPixelsAndRows)
{
    struct Case {
        const char* what;
        float rowHeight;
        // -1 stands for the automatic view, from which scrolling starts at bottomNote: 48 * 16 +
        // 35 = 803 = 51 * 16 - 13, hence row 51 with offset 13.
        int16 userBottomRow;
        int32 offset;
        int32 pixels;
        int16 bottom;
        int32 offsetAfter;
    };
    const std::vector<Case> cases = {
        {"35 pixels from the automatic view", 16, -1, 0, 35, 51, 13},
        {"a few pixels down", 16, 60, 0, -5, 60, 5},
        {"down past a row", 16, 60, 10, -20, 59, 14},
        {"below note 0", 16, 2, 0, -100, 0, 0},
        {"above 96", 16, 90, 0, 200, 96, 0},
        {"up from 0", 16, 0, 0, 20, 2, 0},
        {"rows under a pixel", 0.5f, -1, 0, 10, 68, 0},
    };
    for (const Case& c : cases) {
        ScrollWindow f;
        f.editor->bottomNote = 48;
        f.editor->rowHeight = c.rowHeight;
        f.editor->userBottomRow = c.userBottomRow;
        f.editor->rowPixelOffset = c.offset;
        f.editor->ScrollRowsByPixels(c.pixels);
        EXPECT_EQ(f.editor->userBottomRow, c.bottom) << c.what;
        EXPECT_EQ(f.editor->rowPixelOffset, c.offsetAfter) << c.what;
        // Only rowHeight was set, so this shows that scrolling also takes the current height over
        // as the user's own.
        EXPECT_FLOAT_EQ(f.editor->userRowHeight, c.rowHeight) << c.what;
    }
    ScrollWindow f;
    f.editor->bottomNote = 48;
    f.editor->rowHeight = 12;
    f.editor->ScrollRows(5);
    EXPECT_EQ(f.editor->userBottomRow, 53);
    EXPECT_FLOAT_EQ(f.editor->userRowHeight, 12);
    f.editor->rowPixelOffset = 7;
    // Reaching a limit also clears the pixel offset, here the 7 set before, so that the view ends
    // flush with row 0.
    f.editor->ScrollRows(-100);
    EXPECT_EQ(f.editor->userBottomRow, 0);
    EXPECT_EQ(f.editor->rowPixelOffset, 0);
    f.editor->ScrollRows(200);
    EXPECT_EQ(f.editor->userBottomRow, 96);
}

TEST(RowScrolling, OneWheelNotchCoastsFourteenPixels)
{
    ScrollWindow f;
    f.sixteenPixelRowsAt(48);
    f.editor->StartScrollingAnimation(-1);
    EXPECT_FLOAT_EQ(f.editor->scrollAnimator.Speed(), 4);
    std::vector<int32> moves;
    int32 ticks = 0;
    // The bound of 20 ticks keeps an animation that does not end from hanging the test.
    while (f.window->CountAnimations() > 0 && ticks < 20) {
        const int32 before = f.viewPosition();
        f.tick();
        ++ticks;
        if (f.viewPosition() != before)
            moves.push_back(f.viewPosition() - before);
    }
    // Only ticks that moved the view are recorded: six moves adding up to 14 pixels, while the
    // seventh tick moves nothing and ends the animation.
    EXPECT_EQ(moves, (std::vector<int32>{4, 3, 2, 2, 2, 1}));
    EXPECT_EQ(ticks, 7);
    EXPECT_FALSE(f.editor->scrollAnimator.IsRunning());
    EXPECT_EQ(f.viewPosition(), 48 * 16 + 14);
    // The next notch starts a new animation.
    f.window->Clock().Advance(20000);
    f.editor->StartScrollingAnimation(1);
    EXPECT_EQ(f.window->CountAnimations(), 1);
    f.tick();
    EXPECT_EQ(f.viewPosition(), 48 * 16 + 11);
}

TEST(RowScrolling, TheAnimationEndsAtALimitWhileStillMoving)
{
    ScrollWindow f;
    f.sixteenPixelRowsAt(96);
    f.editor->StartScrollingAnimation(-1);
    f.window->Clock().Advance(13000);
    // The second impulse comes while the first still runs, so the speeds add up: 4 + 4 = 8.
    f.editor->StartScrollingAnimation(-1);
    EXPECT_FLOAT_EQ(f.editor->scrollAnimator.Speed(), 8);
    f.tick();
    // One tick is enough: the view already stands at row 96, so the step cannot move it and the
    // animation ends despite its speed.
    EXPECT_EQ(f.window->CountAnimations(), 0);
    EXPECT_FALSE(f.editor->scrollAnimator.IsRunning());
    EXPECT_EQ(f.editor->userBottomRow, 96);
    EXPECT_EQ(f.editor->rowPixelOffset, 0);
}

TEST(RowScrolling, ApplyScrollSpeedMovesWithoutDecaying)
{
    ScrollWindow f;
    f.sixteenPixelRowsAt(48);
    f.editor->StartScrollingAnimation(1);
    EXPECT_TRUE(f.editor->ApplyScrollSpeed());
    EXPECT_EQ(f.viewPosition(), 48 * 16 - 4);
    EXPECT_FLOAT_EQ(f.editor->scrollAnimator.Speed(), -4);
    // The speed is still -4, downwards, so at row 0 there is nowhere left to go: the call answers
    // false and stops the animator.
    f.sixteenPixelRowsAt(0);
    EXPECT_FALSE(f.editor->ApplyScrollSpeed());
    EXPECT_FALSE(f.editor->scrollAnimator.IsRunning());
}

// The wheel adds impulses on this thread (the main thread, under the window lock) while the
// window's "anim" thread runs the steps.
TEST(RowScrolling, ImpulsesWhileTheAnimationThreadSteps)
{
    // Built by hand because ScrollWindow would delete the window, whereas this test shows it and
    // ends it with Quit.
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    window->UseAnimThread(true);
    window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0),
        false, true, false);
    auto* editor = new Editor(nullptr, 0, 1);
    window->RootElement()->AddChild(editor);
    editor->SetFrame(PRect(0, 0, 400, 160));
    editor->rowHeight = 4;
    editor->userRowHeight = 4;
    editor->userBottomRow = 40;
    window->Show();
    for (int32 i = 0; i < 60; ++i) {
        ASSERT_TRUE(window->LockWindow());
        // Of the 60 impulses 40 go up and 20 down, so the view must end above row 40 however the
        // two threads interleave.
        editor->StartScrollingAnimation(i % 3 == 0 ? 1 : -1);
        window->UnlockWindow();
        window->Clock().Advance(13000);
        Snooze(3000);
    }
    // Waits in real time for the other thread to finish, at most 3000 * 2 ms = 6 seconds.
    for (int32 i = 0; i < 3000 && window->CountAnimations() > 0; ++i)
        Snooze(2000);
    EXPECT_EQ(window->CountAnimations(), 0);
    ASSERT_TRUE(window->LockWindow());
    EXPECT_GT(editor->userBottomRow, 40);
    EXPECT_FALSE(editor->scrollAnimator.IsRunning());
    window->UnlockWindow();
    window->Quit();
}

} // namespace
