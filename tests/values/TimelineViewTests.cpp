// UITimelineView on the test window: the editor sized to its range, fitting the width, the
// left column, routing presses to the ruler and the side element; and the ruler following a
// playback position on the window's manual clock.
#include <gtest/gtest.h>

#include <atomic>

#include "core/PClock.h"
#include "tests/values/TimelineTestSupport.h"

namespace {

constexpr uint64 kNarrowHeader = 0x100000000ULL;

TEST(TimelineView, SizesTheEditorToItsRange)
{
    // 0 to 8192 at zoom 32: 1024 pixels, plus the inset and 6.
    TimelineWindow f(new RecordingEditor(0, 8192, 32));
    PRect data;
    f.view->DataRect(&data);
    EXPECT_EQ(data.Width(), 1062);
    EXPECT_EQ(f.editor->Frame().Width(), 1062);
    EXPECT_EQ(f.view->ExtraFlags(), uint32('TimV'));

    // Scrolled, the editor and the ruler move left with the view's data position.
    {
        UIWindowLocker locker(f.window, false);
        f.view->SetDataPosition(PPoint(100, 0), true);
        f.view->Invalidate();
    }
    f.draw();
    EXPECT_EQ(f.editor->Frame().left, TimelineWindow::kViewLeft - 100);
    EXPECT_EQ(f.ruler->Frame().left, TimelineWindow::kViewLeft - 100);
    EXPECT_EQ(f.ruler->Frame().bottom, f.editor->Frame().top);
}

TEST(TimelineView, FitWidthFitsTheRangeIntoTheView)
{
    struct Case {
        int32 maxZoom;
        float expected;
    };
    // 600 - 32 - 2 * 2 - 6 pixels for 32 quarters.
    const Case cases[] = {{1024, 558.0f / 32}, {10, 10}};
    for (const Case& c : cases) {
        auto* editor = new RecordingEditor(0, 8192, 64, c.maxZoom);
        editor->fMargin = 2;
        TimelineWindow f(editor, TIMELINE_VIEW_FIT_WIDTH);
        EXPECT_FLOAT_EQ(f.editor->Zoom(), c.expected);
        const float width = std::floor(8192 * c.expected / 256 + 0.5f);
        EXPECT_EQ(f.editor->Frame().Width(), width + 32 + 4 + 6);
        EXPECT_EQ(f.ruler->Options() & TIMELINE_POSITION_ONLY, TIMELINE_POSITION_ONLY);
        EXPECT_TRUE(f.ruler->HelpText() == nullptr || f.ruler->HelpText()[0] == 0);
    }
}

TEST(TimelineView, NarrowHeaderWidensTheLeftColumn)
{
    TimelineWindow wide(new RecordingEditor(0, 8192, 32, 1024, kNarrowHeader));
    ASSERT_EQ(UIScale(1), 12);
    EXPECT_EQ(wide.view->LeftInset(), 86);
    wide.view->SetInset(50);
    EXPECT_EQ(wide.view->LeftInset(), 86);
    EXPECT_EQ(wide.ruler->Inset(), 87);
    wide.draw();
    EXPECT_EQ(wide.editor->Frame().Width(), 1024 + 86 + 6);

    TimelineWindow plain(new RecordingEditor(0, 8192, 32));
    plain.view->SetInset(50);
    EXPECT_EQ(plain.view->LeftInset(), 50);
    EXPECT_EQ(plain.ruler->Inset(), 51);
}

TEST(TimelineView, PressesReachTheRulerOrTheSideElement)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 4096);
    auto* side = new RecordingSide();
    {
        UIWindowLocker locker(f.window, false);
        f.view->SetSideElement(side);
    }
    EXPECT_EQ(side->fEditor, f.editor);
    f.draw();
    const float left = TimelineWindow::kViewLeft;
    const float top = TimelineWindow::kViewTop;
    // The side element starts 25 pixels below the top (2.1 of the base size 12).
    EXPECT_EQ(side->Frame(), PRect(left, top + 25, left + 32, top + TimelineWindow::kViewHeight));

    struct Case {
        const char* name;
        PPoint point;
        bool moves;
        bool side;
    };
    const Case cases[] = {
        {"ruler strip", PPoint(300, TimelineWindow::lowerY()), true, false},
        {"left column, below the side's top", PPoint(left + 5, top + 40), false, true},
        {"left column, between ruler and side", PPoint(left + 5, top + 24.5f), false, false},
        {"the editor's area", PPoint(300, top + 100), false, false},
    };
    for (const Case& c : cases) {
        const size_t presses = side->fPresses.size();
        const int32 position = f.position();
        f.drag({c.point});
        EXPECT_EQ(f.position() != position, c.moves) << c.name;
        EXPECT_EQ(side->fPresses.size() != presses, c.side) << c.name;
    }
}

