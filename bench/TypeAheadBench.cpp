// One type-ahead key in each mode (search, select, filter, filter and select) over a
// 100,000-entry folder open in an editor tab, beside
// `find DIR -maxdepth 1 -iname '*9*'` over the same folder (made and synced before any
// timing). Each of our rounds ends the type-ahead before and types the key "9": the search
// selects the best match, select selects every name holding the text, filter shows only
// those rows (every round filters the whole listing again).
// Run: build/release/bench/type_ahead_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorTabFixture.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr int32 kEntryCount = 100000;
constexpr int kRounds = 9;
constexpr int32 kLeftShift = 128;
constexpr int32 kRightShift = 256;

const SampleFolder& folder()
{
    static SampleFolder made(kEntryCount);
    return made;
}

void BM_TypeAheadKeyBesideFind(benchmark::State& state)
{
    const int32 modifiers = int32(state.range(0));
    EditorTabFixture window;
    window.editor->OpenNewTab(folder().path.c_str(), true);
    window.window->DrawPass();
    TabSet::TabInfo* tab = window.tab(0);
    if (tab == nullptr || tab->fileList == nullptr || tab->fileList->CountItems() != kEntryCount) {
        state.SkipWithError("the folder did not open");
        return;
    }
    if (tab->folderSizeReader != nullptr)
        tab->folderSizeReader->Stop();
    auto ours = [&] {
        window.editor->EndTypeAhead();
        window.editor->TypeAhead(tab, '9', modifiers, '9', "9");
        return window.editor->typeAheadActive && tab->fileList->CountItems() > 0;
    };
    auto find = [&] { return RunBesideTool({"find", folder().path, "-maxdepth", "1", "-iname", "*9*"}); };
    RunBeside(state, ours, find);
    state.counters["rows_after"] = double(tab->fileList->CountItems());
    state.counters["selected_after"] = double(tab->fileList->CountSelectedItems());
    window.editor->EndTypeAhead();
}

} // namespace

// 0 search, left Shift select, right Shift filter, both filter and select.
BENCHMARK(BM_TypeAheadKeyBesideFind)
    ->Arg(0)
    ->Arg(kLeftShift)
    ->Arg(kRightShift)
    ->Arg(kLeftShift | kRightShift)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
