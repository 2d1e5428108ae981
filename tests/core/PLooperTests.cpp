// PLooper with its thread: posting from many threads, lambdas, posted fields, and quitting
// from another thread and from the looper's own thread.
#include "core/PLooper.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "tests/core/ConcurrencyTestSupport.h"

namespace {

// What a handler saw, guarded by its own mutex; done is released after `expected` messages.
struct Recorder {
    std::mutex mutex;
    std::vector<PMessage> messages;
    std::vector<uint32> threads;
    int32 expected = 1;
    Semaphore done;

    static bool record(void* data, PMessage* message)
    {
        auto* recorder = static_cast<Recorder*>(data);
        message->AddBool("seen", true);
        std::lock_guard<std::mutex> lock(recorder->mutex);
        recorder->messages.push_back(*message);
        recorder->threads.push_back(CurrentThreadId());
        if (int32(recorder->messages.size()) == recorder->expected)
            recorder->done.Release(1);
        return true;
    }
};

TEST(PLooper, MessagesFromEightThreadsArriveOnceAndInOrderPerPoster)
{
    constexpr int32 kPosters = 8;
    constexpr int32 kPerPoster = 2000;
    Recorder recorder;
    recorder.expected = kPosters * kPerPoster;
    PLooper* looper = new PLooper("posted");
    looper->AddHandler('post', Recorder::record, &recorder);
    const uint32 looperThread = looper->Run();
    ASSERT_NE(looperThread, 0u);
    EXPECT_EQ(looper->Run(), 0u);

    std::vector<std::unique_ptr<PThread>> posters;
    for (int32 p = 0; p < kPosters; ++p) {
        posters.push_back(std::make_unique<PThread>([looper, p] {
            PMessage message('post');
            message.AddInt32("poster", p);
            for (int32 i = 0; i < kPerPoster; ++i) {
                message.ReplaceInt32("sequence", i);
                looper->PostMessage(message);
            }
            EXPECT_FALSE(message.GetBool("seen"));
        }));
        posters.back()->Resume();
    }
    for (auto& poster : posters)
        poster->WaitForExit(nullptr);
    recorder.done.Acquire();
    looper->Quit();

    std::lock_guard<std::mutex> lock(recorder.mutex);
    ASSERT_EQ(recorder.messages.size(), size_t(kPosters * kPerPoster));
    std::vector<int32> next(kPosters, 0);
    for (size_t i = 0; i < recorder.messages.size(); ++i) {
        const int32 poster = recorder.messages[i].GetInt32("poster");
        ASSERT_EQ(recorder.messages[i].GetInt32("sequence"), next[poster]++);
        ASSERT_EQ(recorder.threads[i], looperThread);
    }
}

TEST(PLooper, LambdaRunsOnceOnTheLooperThreadAndIsThenFreed)
{
    PLooper* looper = new PLooper("lambda");
    const uint32 looperThread = looper->Run();
    Semaphore ran;
    Semaphore destroyed;
    std::atomic<int> runs{0};
    std::atomic<uint32> ranOn{0};
    {
        auto signal = std::make_shared<DestroySignal>(&destroyed);
        looper->PostLambda([signal, &runs, &ranOn, &ran] {
            ++runs;
            ranOn = CurrentThreadId();
            ran.Release(1);
        });
    }
    ran.Acquire();
    destroyed.Acquire();
    looper->Quit();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, looperThread);
}

