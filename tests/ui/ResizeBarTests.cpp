// ResizeBar between two neighbours in a row of the test window, dragged with the scripted
// mouse: the moved border, the clamps at the neighbours' declared limits, pinning and
// reporting, a press without motion, and the hover and drag colours.
#include <gtest/gtest.h>

#include <vector>

#include "draw/ColorBlend.h"
#include "draw/UIColorManager.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/ResizeBar.h"

namespace {

struct BarRow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 100));
    UIElement* row = new UIElement(1, "row", 0, 0);
    UIElement* left = new UIElement(PRect(0, 0, 1, 1), "left", 0, 50, 300, 1, 64000, 1, 0);
    ResizeBar* bar;
    UIElement* right = new UIElement(PRect(0, 0, 1, 1), "right", 0, 20, 250, 1, 64000, 1, 0);

    explicit BarRow(int32 options, float rightMaximum = 250) : bar(new ResizeBar(options))
    {
        right->SetSizeLimits(-1, rightMaximum, -1, -1, UIElement::kKeepWeight, -1);
        window->SetRootElement(row, false, true, false);
        row->AddChild(left);
        row->AddChild(bar);
        row->AddChild(right);
        window->PlatformShow();
        window->DrawPass();
    }
    ~BarRow() { delete window; }

    // Presses the bar's middle, moves the pointer by each offset in turn and releases.
    void drag(std::vector<float> offsets)
    {
        const PPoint start = bar->Frame().Center();
        std::vector<std::pair<PPoint, int32>> script = {{start, 1}};
        for (float dx : offsets)
            script.push_back({start + PPoint(dx, 0), 1});
        script.push_back({script.back().first, 0});
        window->ScriptMouse(script);
        window->QueueMouseButton(int32(start.x), int32(start.y), 0, 1, 1);
        window->QueueMouseRelease(int32(script.back().first.x), int32(start.y));
    }
};

} // namespace

TEST(ResizeBarTests, DragMovesTheBorderBetweenTheNeighbours)
{
    BarRow f(ResizeBar::WIDTHS);
    const PRect left = f.left->Frame();
    const PRect right = f.right->Frame();
    EXPECT_EQ(f.bar->Frame().Width(), f.bar->Thickness());
    EXPECT_GE(f.bar->Thickness(), 4);

    f.drag({30});
    EXPECT_EQ(f.left->Frame().Width(), left.Width() + 30);
    EXPECT_EQ(f.right->Frame().Width(), right.Width() - 30);
    EXPECT_EQ(f.right->Frame().right, right.right);
    EXPECT_EQ(f.bar->Frame().left, f.left->Frame().right);
    EXPECT_FALSE(f.bar->IsDragging());
    EXPECT_EQ(f.window->CursorKind(), 0);
}

TEST(ResizeBarTests, DragStopsAtTheNeighboursDeclaredLimits)
{
    // Left: 50 to 300 wide; right: 20 to rightMaximum. The next neighbour's clamps come
    // last and win.
    struct Case {
        const char* name;
        float offset;
        float rightMaximum;
        float leftWidth;  // expected, or -1 when the right width is given
        float rightWidth; // expected, or -1
    };
    const std::vector<Case> cases = {
        {"left minimum", -1000, 64000, 50, -1},
        {"left maximum", 1000, 64000, 300, -1},
        {"right maximum wins over left minimum", -1000, 250, -1, 250},
    };
    for (const Case& c : cases) {
        BarRow f(ResizeBar::WIDTHS, c.rightMaximum);
        const float total = f.left->Frame().Width() + f.right->Frame().Width();
        // Pinning leaves the declared limits alone: the clamp still uses them.
        f.left->PinWidth(f.left->Frame().Width());
        f.drag({c.offset});
        if (c.leftWidth >= 0) {
            EXPECT_EQ(f.left->Frame().Width(), c.leftWidth) << c.name;
        }
        if (c.rightWidth >= 0) {
            EXPECT_EQ(f.right->Frame().Width(), c.rightWidth) << c.name;
        }
        EXPECT_EQ(f.left->Frame().Width() + f.right->Frame().Width(), total) << c.name;
    }
}

TEST(ResizeBarTests, PinnedPreviousNeighbourKeepsItsWidthThroughTheNextLayout)
{
    BarRow f(ResizeBar::WIDTHS | ResizeBar::PIN_PREVIOUS);
    f.left->SetLayoutRule(0xD00, f.left->Frame().Width());
    std::vector<float> reported;
    f.bar->onPreviousResized = [&](float size) { reported.push_back(size); };
    const float start = f.left->Frame().Width();
    f.drag({10, 25});
    EXPECT_EQ(reported, (std::vector<float>{start + 10, start + 25}));

    f.row->RequestLayout(0, PPoint(0, 0));
    f.window->DrawPass();
    EXPECT_EQ(f.left->Frame().Width(), start + 25);
}

