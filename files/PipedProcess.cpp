// PipedProcess: the child's output is read on the caller's thread with poll, so that the
// time limit and the cancel byte are looked at while nothing arrives.
#include "files/PipedProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "platform/ProcessSpawn.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a silent child's cancel byte is looked at.
constexpr int kCancelPollMilliseconds = 50;

bool isCancelled(const std::atomic<uint8>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0;
}

// Milliseconds until the deadline (at least 0), or the poll step without a deadline.
int waitStep(bool limited, Clock::time_point deadline)
{
    if (!limited)
        return kCancelPollMilliseconds;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, kCancelPollMilliseconds));
}

} // namespace

PipedProcess::PipedProcess() = default;

PipedProcess::~PipedProcess() = default;

status_t PipedProcess::Start(const PString& program, const std::vector<PString>& arguments)
{
    fOutput = "";
    fChild.reset();
    platform::SpawnRequest request;
    request.program = program.String();
    request.arguments.push_back(program.String());
    for (const PString& argument : arguments)
        request.arguments.push_back(argument.String());
    request.output = platform::SpawnOutput::Pipe;
    const int error = platform::SpawnProcess(request, &fChild);
    if (error == 0)
        return P_OK;
    return status_t(0x80070000u | (uint32(-error) & 0xFFFF));
}

bool PipedProcess::ReadOutput(int32 timeoutMilliseconds, const std::atomic<uint8>* cancel)
{
    if (!fChild)
        return false;
    const bool limited = timeoutMilliseconds >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMilliseconds : 0);
    char buffer[4096];
    bool outputOpen = true;
    while (outputOpen) {
        if (isCancelled(cancel) || (limited && Clock::now() >= deadline))
            return false;
        pollfd entry = {fChild->OutputPipe(), POLLIN, 0};
        const int ready = poll(&entry, 1, waitStep(limited, deadline));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t count = read(entry.fd, buffer, sizeof(buffer));
        if (count > 0)
            fOutput.AppendChars(buffer, int32(strnlen(buffer, size_t(count))));
        else if (count == 0 || errno != EINTR)
            outputOpen = false;
    }
    fChild->CloseOutputPipe();
    // A child that closed its output may still be busy; it has the rest of the time.
    while (!fChild->WaitForExit(waitStep(limited, deadline))) {
        if (isCancelled(cancel) || (limited && Clock::now() >= deadline))
            return false;
    }
    return true;
}

PString PipedProcess::Run(const PString& program, const std::vector<PString>& arguments, int32 timeoutMilliseconds,
    const std::atomic<uint8>* cancel, bool* exitedWithZero)
{
    if (exitedWithZero != nullptr)
        *exitedWithZero = false;
    if (Start(program, arguments) != P_OK)
        return PString(kError);
    const bool finished = ReadOutput(timeoutMilliseconds, cancel);
    if (!finished) {
        fChild->KillGroup();
        fChild->WaitForExit(-1);
    }
    const bool zero = finished && fChild->ExitStatus() == 0;
    // Reaps the child, which has ended by now.
    fChild.reset();
    if (!finished)
        return PString(kError);
    if (exitedWithZero != nullptr)
        *exitedWithZero = zero;
    return fOutput;
}
