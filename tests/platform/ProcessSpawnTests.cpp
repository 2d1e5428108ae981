// The process launcher with /bin/sh as the child: the argument vector and working folder
// arrive as given, the child holds /dev/null, one pipe or nothing else, leads its own
// group with clean signal state, start failures come back as errno values, and the child
// is reaped only once its handle is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/ProcessSpawn.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// The defaults mark steps that were not reached. An exitStatus of -2 means that the child did not
// start or did not end in time, and is distinct from the -1 of a child killed by a signal.
struct ShellRun {
    int started = -1;
    std::string output;
    int exitStatus = -2;
    int id = -1;
};

// Runs sh -c script with the words after it and collects its piped output.
ShellRun runShell(const std::string& script, const std::vector<std::string>& words = {}, const std::string& folder = "")
{
    platform::SpawnRequest request;
    request.program = "/bin/sh";
    // The first "sh" is the program's own name. The one after the script becomes $0, so the words
    // begin at $1; without it the first word would be lost to $0.
    request.arguments = {"sh", "-c", script, "sh"};
    request.arguments.insert(request.arguments.end(), words.begin(), words.end());
    request.folder = folder;
    request.output = platform::SpawnOutput::Pipe;
    ShellRun run;
    std::unique_ptr<platform::SpawnedProcess> child;
    run.started = platform::SpawnProcess(request, &child);
    if (run.started != 0)
        return run;
    run.id = child->Id();
    char buffer[4096];
    ssize_t count;
    // The pipe is read to its end before the wait. A child with more output than the pipe holds
    // would otherwise block in its write and never exit.
    while ((count = read(child->OutputPipe(), buffer, sizeof(buffer))) > 0)
        run.output.append(buffer, size_t(count));
    if (child->WaitForExit(20000))
        run.exitStatus = child->ExitStatus();
    return run;
}

// The state letter of /proc/<id>/stat, or 0 when there is no such process.
char processState(int id)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(id) + "/stat");
    // The command name in parentheses may itself hold spaces or brackets, so the last ')' is the
    // one to look for. In "12 (sh) S" it is at index 6 and the state at index 8.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// Waits up to five seconds for a process to be gone (or a zombie for init to reap).
bool becomesGone(int id, bool zombieCounts)
{
    return WaitUntil([id, zombieCounts] {
        const char state = processState(id);
        return state == 0 || (zombieCounts && state == 'Z');
    });
}

} // namespace

TEST(ProcessSpawnTests, ChildGetsItsArgumentsFolderAndNothingElse)
{
    TempFolder folder;
    // A descriptor somebody opened without close-on-exec must not reach the child.
    const int leaked = open("/dev/null", O_RDONLY);
    // Were this 0, 1 or 2, the descriptor case below could not tell it from a standard one.
    ASSERT_GE(leaked, 3);
    // Signals our threads block or ignore are not the child's.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t oldMask;
    // A blocked mask and ignored signals pass through fork and exec, so the launcher has to reset
    // both. The old settings are kept, to be restored at the end for the tests that follow.
    pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldPipe = {};
    sigaction(SIGPIPE, &ignore, &oldPipe);

    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> words;
        std::string expected;
    };
    // $$ is the shell's own id even inside a command it starts, so ls lists the shell's
    // descriptors and not its own. In the stat line field 1 is the process id and field 5 the
    // group id; they are equal for a group leader.
    const std::vector<Case> cases = {
        {"words arrive whole, nothing expanded", "for a; do printf '[%s]' \"$a\"; done",
            {"a b", "$(touch x)", "*", "", "\"q\""}, "[a b][$(touch x)][*][][\"q\"]"},
        {"working folder", "pwd", {}, folder.Path() + "\n"},
        {"input is /dev/null", "cat; readlink /proc/$$/fd/0", {}, "/dev/null\n"},
        {"output and errors share the pipe", "echo out; echo err >&2", {}, "out\nerr\n"},
        {"only the standard descriptors", "ls /proc/$$/fd", {}, "0\n1\n2\n"},
        {"own process group", "set -- $(cat /proc/$$/stat); [ \"$1\" = \"$5\" ] && echo leader", {}, "leader\n"},
    };
    for (const Case& c : cases) {
        const ShellRun run = runShell(c.script, c.words, folder.Path());
        EXPECT_EQ(run.started, 0) << c.name;
        EXPECT_EQ(run.output, c.expected) << c.name;
        EXPECT_EQ(run.exitStatus, 0) << c.name;
    }
    // The file x would be in the working folder if the word $(touch x) had been run and not just
    // handed over.
    EXPECT_FALSE(testing_support::PathExists(folder / "x"));

    // glibc keeps its two internal real-time signals ignored in every child it starts;
    // the standard ones must all be free.
    const ShellRun signals = runShell("grep -E '^Sig(Blk|Ign)' /proc/$$/status | cut -f2");
    // The two hex masks come in the order of the status file, blocked before ignored. With empty
    // output both keep their all-ones start value and the checks below fail.
    std::istringstream masks(signals.output);
    unsigned long long blockedMask = ~0ull;
    unsigned long long ignoredMask = ~0ull;
    masks >> std::hex >> blockedMask >> ignoredMask;
    EXPECT_EQ(blockedMask, 0u) << signals.output;
    // Signal n is bit n - 1, so this mask covers signals 1 to 31. An inherited SIGPIPE, number 13,
    // would show as 0x1000.
    EXPECT_EQ(ignoredMask & 0x7FFFFFFFu, 0u) << signals.output;

    sigaction(SIGPIPE, &oldPipe, nullptr);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    close(leaked);
}

