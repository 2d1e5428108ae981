// Resolving colour values, as every frame does for nearly every colour it draws, and applying
// colour sets: the built-in presets and a theme file of the largest size read (4 MiB), which
// must take time in proportion to its pairs.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/ByteOrder.h"
#include "draw/UIColorManager.h"

namespace {

void resolve(benchmark::State& state, uint32 value)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    manager.GetColor(value);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.GetColor(value));
}

// A literal, a plain token, a link with a transformation, two links deep, and HSV work.
BENCHMARK_CAPTURE(resolve, literal, 0xFF102030u);
BENCHMARK_CAPTURE(resolve, token, 0xF00000u);
BENCHMARK_CAPTURE(resolve, link_darkened, 0xE00000u);
BENCHMARK_CAPTURE(resolve, two_links, 0x810000u);
BENCHMARK_CAPTURE(resolve, rotated_hue, 0xF10B55u);

void applyPreset(benchmark::State& state)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    for (auto _ : state)
        manager.ApplyPreset("Dark V5", false);
}
BENCHMARK(applyPreset);

// n pairs over every token number and both markers, as a hostile or merged theme might hold.
void applyLargeSet(benchmark::State& state)
{
    const size_t pairs = size_t(state.range(0));
    std::vector<uint8> blob(4 + 8 * pairs);
    WriteLittleEndian32(blob.data(), 0x73633456);
    for (size_t i = 0; i < pairs; ++i) {
        const uint32 number = 1 + uint32(i % 255);
        WriteLittleEndian32(blob.data() + 4 + 8 * i, number << 16 | ((i / 255) % 2 ? 0xFFFF : 0));
        WriteLittleEndian32(blob.data() + 8 + 8 * i, 0xFF000000 | uint32(i));
    }
    for (auto _ : state) {
        UIColorManager manager(nullptr, "Plimo.Default");
        manager.ApplyColorSet(blob.data(), blob.size(), false);
        benchmark::DoNotOptimize(manager.CountTokens());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(applyLargeSet)->RangeMultiplier(8)->Range(1 << 10, (4 << 20) / 8 - 1)->Complexity();

} // namespace

BENCHMARK_MAIN();
