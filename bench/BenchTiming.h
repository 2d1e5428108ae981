// Timing helpers the benchmarks that run beside a peer tool share: the wall time of one
// piece of work, rounds of several sides in alternating order, the median of repetitions,
// and a peer command that must succeed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

inline double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times the sides (ours first, then the peers) once per round after one untimed round of
// each (warm caches, and every side checked to work). The side that goes first moves on by
// one every round, so that no side always runs right after another's work. The seconds of
// every timed round, per side.
inline std::vector<std::vector<double>> AlternatingRounds(int rounds, const std::vector<std::function<void()>>& sides)
{
    for (const std::function<void()>& side : sides)
        side();
    std::vector<std::vector<double>> seconds(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            const size_t side = (size_t(round) + i) % sides.size();
            seconds[side].push_back(SecondsOf(sides[side]));
        }
    }
    return seconds;
}

// The median over the rounds of a's time / b's.
inline double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

// Runs a peer tool (or a fixture maker) and ends the benchmark when it fails.
inline void RunOrExit(const std::vector<std::string>& arguments)
{
    int status = 0;
    testing_support::RunCommand(arguments, &status);
    if (status != 0) {
        std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
        std::exit(1);
    }
}
