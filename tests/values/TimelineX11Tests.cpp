// A timeline view over the test editor in a real SDL window on a private Xvfb server,
// driven by xdotool as a hand does: dragged down to zoom in, wheeled, clicked to move the
// position, scrubbed, and a range selected with Ctrl held. The screenshots (timeline.png in
// the application's colours and timeline_dark.png in the dark preset, beside the test
// program) show the bar and beat labels, the marker and the range for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SystemTime.h"
#include "core/TickGrid.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/X11Application.h"
#include "tests/values/TimelineTestSupport.h"
#include "tests/values/XdotoolDrag.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"

namespace {

constexpr float kRulerTop = TimelineWindow::kViewTop;
constexpr float kUpperY = kRulerTop + 5;
constexpr float kLowerY = kRulerTop + TimelineWindow::kRulerHeight - 5;

struct Page {
    UITimelineView* view = nullptr;
    RecordingEditor* editor = nullptr;
    BoundRange range;
};

UIElement* buildPage(Page& page)
{
    auto* root = new TimelineRoot();
    page.view = new UITimelineView(TIMELINE_VIEW_RANGE_EDITING, 1024);
    page.editor = new RecordingEditor(0, 16384, 48);
    root->AddChild(page.view);
    const float left = TimelineWindow::kViewLeft;
    const float top = TimelineWindow::kViewTop;
    page.view->SetMargins(0, TimelineWindow::kRulerHeight, 0, 0);
    page.view->SetFrame(PRect(left, top, left + 600, top + 150));
    page.view->AddChild(page.editor);
    page.editor->SetFrame(PRect(left, top + TimelineWindow::kRulerHeight, left + 600, top + 150));
    page.view->SetEditor(page.editor);
    page.view->SetSideElement(new RecordingSide());
    page.range.bindTo(page.view->Ruler());
    return root;
}

void useTimeline(X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    // The look the application starts with.
    UIColorManager::Get()->ApplyPreset("Plimo.Default", false);
    auto* window = new UIWindowSDL(PRect(20, 20, 640, 200), "timeline", "Timeline", 0, 0,
        nullptr, PApplication::Current());
    Page page;
    UIElement* root = buildPage(page);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Timeline$", "windowfocus", "--sync"}), 0);
    Snooze(500000);
    UITimeline* ruler = page.view->Ruler();
    const auto locked = [window](auto read) {
        UIWindowLocker locker(window, false);
        return read();
    };
    const auto screen = [window](float x, float y) { return window->ConvertToScreen(PPoint(x, y)); };

    // Dragged 60 pixels down in the upper half: 30 % more zoom.
    EXPECT_EQ(app.Command(XdotoolDragCommand(window, PPoint(300, kUpperY), PPoint(300, kUpperY + 60))), 0);
    EXPECT_TRUE(WaitUntil([&] { return locked([&] { return std::fabs(page.editor->Zoom() - 62.4f) < 0.01f; }); }))
        << page.editor->Zoom();

    // A wheel notch up scrolls 128 pixels right.
    const float scrolled = locked([&] { return page.view->DataPosition().x; });
    const PPoint wheelAt = screen(300, kUpperY);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(wheelAt.x), ScreenNumber(wheelAt.y), "click", "4"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return locked([&] { return page.view->DataPosition().x == scrolled + 128; }); }))
        << locked([&] { return page.view->DataPosition().x; });

    // A click in the lower half moves the position to the nearest sixteenth.
    Snooze(200000);
    const int32 clickedTick = locked([&] { return RoundTickToGrid(ruler->XToTick(200), 64); });
    const PPoint clickAt = screen(200, kLowerY);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(clickAt.x), ScreenNumber(clickAt.y), "click", "1"}), 0);
    const auto position = [&] { return locked([&] { return page.view->Position(); }); };
    EXPECT_TRUE(WaitUntil([&] { return position() == clickedTick; })) << position() << " " << clickedTick;

    // Pressed on the marker and dragged 80 pixels right: scrubbed, playing the notes passed.
    Snooze(200000);
    const float markerX = locked([&] { return ruler->TickToX(ruler->Position()); });
    const int32 scrubbedTo = locked([&] { return ruler->XToTick(markerX + 80); });
    EXPECT_EQ(app.Command(XdotoolDragCommand(window, PPoint(markerX, kLowerY), PPoint(markerX + 80, kLowerY))), 0);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(position() - scrubbedTo) <= 16; })) << position() << " " << scrubbedTo;
    EXPECT_EQ(page.editor->programs(), 1);
    EXPECT_FALSE(page.editor->played().empty());

    // A Ctrl-drag of 140 pixels in the upper half selects a range of about 574 ticks.
    Snooze(200000);
    EXPECT_EQ(app.Command({"xdotool", "keydown", "ctrl"}), 0);
    EXPECT_EQ(app.Command(XdotoolDragCommand(window, PPoint(340, kUpperY), PPoint(480, kUpperY))), 0);
    EXPECT_EQ(app.Command({"xdotool", "keyup", "ctrl"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        return locked([&] { return page.range.active && page.range.end - page.range.start > 500; });
    })) << locked([&] { return page.range.start; }) << " " << locked([&] { return page.range.end; });

    const PPoint away = screen(300, 120);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", ScreenNumber(away.x), ScreenNumber(away.y)}), 0);
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Timeline", "timeline"));

    // The same in the colour manager's own dark look.
    {
        UIWindowLocker locker(window, false);
        UIColorManager::Get()->ApplyPreset("Dark", false);
        root->Invalidate();
    }
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Timeline", "timeline_dark"));
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(TimelineOnX11, ZoomedWheeledClickedScrubbedAndRangeSelected)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { useTimeline(app); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
