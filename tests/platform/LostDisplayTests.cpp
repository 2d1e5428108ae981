// A process whose X server goes away while one of its threads waits on a condition variable
// that the process's static destructors would destroy: with EndProcessOnLostDisplay it ends
// at once with status 1, where Xlib's own exit() hangs in that destructor for ever (as the
// child SDL forks for a message box did when a test's server ended under it).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/X11Window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XvfbServer.h"

namespace {

std::mutex sWaitLock;
std::condition_variable sNeverSignalled;

// The child: connects, starts the waiting thread, tells the parent, and reads events until
// the connection breaks.
[[noreturn]] void runChild(const std::string& display, int readyPipe, bool endOnLostDisplay)
{
    if (endOnLostDisplay)
        platform::EndProcessOnLostDisplay();
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        _exit(2);
    std::thread([] {
        std::unique_lock<std::mutex> lock(sWaitLock);
        sNeverSignalled.wait(lock, [] { return false; });
    }).detach();
    const char ready = 'r';
    if (write(readyPipe, &ready, 1) != 1)
        _exit(3);
    for (;;) {
        XEvent event;
        XNextEvent(connection, &event);
    }
}

// The child's exit status once its server has ended, -1 when it still ran after 10 s.
int statusAfterTheServerEnds(bool endOnLostDisplay)
{
    auto server = std::make_unique<testing_support::XvfbServer>();
    if (server->Name().empty())
        return -2;
    int ready[2];
    if (pipe(ready) != 0)
        return -3;
    const pid_t child = fork();
    if (child == 0)
        runChild(server->Name(), ready[1], endOnLostDisplay);
    close(ready[1]);
    char byte = 0;
    const bool connected = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    server.reset();
    const int status = connected ? testing_support::WaitForExit(child, 10000) : -4;
    if (status == -1) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return status;
}

TEST(LostDisplay, EndsTheProcessAtOnce)
{
    const int status = statusAfterTheServerEnds(true);
    if (status == -2)
        GTEST_SKIP() << "Xvfb could not be started";
    EXPECT_EQ(status, 1);
}

} // namespace
