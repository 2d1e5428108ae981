// Layout and full redraw of a memory-bitmap window of 2,000 elements: 40 rows of 50 boxes.
#include <benchmark/benchmark.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIColorBox.h"

namespace {

// Builds one root holding 40 rows of 50 boxes; the caller owns the window and must delete it.
TestWindow* makeWindow()
{
    auto* window = new TestWindow(PRect(0, 0, 1600, 1000));
    auto* root = new UIColorBox(0xff202020, 0);
    root->SetGroupType(2);
    window->SetRootElement(root, false, true, false);
    for (int32 row = 0; row < 40; row++) {
        auto* line = new UIElement(1, "row", 1, 0);
        // The product peaks at 1999 * 37 = 73963 (0x120eb), which stays below the alpha byte, so
        // every box is opaque and has its own colour.
        for (int32 column = 0; column < 50; column++)
            line->AddChild(new UIColorBox(0xff000000 | uint32(row * 50 + column) * 37, 0));
        root->AddChild(line);
    }
    return window;
}

void BM_LayoutAndRedraw(benchmark::State& state)
{
    TestWindow* window = makeWindow();
    for (auto _ : state) {
        // Requested again in each iteration, so that layout is part of the measured time and not
        // just the first pass.
        window->SetNeedsLayout(window->RootElement(), 2, PPoint(1600, 1000));
        window->Update();
        window->DrawPass();
    }
    delete window;
}
BENCHMARK(BM_LayoutAndRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state)
{
    TestWindow* window = makeWindow();
    // One pass runs before the timed loop, so work that only a first draw needs stays out of the
    // figure.
    window->DrawPass();
    for (auto _ : state) {
        window->Update();
        window->DrawPass();
    }
    delete window;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
