// Mouse routing with the scripted mouse: clicks, buttons, hover transits, layer click
// rules, layer dragging and a MouseDown that deletes its own window.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/ui/support/TestWindow.h"

namespace {

// Each test builds its own window, feeds it presses, releases or motion, and then reads what the
// elements recorded or where a layer ended up. The recording element keeps plain counters and the
// values of its last press, which the test reads after the call that delivered the event has
// returned. The fixture makes the root a recording element too, so a test can tell a press that
// reached a child or a layer from one that fell through to the root.
class ClickElement : public UIElement {
public:
    ClickElement(PRect frame, const char* name)
        : UIElement(frame, name, UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_REQUIRES_MOUSE_MOVED_EVENTS,
              0, 64000, 0, 64000, 1, 0)
    {
    }
    void MouseDown(PPoint, uint32 buttonsGiven, int32 clicksGiven, uint32) override
    {
        downs++;
        // Only the last press is kept, so a test that needs an earlier click count must read it
        // before it presses again.
        buttons = buttonsGiven;
        clicks = clicksGiven;
    }
    void MouseUp(PPoint) override { ups++; }
    void MouseMoved(PPoint, UITransitMode transit, PMessage*) override
    {
        transits.push_back(transit);
    }
    int32 downs = 0;
    int32 ups = 0;
    uint32 buttons = 0;
    int32 clicks = 0;
    // Kept in the order of arrival, so one comparison with an expected vector also catches a
    // missing or an extra call.
    std::vector<int32> transits;
};

// The destructor deletes only the window: the elements belong to its tree once the constructor
// ran, and a test must not delete them itself.
struct Fixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    ClickElement* root = new ClickElement(PRect(0, 0, 400, 300), "root");
    ClickElement* left = new ClickElement(PRect(0, 0, 100, 100), "left");
    ClickElement* right = new ClickElement(PRect(200, 0, 300, 100), "right");

    Fixture()
    {
        window->SetRootElement(root, false, true, false);
        root->AddChildQuietly(left);
        root->AddChildQuietly(right);
        // The frames are set again once the children are in the tree, since the tests press at
        // fixed points: left ends at x 100, right starts at x 200, and the gap between them is the
        // root's.
        left->SetFrame(PRect(0, 0, 100, 100));
        right->SetFrame(PRect(200, 0, 300, 100));
        window->PlatformShow();
    }
    ~Fixture() { delete window; }
    void click(int32 x, int32 y, int32 clicks = 1, int32 buttons = 1)
    {
        window->QueueMouseButton(x, y, 0, clicks, buttons);
        window->QueueMouseRelease(x, y);
    }
};

TEST(MouseTests, DoubleClickCountsOnlyWithinFivePixels)
{
    Fixture f;
    f.click(10, 10, 1);
    // 5 and 4 pixels from the first press, so the count of 2 stays. The next press is 6 pixels to
    // the right of this one, and its 2 arrives as 1.
    f.click(15, 14, 2);
    EXPECT_EQ(f.left->clicks, 2);
    f.click(21, 14, 2);
    EXPECT_EQ(f.left->clicks, 1);
    EXPECT_EQ(f.left->downs, 3);
    EXPECT_EQ(f.left->ups, 3);
}

TEST(MouseTests, MiddleButtonArrivesAsTwo)
{
    Fixture f;
    f.click(10, 10, 1, 4);
    EXPECT_EQ(f.left->buttons, 2u);
}

TEST(MouseTests, ReleaseAfterTheElementWasRemovedSendsNoMouseUp)
{
    Fixture f;
    std::atomic<int32> ups{0};
    auto* doomed = new UIElement(PRect(0, 0, 1, 1), "doomed", 0, 0, 64000, 0, 64000, 1, 0);
    doomed->SetMouseUpHandler([&](UIElement*, PPoint) { ups++; });
    doomed->SetMouseDownHandler([](UIElement*, PPoint, uint32, int32, uint32) {});
    f.root->AddChildQuietly(doomed);
    doomed->SetFrame(PRect(120, 120, 140, 140));
    f.window->QueueMouseButton(125, 125, 0, 1, 1);
    // Shows that the element did take the press; without this, the zero releases at the end would
    // prove nothing.
    EXPECT_EQ(f.window->MouseDownElement(), doomed);
    // This deletes the element, which is why the counter lives in the test and doomed is not
    // touched again.
    f.root->RemoveChild(doomed, false);
    f.window->QueueMouseRelease(125, 125);
    EXPECT_EQ(ups.load(), 0);
}

TEST(MouseTests, HoverEntersStaysAndExits)
{
    Fixture f;
    f.window->MouseMoved(10, 10, 0, nullptr);
    f.window->MouseMoved(12, 10, 0, nullptr);
    // One motion makes two calls here: UI_EXITED for the element it leaves and UI_ENTERED for the
    // one under x 210.
    f.window->MouseMoved(210, 10, 0, nullptr);
    EXPECT_EQ(f.left->transits, (std::vector<int32>{UI_ENTERED, UI_INSIDE, UI_EXITED}));
    EXPECT_EQ(f.right->transits, (std::vector<int32>{UI_ENTERED}));
    EXPECT_EQ(f.window->HoverElement(), f.right);
}

TEST(MouseTests, HoverIgnoresMotionWhileTracking)
{
    Fixture f;
    f.window->SetMouse(PPoint(10, 10), 0);
    f.window->TrackMouse([&](PPoint) {
        // If this motion were routed, left would be entered already, and the motion after the
        // tracking would add UI_INSIDE to its list.
        f.window->MouseMoved(10, 10, 0, nullptr);
        return 0;
    });
    f.window->MouseMoved(10, 10, 0, nullptr);
    EXPECT_EQ(f.left->transits, (std::vector<int32>{UI_ENTERED}));
}

