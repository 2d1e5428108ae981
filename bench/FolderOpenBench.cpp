// A 100,000-entry folder opened in a new tab of an editor window beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'` on the same folder (made and synced before
// any timing): each round starts from a fresh data folder (no cached knowledge of the
// folder) and ends with the first frame of the tab drawn (its other rows still to come).
// Then the resident memory the open tab adds with all its rows made (and what of it the heap
// holds in use), and one scroll step of the tab's list at 100 and at 100,000 rows (it should
// cost about the same). And the background work of an opened tab (folder sizes, and the
// extractors on what its rows and columns show) on a folder of 100,000 entries, half of them
// named .wav but no audio, from the opening to the reader's empty queue (also split into the
// opening and the rest), beside `du -sb` on the same folder; then the processor time the
// process spends in the second after it (it should be idle).
// Run: build/release/bench/folder_open_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
#include "extract/ExtractorModules.h"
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
        fillMixedFolder(mixed());
        sync();
    }
    ~Folders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string path(int32 count) const { return root + "/entries" + std::to_string(count); }
    std::string mixed() const { return root + "/mixed"; }

    // Half the entries "Take N.wav" holding text, the other half "Note N.dat", of which
    // every hundredth is a folder of ten small files instead.
    static void fillMixedFolder(const std::string& path)
    {
        mkdir(path.c_str(), 0755);
        const std::string text = "not a RIFF file, only text\n";
        for (int32 i = 0; i < kEntryCount; ++i) {
            std::string name = i % 2 == 0 ? "Take " + std::to_string(i) + ".wav" : "Note " + std::to_string(i) + ".dat";
            if (i % 200 == 1) {
                const std::string folder = path + "/Folder " + std::to_string(i);
                mkdir(folder.c_str(), 0755);
                for (int32 f = 0; f < 10; ++f)
                    writeText(folder + "/" + std::to_string(f) + ".dat", text);
                continue;
            }
            writeText(path + "/" + name, text);
        }
    }
    static void writeText(const std::string& path, const std::string& text)
    {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            (void)!write(fd, text.data(), text.size());
            close(fd);
        }
    }
};

Folders& folders()
{
    static Folders made;
    return made;
}

// Opens the folder in a new tab and draws the window once; false unless every entry got
// its row or is one of the rows still to come.
bool openTab(EditorTabFixture& window, const std::string& path, int32 count)
{
    window.editor->OpenNewTab(path.c_str(), true);
    window.window->DrawPass();
    TabSet::TabInfo* tab = window.tab(0);
    return tab != nullptr && tab->fileList != nullptr
        && tab->fileList->CountMadeItems() + tab->fileList->CountPendingRows() == count;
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
    // Each run of ours opens the folder in a window made, with the previous ones deleted,
    // before its timing starts.
    std::unique_ptr<EditorTabFixture> next;
    std::vector<std::unique_ptr<EditorTabFixture>> opened;
    auto prepare = [&] {
        opened.clear();
        next = std::make_unique<EditorTabFixture>();
    };
    auto ours = [&] {
        std::unique_ptr<EditorTabFixture> window = std::move(next);
        const bool done = openTab(*window, path, kEntryCount);
        stopReader(*window);
        opened.push_back(std::move(window));
        return done;
    };
    auto find = [&] { return RunBesideTool({"find", path, "-maxdepth", "1", "-printf", "%s %T@ %m\n"}); };
    RunBeside(state, ours, find, prepare);
    opened.clear();
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

// A window whose content cache runs the program's extractors, as the application's does.
std::unique_ptr<EditorTabFixture> windowWithExtractors()
{
    auto window = std::make_unique<EditorTabFixture>();
    delete window->cache;
    window->cache = new ContentCache((window->data / "extracting").c_str(), true,
        {GetAudioExtractorInfo(), GetImageExtractorInfo(), GetMIDIExtractorInfo(), GetSVGExtractorInfo(),
            GetTextExtractorInfo(), GetVideoExtractorInfo()});
    window->services.contentCache = window->cache;
    return window;
}

double processorSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_BackgroundWorkBesideDu(benchmark::State& state)
{
    const std::string path = folders().mixed();
    std::unique_ptr<EditorTabFixture> window;
    auto prepare = [&] {
        window.reset();
        window = windowWithExtractors();
    };
    // How much of ours the opening itself took (the listing and its rows, while the reader
    // already works), and the rest until the reader's queue is empty.
    std::vector<double> openingSeconds, afterOpeningSeconds;
    auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        window->editor->OpenNewTab(path.c_str(), true);
        const auto opened = std::chrono::steady_clock::now();
        TabSet::TabInfo* tab = window->tab(0);
        if (tab == nullptr || tab->folderSizeReader == nullptr)
            return false;
        while (!tab->folderSizeReader->IsIdle())
            usleep(1000);
        openingSeconds.push_back(std::chrono::duration<double>(opened - start).count());
        afterOpeningSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count());
        return true;
    };
    auto du = [&] { return RunBesideTool({"du", "-sb", path}); };
    // The work runs on the reader's threads: their processor time counts (and the waiting
    // thread's, which sleeps).
    RunBeside(state, ours, du, prepare, OursProcessor::WholeProcess);
    // The last round's window stays open: its reader waits for work without using the processor.
    const double before = processorSeconds();
    sleep(1);
    state.counters["idle_cpu_ms"] = (processorSeconds() - before) * 1000.0;
    // The medians of the timed rounds (the first run of ours was the untimed one).
    const auto median = [](std::vector<double> values) {
        if (!values.empty())
            values.erase(values.begin());
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["opening_ms"] = median(openingSeconds) * 1000.0;
    state.counters["after_opening_ms"] = median(afterOpeningSeconds) * 1000.0;
    window.reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

// The bytes the process's heap hands out at the moment (small blocks and mapped ones).
int64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return int64(info.uordblks + info.hblkhd);
}

void BM_ResidentGrowthOfAnOpenTab(benchmark::State& state)
{
    const std::string path = folders().path(kEntryCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<EditorTabFixture>();
        malloc_trim(0);
        const int64 before = ResidentBytes();
        const int64 heapBefore = heapInUse();
        state.ResumeTiming();
        if (!openTab(*window, path, kEntryCount)) {
            state.SkipWithError("the folder did not open");
            return;
        }
        state.PauseTiming();
        stopReader(*window);
        {
            UIWindowLocker locker(window->window, false);
            window->tab(0)->fileList->MakePendingRows();
        }
        const double grown = double(ResidentBytes() - before);
        state.counters["rss_growth_mb"] = grown / 1e6;
        state.counters["bytes_per_entry"] = grown / kEntryCount;
        // What of it the heap holds in use; the rest is freed memory still resident.
        state.counters["heap_bytes_per_entry"] = double(heapInUse() - heapBefore) / kEntryCount;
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
BENCHMARK(BM_BackgroundWorkBesideDu)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentGrowthOfAnOpenTab)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(kEntryCount)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