TEST(ProcessSpawnTests, DiscardedOutputGoesToDevNull)
{
    TempFolder folder;
    platform::SpawnRequest request;
    // A bare name is looked up on PATH, unlike the full path that runShell gives. The output
    // setting is left at its default, which discards.
    request.program = "sh";
    // The shell's own descriptors: a redirection would replace them.
    request.arguments = {"sh", "-c", "seen=$(readlink /proc/$$/fd/1 /proc/$$/fd/2); echo \"$seen\" > seen"};
    request.folder = folder.Path();
    std::unique_ptr<platform::SpawnedProcess> child;
    ASSERT_EQ(platform::SpawnProcess(request, &child), 0);
    // There is no pipe to read, so nothing has to be drained before the wait.
    EXPECT_EQ(child->OutputPipe(), -1);
    ASSERT_TRUE(child->WaitForExit(20000));
    EXPECT_EQ(child->ExitStatus(), 0);
    EXPECT_EQ(ReadFile(folder / "seen"), "/dev/null\n/dev/null\n");
}

TEST(ProcessSpawnTests, StartFailuresComeBackAsErrno)
{
    TempFolder folder;
    const std::string script = folder / "tool";
    WriteFile(script, "#!/bin/sh\nexit 0\n");
    chmod(script.c_str(), 0644);
    const std::string busy = folder / "busy";
    WriteFile(busy, "#!/bin/sh\nexit 0\n");
    chmod(busy.c_str(), 0755);
    // A program still open for writing cannot be run.
    const int writer = open(busy.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // PATH holds this one folder, so the bare name "tool" can match just the script without
    // execute permission.
    ScopedEnv path("PATH", folder.Path());

    struct Case {
        const char* name;
        std::string program;
        std::string folder;
        int expected;
    };
    // Each failure is known when SpawnProcess returns, even those that arise on the child's side,
    // such as its working folder. A file that is found on PATH but may not be run gives EACCES and
    // not ENOENT.
    const std::vector<Case> cases = {
        {"name not on PATH", "no-such-program-here", "", -ENOENT},
        {"missing path", folder / "missing", "", -ENOENT},
        {"not executable", script, "", -EACCES},
        {"not executable on PATH", "tool", "", -EACCES},
        {"open for writing", busy, "", -ETXTBSY},
        {"missing working folder", "/bin/true", folder / "gone", -ENOENT},
        {"working folder is a file", "/bin/true", script, -ENOTDIR},
        {"no program", "", "", -EINVAL},
    };
    for (const Case& c : cases) {
        platform::SpawnRequest request;
        request.program = c.program;
        request.folder = c.folder;
        request.output = platform::SpawnOutput::Pipe;
        std::unique_ptr<platform::SpawnedProcess> child;
        EXPECT_EQ(platform::SpawnProcess(request, &child), c.expected) << c.name;
        // A failed start leaves the caller's handle null.
        EXPECT_EQ(child, nullptr) << c.name;
    }
    // Held open until here, since the ETXTBSY case depends on it.
    close(writer);
}

TEST(ProcessSpawnTests, RelativeProgramIsFoundFromOurFolderNotTheChilds)
{
    TempFolder folder;
    TempFolder elsewhere;
    mkdir((folder / "bin").c_str(), 0755);
    WriteFile(folder / "bin/tool", "#!/bin/sh\necho ran in \"$PWD\"\n");
    chmod((folder / "bin/tool").c_str(), 0755);
    const std::string oldFolder = platform::CurrentFolder();
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    platform::SpawnRequest request;
    request.program = "bin/tool";
    request.folder = elsewhere.Path();
    request.output = platform::SpawnOutput::Pipe;
    std::unique_ptr<platform::SpawnedProcess> child;
    const int started = platform::SpawnProcess(request, &child);
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked; a failing ASSERT would otherwise leave later tests in a folder about to be removed.
    ASSERT_EQ(chdir(oldFolder.c_str()), 0);
    ASSERT_EQ(started, 0);
    char buffer[4096];
    const ssize_t count = read(child->OutputPipe(), buffer, sizeof(buffer));
    // A failed read returns -1, which as a size would be enormous, so it is raised to 0 first.
    EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(count, 0))), "ran in " + elsewhere.Path() + "\n");
}

