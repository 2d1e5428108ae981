// A file list of 100,000 entries beside `ls -l DIR > /dev/null` on one generated folder
// (made and synced before any timing): the folder read, one row per entry with the cells of
// the "General items" columns (Name, Size, Modified, Type), the rows added to a list in a
// memory-bitmap window and its first frame drawn. Then one scroll step at 100 and at 100,000
// rows (it should cost the same), and the memory a row takes (resident set growth while the
// 100,000 rows are built, divided by their number).
// Run: build/release/bench/file_list_rows_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <malloc.h>
#include <memory>
#include <string>

#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSettings.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr int32 kEntryCount = 100000;
constexpr int kRounds = 11;

const SampleFolder& folder()
{
    static SampleFolder made(kEntryCount);
    return made;
}

// A window with a header over the "General items" columns and a list of one row per entry.
struct FileList {
    TestWindow* window = new TestWindow(PRect(0, 0, 1000, 800));
    FolderSettings settings;
    UIFileListHeader* header = nullptr;
    UIList* list = new UIList(0);
    FolderCache* cache = nullptr;
    TArray<FileInfo> entries;

    FileList()
    {
        auto* root = new UIElement(PRect(0, 0, 1000, 800), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        settings.headers.AddDefaultGeneralColumns();
        header = new UIFileListHeader(&settings);
        for (FileHeaders::FileHeader* column : settings.headers)
            header->AddHead(column->GetName().String(), column, -1);
        root->AddChildQuietly(header);
        header->SetFrame(PRect(0, 0, 1000, 24));
        root->AddChildQuietly(list);
        list->SetFrame(PRect(0, 24, 1000, 800));
        window->PlatformShow();
    }
    ~FileList()
    {
        delete window;
        if (cache != nullptr)
            cache->Release();
    }
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Rows for the first count entries, added with layout off and laid out once.
    void fill(int32 count)
    {
        list->EnableLayout(false);
        list->RaiseChildGrowthStep(count);
        for (int32 i = 0; i < count && i < entries.Count(); i++) {
            auto* row = new UIFileListItem(nullptr, &entries[i], header, nullptr);
            row->ResetPreferredSize();
            FillFileListRow(row);
            row->SetAlternate(i % 2 == 1);
            list->AddItem(row);
            row->ResetPreferredSize();
        }
        list->EnableLayout(true);
    }
    bool read()
    {
        if (ReadFolderNative(PString(folder().path.c_str()), entries, nullptr, true) != 0)
            return false;
        cache = new FolderCache(folder().path.c_str(), nullptr);
        for (FileInfo& entry : entries)
            entry.folder_cache = cache;
        cache->UpdateMaxima(entries);
        return true;
    }
};

void BM_RowsAndFirstFrameBesideLsL(benchmark::State& state)
{
    FontManager::Get()->LoadBuiltinFont();
    folder();
    // The previous run's list goes before the next run of ours starts its timing.
    std::unique_ptr<FileList> previous;
    auto ours = [&previous] {
        auto made = std::make_unique<FileList>();
        if (!made->read() || made->entries.Count() != kEntryCount)
            return false;
        made->fill(kEntryCount);
        made->window->DrawPass();
        previous = std::move(made);
        return true;
    };
    auto ls = [] { return RunBesideTool({"ls", "-l", folder().path}); };
    RunBeside(state, ours, ls, [&previous] { previous.reset(); });
    previous.reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

void BM_ScrollStep(benchmark::State& state)
{
    FontManager::Get()->LoadBuiltinFont();
    FileList list;
    if (!list.read() || list.entries.Count() != kEntryCount) {
        state.SkipWithError("the folder could not be read");
        return;
    }
    // Memory given back first, so that the rows take fresh pages (the benchmark runs this
    // function more than once, and a later run would reuse the pages of an earlier one).
    malloc_trim(0);
    const int64 before = ResidentBytes();
    list.fill(int32(state.range(0)));
    list.window->DrawPass();
    const double perRow = double(ResidentBytes() - before) / double(list.list->CountItems());
    static std::map<int64, double> firstMeasure;
    firstMeasure.emplace(state.range(0), perRow);
    state.counters["rss_per_row"] = firstMeasure[state.range(0)];
    const float range = std::max(1.0f, list.list->DataRect().Height() - 776);
    float y = 0;
    for (auto _ : state) {
        y += 7;
        if (y > range)
            y = 0;
        list.list->SetDataPosition(PPoint(0, y), true);
        list.window->DrawPass();
    }
}

} // namespace

BENCHMARK(BM_RowsAndFirstFrameBesideLsL)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(kEntryCount)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
