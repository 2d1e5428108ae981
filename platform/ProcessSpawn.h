// Starting other programs: the one launcher of every child process, always from an
// argument vector and never through a shell.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class SpawnOutput {
    Discard,  // standard output and errors go to /dev/null
    Pipe,     // both go into one pipe whose read end the caller reads
    PipeOutputOnly,  // standard output into the pipe, errors to /dev/null
};

struct SpawnRequest {
    // With a '/' a path (a relative one from the caller's working folder, not the child's);
    // otherwise a name looked up on PATH.
    std::string program;
    // The whole argument vector, argv[0] first; empty gives the program alone.
    std::vector<std::string> arguments;
    // The child's working folder; empty keeps the caller's.
    std::string folder;
    SpawnOutput output = SpawnOutput::Discard;
};

// Called on the reaping thread once the child has been reaped: its exit status, or -1
// when a signal ended it.
using SpawnFinished = std::function<void(int exitStatus)>;

// One started child. A thread of its own waits for the child's end and reaps it, but not
// before this object is gone: until then the child's process id (which is also its process
// group's) cannot be given to another process, so KillGroup never reaches a stranger. A
// child that has ended when the object goes is reaped by the destructor itself.
// Each method may be called from any thread; the state they share has its own lock.
class SpawnedProcess {
public:
    struct State;

    SpawnedProcess(std::shared_ptr<State> state, int outputPipe);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    int Id() const;
    // The read end of the output pipe (close-on-exec; owned here), -1 when the output is
    // discarded or the pipe was closed.
    int OutputPipe() const { return fOutputPipe; }
    void CloseOutputPipe();
    // Waits at most timeoutMilliseconds (negative: without limit) for the child's end;
    // true once it ended.
    bool WaitForExit(int timeoutMilliseconds);
    // After the end: the exit status, or -1 when a signal ended the child.
    int ExitStatus() const;
    // SIGKILL to the child's process group: the child and whatever it started that stayed
    // in its group.
    void KillGroup();
    // SIGTERM to the group: a request to end, which lets a program clean up.
    void TerminateGroup();

private:
    void signalGroup(int signalNumber);

    std::shared_ptr<State> fState;
    int fOutputPipe;
};

// Starts the program. The child reads /dev/null as its standard input, holds no
// descriptor but 0, 1 and 2, leads a process group of its own and starts with the default
// signal dispositions and no blocked signal. 0 with the child in *process, or -errno when
// it could not be started (ENOENT: no such program or working folder, ENOTDIR, EACCES:
// not allowed to run, ETXTBSY: open for writing, ENOEXEC, ENOMEM).
int SpawnProcess(const SpawnRequest& request, std::unique_ptr<SpawnedProcess>* process,
    SpawnFinished finished = nullptr);

// The program file that a name would run: a text with '/' is taken as it stands, a bare
// name is looked up on PATH (the first executable file). Empty when nothing is found.
std::string FindProgram(const std::string& program);

} // namespace platform
