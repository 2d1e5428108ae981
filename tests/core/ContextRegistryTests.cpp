// The context registry across threads: contexts register, unregister, subscribe and
// publish from several threads at once, and subscribers may change the registry while
// a publication is delivered to them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/Context.h"
#include "tests/core/ContextTestSupport.h"

namespace {

void countCall(void* counter, Context*, void*, int32, const PMessage*)
{
    static_cast<std::atomic<int32>*>(counter)->fetch_add(1);
}

struct Churn {
    Context* victim = nullptr; // released by the first subscriber's callback
    std::vector<std::string> heard;
    ContextRef spawned;
};

void releaseVictim(void* cookie, Context*, void*, int32, const PMessage*)
{
    auto* churn = static_cast<Churn*>(cookie);
    churn->heard.push_back("first");
    if (churn->victim != nullptr) {
        churn->victim->ReleaseReference();
        churn->victim = nullptr;
    }
}

void heardVictim(void* cookie, Context*, void*, int32, const PMessage*)
{
    static_cast<Churn*>(cookie)->heard.push_back("victim");
}

void heardSpawned(void* cookie, Context*, void*, int32, const PMessage*)
{
    static_cast<Churn*>(cookie)->heard.push_back("spawned");
}

void heardLast(void* cookie, Context*, void*, int32, const PMessage*)
{
    auto* churn = static_cast<Churn*>(cookie);
    churn->heard.push_back("last");
    if (!churn->spawned) {
        churn->spawned = MakeRoot("churn-spawned");
        churn->spawned->Subscribe("churn:go", heardSpawned, churn);
    }
}

} // namespace

TEST(ContextRegistry, ThreadsRegisterPublishAndUnregisterAtOnce)
{
    constexpr int32 kThreads = 4;
    constexpr int32 kRounds = 150;
    std::atomic<int32> heardByListener{0};
    std::atomic<int32> heardByWorkers{0};
    ContextRef listener = MakeRoot("registry-listener");
    listener->Subscribe("tick", countCall, &heardByListener);

    std::vector<std::thread> threads;
    for (int32 t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &heardByWorkers]() {
            const std::string name = "registry-worker-" + std::to_string(t);
            for (int32 round = 0; round < kRounds; ++round) {
                ContextRef worker = MakeRoot(name.c_str());
                worker->Subscribe("tock", countCall, &heardByWorkers);
                worker->Publish("tick", nullptr, nullptr, round, nullptr, false);
                EXPECT_NE(Context::FindRegistered(name.c_str()), nullptr);
                worker->Publish("tock", "x", nullptr, round, nullptr, true);
                worker->Unsubscribe("tock");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // The listener lived through every publication and heard each exactly once.
    EXPECT_EQ(heardByListener.load(), kThreads * kRounds);
    // Each worker heard at least itself; others only when their lives overlapped.
    EXPECT_GE(heardByWorkers.load(), kThreads * kRounds);
    for (int32 t = 0; t < kThreads; ++t)
        EXPECT_EQ(Context::FindRegistered(("registry-worker-" + std::to_string(t)).c_str()), nullptr);
}

TEST(ContextRegistry, SubscribersMayChangeTheRegistryDuringAPublication)
{
    Churn churn;
    ContextRef publisher = MakeRoot("churn");
    ContextRef first = MakeRoot("churn-first");
    first->Subscribe("go", releaseVictim, &churn);
    churn.victim = new Context(static_cast<PMessage*>(nullptr), "churn-victim", false, 50);
    churn.victim->Subscribe("go", heardVictim, &churn);
    ContextRef last = MakeRoot("churn-last");
    last->Subscribe("go", heardLast, &churn);

    publisher->Publish("go", nullptr, nullptr, 0, nullptr, false);
    // The victim went before its turn; the context made during the walk registered
    // after the last subscriber and is still reached, once.
    EXPECT_EQ(churn.heard, (std::vector<std::string>{"first", "last", "spawned"}));

    churn.heard.clear();
    publisher->Publish("go", nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(churn.heard, (std::vector<std::string>{"first", "last", "spawned"}));
    churn.spawned.reset();
}

TEST(ContextRegistry, PublicationKeepsItsSubscriberAliveWhileCallingIt)
{
    struct Hold {
        Context* subscriber;
        int32 countDuringCall = 0;
    } hold{nullptr};
    ContextRef publisher = MakeRoot("holder");
    hold.subscriber = new Context(static_cast<PMessage*>(nullptr), "held", false, 50);
    hold.subscriber->Subscribe("go", [](void* cookie, Context*, void*, int32, const PMessage*) {
        auto* h = static_cast<Hold*>(cookie);
        h->countDuringCall = h->subscriber->CountReferences();
        // Its owner lets go while it is being called: it lives until the call is over.
        h->subscriber->ReleaseReference();
    }, &hold);
    publisher->Publish("go", nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(hold.countDuringCall, 2);
    EXPECT_EQ(Context::FindRegistered("held"), nullptr);
}
