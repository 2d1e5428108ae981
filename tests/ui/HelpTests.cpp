// Help text in the test window: the help timer on the fake clock with the default delay
// and a changed one, no help once the pointer left the window, the search for the element
// whose help applies (deepest wins, modal layers and close chains), the bubble's placement,
// hiding by motion, and holding back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/PTimer.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/layers/HelpBubble.h"
#include "ui/widgets/UILabel.h"

namespace {

UIElement* box(PRect frame, const char* help = nullptr)
{
    auto* element = new UIElement(frame, nullptr, 0, 0, 64000, 0, 64000, 0, 0);
    if (help != nullptr)
        element->SetHelpText(help);
    return element;
}

// An element that reports its destruction.
class DestructionProbe : public UIElement {
public:
    explicit DestructionProbe(bool* destroyed)
        : UIElement(PRect(0, 0, 20, 10), nullptr, 0, 20, 20, 10, 10, 0, 0), fDestroyed(destroyed)
    {
    }
    ~DestructionProbe() override { *fDestroyed = true; }

private:
    bool* fDestroyed;
};

struct HelpWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = box(PRect(0, 0, 400, 300));
    UIElement* button = box(PRect(20, 20, 120, 60), "Opens the file");

    HelpWindow()
    {
        LoadTestFonts();
        root->AddChildQuietly(button);
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        window->SetHelpMode(2, nullptr, nullptr);
    }
    ~HelpWindow() { delete window; }

    // The help bubble's layer: the topmost layer with the help bubble's flags.
    layer_id bubble()
    {
        for (int32 i = window->CountLayers() - 1; i >= 0; i--) {
            if (window->LayerAt(i)->flags == 0x418)
                return window->LayerAt(i)->id;
        }
        return 0;
    }
    PRect bubbleFrame()
    {
        UIElement* element = window->GetLayerInfo(bubble(), nullptr, nullptr, nullptr, nullptr);
        return element != nullptr ? element->Frame() : PRect();
    }
    // The mouse comes to rest at the point.
    void moveTo(PPoint point)
    {
        window->SetMouse(point, 0);
        window->MouseMoved(int32(point.x), int32(point.y), 0, nullptr);
    }
    // The timer fires as if the mouse had rested at the point.
    void restAt(PPoint point)
    {
        moveTo(point);
        window->LookUpHelp();
    }
};

} // namespace

TEST(HelpTests, HelpAppearsAfterTheDelayOnTheFakeClock)
{
    if (HelpDelay() != 2048)
        GTEST_SKIP() << "an earlier test in this process changed the help delay";
    HelpWindow f;
    ManualClock& clock = f.window->Clock();
    f.window->SetMouse(PPoint(300, 200), 0);
    f.window->StartHelpTimer(clock);
    // The timer fires once at start; the mouse is over nothing then.
    ASSERT_TRUE(clock.WaitForSleepCalls(1));
    const int64 delay = 2048000;
    f.moveTo(PPoint(50, 40));
    ASSERT_TRUE(clock.AdvanceAndSettle(delay / 2));
    EXPECT_FALSE(f.window->IsHelpShown());
    ASSERT_TRUE(clock.AdvanceAndSettle(delay / 2));
    EXPECT_TRUE(f.window->IsHelpShown());
    EXPECT_NE(f.bubble(), 0);
    EXPECT_EQ(f.window->HelpShownFor(), f.button);

    // A shorter delay is taken up at the next firing.
    SetHelpDelay(0);
    f.moveTo(PPoint(300, 200));
    EXPECT_FALSE(f.window->IsHelpShown());
    ASSERT_TRUE(clock.AdvanceAndSettle(delay));
    f.moveTo(PPoint(52, 40));
    EXPECT_FALSE(f.window->IsHelpShown());
    ASSERT_TRUE(clock.AdvanceAndSettle(128000));
    EXPECT_TRUE(f.window->IsHelpShown());

    // While suppressed, motion does not restart the timer and no help is looked for.
    f.moveTo(PPoint(300, 200));
    f.window->SuppressHelp(true);
    f.moveTo(PPoint(54, 40));
    ASSERT_TRUE(clock.AdvanceAndSettle(128000));
    ASSERT_TRUE(clock.AdvanceAndSettle(128000));
    EXPECT_FALSE(f.window->IsHelpShown());
    f.window->StopHelpTimer();
}

