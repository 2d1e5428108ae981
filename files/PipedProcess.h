// PipedProcess: runs a program from an argument vector and collects what it writes to its
// standard output and errors, within a time limit and until a cancel byte is set.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

namespace platform {
class SpawnedProcess;
}

// One run at a time per object; an object is used by one thread.
class PipedProcess {
public:
    static constexpr const char* kError = "Error";

    PipedProcess();
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    // Runs the program (a path, or a name on PATH) with the arguments that follow its name
    // and returns its whole output, errors included. "Error" when it could not be started,
    // or when it was still running at the timeout (in milliseconds; negative: none) or when
    // *cancel became non-zero: then its process group is killed. The child is reaped before
    // Run returns. exitedWithZero (when given) tells whether it ended by itself with 0.
    PString Run(const PString& program, const std::vector<PString>& arguments, int32 timeoutMilliseconds = -1,
        const std::atomic<uint8>* cancel = nullptr, bool* exitedWithZero = nullptr);

    // Starts the program with its output and errors on one pipe: 0, or 0x80070000 plus the
    // system's error number.
    status_t Start(const PString& program, const std::vector<PString>& arguments);
    // Collects the started child's output until it ends and waits for the child's end.
    // False when the timeout passed or *cancel became non-zero first.
    bool ReadOutput(int32 timeoutMilliseconds, const std::atomic<uint8>* cancel);
    const PString& Output() const { return fOutput; }

private:
    std::unique_ptr<platform::SpawnedProcess> fChild;
    PString fOutput;
};
