// PThread over the platform thread layer.
#include "core/PThread.h"

#include <memory>

#include "platform/Thread.h"

int32 PriorityToSystem(int32 priority)
{
    if (priority <= 5)
        return -2;
    if (priority <= 7)
        return -1;
    if (priority <= 10)
        return 0;
    if (priority <= 15)
        return 1;
    if (priority <= 110)
        return 2;
    return 15;
}

uint32 CurrentThreadId()
{
    return platform::CurrentThreadId();
}

void SetThreadName(const char* name)
{
    if (name)
        platform::SetCurrentThreadName(name);
}

namespace {

using Body = std::function<void()>;

uint32 runBody(void* argument)
{
    std::unique_ptr<Body> body(static_cast<Body*>(argument));
    (*body)();
    return 0;
}

void discardBody(void* argument)
{
    delete static_cast<Body*>(argument);
}

} // namespace

PThread::PThread(const char* name, Entry entry, int32 priority, void* argument)
    : fThread(nullptr), fThreadId(0), fOwnerProcessId(0), fStatus(P_OK), fJoined(false),
      fExitCode(0)
{
    if (!name || !entry) {
        fStatus = P_BAD_VALUE;
        fThreadId = uint32(P_THREAD_CREATE_FAILED_ID);
        return;
    }
    start(entry, argument, nullptr);
    if (fStatus == P_OK)
        platform::SetThreadPriority(fThreadId, PriorityToSystem(priority));
}

PThread::PThread(std::function<void()> body)
    : fThread(nullptr), fThreadId(0), fOwnerProcessId(0), fStatus(P_OK), fJoined(false),
      fExitCode(0)
{
    auto* heapBody = new Body(std::move(body));
    start(runBody, heapBody, discardBody);
    if (fStatus != P_OK)
        delete heapBody;
}

PThread::PThread(const PThread& other)
    : fThread(nullptr), fThreadId(other.fThreadId), fOwnerProcessId(0),
      fStatus(other.fStatus), fJoined(false), fExitCode(0)
{
}

PThread::~PThread()
{
    if (fThread)
        platform::ReleaseThread(fThread);
}

void PThread::start(Entry entry, void* argument, void (*discard)(void*))
{
    if (platform::CreateGatedThread(entry, argument, discard, &fThread, &fThreadId) != 0) {
        fThread = nullptr;
        fStatus = P_THREAD_CREATE_REFUSED;
        fThreadId = uint32(P_THREAD_CREATE_FAILED_ID);
        return;
    }
    fOwnerProcessId = platform::CurrentProcessId();
}

status_t PThread::Resume()
{
    if (fStatus < 0 || (!fThread && !fJoined))
        return P_BAD_THREAD;
    if (fJoined || !platform::OpenThreadGate(fThread))
        return P_THREAD_NOT_SUSPENDED;
    return P_OK;
}

status_t PThread::WaitForExit(uint32* exitCode)
{
    if (fStatus < 0 || (!fThread && !fJoined))
        return P_BAD_THREAD;
    if (!fJoined) {
        if (platform::JoinThread(fThread, &fExitCode) != 0)
            return P_ERROR;
        fThread = nullptr;
        fJoined = true;
    }
    if (exitCode)
        *exitCode = fExitCode;
    return P_OK;
}