struct CloseRuleCase {
    const char* name;
    // Rows that differ in one bit show what it changes: 0x4 keeps an outside press from the root,
    // 0x14 lets it through.
    int32 flags;
    bool layerBelow;      // another layer under the modal one
    PPoint press;         // the modal layer covers (100, 150)-(200, 250)
    bool layerClosed;
    bool rootGetsPress;
};

TEST(MouseTests, LayerClickRulesPerFlagCombination)
{
    const std::vector<CloseRuleCase> cases = {
        {"modal, closes on outside press", 0x84, false, PPoint(20, 200), true, false},
        {"modal, closes and passes the press at the bottom", 0x94, false, PPoint(20, 200),
            true, true},
        {"modal, closes but not at the bottom", 0x94, true, PPoint(20, 200), true, false},
        {"modal without close rule keeps the press", 0x4, false, PPoint(20, 200), false, false},
        {"modal passing outside presses", 0x14, false, PPoint(20, 200), false, true},
        {"modal closing on a press inside", 0x6, false, PPoint(150, 200), true, false},
        {"plain layer closing on a press inside", 0x2, false, PPoint(150, 200), true, false},
        {"plain layer takes no outside press", 0x0, false, PPoint(20, 200), false, true},
        {"close chain closes transient modal layers", 0x284, false, PPoint(20, 200), true,
            false},
    };
    for (const CloseRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The extra layer lies at (300, 280), away from both press points, so it changes only the
        // stacking.
        if (c.layerBelow)
            f.window->AddLayer(new UIElement(PRect(0, 0, 10, 10), "below", 0, 0, 64000, 0,
                                   64000, 1, 0), PPoint(300, 280), 1, 0, 0, false);
        int32 closeCalls = 0;
        const layer_id id = f.window->AddLayer(
            new UIElement(PRect(0, 0, 100, 100), "panel", 0, 0, 64000, 0, 64000, 1, 0),
            PPoint(100, 150), 1, c.flags, 0, false);
        f.window->SetLayerCallback(id, [&](layer_id) { closeCalls++; });
        f.click(int32(c.press.x), int32(c.press.y));
        EXPECT_EQ(f.window->HasLayer(id), !c.layerClosed);
        EXPECT_EQ(closeCalls, c.layerClosed ? 1 : 0);
        // The press at (20, 200) is below left, which ends at y 100, so a press that gets past the
        // layer lands on the root.
        EXPECT_EQ(f.root->downs, c.rootGetsPress ? 1 : 0);
    }
}

TEST(MouseTests, MouseDownThatDeletesItsWindow)
{
    // No fixture here: its destructor would delete the window a second time.
    auto* window = new TestWindow();
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", UI_REQUIRES_MOUSE_DOWN_EVENTS, 400, 64000, 300, 64000, 1, 0);
    bool quit = false;
    root->SetMouseDownHandler([window, &quit](UIElement*, PPoint, uint32, int32, uint32) {
        // Set before Quit, because the handler and its captures are held by the root, which goes
        // with the window.
        quit = true;
        window->Quit();
    });
    window->SetRootElement(root, false, true, false);
    window->PlatformShow();
    window->Run();
    window->QueueMouseButton(10, 10, 0, 1, 1);
    // The window and its threads are gone; the test program checks that none still runs.
    EXPECT_TRUE(quit);
}

TEST(MouseTests, PressOnAMovableLayersBackgroundMovesIt)
{
    Fixture f;
    const layer_id id = f.window->AddLayer(
        new UIElement(PRect(0, 0, 100, 80), "panel", 0, 0, 64000, 0, 64000, 1, 0),
        PPoint(40, 40), 1, LAYER_MOVABLE, 0, false);
    // The script must be in place before the press: the whole drag runs inside QueueMouseButton
    // and takes its mouse states from here.
    f.window->ScriptMouse({{PPoint(50, 50), 1}, {PPoint(60, 55), 1}, {PPoint(70, 65), 1},
        {PPoint(70, 65), 0}});
    f.window->QueueMouseButton(50, 50, 0, 1, 1);
    PPoint position;
    f.window->GetLayerInfo(id, &position, nullptr, nullptr, nullptr);
    // The mouse went from (50, 50) to (70, 65), so the layer moves by (20, 15) from (40, 40).
    EXPECT_EQ(position, PPoint(60, 55));
    EXPECT_EQ(f.root->downs, 0);
    EXPECT_EQ(f.window->CursorKind(), 0);
}

TEST(MouseTests, PressInTheCornerOfAResizableLayerResizesWithinLimits)
{
    Fixture f;
    auto* panel = new UIElement(PRect(0, 0, 100, 80), "panel", 0, 50, 120, 50, 200, 1, 0);
    int32 resized = 0;
    const layer_id id = f.window->AddLayer(panel, PPoint(40, 40), 1, LAYER_RESIZABLE, 0, false);
    f.window->SetLayerResizeCallback(id, [&](layer_id) { resized++; });
    f.window->ScriptMouse({{PPoint(135, 115), 1}, {PPoint(165, 135), 1}, {PPoint(165, 135), 0}});
    f.window->QueueMouseButton(135, 115, 0, 1, 1);
    // The press is 5 pixels inside the corner at (140, 120). The mouse moves by (30, 20), which
    // asks for 130 by 100; the panel's maximum width of 120 cuts that to 120 by 100, and the left
    // top corner stays.
    EXPECT_EQ(panel->Frame(), PRect(40, 40, 160, 140));
    EXPECT_EQ(resized, 1);
}

} // namespace
