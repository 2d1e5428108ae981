// Benchmarks beside a peer tool: running the tool from an argument vector with its
// standard input and output on files, and timing ours and the peer's in alternating order,
// each round giving one ratio (ours / the peer's); the median ratio is reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// True when the tool ran and exited with 0.
inline bool RunPeerTool(std::vector<std::string> arguments, const std::string& input, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    const bool ok = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0
        && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

// Runs `first | second` from argument vectors, first reading input and second writing
// output, in this process's environment. The seconds from the start until second ended;
// negative when either could not start or second failed. first is waited for afterwards
// (it may end only at its next write into the pipe second closed).
inline double SecondsOfPipe(std::vector<std::string> first, std::vector<std::string> second, const std::string& input,
    const std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t firstActions, secondActions;
    posix_spawn_file_actions_init(&firstActions);
    posix_spawn_file_actions_addopen(&firstActions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&firstActions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&firstActions, pipeEnds[0]);
    posix_spawn_file_actions_init(&secondActions);
    posix_spawn_file_actions_adddup2(&secondActions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&secondActions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&secondActions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto argvOf = [](std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return argv;
    };
    std::vector<char*> firstArgv = argvOf(first), secondArgv = argvOf(second);
    const auto start = std::chrono::steady_clock::now();
    pid_t firstChild = 0, secondChild = 0;
    const bool started = posix_spawnp(&firstChild, firstArgv[0], &firstActions, nullptr, firstArgv.data(), environ) == 0
        && posix_spawnp(&secondChild, secondArgv[0], &secondActions, nullptr, secondArgv.data(), environ) == 0;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    posix_spawn_file_actions_destroy(&firstActions);
    posix_spawn_file_actions_destroy(&secondActions);
    int firstStatus = 0, secondStatus = 0;
    const bool secondEnded = secondChild > 0 && waitpid(secondChild, &secondStatus, 0) == secondChild;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (firstChild > 0)
        waitpid(firstChild, &firstStatus, 0);
    return started && secondEnded && WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0 ? seconds : -1;
}

inline double SecondsOf(const std::function<bool()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
        std::fprintf(stderr, "a timed step failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// prepare runs untimed before every run of ours. After one untimed round of both sides, the
// side that runs first changes every round, so that neither side always runs right after the
// other's work (or right after its own). Prints both sides' median times and the median ratio,
// and returns that ratio.
inline double ComparePeer(const char* name, int repetitions, const std::function<bool()>& ours,
    const std::function<bool()>& peer, const std::function<void()>& prepare = [] {})
{
    const auto runOurs = [&] {
        prepare();
        return SecondsOf(ours);
    };
    // The untimed round warms caches and checks that both sides work.
    runOurs();
    SecondsOf(peer);
    std::vector<double> oursTimes, peerTimes, ratios;
    for (int i = 0; i < repetitions; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = runOurs();
            b = SecondsOf(peer);
        } else {
            b = SecondsOf(peer);
            a = runOurs();
        }
        oursTimes.push_back(a);
        peerTimes.push_back(b);
        ratios.push_back(a / b);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double ratio = median(ratios);
    std::printf("%-52s plimo %8.2f ms   peer %8.2f ms   median ratio %.3f\n", name, 1000 * median(oursTimes),
        1000 * median(peerTimes), ratio);
    return ratio;
}
