// SpawnProcess on posix_spawn, with one detached thread per child that waits for its end
// and reaps it once its SpawnedProcess is gone.
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/FileSystem.h"

extern char** environ;

namespace platform {

// mutex guards every field but id. The reaping thread sets exited; the SpawnedProcess sets
// released; whichever comes second reaps.
struct SpawnedProcess::State {
    pid_t id = -1;
    std::mutex mutex;
    std::condition_variable changed;
    bool exited = false;
    bool released = false;
    bool reaped = false;
    int exitStatus = -1;

    // Under mutex, once exited.
    void reap()
    {
        int status = 0;
        while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
    }
};

namespace {

using State = SpawnedProcess::State;

// Waits for the child's end without reaping it, so that its id stays reserved.
int waitForEnd(pid_t id)
{
    siginfo_t info = {};
    while (waitid(P_PID, id_t(id), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR)
            return -1;
    }
    return info.si_code == CLD_EXITED ? info.si_status : -1;
}

void watchChild(std::shared_ptr<State> state, SpawnFinished finished)
{
    const int exitStatus = waitForEnd(state->id);
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->exited = true;
        state->exitStatus = exitStatus;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->released; });
        if (!state->reaped)
            state->reap();
    }
    if (finished)
        finished(exitStatus);
}

int absolutePath(const std::string& path, std::string& result)
{
    if (path[0] == '/') {
        result = path;
        return 0;
    }
    const std::string folder = CurrentFolder();
    if (folder.empty())
        return -ENOENT;
    result = folder == "/" ? "/" + path : folder + "/" + path;
    return 0;
}

// The standard descriptors, the working folder and nothing else open in the child.
int prepareActions(posix_spawn_file_actions_t& actions, const SpawnRequest& request, int pipeWriteEnd)
{
    int error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (error == 0) {
        error = pipeWriteEnd >= 0 ? posix_spawn_file_actions_adddup2(&actions, pipeWriteEnd, 1)
                                  : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (error == 0) {
        error = request.output == SpawnOutput::PipeOutputOnly
            ? posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0)
            : posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (error == 0 && !request.folder.empty())
        error = posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str());
    // Descriptors opened elsewhere without close-on-exec stay out of the child as well.
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    return error;
}

int prepareAttributes(posix_spawnattr_t& attributes)
{
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    // A new group, so that a kill reaches what the child starts; the signal mask and
    // ignored signals (SIGPIPE) of our threads are not the child's business.
    int error = posix_spawnattr_setflags(&attributes,
        POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0)
        error = posix_spawnattr_setpgroup(&attributes, 0);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    return error;
}

} // namespace

SpawnedProcess::SpawnedProcess(std::shared_ptr<State> state, int outputPipe)
    : fState(std::move(state)), fOutputPipe(outputPipe)
{
}

SpawnedProcess::~SpawnedProcess()
{
    CloseOutputPipe();
    std::lock_guard<std::mutex> lock(fState->mutex);
    fState->released = true;
    if (fState->exited && !fState->reaped)
        fState->reap();
    fState->changed.notify_all();
}

int SpawnedProcess::Id() const
{
    return fState->id;
}

void SpawnedProcess::CloseOutputPipe()
{
    if (fOutputPipe >= 0)
        close(fOutputPipe);
    fOutputPipe = -1;
}

bool SpawnedProcess::WaitForExit(int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> lock(fState->mutex);
    const auto ended = [&] { return fState->exited; };
    if (timeoutMilliseconds < 0) {
        fState->changed.wait(lock, ended);
        return true;
    }
    return fState->changed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), ended);
}

int SpawnedProcess::ExitStatus() const
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    return fState->exitStatus;
}

void SpawnedProcess::KillGroup()
{
    signalGroup(SIGKILL);
}

void SpawnedProcess::TerminateGroup()
{
    signalGroup(SIGTERM);
}

void SpawnedProcess::signalGroup(int signalNumber)
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    if (!fState->reaped)
        kill(-fState->id, signalNumber);
}

int SpawnProcess(const SpawnRequest& request, std::unique_ptr<SpawnedProcess>* process, SpawnFinished finished)
{
    if (request.program.empty() || process == nullptr)
        return -EINVAL;
    // The child changes its folder before the program is looked up.
    std::string program = request.program;
    if (program.find('/') != std::string::npos) {
        if (const int status = absolutePath(request.program, program); status != 0)
            return status;
    }
    std::vector<std::string> arguments = request.arguments;
    if (arguments.empty())
        arguments.push_back(request.program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (request.output != SpawnOutput::Discard && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    int error = prepareActions(actions, request, pipeEnds[1]);
    if (error == 0)
        error = prepareAttributes(attributes);
    pid_t id = -1;
    // Both report a program that cannot be run, or a folder that cannot be entered, as
    // their result.
    if (error == 0) {
        error = program.find('/') != std::string::npos
            ? posix_spawn(&id, program.c_str(), &actions, &attributes, argv.data(), environ)
            : posix_spawnp(&id, program.c_str(), &actions, &attributes, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
    if (error != 0) {
        if (pipeEnds[0] >= 0)
            close(pipeEnds[0]);
        return -error;
    }

    auto state = std::make_shared<State>();
    state->id = id;
    std::thread(watchChild, state, std::move(finished)).detach();
    *process = std::make_unique<SpawnedProcess>(std::move(state), pipeEnds[0]);
    return 0;
}

std::string FindProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the working folder.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace platform
