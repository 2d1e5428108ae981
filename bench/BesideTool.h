// Timing our code beside a peer tool in one process: the two alternate round by round (the
// order swaps every round) after one untimed round of both, and the median ratios of wall
// time and of processor time become the benchmark's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// One side's cost in one round: wall time and processor time, negative when it failed.
struct BesideCost {
    double wall = -1;
    double processor = -1;
};

// Whose processor time counts as ours: the calling thread's, or the whole process's where
// our work runs on threads of its own (the calling thread only waits for it).
enum class OursProcessor { CallingThread, WholeProcess };

// Runs a tool with an argument vector (no shell), its output discarded, in the locale (LC_ALL).
BesideCost RunBesideTool(std::vector<std::string> arguments, const char* locale = "C");
// Runs the tool once for each file, the file's path after the arguments; the costs summed, or
// the first failure.
BesideCost RunBesideToolOnEach(const std::vector<std::string>& arguments, const std::vector<std::string>& files);
// Our side of a round, measured the same way.
BesideCost RunBesideOurs(const std::function<bool()>& work, OursProcessor processor = OursProcessor::CallingThread);
// Counters: "ours_ms" and "tool_ms" (median wall times), "ratio" (median of ours / the
// tool's wall time) and "cpu_ratio" (the same of processor times). prepare runs untimed
// before every run of ours (also the untimed first one): what ours needs made or cleared
// goes there, never into either side's timing.
void RunBeside(benchmark::State& state, const std::function<bool()>& ours, const std::function<BesideCost()>& tool,
    const std::function<void()>& prepare = [] {}, OursProcessor processor = OursProcessor::CallingThread);
// The same rounds and counters where our side measures itself (a program of ours run as
// the tool is, from exec to exit).
void RunBesideCosts(
    benchmark::State& state, const std::function<BesideCost()>& ours, const std::function<BesideCost()>& tool);
