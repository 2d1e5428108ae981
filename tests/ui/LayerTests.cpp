// Layers: bands, placement, masks, closing with parents, and drawing with opacity.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/PMessage.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"

namespace {

// Limits of 0 to 64000 do not constrain the small frames used here, so expected positions follow
// from width and height alone.
UIElement* panel(float width, float height)
{
    return new UIElement(PRect(0, 0, width, height), "panel", 0, 0, 64000, 0, 64000, 1, 0);
}

struct LayerFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    LayerFixture()
    {
        window->SetRootElement(
            new UIElement(PRect(0, 0, 400, 300), "root", UI_WILL_DRAW, 0, 64000, 0, 64000, 1, 0),
            false, true, false);
        window->PlatformShow();
    }
    ~LayerFixture() { delete window; }
    // Lists the ids from the bottom layer to the top one, so the last entry belongs to the highest
    // band.
    std::vector<layer_id> order()
    {
        std::vector<layer_id> ids;
        for (int32 i = 0; i < window->CountLayers(); i++)
            ids.push_back(window->LayerAt(i)->id);
        return ids;
    }
};

// The layers are added out of band order on purpose. A later normal layer goes above the earlier
// normal one but stays below the upper and top bands.
TEST(LayerTests, BandsKeepTheirOrder)
{
    LayerFixture f;
    const layer_id top = f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_TOP_BAND, 0, false);
    const layer_id normal = f.window->AddLayer(panel(10, 10), PPoint(), 1, 0, 0, false);
    const layer_id upper = f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_UPPER_BAND, 0,
        false);
    const layer_id normal2 = f.window->AddLayer(panel(10, 10), PPoint(), 1, 0, 0, false);
    EXPECT_EQ(f.order(), (std::vector<layer_id>{normal, normal2, upper, top}));
    // Ids count up in the order of adding and say nothing about a layer's place in the stack.
    EXPECT_EQ(normal, top + 1);
    EXPECT_EQ(f.window->TopLayerId(), top);
}

// A release handler on the mouse thread opens a menu layer and then sets its callbacks,
// while a key on the window's looper closes the layer: each callback goes to the listed
// layer or nowhere, and the close callback is called once at most.
TEST(LayerTests, CallbacksSetWhileAnotherThreadClosesTheLayer)
{
    LayerFixture f;
    // The order in which the two threads run is left to the scheduler, so many rounds are needed
    // to meet different interleavings.
    for (int32 round = 0; round < 200; round++) {
        SCOPED_TRACE(round);
        const layer_id id = f.window->AddLayer(panel(10, 10), PPoint(), 1, 0, 0, false);
        // Atomic because the callback may run on the closing thread while this thread owns the
        // counter.
        std::atomic<int32> closes{0};
        std::thread closer([&] { f.window->CloseLayer(id, true, true); });
        f.window->SetLayerCallback(id, [&closes](layer_id) { closes++; });
        f.window->SetLayerResizeCallback(id, [](layer_id) {});
        f.window->SetLayerRenderedCallback(id, [](layer_id) {});
        // The join must come before the checks and before the end of the round, because the
        // callback holds a reference to this round's counter.
        closer.join();
        // Zero is a valid result: the layer may be gone before its callback is set.
        EXPECT_LE(closes.load(), 1);
        EXPECT_FALSE(f.window->HasLayer(id));
    }
}

