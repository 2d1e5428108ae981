// The drop field in a test window: its accepted kinds, the dot colours while messages of
// accepted and other kinds are dragged over it, the clipped caption, the icon form's switch
// and its handlers, and drops reaching the element's drop handler.
#include <gtest/gtest.h>

#include "core/PMessage.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIDropTarget.h"

namespace {

constexpr uint32 kAccepted = 'AAAA';
constexpr uint32 kAlsoAccepted = 'BBBB';

// The captions measure with the widget tests' fonts, loaded before any field is made.
class DropTargetTests : public ::testing::Test {
protected:
    void SetUp() override { LoadTestFonts(); }
};

// A drop field at the given frame in a 400 x 300 test window, drawn with literal colours.
struct DropWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIDropTarget* target;

    DropWindow(UIDropTarget* made, PRect frame) : target(made)
    {
        auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        root->AddChildQuietly(target);
        target->SetFrame(frame);
        target->backgroundColor = 0xff202020;
        target->edgeColor = 0xff0000ff;
        target->textColor = 0xffffffff;
        target->ResetPreferredSize();
        window->PlatformShow();
    }
    ~DropWindow() { delete window; }
    uint32 pixel(float x, float y)
    {
        window->Invalidate(window->Bounds());
        window->DrawPass();
        return window->Surface()->PixelAt(PPoint(x, y));
    }
};

TEST_F(DropTargetTests, KindsTakeTheFirstEmptySlots)
{
    UIDropTarget target("Drop here", kAccepted, 0, 0, kAlsoAccepted);
    const uint32 expected[4] = {kAccepted, kAlsoAccepted, 0, 0};
    for (int32 slot = 0; slot < 4; slot++)
        EXPECT_EQ(target.AcceptedDropKind(slot), expected[slot]) << "slot " << slot;
    EXPECT_STREQ(target.HelpText(), "Drop Target");
    EXPECT_NE(target.Flags() & UI_SHOW_HELP_TEXT, 0u);
    EXPECT_EQ(target.Flags() & 0x4A, 0x4Au);
}

TEST_F(DropTargetTests, DotsFollowTheDraggedKind)
{
    DropWindow w(new UIDropTarget("x", kAccepted, 0, 0, kAlsoAccepted), PRect(100, 100, 200, 140));
    // The pattern's first dot lies at the inner rectangle's top-left pixel.
    const PPoint dot(101, 101);
    EXPECT_EQ(w.pixel(dot.x, dot.y), 0xff999999);
    struct Step {
        PPoint pointer;
        uint32 kind; // 0: the drag left the window without its message
        uint32 dots;
        int32 state;
    };
    const Step steps[] = {
        {PPoint(150, 120), kAlsoAccepted, 0xff44ff44, 1},
        {PPoint(300, 250), kAlsoAccepted, 0xff999999, 0},
        {PPoint(150, 120), 'CCCC', 0xffff4444, 2},
        {PPoint(300, 250), 'CCCC', 0xff999999, 0},
        {PPoint(150, 121), kAccepted, 0xff44ff44, 1},
        {PPoint(-1, -1), 0, 0xff999999, 0},
    };
    for (const Step& s : steps) {
        PMessage dragged(s.kind);
        w.window->MouseMoved(int32(s.pointer.x), int32(s.pointer.y), 0,
            s.kind != 0 ? &dragged : nullptr);
        EXPECT_EQ(w.target->DragState(), s.state) << s.pointer.x << "," << s.pointer.y;
        EXPECT_EQ(w.pixel(dot.x, dot.y), s.dots) << s.pointer.x << "," << s.pointer.y;
    }
}

TEST_F(DropTargetTests, WideCaptionIsClippedToTheInnerRectangle)
{
    DropWindow w(new UIDropTarget("A caption much wider than its field", kAccepted),
        PRect(100, 100, 140, 130));
    float width = 0, height = 0;
    w.target->GetPreferredSize(&width, &height);
    ASSERT_GT(width, 40);
    w.pixel(0, 0);
    const PBitmap& surface = *w.window->Surface();
    // The edge stays whole on every side; the caption starts at dx 0, so its background
    // patch reaches the inner rectangle's left column.
    for (int32 y = 100; y < 130; y++) {
        EXPECT_EQ(surface.GetPixel(100, y), 0xff0000ffu) << y;
        EXPECT_EQ(surface.GetPixel(139, y), 0xff0000ffu) << y;
    }
    for (int32 x = 100; x < 140; x++) {
        EXPECT_EQ(surface.GetPixel(x, 100), 0xff0000ffu) << x;
        EXPECT_EQ(surface.GetPixel(x, 129), 0xff0000ffu) << x;
    }
    // Outside the field nothing was drawn.
    EXPECT_NE(surface.GetPixel(140, 115), 0xffffffffu);
    EXPECT_NE(surface.GetPixel(140, 115), 0xff202020u);
}

TEST_F(DropTargetTests, IconFormSwitchesAndTellsItsHandlers)
{
    std::vector<std::string> calls;
    auto* target = new UIDropTarget(kAccepted);
    target->onActivated = [&](UIDropTarget*) { calls.push_back("on"); };
    target->onReleased = [&](UIDropTarget*, bool off) {
        calls.push_back(off ? "off" : "gone");
    };
    {
        DropWindow w(target, PRect(10, 10, 30, 30));
        EXPECT_TRUE(target->IsIconForm());
        w.target->MouseDown(PPoint(15, 15), 1, 1, 0);
        EXPECT_EQ(target->State(), 1);
        // A click also shows the help text.
        EXPECT_TRUE(w.window->IsHelpShown());
        w.target->MouseDown(PPoint(15, 15), 1, 1, 0);
        EXPECT_EQ(target->State(), 0);
        target->SetState(1);
        target->SetState(1); // no change, no call
        EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "on"}));
        // The window deletes its elements: the field goes while on.
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "on", "gone"}));

    // The text form ignores clicks.
    UIDropTarget text("t", kAccepted);
    text.MouseDown(PPoint(1, 1), 1, 1, 0);
    EXPECT_EQ(text.State(), 0);
}

TEST_F(DropTargetTests, DropResetsTheDotsAndReachesTheHandler)
{
    DropWindow w(new UIDropTarget("x", kAccepted), PRect(100, 100, 200, 140));
    std::vector<uint32> dropped;
    w.target->SetDropHandler([&](UIElement*, PMessage* message) {
        dropped.push_back(message->what);
    });
    PMessage dragged(kAccepted);
    w.window->MouseMoved(150, 120, 0, &dragged);
    ASSERT_EQ(w.target->DragState(), 1);
    w.target->MessageDropped(PPoint(150, 120), &dragged);
    EXPECT_EQ(w.target->DragState(), 0);
    EXPECT_EQ(dropped, std::vector<uint32>{kAccepted});
}

} // namespace
