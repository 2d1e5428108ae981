// Flattening and reading a 1,000-field message, and compressing a 10 MB block beside
// `gzip -6` on the same bytes (run as a child process on a temporary file).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

void CompressBlock(benchmark::State& state)
{
    const PBuffer& content = blockContent();
    for (auto _ : state) {
        PBuffer block;
        content.Compress(block, 'Sett');
        state.counters["ratio"] = double(block.Position()) / double(content.Position());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * content.Position());
}
BENCHMARK(CompressBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The peer: `gzip -6 -c` reading the same bytes from a file, output discarded.
void GzipSameBytes(benchmark::State& state)
{
    char path[] = "/tmp/plimo-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || blockContent().WriteToFile(path) != P_OK) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    close(fd);
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const int in = open(path, O_RDONLY);
            const int out = open("/dev/null", O_WRONLY);
            if (in < 0 || out < 0)
                _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            char* const arguments[] = {const_cast<char*>("gzip"), const_cast<char*>("-6"), const_cast<char*>("-c"),
                                       nullptr};
            execvp("gzip", arguments);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("gzip failed");
            break;
        }
    }
    unlink(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * blockContent().Position());
}
// Wall time: the work happens in the child process.
BENCHMARK(GzipSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
