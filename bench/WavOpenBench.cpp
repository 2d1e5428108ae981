// Opening 10,000 WAV files and reading their format and length, beside soxi on the same files
// (made before timing; RunBeside alternates the sides and gives the median ratio).
// Run: build/release/bench/wav_open_bench (soxi comes with sox from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "tests/support/TempFolder.h"
#include "audio/files/WAVFile.h"

namespace {

constexpr int kFileCount = 10000;

// Each file: fmt, a LIST INFO with a name, and 64 frames of 16-bit stereo data.
std::vector<uint8_t> makeWavFile(int index)
{
    const auto le32 = [](std::vector<uint8_t>& out, uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(uint8_t(value >> shift));
    };
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0};
    le32(body, 44100);
    le32(body, 44100 * 4);
    body.insert(body.end(), {4, 0, 16, 0, 'L', 'I', 'S', 'T', 16, 0, 0, 0, 'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 4, 0, 0, 0});
    body.insert(body.end(), {uint8_t('0' + index % 10), 'a', 'b', 0, 'd', 'a', 't', 'a'});
    le32(body, 256);
    body.resize(body.size() + 256, uint8_t(index));
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    le32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct WavFixture {
    WavFixture()
    {
        for (int i = 0; i < kFileCount; ++i) {
            paths.push_back(folder / ("f" + std::to_string(i) + ".wav"));
            const std::vector<uint8_t> bytes = makeWavFile(i);
            testing_support::WriteFile(paths.back(), std::string(bytes.begin(), bytes.end()));
        }
        sync();
    }
    testing_support::TempFolder folder;
    std::vector<std::string> paths;
};

WavFixture& fixture()
{
    static WavFixture instance;
    return instance;
}

// Our side: each file opened and its format and length read. soxi's: one run over all files
// (soxi -s prints each file's length in frames).
void BM_OpenWavHeadersBesideSoxi(benchmark::State& state)
{
    auto ours = [] {
        int64_t frames = 0;
        for (const std::string& path : fixture().paths) {
            WAVFile file(path.c_str(), 0);
            if (file.Status() == 0 && file.GetFormat() != nullptr)
                frames += file.FrameCount();
        }
        return frames == int64_t(kFileCount) * 64;
    };
    std::vector<std::string> arguments = {"soxi", "-s"};
    arguments.insert(arguments.end(), fixture().paths.begin(), fixture().paths.end());
    RunBeside(state, ours, [&arguments] { return RunBesideTool(arguments); });
    state.SetItemsProcessed(int64_t(state.iterations()) * kFileCount);
}
BENCHMARK(BM_OpenWavHeadersBesideSoxi)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