TEST(LayerTests, PlacementFollowsTheHints)
{
    struct PlacementCase {
        const char* name;
        PPoint point;
        int32 hint;
        PPoint expected;
    };
    // The window is 400 by 300 and the panel 100 by 50. A point at x 390 is pulled back to 400 -
    // 100 = 300, and one at y 290 to 300 - 50 = 250. Left of and above (150, 100) gives (50, 50).
    const std::vector<PlacementCase> cases = {
        {"pulled inside on the right", PPoint(390, 20), 0, PPoint(300, 20)},
        {"pulled up from below", PPoint(10, 290), 0, PPoint(10, 250)},
        {"left of and above the point", PPoint(150, 100),
            POSITION_LEFT_OF_POINT | POSITION_ABOVE_POINT, PPoint(50, 50)},
        {"negative kept when allowed", PPoint(-20, -30),
            POSITION_ALLOW_NEGATIVE_X | POSITION_ALLOW_NEGATIVE_Y, PPoint(-20, -30)},
        {"negative raised to 0", PPoint(-20, -30), 0, PPoint(0, 0)},
        {"past the right when allowed", PPoint(390, 20), POSITION_ALLOW_PAST_RIGHT,
            PPoint(390, 20)},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a window of its own, so no earlier layer can affect the placement.
        LayerFixture f;
        const layer_id id = f.window->AddLayer(panel(100, 50), c.point, 1, 0, c.hint, false);
        PPoint position;
        f.window->GetLayerInfo(id, &position, nullptr, nullptr, nullptr);
        EXPECT_EQ(position, c.expected);
    }
}

// The layer's mask is 2. Option 1 shares no bit with it, so the layer is inactive; option 3
// contains the bit and activates it.
TEST(LayerTests, MaskedLayerIsShownOnlyWithItsOption)
{
    LayerFixture f;
    const layer_id id = f.window->AddLayer(panel(100, 100), PPoint(0, 0), 1, 0, 0, false, 2);
    f.window->SetLayerOption(1);
    EXPECT_FALSE(f.window->IsLayerActive(f.window->FindLayer(id)));
    // Counted after the first option is set, so the difference of one belongs to the switch that
    // makes the layer visible.
    const int32 redraws = f.window->RedrawRequests();
    f.window->SetLayerOption(3);
    EXPECT_TRUE(f.window->IsLayerActive(f.window->FindLayer(id)));
    EXPECT_EQ(f.window->RedrawRequests(), redraws + 1);
}

// With LAYER_NOTIFY_PARENT the parent stays and its callback receives the child's id. With
// LAYER_CLOSE_PARENT the parent closes as well, and its callback receives its own id.
TEST(LayerTests, ClosingAChildNotifiesOrClosesItsParent)
{
    for (const int32 rule : {LAYER_NOTIFY_PARENT, LAYER_CLOSE_PARENT}) {
        SCOPED_TRACE(rule);
        LayerFixture f;
        const layer_id shade = f.window->AddLayer(nullptr, PPoint(), 0.5f, LAYER_SHADE, 0, false);
        std::vector<layer_id> parentCalls;
        f.window->SetLayerCallback(shade, [&](layer_id id) { parentCalls.push_back(id); });
        // The shade is passed as the last argument, which makes it this layer's parent.
        const layer_id modal = f.window->AddLayer(panel(50, 50), PPoint(10, 10), 1,
            LAYER_MODAL | rule, 0, false, 0, shade);
        f.window->CloseLayer(modal, true, true);
        EXPECT_FALSE(f.window->HasLayer(modal));
        if (rule == LAYER_NOTIFY_PARENT) {
            EXPECT_TRUE(f.window->HasLayer(shade));
            EXPECT_EQ(parentCalls, (std::vector<layer_id>{modal}));
        } else {
            EXPECT_FALSE(f.window->HasLayer(shade));
            EXPECT_EQ(parentCalls, (std::vector<layer_id>{shade}));
        }
    }
}

// Being modal does not make a layer transient; the second layer goes because it also closes on an
// outside click.
TEST(LayerTests, CloseTopTransientLayerLeavesPlainModalLayers)
{
    LayerFixture f;
    const layer_id modal = f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_MODAL, 0, false);
    f.window->CloseTopTransientLayer();
    EXPECT_TRUE(f.window->HasLayer(modal));
    const layer_id transient = f.window->AddLayer(panel(10, 10), PPoint(), 1,
        LAYER_MODAL | LAYER_CLOSE_ON_OUTSIDE_CLICK, 0, false);
    f.window->CloseTopTransientLayer();
    EXPECT_FALSE(f.window->HasLayer(transient));
}