// The pointer leaves the window before its element's help is due (or while a modal layer
// keeps it back, and the layer closes after), and the platform still reports it over the
// element, as X11 can after a leave: the timer firing then shows nothing. Back in the
// window, the help comes as before.
TEST(HelpTests, NoHelpOnceThePointerLeftTheWindow)
{
    const int64 delay = NearestPowerOfTwo(HelpDelay()) * 1000;
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "a modal layer closes after the leave" : "left before the delay");
        HelpWindow f;
        ManualClock& clock = f.window->Clock();
        f.window->StartHelpTimer(clock);
        ASSERT_TRUE(clock.WaitForSleepCalls(1));
        const layer_id layer = modal
            ? f.window->AddLayer(box(PRect(0, 0, 100, 100)), PPoint(200, 100), 1, LAYER_MODAL, 0, false)
            : 0;
        f.moveTo(PPoint(50, 40));
        if (modal) {
            ASSERT_TRUE(clock.AdvanceAndSettle(delay));
            EXPECT_FALSE(f.window->IsHelpShown());
        }
        // GetMouse keeps answering the place over the button.
        f.window->SetPointerInside(false);
        f.window->MouseMoved(-100000, -100000, 0, nullptr);
        if (modal)
            f.window->CloseLayer(layer, true, false);
        ASSERT_TRUE(clock.AdvanceAndSettle(delay));
        EXPECT_FALSE(f.window->IsHelpShown());
        EXPECT_EQ(f.bubble(), 0);

        f.window->SetPointerInside(true);
        f.moveTo(PPoint(52, 40));
        ASSERT_TRUE(clock.AdvanceAndSettle(delay));
        EXPECT_TRUE(f.window->IsHelpShown());
        EXPECT_EQ(f.window->HelpShownFor(), f.button);
        f.window->StopHelpTimer();
    }
}