// The ruler follows a position source on the window's manual clock: every 25 ms, only when
// the tick changed, only while following is on and the editor's application has an audio
// renderer.
TEST(TimelineFollow, MovesTheMarkerWhenThePolledTickChanges)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 0);
    ManualClock& clock = f.window->Clock();
    std::atomic<int32> source{512};
    std::atomic<int32> polls{0};
    f.ruler->SetFollowClock(clock);
    f.view->SetPositionSource([&] {
        polls++;
        return source.load();
    });
    f.view->SetFollow(true);
    ASSERT_TRUE(clock.WaitForSleepCalls(1));
    const auto pass = [&] { ASSERT_TRUE(clock.AdvanceAndSettle(25000)); };

    pass();
    EXPECT_EQ(f.position(), 512);
    EXPECT_EQ(f.editor->fCursorTick, 512);
    const int32 moves = f.editor->fCursorMoves.load();
    pass();
    EXPECT_EQ(f.editor->fCursorMoves.load(), moves) << "the same tick again";

    // A position set by anyone counts as applied.
    {
        UIWindowLocker locker(f.window, false);
        f.view->SetPosition(700, false);
    }
    source = 700;
    const int32 afterSet = f.editor->fCursorMoves.load();
    pass();
    EXPECT_EQ(f.editor->fCursorMoves.load(), afterSet);

    f.view->SetFollow(false);
    source = 900;
    pass();
    EXPECT_EQ(f.position(), 700) << "paused";
    f.view->SetFollow(true);
    pass();
    EXPECT_EQ(f.position(), 900) << "resumed";

    f.editor->fHasRenderer = false;
    const int32 pollsWithout = polls.load();
    source = 1000;
    pass();
    EXPECT_EQ(f.position(), 900) << "no audio renderer";
    EXPECT_EQ(polls.load(), pollsWithout);

    f.editor->fHasRenderer = true;
    f.view->SetPositionSource([] { return 1200; });
    pass();
    EXPECT_EQ(f.position(), 1200) << "a new source";
}

// Destroyed while following (on the wall clock, polling for real): the thread is stopped and
// waited for, and never touches the destroyed ruler.
TEST(TimelineFollow, DestroyingAFollowingRulerIsClean)
{
    for (int32 round = 0; round < 5; round++) {
        TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 0);
        std::atomic<int32> tick{0};
        f.view->SetPositionSource([&tick] { return (tick += 64) % 8192; });
        f.view->SetFollow(true);
        EXPECT_TRUE(WaitUntil([&] { return f.position() >= 128; }));
        UIWindowLocker locker(f.window, false);
        f.root->RemoveChild(f.view, false);
    }
    // Without a window the thread only sleeps; destroying it right after starting is clean.
    for (int32 round = 0; round < 5; round++) {
        UITimeline ruler(TIMELINE_SHOW_MARKER, 0);
        ruler.SetPositionSource([] { return 64; });
        ruler.SetFollow(true);
        ruler.SetFollow(false);
        ruler.SetFollow(true);
    }
}

} // namespace
