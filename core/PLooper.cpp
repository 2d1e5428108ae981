// PLooper: life, the thread loop, dispatching, quitting and handlers.
#include "core/PLooper.h"

#include <cstring>

#include "core/PThread.h"

namespace {

constexpr uint32 kMessageEntry = 'MSGP';
constexpr uint32 kQuitEntry = 'XXX!';
constexpr uint32 kQuitRequest = '_QRQ';
constexpr uint32 kAnyCode = '****';

std::atomic<PLooper::ContextDelivery> contextDelivery{nullptr};

} // namespace

PLooper::PLooper(const char* name)
{
    fName[0] = 0;
    SetName(name ? name : "unnamed looper");
}

PLooper::~PLooper()
{
    // A quit looper deleted by its owner ("APP") waits for its thread to leave the loop.
    if (fThread && fQuitting && CurrentThreadId() != fThreadId)
        fThread->WaitForExit(nullptr);
    // A dispatch that deleted the looper (Quit on its own thread) must not touch it again.
    if (fDeletedDuringDispatch)
        *fDeletedDuringDispatch = true;
    if (fLoopHoldsLock)
        fLooperLock.Unlock();
    delete fThread;
    for (QueueEntry& entry : fQueue)
        freeEntry(entry);
}

void PLooper::SetName(const char* name)
{
    if (!name)
        name = "";
    strncpy(fName, name, kMaxNameLength);
    fName[kMaxNameLength] = 0;
}

void PLooper::SetContextDelivery(ContextDelivery delivery)
{
    contextDelivery.store(delivery);
}

uint32 PLooper::Run()
{
    if (fRunning)
        return 0;
    fThread = new PThread(fName, threadEntry, 10, this);
    fThreadId = fThread->ThreadId();
    fRunning = true;
    fThread->Resume();
    return fThreadId;
}

uint32 PLooper::threadEntry(void* argument)
{
    static_cast<PLooper*>(argument)->loop();
    return 0;
}

void PLooper::loop()
{
    SetThreadName(fName);
    while (!fQuitting) {
        fWake.Acquire();
        if (fQuitting)
            break;
        QueueEntry entry{0, nullptr};
        {
            PMutexLocker lock(fQueueLock);
            if (fQueue.empty())
                continue;
            entry = fQueue.front();
            fQueue.pop_front();
        }
        if (entry.kind == kQuitEntry) {
            freeEntry(entry);
            break;
        }
        if (entry.kind != kMessageEntry || !Lock()) {
            freeEntry(entry);
            continue;
        }
        bool deleted = false;
        fDeletedDuringDispatch = &deleted;
        fLoopHoldsLock = true;
        const bool quit = DispatchMessage(entry.message);
        freeEntry(entry);
        if (deleted)
            return; // the looper is gone: nothing of it may be touched now
        fDeletedDuringDispatch = nullptr;
        if (quit)
            return; // quit but kept ("APP"); the quit has released the lock
        fLoopHoldsLock = false;
        if (fQuitting)
            fLooperLock.Unlock(); // Unlock is a no-op while quitting, but this level is ours
        else
            Unlock();
    }
}

void PLooper::queue(QueueEntry entry)
{
    {
        PMutexLocker lock(fQueueLock);
        fQueue.push_back(entry);
    }
    fWake.Release(1);
}

bool PLooper::Lock()
{
    if (fQuitting)
        return false;
    return fLooperLock.Lock();
}

void PLooper::Unlock()
{
    if (!fQuitting)
        fLooperLock.Unlock();
}

void PLooper::SetLockThread(uint32 threadId)
{
    fLooperLock.SetBoundThread(threadId);
}

void PLooper::AcquireReference()
{
    fReferences.fetch_add(1);
}

bool PLooper::ReleaseReference()
{
    if (fReferences.fetch_sub(1) != 1)
        return false;
    Quit();
    return true;
}

void PLooper::Quit()
{
    // Waits for a dispatch in progress on the looper thread; from then on the binding
    // keeps the loop from taking the lock again.
    SetLockThread(CurrentThreadId());
    if (Lock())
        Unlock();
    fQuitting = true;
    {
        PMutexLocker lock(fQueueLock);
        for (QueueEntry& entry : fQueue)
            freeEntry(entry);
        fQueue.clear();
        fQueue.push_back({kQuitEntry, nullptr});
    }
    fWake.Release(1);
    if (fRunning && CurrentThreadId() != fThreadId) {
        fThread->WaitForExit(nullptr);
        delete fThread;
        fThread = nullptr;
    }
    if (strcmp(fName, "APP") != 0)
        delete this;
}

const PLooper::Handler* PLooper::firstQuitHandler() const
{
    for (const Handler& handler : fHandlers)
        if (handler.what == kQuitRequest && handler.callback)
            return &handler;
    return nullptr;
}

bool PLooper::QuitRequested()
{
    const Handler* handler = firstQuitHandler();
    if (!handler)
        return true;
    PMessage request(kQuitRequest);
    return handler->callback(handler->userData, &request);
}

bool PLooper::quitFromRequest()
{
    SetLockThread(CurrentThreadId());
    fLoopHoldsLock = false;
    Unlock();
    Quit();
    return true;
}

bool PLooper::DispatchMessage(PMessage* message)
{
    if (message->what == kQuitRequest) {
        bool quit = false;
        if (message->FindBool("quit", &quit) == P_OK)
            return quit ? quitFromRequest() : false;
        if (!QuitRequested())
            return false;
        return quitFromRequest();
    }

    if (message->Function() && message->Function()(message, message->UserData()))
        return false;
    if (message->GetCallback() && message->GetCallback()(message->UserData(), message))
        return false;
    if (Context* context = message->GetContext()) {
        if (ContextDelivery delivery = contextDelivery.load()) {
            delivery(context, message);
            return false;
        }
    }
    // By index and by value: a handler may add or remove handlers on this thread.
    for (size_t i = 0; i < fHandlers.size(); ++i) {
        const Handler handler = fHandlers[i];
        if ((handler.what == message->what || handler.what == kAnyCode) && handler.callback
            && handler.callback(handler.userData, message))
            break;
    }
    return false;
}

status_t PLooper::AddHandler(uint32 what, HandlerCallback callback, void* userData)
{
    for (const Handler& handler : fHandlers)
        if (handler.what == what && handler.callback == callback && handler.userData == userData)
            return P_OK;
    fHandlers.insert(fHandlers.begin(), Handler{what, callback, userData});
    return P_OK;
}

status_t PLooper::RemoveHandler(uint32 what, HandlerCallback callback, void* userData)
{
    for (auto it = fHandlers.begin(); it != fHandlers.end(); ++it) {
        if (it->what == what && it->callback == callback && it->userData == userData) {
            fHandlers.erase(it);
            return P_OK;
        }
    }
    return P_ERROR;
}

bool PLooper::HasPendingMessage(uint32 what)
{
    PMutexLocker lock(fQueueLock);
    if (!lock.IsLocked())
        return false;
    for (const QueueEntry& entry : fQueue)
        if (entry.kind == kMessageEntry && entry.message && entry.message->what == what)
            return true;
    return false;
}