TEST(ProcessSpawnTests, ChildIsReapedOnceItsHandleIsGone)
{
    // The promise is shared because the callback may outlive this function if an ASSERT ends it
    // early, and because a promise itself cannot be copied along with the lambda.
    auto reported = std::make_shared<std::promise<int>>();
    std::future<int> finished = reported->get_future();
    platform::SpawnRequest request;
    request.program = "sh";
    request.arguments = {"sh", "-c", "exit 3"};
    std::unique_ptr<platform::SpawnedProcess> child;
    ASSERT_EQ(platform::SpawnProcess(request, &child, [reported](int status) { reported->set_value(status); }), 0);
    const int id = child->Id();
    ASSERT_TRUE(child->WaitForExit(20000));
    EXPECT_EQ(child->ExitStatus(), 3);
    // Its id stays taken while the handle lives: a zombie nobody else can be given.
    EXPECT_EQ(processState(id), 'Z');
    child.reset();
    // There is no wait here: for a child that has already ended, destroying the handle has to reap
    // it before it returns.
    EXPECT_EQ(processState(id), 0);
    // The exit callback may still be on its way at this point, so its status is awaited and then
    // compared with the handle's.
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(finished.get(), 3);
}

TEST(ProcessSpawnTests, KillGroupEndsTheChildAndWhatItStarted)
{
    platform::SpawnRequest request;
    request.program = "sh";
    request.arguments = {"sh", "-c", "sleep 1000 & echo $!; wait"};
    request.output = platform::SpawnOutput::Pipe;
    std::unique_ptr<platform::SpawnedProcess> child;
    ASSERT_EQ(platform::SpawnProcess(request, &child), 0);
    std::string line;
    char c;
    // Read one byte at a time up to the newline. The background sleep holds the pipe open too, so
    // reading to the end would block for as long as it runs.
    while (read(child->OutputPipe(), &c, 1) == 1 && c != '\n')
        line += c;
    const int sleeper = std::stoi(line);
    const int id = child->Id();
    // A wait that times out returns false and leaves the child running.
    EXPECT_FALSE(child->WaitForExit(50));
    // A shell without job control keeps its background commands in its own group, so one signal to
    // the group reaches both processes.
    child->KillGroup();
    ASSERT_TRUE(child->WaitForExit(20000));
    // -1 stands for an end by signal, where there is no exit code.
    EXPECT_EQ(child->ExitStatus(), -1);
    child.reset();
    EXPECT_EQ(processState(id), 0);
    // The sleeper is the shell's child and not ours, so our handle cannot reap it. Whoever adopts
    // it may take a while or leave it a zombie, and both count as ended.
    EXPECT_TRUE(becomesGone(sleeper, true));
}

TEST(ProcessSpawnTests, FindProgramSearchesPathForExecutableFiles)
{
    TempFolder first;
    TempFolder second;
    // The first folder offers a file without execute permission and a folder whose mode has the
    // execute bits. The search must pass over both, going on to the second folder for "tool" and
    // finding nothing for "dir".
    WriteFile(first / "tool", "not executable");
    chmod((first / "tool").c_str(), 0644);
    mkdir((first / "dir").c_str(), 0755);
    WriteFile(second / "tool", "#!/bin/sh\n");
    chmod((second / "tool").c_str(), 0755);
    ScopedEnv path("PATH", first.Path() + ":" + second.Path());
    EXPECT_EQ(platform::FindProgram("tool"), second / "tool");
    EXPECT_EQ(platform::FindProgram("dir"), "");
    EXPECT_EQ(platform::FindProgram("missing"), "");
    // A name with a slash is no PATH lookup: it comes back unchanged, though the test never made
    // such a file.
    EXPECT_EQ(platform::FindProgram("./relative/tool"), "./relative/tool");
    EXPECT_EQ(platform::FindProgram(""), "");
}