TEST(LayerTests, EscapeClosesTheTopmostModalLayerAndGoesNoFurther)
{
    LayerFixture f;
    int32 passed = 0;
    // Counts the keys that get past the layers. The handler captures nothing, so the counter
    // reaches it through the pointer registered with it.
    f.window->AddHandler('_KYD', [](void* count, PMessage*) {
        ++*static_cast<int32*>(count);
        return true;
    }, &passed);
    const layer_id lower = f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_MODAL, 0, false);
    const layer_id upper = f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_MODAL | LAYER_CLOSE_ON_OUTSIDE_CLICK, 0, false);
    // This layer is modal too, but since it passes outside clicks on, Escape skips it even though
    // it lies on top.
    const layer_id bubble =
        f.window->AddLayer(panel(10, 10), PPoint(), 1, LAYER_MODAL | LAYER_PASS_OUTSIDE_CLICK, 0, false);
    auto escape = [&](int32 modifiers) {
        PMessage key('_KYD');
        key.AddInt32("key", kKeyEscape);
        key.AddInt32("modifiers", modifiers);
        f.window->DispatchMessage(&key);
    };
    struct Step {
        int32 modifiers;
        std::vector<layer_id> left;
        int32 passed;
    };
    // The steps run in order on one window, so each starts from the layers the one before left.
    // The count is a running total: it stays at 1 while Escape closes layers, because those keys
    // are used up.
    const Step steps[] = {
        {1, {lower, upper, bubble}, 1}, // Shift+Escape is the window's own key
        {0, {lower, bubble}, 1},         // the topmost modal layer goes, the bubble above it stays
        {0, {bubble}, 1},
        {0, {bubble}, 2},                // only a bubble left: the key goes on to the window
    };
    for (const Step& step : steps) {
        escape(step.modifiers);
        EXPECT_EQ(f.order(), step.left);
        EXPECT_EQ(passed, step.passed);
    }
}

// Hiding is not closing: the layer keeps its id and its place at the top, but a search at a point
// inside its area finds the root element beneath.
TEST(LayerTests, HiddenLayerStaysListedButTakesNoPress)
{
    LayerFixture f;
    const layer_id id = f.window->AddLayer(panel(100, 100), PPoint(0, 0), 1, 0, 0, false);
    f.window->HideLayer(id);
    EXPECT_EQ(f.window->TopLayerId(), id);
    EXPECT_TRUE(f.window->IsLayerHidden(id));
    EXPECT_EQ(f.window->FindElement(PPoint(10, 10), false, false), f.window->RootElement());
}

// An opacity of 0.5 becomes 0.5 * 255 = 127.5, cut to 127.
TEST(LayerTests, ShadeAtHalfOpacityDarkensWithAlpha127)
{
    LayerFixture f;
    // Finishes the window's first drawing before the surface is painted white by hand; that white
    // is the background the shade has to darken.
    f.window->DrawPass();
    f.window->AddLayer(nullptr, PPoint(), 0.5f, LAYER_SHADE, 0, false);
    PBitmap::FillRect(*f.window->Surface(), f.window->Bounds(), 0, 0xffffffff);
    // Asks for a redraw, so that the next draw pass puts the shade over the white surface.
    f.window->Update();
    f.window->DrawPass();
    // White under black at alpha 127: 255 * (255 - 127) / 255 rounds to 128 or so.
    const uint32 pixel = f.window->Surface()->PixelAt(PPoint(5, 5));
    EXPECT_NEAR(int32(pixel & 0xff), 128, 2);
}

// A missing text gets the same least duration as a short one, and 80 characters are enough to
// exceed it.
TEST(LayerTests, BubbleDurationGrowsWithLongTexts)
{
    EXPECT_EQ(UIWindowBase::BubbleDuration(nullptr), 3000000);
    EXPECT_EQ(UIWindowBase::BubbleDuration("short"), 3000000);
    EXPECT_EQ(UIWindowBase::BubbleDuration(std::string(80, 'x').c_str()), 4000000);
}

} // namespace
