// Posting one million messages to a looper: messages per second from post to dispatch,
// and the median time a message waits between its post and its dispatch.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/PLooper.h"
#include "core/PThread.h"
#include "core/Semaphore.h"

namespace {

constexpr int32 kMessages = 1000000;

int64 nowNanoseconds()
{
    // A steady clock never steps back, so a stamp taken on one thread can be subtracted on
    // another.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Only the looper thread writes; the poster reads after done has been acquired.
struct Latencies {
    std::vector<int64> nanoseconds;
    Semaphore done;

    static bool record(void* data, PMessage* message)
    {
        auto* latencies = static_cast<Latencies*>(data);
        latencies->nanoseconds.push_back(nowNanoseconds() - message->GetInt64("posted"));
        // Equality releases the semaphore once, at the last message; a run that dispatched fewer
        // would leave the waiting thread blocked.
        if (int32(latencies->nanoseconds.size()) == kMessages)
            latencies->done.Release(1);
        return true;
    }
};

void postMessages(PLooper* looper, int32 count, int32 poster)
{
    PMessage message('post');
    message.AddInt32("poster", poster);
    // Adds the field once so that the loop only has to overwrite it.
    message.AddInt64("posted", 0);
    for (int32 i = 0; i < count; ++i) {
        // Stamped just before posting, so the latency includes the PostMessage call itself.
        message.ReplaceInt64("posted", nowNanoseconds());
        looper->PostMessage(message);
    }
}

// The number of posters must divide kMessages: 8 post 125,000 each, but 3 would post 999,999 in
// all and the wait for the last message would not end.
void runPosters(benchmark::State& state, int32 posters)
{
    for (auto _ : state) {
        Latencies latencies;
        // Reserved up front so that the handler never reallocates while latencies are being taken.
        latencies.nanoseconds.reserve(kMessages);
        PLooper* looper = new PLooper("bench");
        looper->AddHandler('post', Latencies::record, &latencies);
        looper->Run();

        // The looper is already started here, but creating the poster threads counts towards the
        // time.
        const int64 start = nowNanoseconds();
        std::vector<std::unique_ptr<PThread>> threads;
        for (int32 p = 0; p < posters; ++p) {
            threads.push_back(std::make_unique<PThread>(
                [looper, p, posters] { postMessages(looper, kMessages / posters, p); }));
            threads.back()->Resume();
        }
        for (auto& thread : threads)
            thread->WaitForExit(nullptr);
        // The posters' exit only means that everything is posted; this waits until the last
        // message is dispatched, and only then may the values be read.
        latencies.done.Acquire();
        const double seconds = double(nowNanoseconds() - start) / 1e9;
        looper->Quit();

        std::vector<int64>& values = latencies.nanoseconds;
        // Finds the median without a full sort: index 500,000, the upper of the two middle values.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        // Plain assignment, so the report shows the last iteration's figures.
        state.counters["messages_per_second"] = double(kMessages) / seconds;
        state.counters["median_latency_us"] = double(values[values.size() / 2]) / 1000.0;
    }
    state.SetItemsProcessed(int64(state.iterations()) * kMessages);
}

void BM_LooperPostOneMillion(benchmark::State& state)
{
    runPosters(state, 1);
}

void BM_LooperPostOneMillionFromEightThreads(benchmark::State& state)
{
    runPosters(state, 8);
}

} // namespace

// Real time, because the main thread mostly waits and its processor time would miss the work of
// the others.
BENCHMARK(BM_LooperPostOneMillion)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LooperPostOneMillionFromEightThreads)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
