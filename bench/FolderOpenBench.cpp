// A 100,000-entry folder opened in a new tab of an editor window beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'` on the same folder (made and synced before
// any timing): each round starts from a fresh data folder (no cached knowledge of the
// folder) and ends with the first frame of the tab drawn. Then the resident memory the open
// tab adds, and one scroll step of the tab's list at 100 and at 100,000 rows (it should cost
// about the same).
// Run: build/release/bench/folder_open_bench
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorTabFixture.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kEntryCount = 100000;
constexpr int kRounds = 7;

// Folders of generated sample names with a few bytes each.
struct Folders {
    std::string root;

    Folders()
    {
        char pattern[] = "/tmp/plimo-bench-XXXXXX";
        root = mkdtemp(pattern);
        FillSampleFolder(path(kEntryCount), kEntryCount);
        FillSampleFolder(path(100), 100);
        sync();
    }
    ~Folders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string path(int32 count) const { return root + "/entries" + std::to_string(count); }
};

Folders& folders()
{
    static Folders made;
    return made;
}

// Opens the folder in a new tab and draws the window once; false unless every entry got
// its row.
bool openTab(EditorTabFixture& window, const std::string& path, int32 count)
{
    window.editor->OpenNewTab(path.c_str(), true);
    window.window->DrawPass();
    TabSet::TabInfo* tab = window.tab(0);
    return tab != nullptr && tab->fileList != nullptr && tab->fileList->CountItems() == count;
}

// The tab's background work (folder sizes, extraction) ends, so that it runs beside nothing.
void stopReader(EditorTabFixture& window)
{
    if (TabSet::TabInfo* tab = window.tab(0); tab != nullptr && tab->folderSizeReader != nullptr)
        tab->folderSizeReader->Stop();
}

void BM_OpenBesideFind(benchmark::State& state)
{
    const std::string path = folders().path(kEntryCount);
    // The next round's window is made, and the opened ones go, while the tool runs (the
    // rounds alternate their order, so ours can run twice in a row).
    auto next = std::make_unique<EditorTabFixture>();
    std::vector<std::unique_ptr<EditorTabFixture>> opened;
    auto ours = [&] {
        std::unique_ptr<EditorTabFixture> window = std::move(next);
        if (window == nullptr)
            window = std::make_unique<EditorTabFixture>();
        const bool done = openTab(*window, path, kEntryCount);
        stopReader(*window);
        opened.push_back(std::move(window));
        return done;
    };
    auto find = [&] {
        opened.clear();
        next = std::make_unique<EditorTabFixture>();
        return RunBesideTool({"find", path, "-maxdepth", "1", "-printf", "%s %T@ %m\n"});
    };
    RunBeside(state, ours, find);
    opened.clear();
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

void BM_ResidentGrowthOfAnOpenTab(benchmark::State& state)
{
    const std::string path = folders().path(kEntryCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<EditorTabFixture>();
        malloc_trim(0);
        const int64 before = ResidentBytes();
        state.ResumeTiming();
        if (!openTab(*window, path, kEntryCount)) {
            state.SkipWithError("the folder did not open");
            return;
        }
        state.PauseTiming();
        stopReader(*window);
        const double grown = double(ResidentBytes() - before);
        state.counters["rss_growth_mb"] = grown / 1e6;
        state.counters["bytes_per_entry"] = grown / kEntryCount;
        window.reset();
        state.ResumeTiming();
    }
}

void BM_ScrollStep(benchmark::State& state)
{
    const int32 count = int32(state.range(0));
    EditorTabFixture window;
    if (!openTab(window, folders().path(count), count)) {
        state.SkipWithError("the folder did not open");
        return;
    }
    stopReader(window);
    UIList* list = window.tab(0)->fileList;
    float range = 0;
    {
        UIWindowLocker locker(window.window, false);
        range = std::max(1.0f, list->DataRect().Height() - list->Frame().Height());
    }
    float y = 0;
    for (auto _ : state) {
        y += 7;
        if (y > range)
            y = 0;
        // As the wheel does it: outside a window locker, which would hold the redraw back.
        list->SetDataPosition(PPoint(0, y), true);
        window.window->DrawPass();
    }
}

} // namespace

BENCHMARK(BM_OpenBesideFind)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentGrowthOfAnOpenTab)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(kEntryCount)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
