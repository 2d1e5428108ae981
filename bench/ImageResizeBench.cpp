// Resizing a 4000 x 3000 RGB image to 256 x 192, beside ImageMagick's Lanczos resize
// (convert, from the imagemagick package in scripts/install-deps) on the same image.
// Run: build/release/bench/image_resize_bench
// convert's time includes starting and reading and writing the PPM files (about 36 MB in;
// BM_ConvertSampleOnly measures that floor); it runs with its own threads and once limited
// to one, as the resampler runs on one thread. RunBeside alternates the sides after one
// untimed round of each and gives the median ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "draw/ImageResizer.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kSourceWidth = 4000;
constexpr int32 kSourceHeight = 3000;
constexpr int32 kWidth = 256;
constexpr int32 kHeight = 192;
const char* const kConvert = "/usr/bin/convert";

// Smooth colour ramps under fine rings and a 2-pixel stripe pattern: detail a careless
// reduction aliases.
std::vector<uint8> makeImage()
{
    std::vector<uint8> image(size_t(kSourceWidth) * kSourceHeight * 3);
    uint8* pixel = image.data();
    for (int32 y = 0; y < kSourceHeight; y++)
    {
        for (int32 x = 0; x < kSourceWidth; x++, pixel += 3)
        {
            double dx = x - kSourceWidth / 2.0, dy = y - kSourceHeight / 2.0;
            double rings = 0.5 + 0.5 * std::sin(std::sqrt(dx * dx + dy * dy) * 0.08);
            pixel[0] = uint8(255.0 * x / kSourceWidth);
            pixel[1] = uint8(255.0 * rings);
            pixel[2] = uint8(((x / 2 + y / 2) & 1) ? 220 : 30);
        }
    }
    return image;
}

struct Fixture
{
    Fixture() : image(makeImage())
    {
        std::string ppm = "P6\n" + std::to_string(kSourceWidth) + " "
                        + std::to_string(kSourceHeight) + "\n255\n";
        ppm.append(reinterpret_cast<const char*>(image.data()), image.size());
        testing_support::WriteFile(input(), ppm);
        sync();
    }
    std::string input() const { return folder / "in.ppm"; }
    std::string output() const { return folder / "out.ppm"; }

    testing_support::TempFolder folder;
    std::vector<uint8> image;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

std::vector<std::string> convertArguments(bool oneThread, bool sampleOnly)
{
    std::vector<std::string> arguments = {kConvert};
    if (oneThread)
        arguments.insert(arguments.end(), {"-limit", "thread", "1"});
    arguments.push_back(fixture().input());
    if (sampleOnly)
        arguments.insert(arguments.end(), {"-sample", "256x192!"});
    else
        arguments.insert(arguments.end(), {"-filter", "Lanczos", "-resize", "256x192!"});
    arguments.push_back(fixture().output());
    return arguments;
}

// How far apart our result and convert's last output are, in 8-bit steps per element.
double meanDifferenceFromConvert(const std::vector<uint8>& ours)
{
    std::ifstream file(fixture().output(), std::ios::binary);
    std::vector<char> ppm((std::istreambuf_iterator<char>(file)), {});
    const size_t size = size_t(kWidth) * kHeight * 3;
    if (ppm.size() < size || ours.size() != size)
        return -1;
    const uint8* theirs = reinterpret_cast<const uint8*>(ppm.data() + ppm.size() - size);
    double difference = 0.0;
    for (size_t i = 0; i < size; i++)
        difference += std::abs(int(ours[i]) - int(theirs[i]));
    return difference / double(size);
}

// Ours on the image in memory (made before the clock runs) beside convert's Lanczos resize,
// with its own threads or limited to one, as the resampler runs on one thread.
void resizeBesideConvert(benchmark::State& state, bool oneThread)
{
    const ImageResizer resizer;
    const std::vector<uint8>& image = fixture().image;
    std::vector<uint8> result(size_t(kWidth) * kHeight * 3);
    auto ours = [&] {
        resizer.ResizeImage(image.data(), kSourceWidth, kSourceHeight, 0, result.data(), kWidth, kHeight, 3, 0.0);
        benchmark::DoNotOptimize(result.data());
        return true;
    };
    const std::vector<std::string> arguments = convertArguments(oneThread, false);
    RunBeside(state, ours, [&arguments] { return RunBesideTool(arguments); });
    state.counters["mean_abs_diff"] = meanDifferenceFromConvert(result);
}

void BM_ResizeBesideConvertLanczos(benchmark::State& state) { resizeBesideConvert(state, false); }
void BM_ResizeBesideConvertLanczosOneThread(benchmark::State& state) { resizeBesideConvert(state, true); }
BENCHMARK(BM_ResizeBesideConvertLanczos)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeBesideConvertLanczosOneThread)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// convert's floor: start, read, pick every n-th pixel, write.
void BM_ConvertSampleOnly(benchmark::State& state)
{
    const std::vector<std::string> arguments = convertArguments(true, true);
    for (auto _ : state) {
        if (RunBesideTool(arguments).wall < 0) {
            state.SkipWithError("convert failed (is imagemagick installed?)");
            return;
        }
    }
}
BENCHMARK(BM_ConvertSampleOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