TEST(ResizeBarTests, ReportedNextNeighbourIsPinnedAfterTheRelease)
{
    BarRow f(ResizeBar::WIDTHS | ResizeBar::REPORT_NEXT);
    std::vector<float> reported;
    f.bar->onNextResized = [&](float size) { reported.push_back(size); };
    const float start = f.right->Frame().Width();
    f.drag({-15});
    ASSERT_EQ(reported, (std::vector<float>{start + 15}));
    float minWidth, maxWidth;
    f.right->GetSizeLimits(&minWidth, &maxWidth, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(minWidth, start + 15);
    EXPECT_EQ(maxWidth, start + 15);
}

TEST(ResizeBarTests, PressWithoutMotionChangesNothing)
{
    BarRow f(ResizeBar::WIDTHS | ResizeBar::PIN_PREVIOUS | ResizeBar::REPORT_NEXT);
    int32 calls = 0;
    f.bar->onPreviousResized = [&](float) { calls++; };
    f.bar->onNextResized = [&](float) { calls++; };
    const PRect left = f.left->Frame();
    f.drag({0, 0});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.left->Frame(), left);
}

TEST(ResizeBarTests, HeightBarGivesTheLowerNeighbourAFixedHeightRule)
{
    TestWindow* window = new TestWindow(PRect(0, 0, 100, 400));
    auto* column = new UIElement(2, "column", 0, 0);
    auto* upper = new UIElement(PRect(0, 0, 1, 1), "upper", 0, 1, 64000, 20, 64000, 1, 0);
    auto* bar = new ResizeBar(ResizeBar::HEIGHTS | ResizeBar::PIN_PREVIOUS);
    auto* lower = new UIElement(PRect(0, 0, 1, 1), "lower", 0, 1, 64000, 20, 64000, 1, 0);
    window->SetRootElement(column, false, true, false);
    UIElement::AddChildren4(column, upper, bar, lower, nullptr);
    window->PlatformShow();
    window->DrawPass();
    const PRect upperFrame = upper->Frame();
    const PRect lowerFrame = lower->Frame();
    EXPECT_EQ(bar->Frame().Height(), bar->Thickness());

    const PPoint start = bar->Frame().Center();
    window->ScriptMouse({{start, 1}, {start + PPoint(0, 40), 1}, {start + PPoint(0, 40), 0}});
    window->QueueMouseButton(int32(start.x), int32(start.y), 0, 1, 1);
    window->QueueMouseRelease(int32(start.x), int32(start.y + 40));
    EXPECT_EQ(upper->Frame().Height(), upperFrame.Height() + 40);
    EXPECT_EQ(lower->Frame().Height(), lowerFrame.Height() - 40);
    EXPECT_EQ(lower->Frame().bottom, lowerFrame.bottom);
    EXPECT_EQ(bar->Frame().top, upper->Frame().bottom);
    EXPECT_EQ(lower->LayoutRuleCode(0), 0x3200);
    EXPECT_EQ(window->CursorKind(), 0);
    delete window;
}

TEST(ResizeBarTests, HoverAndDragColours)
{
    BarRow f(ResizeBar::WIDTHS | ResizeBar::HOVER_HIGHLIGHT | ResizeBar::HOVER_CURSOR
        | ResizeBar::PIN_PREVIOUS);
    UIColorManager* colors = UIColorManager::Get();
    const uint32 background = colors->GetColor(0xf00000);
    const uint32 selection = colors->GetColor(0xf10000);
    auto barColor = [&] {
        PBitmap canvas(PRect(0, 0, 400, 100), 4);
        f.bar->Draw(canvas, canvas.Bounds());
        return canvas.GetPixel(int32(f.bar->Frame().left), 50);
    };
    EXPECT_EQ(barColor(), BlendColors(background, 0x20ffffff));

    const PPoint middle = f.bar->Frame().Center();
    f.window->MouseMoved(int32(middle.x), int32(middle.y), 0, nullptr);
    EXPECT_TRUE(f.bar->IsHovered());
    EXPECT_EQ(f.window->CursorKind(), 1);
    EXPECT_EQ(barColor(), BlendColors(background, (selection & 0xffffff) | 0x80000000));

    uint32 during = 0;
    f.bar->onPreviousResized = [&](float) { during = barColor(); };
    f.drag({5});
    EXPECT_EQ(during, selection);
    // The hover cursor stays with the pointer over the bar after the drag.
    EXPECT_EQ(f.window->CursorKind(), 1);
    f.window->MouseMoved(2, 2, 0, nullptr);
    EXPECT_FALSE(f.bar->IsHovered());
    EXPECT_EQ(f.window->CursorKind(), 0);
}