TEST(HelpTests, BubbleShowsBesideThePointerInsideTheWindow)
{
    struct Case {
        const char* name;
        PPoint point;
        PPoint expected; // negative: ends at that edge
    };
    const Case cases[] = {
        {"below right of the pointer", PPoint(50, 40), PPoint(66, 56)},
        {"negative coordinates raised to 0", PPoint(-21, -21), PPoint(0, 0)},
        {"pulled in from the right edge", PPoint(395, 40), PPoint(-400, 56)},
        {"pulled up from the bottom edge", PPoint(50, 295), PPoint(66, -300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpWindow f;
        f.window->ShowHelp("Opens the file", c.point, nullptr);
        const PRect frame = f.bubbleFrame();
        ASSERT_TRUE(frame.IsValid());
        EXPECT_EQ(c.expected.x < 0 ? frame.right : frame.left, std::fabs(c.expected.x));
        EXPECT_EQ(c.expected.y < 0 ? frame.bottom : frame.top, std::fabs(c.expected.y));
    }
}

TEST(HelpTests, BubbleFadesInAndOut)
{
    HelpWindow f;
    f.restAt(PPoint(50, 40));
    const layer_id id = f.bubble();
    ASSERT_NE(id, 0);
    float opacity = -1;
    f.window->GetLayerInfo(id, nullptr, &opacity, nullptr, nullptr);
    EXPECT_EQ(opacity, 0);
    f.window->Clock().Advance(300000);
    f.window->Tick();
    f.window->GetLayerInfo(id, nullptr, &opacity, nullptr, nullptr);
    EXPECT_FLOAT_EQ(opacity, 1);
    f.window->HideHelp(0);
    EXPECT_FALSE(f.window->IsHelpShown());
    EXPECT_TRUE(f.window->HasLayer(id));
    f.window->Clock().Advance(300000);
    f.window->Tick();
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(HelpTests, MotionHidesHelpByDistanceAndElement)
{
    struct Case {
        const char* name;
        PPoint to;
        bool shown;
    };
    const Case cases[] = {
        {"20 pixels over the same element", PPoint(70, 40), true},
        {"40 pixels over the same element", PPoint(90, 40), false},
        {"onto the root", PPoint(200, 200), false},
        {"out of the window", PPoint(-100, -100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpWindow f;
        f.restAt(PPoint(50, 40));
        ASSERT_TRUE(f.window->IsHelpShown());
        f.moveTo(c.to);
        EXPECT_EQ(f.window->IsHelpShown(), c.shown);
    }
}

TEST(HelpTests, PressAndWheelHideHelp)
{
    for (const bool wheel : {false, true}) {
        HelpWindow f;
        f.restAt(PPoint(50, 40));
        ASSERT_TRUE(f.window->IsHelpShown());
        if (wheel)
            f.window->MouseWheel(50, 40, 0, 1);
        else
            f.window->QueueMouseButton(50, 40, 0, 1, 1);
        EXPECT_FALSE(f.window->IsHelpShown()) << wheel;
    }
}

TEST(HelpTests, HoldingNestsAndHidesWhatIsShown)
{
    HelpWindow f;
    f.restAt(PPoint(50, 40));
    f.window->HoldHelpBubble(false);
    EXPECT_FALSE(f.window->IsHelpShown());
    f.window->HoldHelpBubble(false);
    f.window->HoldHelpBubble(true);
    f.window->LookUpHelp();
    EXPECT_FALSE(f.window->IsHelpShown());
    f.window->HoldHelpBubble(true);
    f.window->LookUpHelp();
    EXPECT_TRUE(f.window->IsHelpShown());
}

TEST(HelpTests, LabelModeWritesTheTextAndOpensNoBubble)
{
    HelpWindow f;
    auto* label = new UILabel("", true);
    f.root->AddChildQuietly(label);
    label->SetFrame(PRect(0, 280, 400, 300));
    f.window->SetHelpMode(1, &f, label);
    EXPECT_EQ(f.window->HelpModeParameter(), &f);
    f.restAt(PPoint(50, 40));
    EXPECT_TRUE(f.window->IsHelpShown());
    EXPECT_STREQ(label->Text(), "Opens the file");
    EXPECT_EQ(f.bubble(), 0);
    f.moveTo(PPoint(300, 200));
    EXPECT_FALSE(f.window->IsHelpShown());
    EXPECT_STREQ(label->Text(), "Opens the file");
}

TEST(HelpTests, HelpElementFromTheHandlerIsShownAndForgotten)
{
    HelpWindow f;
    UIElement* shown = nullptr;
    f.button->SetHelpText(PString());
    f.button->SetHelpHandler([&shown](UIElement* element, PPoint) {
        shown = new UILabel("Drawn help", true);
        element->SetHelpElement(shown);
    });
    f.restAt(PPoint(50, 40));
    EXPECT_TRUE(f.window->IsHelpShown());
    EXPECT_EQ(f.button->HelpElement(), nullptr);
    UIElement* bubble = f.window->GetLayerInfo(f.bubble(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->ChildAt(0), shown);
}

// A help element handed over for showing is freed when nothing shows it: in label mode, while
// help is held back, when a bubble is already open, or when the bubble shows a text instead.
TEST(HelpTests, HelpElementNoBubbleShowsIsFreed)
{
    struct Case {
        const char* name;
        int32 mode;
        const char* text;
        bool held;
        bool bubbleOpen;
        bool shownInBubble;
    };
    const Case cases[] = {
        {"bubble shows the element", 2, nullptr, false, false, true},
        {"bubble shows the text", 2, "Text wins", false, false, false},
        {"label mode", 1, nullptr, false, false, false},
        {"held back", 2, nullptr, true, false, false},
        {"bubble already open", 2, nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        // Outlives the window, which deletes the probe when it shows it in its bubble.
        bool freed = false;
        HelpWindow f;
        f.window->SetHelpMode(c.mode, nullptr, nullptr);
        if (c.held)
            f.window->HoldHelpBubble(false);
        if (c.bubbleOpen)
            f.window->ShowHelp("Already open", PPoint(10, 10), nullptr);
        auto* element = new DestructionProbe(&freed);
        f.window->ShowHelp(c.text, PPoint(50, 40), element);
        EXPECT_EQ(freed, !c.shownInBubble) << c.name;
        if (c.shownInBubble) {
            UIElement* bubble = f.window->GetLayerInfo(f.bubble(), nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(bubble, nullptr) << c.name;
            EXPECT_EQ(bubble->ChildAt(0), element) << c.name;
        }
    }
}

TEST(HelpTests, SearchTakesTheDeepestElementAndStopsAtModalLayers)
{
    HelpWindow f;
    UIElement* inner = box(PRect(30, 25, 60, 50), "Inner");
    f.button->AddChildQuietly(inner);
    EXPECT_EQ(f.window->FindHelpElement(PPoint(40, 30)), inner);
    EXPECT_EQ(f.window->FindHelpElement(PPoint(100, 30)), f.button);
    EXPECT_EQ(f.window->FindHelpElement(PPoint(200, 200)), nullptr);
    inner->Hide();
    EXPECT_EQ(f.window->FindHelpElement(PPoint(40, 30)), f.button);

    struct Case {
        const char* name;
        int32 flags;
        PPoint point;
        bool rootHelp; // the button's help is found under the layer
        bool layerHelp;
    };
    const Case cases[] = {
        {"outside a plain layer", 0, PPoint(50, 40), true, false},
        {"inside a plain layer", 0, PPoint(210, 110), false, true},
        {"a plain layer without help covers", 0, PPoint(290, 190), false, false},
        {"outside a modal layer", LAYER_MODAL, PPoint(50, 40), false, false},
        {"inside a modal layer", LAYER_MODAL, PPoint(210, 110), false, true},
        {"below a close chain", LAYER_MODAL | LAYER_CLOSE_CHAIN, PPoint(50, 40), false, false},
        {"inside a close chain", LAYER_MODAL | LAYER_CLOSE_CHAIN, PPoint(210, 110), false, true},
        {"a click-through layer is skipped", LAYER_CLICK_THROUGH, PPoint(210, 110), false,
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpWindow g;
        UIElement* panel = box(PRect(0, 0, 100, 100));
        UIElement* item = box(PRect(0, 0, 20, 20), "In the panel");
        panel->AddChildQuietly(item);
        const layer_id id = g.window->AddLayer(panel, PPoint(200, 100), 1, c.flags, 0, false);
        UIElement* found = g.window->FindHelpElement(c.point);
        EXPECT_EQ(found == g.button, c.rootHelp);
        EXPECT_EQ(found == item, c.layerHelp);
        g.window->CloseLayer(id, true, false);
    }
}

TEST(HelpTests, ChainedPopUpsShowOnlyTheChainsHelp)
{
    HelpWindow f;
    UIElement* plain = box(PRect(0, 0, 40, 40), "Plain");
    f.window->AddLayer(plain, PPoint(300, 20), 1, 0, 0, false);
    UIElement* lower = box(PRect(0, 0, 100, 100));
    UIElement* lowerItem = box(PRect(0, 0, 100, 100), "Lower");
    lower->AddChildQuietly(lowerItem);
    f.window->AddLayer(lower, PPoint(200, 100), 1, LAYER_MODAL | LAYER_CLOSE_CHAIN, 0, false);
    UIElement* upper = box(PRect(0, 0, 50, 50));
    f.window->AddLayer(upper, PPoint(0, 200), 1, LAYER_MODAL | LAYER_CLOSE_CHAIN, 0, false);
    EXPECT_EQ(f.window->FindHelpElement(PPoint(250, 150)), lowerItem);
    // A plain layer below the chain keeps its help to itself.
    EXPECT_EQ(f.window->FindHelpElement(PPoint(310, 30)), nullptr);
}
