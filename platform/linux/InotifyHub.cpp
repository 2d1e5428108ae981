// The shared inotify instance and its reader thread.
#include "platform/linux/InotifyHub.h"

#include "platform/Thread.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// Shares one inotify descriptor among many subscribers. AddWatch registers a subscriber under the
// watch descriptor the kernel returns; the reader thread waits in run and passes each filled
// buffer to dispatch, which delivers every event to the subscribers of its descriptor. fMutex
// covers both registration and delivery, and an eventfd wakes the reader when the hub is
// destroyed.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
    | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

std::mutex gHubMutex;
// A weak pointer, so this global does not keep the hub and its thread alive after the last holder
// lets go.
std::weak_ptr<InotifyHub> gHub;

} // namespace

std::shared_ptr<InotifyHub> InotifyHub::Acquire()
{
    std::lock_guard<std::mutex> lock(gHubMutex);
    std::shared_ptr<InotifyHub> hub = gHub.lock();
    if (hub)
        return hub;
    // The constructor is private, so std::make_shared could not call it.
    hub.reset(new InotifyHub());
    // On failure gHub stays unset and the next call tries again; the destructor closes whatever
    // descriptor was opened.
    if (hub->open() != 0)
        return nullptr;
    gHub = hub;
    return hub;
}

int InotifyHub::open()
{
    fInotifyFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fInotifyFd < 0)
        return -errno;
    fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fWakeFd < 0)
        return -errno;
    // Started last, because run uses both descriptors from its first step.
    fReader = std::thread([this] { run(); });
    return 0;
}

InotifyHub::~InotifyHub()
{
    // The reader must have ended before the descriptors it polls are closed. Without the wake-up,
    // join would wait for good, as poll has no timeout.
    if (fReader.joinable()) {
        uint64_t one = 1;
        (void)!write(fWakeFd, &one, sizeof(one));
        fReader.join();
    }
    if (fWakeFd >= 0)
        close(fWakeFd);
    if (fInotifyFd >= 0)
        close(fInotifyFd);
}

int InotifyHub::AddWatch(const std::string& path, InotifySubscriber* subscriber)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // The kernel returns the same descriptor when the same folder is added again, even by another
    // path. The lock is held until the subscriber is listed, so dispatch cannot discard an early
    // event as unknown.
    int wd = inotify_add_watch(fInotifyFd, path.c_str(), kWatchMask);
    if (wd < 0)
        return -errno;
    std::vector<InotifySubscriber*>& list = fSubscribers[wd];
    if (std::find(list.begin(), list.end(), subscriber) == list.end())
        list.push_back(subscriber);
    return wd;
}

void InotifyHub::RemoveWatch(int wd, InotifySubscriber* subscriber)
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto found = fSubscribers.find(wd);
    // The entry may already be gone, since dispatch erases it on IN_IGNORED.
    if (found == fSubscribers.end())
        return;
    std::vector<InotifySubscriber*>& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), subscriber), list.end());
    if (list.empty()) {
        // The kernel answers with an IN_IGNORED event, which dispatch skips because the entry is
        // erased here.
        inotify_rm_watch(fInotifyFd, wd);
        fSubscribers.erase(found);
    }
}

// The hub holds plain pointers, so a subscriber has to call this before it is destroyed. Calling
// it from Deliver would deadlock, as dispatch already holds fMutex.
void InotifyHub::Unsubscribe(InotifySubscriber* subscriber)
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (auto it = fSubscribers.begin(); it != fSubscribers.end();) {
        std::vector<InotifySubscriber*>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), subscriber), list.end());
        if (list.empty()) {
            inotify_rm_watch(fInotifyFd, it->first);
            it = fSubscribers.erase(it);
        } else {
            ++it;
        }
    }
}

void InotifyHub::run()
{
    SetCurrentThreadName("inotify reader");
    // The events are read in place through a cast, hence the alignment.
    alignas(struct inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{fInotifyFd, POLLIN, 0}, {fWakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        long got = read(fInotifyFd, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        dispatch(buffer, got);
    }
}

void InotifyHub::dispatch(const char* buffer, long length)
{
    std::lock_guard<std::mutex> lock(fMutex);
    for (long offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + offset);
        // len counts the name with its null padding, so this step lands on the next event; the
        // name itself ends at its first null.
        offset += long(sizeof(struct inotify_event)) + event->len;
        RawWatchEvent raw{event->wd, event->mask, event->cookie,
            event->len > 0 ? std::string(event->name) : std::string()};
        // An overflow event belongs to no watch, so each subscriber gets it once, however many
        // watches it has.
        if (event->mask & IN_Q_OVERFLOW) {
            // Every watcher may have lost events.
            std::vector<InotifySubscriber*> all;
            for (auto& [wd, list] : fSubscribers)
                for (InotifySubscriber* subscriber : list)
                    if (std::find(all.begin(), all.end(), subscriber) == all.end())
                        all.push_back(subscriber);
            for (InotifySubscriber* subscriber : all)
                subscriber->Deliver(RawWatchEvent(raw));
            continue;
        }
        auto found = fSubscribers.find(event->wd);
        if (found == fSubscribers.end())
            continue;
        for (InotifySubscriber* subscriber : found->second)
            subscriber->Deliver(RawWatchEvent(raw));
        // The kernel dropped the watch (its folder is gone or unmounted).
        if (event->mask & IN_IGNORED)
            fSubscribers.erase(found);
    }
}

} // namespace platform
