// A list of text rows in a memory-bitmap window at 100 and 100,000 rows: filling it with
// layout off and enabling layout once (the window's removal included), one 60 Hz scroll step (the rows placed at the new
// data position and the list drawn), and the window's hit test of the pointer. A step and
// a hit test should cost about the same at both sizes.
#include <benchmark/benchmark.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

namespace {

struct ListWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 800, 600));
    UIList* list = new UIList(0);

    ListWindow()
    {
        auto* root = new UIElement(PRect(0, 0, 800, 600), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        root->AddChildQuietly(list);
        list->SetFrame(PRect(0, 0, 800, 600));
        window->PlatformShow();
    }
    ~ListWindow() { delete window; }
    void fill(int32 count)
    {
        list->EnableLayout(false);
        for (int32 i = 0; i < count; i++) {
            const PString name = PString::Format("file %d.wav", i);
            list->AddTextItem(name.String());
        }
        list->EnableLayout(true);
    }
};

void BM_FillAndLayOut(benchmark::State& state)
{
    for (auto _ : state) {
        ListWindow w;
        w.fill(int32(state.range(0)));
        benchmark::DoNotOptimize(w.list->DataRect());
    }
}
BENCHMARK(BM_FillAndLayOut)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollStep(benchmark::State& state)
{
    ListWindow w;
    w.fill(int32(state.range(0)));
    w.window->DrawPass();
    const float range = std::max(1.0f, w.list->DataRect().Height() - 600);
    float y = 0;
    for (auto _ : state) {
        y += 7;
        if (y > range)
            y = 0;
        w.list->SetDataPosition(PPoint(0, y), true);
        w.window->DrawPass();
    }
}
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state)
{
    ListWindow w;
    w.fill(int32(state.range(0)));
    w.list->SetDataPosition(PPoint(0, w.list->DataRect().Height() / 2), true);
    w.window->DrawPass();
    float y = 0;
    for (auto _ : state) {
        y = y >= 590 ? 0 : y + 13;
        benchmark::DoNotOptimize(w.window->FindElement(PPoint(200, y), false, true));
    }
}
BENCHMARK(BM_HitTest)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
