// The information panel's folder measurement: one measurement of a tree of 100,000 files
// (with live totals, as a panel shows a folder of unknown size) beside `du -sb`, and the
// processor time of a panel left open for a minute on that tree in a memory-bitmap
// window, whose tick asks for a new measurement each time one has ended. The fixture is
// made and synced before any timing and removed at the end.
// Run: build/release/bench/info_folder_measure_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/BesideTool.h"
#include "core/SystemTime.h"
#include "editor/EditorFileInfo.h"
#include "editor/EditorFolderMeasure.h"
#include "tests/ui/support/TestWindow.h"

namespace {

constexpr int kTreeFolders = 200;
constexpr int kFilesPerFolder = 500;
constexpr int kRounds = 15;
constexpr int64 kMinute = 60000000;

struct Fixture {
    std::string root;
    std::string tree;

    Fixture()
    {
        char pattern[] = "/tmp/plimo-bench-XXXXXX";
        root = mkdtemp(pattern);
        tree = root + "/tree";
        mkdir(tree.c_str(), 0755);
        const std::string block(3000, 'x');
        for (int d = 0; d < kTreeFolders; ++d) {
            const std::string folder = tree + "/folder " + std::to_string(d);
            mkdir(folder.c_str(), 0755);
            const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const std::string name = "take " + std::to_string(i) + ".wav";
                const int fd = openat(folderFd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                if (fd >= 0) {
                    (void)!write(fd, block.data(), size_t((i * 7) % 3000));
                    close(fd);
                }
            }
            close(folderFd);
        }
        sync();
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_MeasurementBesideDu(benchmark::State& state)
{
    auto measuring = [] {
        FolderMeasurement measurement;
        measurement.path = fixture().tree.c_str();
        MeasureFolderJob(measurement);
        return FolderMeasurement::Get(measurement.files) == uint64(kTreeFolders) * kFilesPerFolder;
    };
    auto du = [] { return RunBesideTool({"du", "-sb", fixture().tree}); };
    RunBeside(state, measuring, du);
    state.SetItemsProcessed(int64_t(state.iterations()) * kTreeFolders * kFilesPerFolder);
}

// A panel of the tree's folder in a window for a minute of real time.
void BM_PanelOpenForAMinute(benchmark::State& state)
{
    for (auto _ : state) {
        auto* window = new TestWindow(PRect(0, 0, 500, 400), "fileinfo");
        window->SetRootElement(new UIElement(2, "background", 1, 0), false, true, false);
        window->Run();
        auto panelState = std::make_shared<InfoPanelState>();
        panelState->selection = std::make_unique<PlimoEditor::InfoSelection>(true);
        auto* item = new FilenameAndInfo;
        item->path = fixture().tree.c_str();
        panelState->selection->Add(item);
        panelState->entry.size = panelState->entry.size_on_disk = kSizeUnknown;
        panelState->entry.file_count = panelState->entry.folder_count = kSizeUnknown;
        auto* panel = new InfoPanelRoot(panelState);
        InstallFolderMeasurement(panel, *panelState);

        const double before = processorSeconds();
        const int64 start = SystemTime();
        window->LockWindow();
        window->RootElement()->AddChild(panel);
        window->UnlockWindow();
        while (SystemTime() - start < kMinute)
            Snooze(100000);
        const int32 measurements = panelState->measurement->ended.load();
        window->LockWindow();
        window->RootElement()->RemoveChild(panel, false);
        window->UnlockWindow();
        const double used = processorSeconds() - before;
        state.SetIterationTime(double(SystemTime() - start) / 1e6);
        state.counters["cpu_s"] = used;
        state.counters["cpu_percent"] = 100.0 * used / (double(kMinute) / 1e6);
        state.counters["measurements"] = measurements;
        window->Quit();
    }
}

} // namespace

BENCHMARK(BM_MeasurementBesideDu)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelOpenForAMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
