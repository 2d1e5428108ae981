// Timing helpers the benchmarks that run beside a peer tool share: the wall time of one
// piece of work, the median of repetitions, and a peer command that must succeed.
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
