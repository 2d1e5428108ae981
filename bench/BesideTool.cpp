// Timing our code beside a peer tool: spawning the tool, measuring both sides, medians.
#include "bench/BesideTool.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Measures wall and processor time of our work and of a spawned tool, then reports both and their
// ratios to Google Benchmark. RunBeside wraps our work in RunBesideOurs and hands both sides to
// RunBesideCosts, which runs the rounds; a tool side can be built on RunBesideTool or
// RunBesideToolOnEach. A negative wall time marks a failed run throughout and stops whatever was
// adding up or comparing costs.
double secondsOf(const struct timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Processor time (user and system) of the calling thread or of the whole process so far.
double processorSeconds(OursProcessor processor)
{
    // RUSAGE_THREAD leaves out work done on other threads, so work that uses helper threads needs
    // WholeProcess to be counted in full.
    struct rusage usage;
    getrusage(processor == OursProcessor::WholeProcess ? RUSAGE_SELF : RUSAGE_THREAD, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 yields 3.
    return values[values.size() / 2];
}

} // namespace

BesideCost RunBesideTool(std::vector<std::string> arguments, const char* locale)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // These pointers refer to the strings in arguments, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string localeSetting = std::string("LC_ALL=") + locale;
    // The tool sees no other variable of ours, so its locale does not depend on the user's
    // settings.
    char* envp[] = {localeSetting.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    struct rusage usage;
    BesideCost cost;
    const auto start = std::chrono::steady_clock::now();
    // The wait runs only after a successful spawn. wait4 reports the usage of this child alone, so
    // earlier tool runs do not add to it.
    const bool ok = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp) == 0
        && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (ok) {
        cost.wall = took.count();
        cost.processor = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    }
    return cost;
}

BesideCost RunBesideToolOnEach(const std::vector<std::string>& arguments, const std::vector<std::string>& files)
{
    // The sums need an explicit zero, because a default BesideCost stands for failure.
    BesideCost total{0, 0};
    for (const std::string& file : files) {
        std::vector<std::string> command = arguments;
        command.push_back(file);
        const BesideCost one = RunBesideTool(command);
        if (one.wall < 0)
            return one;
        total.wall += one.wall;
        total.processor += one.processor;
    }
    return total;
}

BesideCost RunBesideOurs(const std::function<bool()>& work, OursProcessor processor)
{
    // The processor clock is read outside the wall clock's span, so reading it does not add to the
    // wall time.
    const double processorBefore = processorSeconds(processor);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    BesideCost cost;
    if (ok) {
        cost.wall = took.count();
        cost.processor = processorSeconds(processor) - processorBefore;
    }
    return cost;
}

void RunBeside(benchmark::State& state, const std::function<bool()>& ours, const std::function<BesideCost()>& tool,
    const std::function<void()>& prepare, OursProcessor processor)
{
    RunBesideCosts(
        state,
        [&] {
            // Runs before either clock is read, so preparation is not charged to our side.
            prepare();
            return RunBesideOurs(ours, processor);
        },
        tool);
}

// One untimed round of both, then the side that runs first changes every round. The
// benchmark's own time is ours. Wall time is what the user waits for; processor time is
// the work done, steadier on a busy machine.
void RunBesideCosts(
    benchmark::State& state, const std::function<BesideCost()>& runOurs, const std::function<BesideCost()>& tool)
{
    if (runOurs().wall < 0 || tool().wall < 0) {
        state.SkipWithError("the untimed first round failed");
        return;
    }
    std::vector<double> oursTimes, toolTimes, ratios, processorRatios;
    bool oursFirst = true;
    for (auto _ : state) {
        BesideCost oursCost, toolCost;
        if (oursFirst) {
            oursCost = runOurs();
            toolCost = tool();
        } else {
            toolCost = tool();
            oursCost = runOurs();
        }
        oursFirst = !oursFirst;
        if (oursCost.wall < 0 || toolCost.wall < 0) {
            state.SkipWithError("a round failed");
            return;
        }
        // Takes effect for benchmarks registered with UseManualTime; the tool's run stays out of
        // the reported time.
        state.SetIterationTime(oursCost.wall);
        oursTimes.push_back(oursCost.wall);
        toolTimes.push_back(toolCost.wall);
        // Dividing within a round lets a slowdown that hits both sides cancel out. Rounds of 2/4,
        // 3/3 and 8/4 give 0.5, 1 and 2, so the reported ratio is 1.
        ratios.push_back(oursCost.wall / toolCost.wall);
        processorRatios.push_back(oursCost.processor / toolCost.processor);
    }
    state.counters["ours_ms"] = median(oursTimes) * 1000.0;
    state.counters["tool_ms"] = median(toolTimes) * 1000.0;
    state.counters["ratio"] = median(ratios);
    state.counters["cpu_ratio"] = median(processorRatios);
}

