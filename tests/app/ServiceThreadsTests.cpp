// Every long-lived service's threads are gone once it is shut down: the shut-down returns
// only after they have ended, so nothing the process destroys after it (at its end, its
// static objects) is still in use by one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ExecutableScanner.h"
#include "audio/devices/AudioRenderer.h"
#include "core/PLooper.h"
#include "core/PTimer.h"
#include "core/Semaphore.h"
#include "files/ChangeWatcher.h"
#include "platform/Thread.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/ProcessorThread.h"

namespace {

namespace fs = std::filesystem;

// The process's threads by kernel id, with the names the system shows.
std::map<uint32, std::string> threadsNow()
{
    std::map<uint32, std::string> threads;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads[uint32(std::stoul(task.path().filename()))] = name;
    }
    return threads;
}

// Starts the service and answers its shut-down.
using Service = std::function<std::function<void()>()>;

struct Case {
    const char* service;
    std::multiset<std::string> threads; // the names of the threads it starts
    Service start;
};

TEST(ServiceThreads, EveryServicesThreadsAreGoneWhenItHasShutDown)
{
    testing_support::TempFolder folder;
    const std::vector<Case> cases = {
        {"timer service", {"timerthread"}, [] {
             auto* timer = new PTimer(true, 1024000);
             return [timer] { delete timer; };
         }},
        {"looper", {"service looper"}, [] {
             auto* looper = new PLooper("service looper");
             looper->Run();
             return [looper] { looper->Quit(); };
         }},
        {"window with its timer and animations", {"service window", "timerthread", "anim"}, [] {
             auto* window = new TestWindow(PRect(0, 0, 200, 100), "service window");
             window->UseAnimThread(true);
             window->Timer();
             window->Run();
             window->ScheduleTask(0, [](uint64) { return true; });
             return [window] { window->Quit(); };
         }},
        {"job thread", {"processorthread"}, [] {
             auto jobs = std::make_shared<ProcessorThread<int>>();
             jobs->SharedState()->jobFunction = [](int&) { return true; };
             jobs->AddJob(1);
             return [jobs] { jobs->Stop(); };
         }},
        {"audio renderer", {"audiorenderer"}, [] {
             auto* renderer = new AudioRenderer();
             return [renderer] { delete renderer; };
         }},
        {"change watcher", {"watcher window", "inotify reader"}, [&folder] {
             auto watchers = std::make_shared<ChangeWatcherSet>();
             watchers->AddWatcher(folder.Path().c_str(), true, [](FSChangeEvent, const char*, const char*) {}, 0x7F81F);
             return [watchers]() mutable { watchers.reset(); };
         }},
        {"executable scanner", {"processorthread"}, [&folder] {
             // Its walk is held at the folder's first entry until the shut-down, so that the
             // thread is seen while it runs.
             std::ofstream(folder / "program") << "#!/bin/sh\n";
             auto walking = std::make_shared<Semaphore>();
             auto* scanner = new ExecutableScanner({PString(folder.Path().c_str())},
                 [walking](const char*) { walking->Acquire(); walking->Release(1); });
             return [scanner, walking] {
                 walking->Release(1);
                 delete scanner;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        const std::map<uint32, std::string> before = threadsNow();
        std::function<void()> stop = c.start();
        std::map<uint32, std::string> started;
        EXPECT_TRUE(WaitUntil([&] {
            started.clear();
            std::multiset<std::string> names;
            // Libraries may start threads of their own (SDL's audio its device watch).
            for (const auto& [id, name] : threadsNow()) {
                if (before.count(id) == 0 && c.threads.count(name) != 0) {
                    started[id] = name;
                    names.insert(name);
                }
            }
            return names == c.threads;
        })) << "the service did not start the threads it should";
        const std::vector<uint32_t> counted = platform::RunningThreadIds();
        stop();
        // A joined thread has left the count before its join returns; the kernel may show
        // it a moment longer. Threads the thread layer did not start are only seen there.
        const std::vector<uint32_t> running = platform::RunningThreadIds();
        for (const auto& [id, name] : started) {
            if (std::find(counted.begin(), counted.end(), id) != counted.end())
                EXPECT_EQ(std::find(running.begin(), running.end(), id), running.end()) << "thread " << name << " still runs";
            else
                EXPECT_TRUE(WaitUntil([id = id] { return threadsNow().count(id) == 0; }, 1000))
                    << "thread " << name << " still runs";
        }
    }
}

} // namespace
