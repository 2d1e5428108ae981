// Flattening and reading a 1,000-field message, and compressing a 10 MB block beside
// `gzip -6` on the same bytes (run as a child process on a temporary file; RunBeside
// alternates the sides after one untimed round of each and gives the median ratio).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BesideTool.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/PString.h"

namespace {

constexpr int32 kBlockBytes = 10 * 1000 * 1000;

PMessage messageWithFields(int32 count)
{
    PMessage message('Sett');
    for (int32 i = 0; i < count; ++i) {
        const PString name = PString::Format("field_%d", i);
        switch (i % 4) {
        case 0:
            message.AddInt32(name.String(), i);
            break;
        case 1:
            message.AddString(name.String(), "a value of some length for the settings");
            break;
        case 2:
            message.AddRect(name.String(), PRect(0, 0, float(i), float(i)));
            break;
        default:
            message.AddDouble(name.String(), i * 0.5);
            break;
        }
    }
    return message;
}

// Ten megabytes that compress like a mix of audio and text: a noisy 16-bit tone and
// repeated metadata lines.
const PBuffer& blockContent()
{
    static PBuffer content = [] {
        PBuffer buffer;
        buffer.Reserve(kBlockBytes, 0);
        uint32 noise = 12345;
        int32 sample = 0;
        while (buffer.Position() < kBlockBytes - 64) {
            if (sample % 4096 == 0)
                buffer.AddCString("Kick 01.wav; 44100 Hz; 16 bit; stereo; 0:02.35; tags: drums, kick;");
            noise = noise * 1664525u + 1013904223u;
            const double tone = 8000.0 * std::sin(sample * 0.0314);
            buffer.AddInt16(int16(tone + double(int32(noise >> 24) - 128)));
            ++sample;
        }
        return buffer;
    }();
    return content;
}

void FlattenMessage(benchmark::State& state)
{
    const PMessage message = messageWithFields(int32(state.range(0)));
    std::vector<uint8> form(size_t(message.FlattenedSize()));
    for (auto _ : state) {
        message.Flatten(form.data(), int32(form.size()));
        benchmark::DoNotOptimize(form.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(form.size()));
}
BENCHMARK(FlattenMessage)->Arg(1000);

void UnflattenMessage(benchmark::State& state)
{
    const PMessage message = messageWithFields(int32(state.range(0)));
    std::vector<uint8> form(size_t(message.FlattenedSize()));
    message.Flatten(form.data(), int32(form.size()));
    PMessage back;
    for (auto _ : state) {
        back.Unflatten(form.data(), int32(form.size()), false);
        benchmark::DoNotOptimize(back.CountFields());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(form.size()));
}
BENCHMARK(UnflattenMessage)->Arg(1000);

// Compressing the block beside `gzip -6 -c` reading the same bytes from a file (written and
// synced before timing), output discarded.
void CompressBlockBesideGzip(benchmark::State& state)
{
    char path[] = "/tmp/plimo-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || blockContent().WriteToFile(path) != P_OK) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    close(fd);
    sync();
    const PBuffer& content = blockContent();
    double compressedRatio = 0;
    auto ours = [&] {
        PBuffer block;
        content.Compress(block, 'Sett');
        compressedRatio = double(block.Position()) / double(content.Position());
        return block.Position() > 0;
    };
    RunBeside(state, ours, [&path] { return RunBesideTool({"gzip", "-6", "-c", path}); });
    unlink(path);
    state.counters["compressed_ratio"] = compressedRatio;
    state.SetBytesProcessed(int64_t(state.iterations()) * content.Position());
}
BENCHMARK(CompressBlockBesideGzip)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void UncompressBlock(benchmark::State& state)
{
    PBuffer block;
    blockContent().Compress(block, 'Sett');
    for (auto _ : state) {
        block.SetPosition(0);
        PBuffer back(&block);
        benchmark::DoNotOptimize(back.Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * blockContent().Position());
}
BENCHMARK(UncompressBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