TEST(PLooper, PostedFieldsFunctionsAndContexts)
{
    Recorder recorder;
    recorder.expected = 2;
    PLooper* looper = new PLooper("fields");
    looper->AddHandler('****', Recorder::record, &recorder);
    looper->Run();

    const float gain = 0.5f;
    int target = 0;
    looper->PostFields('flds', {{"i:count", 3}, {"s:path", "/tmp/a.wav"}, {"x:skipped", 1},
                                   {"b:on", 2}, {"p:target", &target}, {"f:gain", &gain},
                                   {"i8:tiny", 0x1FF}, {"i:eighth", 8}});
    looper->PostFields('stop',
        {{"i32:first", 1}, {"i16:small", 0x12345}, {nullptr, 0}, {"i:after", 2}});

    Semaphore functionRan;
    looper->PostFunction([&functionRan](PMessage* message, void*) {
        EXPECT_EQ(message->what, uint32('temp'));
        functionRan.Release(1);
        return true;
    });
    PMessage withFunction('wfun');
    looper->PostMessageWithFunction(withFunction, [&functionRan](PMessage*, void* userData) {
        EXPECT_EQ(userData, &functionRan);
        functionRan.Release(1);
        return true;
    }, &functionRan);
    EXPECT_TRUE(bool(withFunction.Function()));
    functionRan.Acquire();
    functionRan.Acquire();
    recorder.done.Acquire();
    looper->Quit();

    std::lock_guard<std::mutex> lock(recorder.mutex);
    const PMessage& fields = recorder.messages[0];
    EXPECT_EQ(fields.what, uint32('flds'));
    EXPECT_EQ(fields.GetInt32("count"), 3);
    EXPECT_STREQ(fields.GetString("path"), "/tmp/a.wav");
    EXPECT_EQ(fields.CountName("skipped"), 0);
    EXPECT_TRUE(fields.GetBool("on"));
    EXPECT_EQ(fields.GetPointer("target"), &target);
    EXPECT_EQ(fields.GetFloat("gain"), 0.5f);
    EXPECT_EQ(fields.GetInt8("tiny"), int8(-1));
    EXPECT_EQ(fields.CountName("eighth"), 0);
    const PMessage& stopped = recorder.messages[1];
    EXPECT_EQ(stopped.GetInt32("first"), 1);
    EXPECT_EQ(stopped.GetInt16("small"), int16(0x2345));
    EXPECT_EQ(stopped.CountName("after"), 0);

    PMessage mine('ctxt');
    auto* context = reinterpret_cast<Context*>(&mine);
    PLooper* idle = new PLooper("context");
    idle->PostMessageFrom(mine, context);
    EXPECT_EQ(mine.GetContext(), context);
    PMessage withCallback('ctxt');
    withCallback.SetCallback(Recorder::record);
    idle->PostMessageFrom(withCallback, context);
    EXPECT_EQ(withCallback.GetContext(), nullptr);
    idle->Quit();
}

TEST(PLooper, QuitFromAnotherThreadWaitsDropsWhatIsPendingAndJoins)
{
    Semaphore deleted;
    PLooper* looper = new ReportingLooper("quit from outside", &deleted);
    Semaphore blocking;
    Semaphore destroyed;
    std::atomic<int> runs{0};
    looper->Run();
    looper->PostLambda([looper, &blocking] {
        blocking.Release(1);
        // Holds the dispatch until the quitting thread has bound the lock, so that the
        // lambda below can only be dropped, never run.
        while (looper->LockThread() == 0)
            Snooze(100);
    });
    blocking.Acquire();
    {
        auto signal = std::make_shared<DestroySignal>(&destroyed);
        looper->PostLambda([signal, &runs] { ++runs; });
    }
    PThread quitter([looper] { looper->Quit(); });
    EXPECT_EQ(quitter.WaitForExit(nullptr), P_OK);
    EXPECT_TRUE(deleted.TryAcquire());
    EXPECT_TRUE(destroyed.TryAcquire());
    EXPECT_EQ(runs, 0);
}

TEST(PLooper, QuitOnItsOwnThreadDeletesTheLooperAndEndsCleanly)
{
    const struct {
        const char* name;
        bool byRequest;
    } cases[] = {{"'_QRQ' posted", true}, {"Quit called by a handler", false}};
    for (const auto& c : cases) {
        Semaphore deleted;
        Semaphore destroyed;
        std::atomic<int> runs{0};
        PLooper* looper = new ReportingLooper("quit from inside", &deleted);
        looper->Run();
        Semaphore hold;
        looper->PostLambda([&hold] { hold.Acquire(); });
        if (c.byRequest) {
            looper->PostWhat('_QRQ');
        } else {
            looper->PostLambda([looper] { looper->Quit(); });
        }
        {
            auto signal = std::make_shared<DestroySignal>(&destroyed);
            looper->PostLambda([signal, &runs] { ++runs; });
        }
        hold.Release(1);
        deleted.Acquire();
        destroyed.Acquire();
        EXPECT_EQ(runs, 0) << c.name;
    }
}

// The application looper is kept when it quits; its owner deletes it afterwards.
class ApplicationLooper : public PLooper {
public:
    explicit ApplicationLooper(Semaphore* quit) : PLooper("APP"), fQuit(quit) {}

    bool DispatchMessage(PMessage* message) override
    {
        const bool quit = PLooper::DispatchMessage(message);
        if (quit)
            fQuit->Release(1);
        return quit;
    }

private:
    Semaphore* fQuit; // not owned
};

TEST(PLooper, ApplicationLooperEndsItsThreadAndIsDeletedByItsOwner)
{
    Semaphore quit;
    Recorder recorder;
    auto* app = new ApplicationLooper(&quit);
    app->AddHandler('****', Recorder::record, &recorder);
    app->Run();
    PMessage request('_QRQ');
    request.AddBool("quit", true);
    app->PostMessage(request);
    quit.Acquire();
    EXPECT_FALSE(app->Lock());
    app->PostWhat('late');
    delete app;
    std::lock_guard<std::mutex> lock(recorder.mutex);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
