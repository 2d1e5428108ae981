// Delivery to contexts: synchronous calls, 'Mssg' through a new own looper with its
// original code and bounded wait, posting to an existing looper, publications handed to
// the looper for later, loopers handing messages that name a context, and data items
// telling contexts of changes.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/Context.h"
#include "core/DataItem.h"
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "tests/core/ContextTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

int64 millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

TEST(ContextDelivery, WithoutLooperASynchronousDeliveryIsACallOnThisThread)
{
    MessageRecorder recorder;
    ContextRef context = MakeRoot("sync");
    EXPECT_FALSE(context->DeliverWhat('none', false, 0)); // no callback: dropped
    recorder.Attach(*context, true);
    EXPECT_TRUE(context->DeliverWhat('ping', false, 0));
    recorder.Attach(*context, false);
    EXPECT_FALSE(context->DeliverWhat('pong', false, 0));

    const std::vector<ReceivedMessage> received = recorder.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message.what, uint32('ping'));
    EXPECT_EQ(received[0].thread, CurrentThreadId());
    EXPECT_EQ(context->Looper(), nullptr);
}

TEST(ContextDelivery, AsynchronousDeliveryWaitsOnTheNewLooperThread)
{
    MessageRecorder recorder;
    ContextRef context = MakeRoot("async");
    recorder.Attach(*context);
    PMessage message('Open');
    message.AddString("path", "/tmp/a.wav");
    const Clock::time_point sent = Clock::now();
    EXPECT_FALSE(context->DeliverMessage(&message, true, 300000));
    // The sender is not delayed; its message became the 'Mssg' that was posted.
    EXPECT_LT(millisecondsBetween(sent, Clock::now()), 250);
    EXPECT_EQ(message.what, uint32('Mssg'));
    EXPECT_EQ(message.GetInt32("original_what"), int32('Open'));
    EXPECT_NE(context->Looper(), nullptr);

    ASSERT_TRUE(recorder.WaitForOne());
    const ReceivedMessage received = recorder.Received()[0];
    EXPECT_EQ(received.message.what, uint32('Open'));
    EXPECT_STREQ(received.message.GetString("path"), "/tmp/a.wav");
    EXPECT_NE(received.thread, CurrentThreadId());
    EXPECT_GE(millisecondsBetween(sent, received.time), 290);

    // Later deliveries find the looper and post a copy, synchronous or not.
    PMessage later('Next');
    EXPECT_TRUE(context->DeliverMessage(&later, false, 0));
    EXPECT_EQ(later.what, uint32('Next'));
    ASSERT_TRUE(recorder.WaitForOne());
    EXPECT_EQ(recorder.Received()[1].message.what, uint32('Next'));
    EXPECT_EQ(recorder.Received()[1].thread, received.thread);
}

TEST(ContextDelivery, WaitsOutsideTheBoundAreNotWaited)
{
    for (const int32 wait : {0, -1, Context::kMaxDeliveryWait + 1, 2000000000}) {
        MessageRecorder recorder;
        ContextRef context = MakeRoot("unbounded");
        recorder.Attach(*context);
        const Clock::time_point sent = Clock::now();
        context->DeliverWhat('Quik', true, wait);
        ASSERT_TRUE(recorder.WaitForOne()) << wait;
        const ReceivedMessage received = recorder.Received()[0];
        EXPECT_EQ(received.message.what, uint32('Quik'));
        EXPECT_LT(millisecondsBetween(sent, received.time), 1000) << wait;
    }
}

TEST(ContextDelivery, OwnLooperGetsEveryDeliveryAsACopy)
{
    MessageRecorder recorder;
    ContextRef context = MakeRoot("looped", nullptr, true);
    recorder.Attach(*context);
    ASSERT_NE(context->Looper(), nullptr);
    EXPECT_STREQ(context->Looper()->Name(), "looped");
    for (int32 i = 0; i < 3; ++i) {
        PMessage message('Step');
        message.AddInt32("i", i);
        EXPECT_TRUE(context->DeliverMessage(&message, false, 0));
    }
    for (int32 i = 0; i < 3; ++i)
        ASSERT_TRUE(recorder.WaitForOne());
    const std::vector<ReceivedMessage> received = recorder.Received();
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(received[size_t(i)].message.GetInt32("i"), i);
        EXPECT_NE(received[size_t(i)].thread, CurrentThreadId());
    }
}

TEST(ContextDelivery, PublishLaterPublishesOnTheLooperThread)
{
    MessageRecorder recorder;
    MessageRecorder own;
    ContextRef publisher = MakeRoot("later");
    ContextRef listener = MakeRoot("listener");
    recorder.Attach(*listener);
    own.Attach(*publisher);
    listener->Subscribe("later:doc:saved", nullptr, nullptr);
    publisher->Subscribe("saved", nullptr, nullptr);
    PMessage data;
    data.AddInt32("bytes", 42);
    int object = 0;
    publisher->PublishLater("saved", "doc", &object, 9, &data, true);
    ASSERT_NE(publisher->Looper(), nullptr);

    ASSERT_TRUE(recorder.WaitForOne());
    ASSERT_TRUE(own.WaitForOne());
    const ReceivedMessage heard = recorder.Received()[0];
    EXPECT_EQ(heard.message.what, uint32('Evnt'));
    EXPECT_STREQ(heard.message.GetString("name"), "later:doc:saved");
    EXPECT_EQ(heard.message.GetPointer("context"), publisher.get());
    EXPECT_EQ(heard.message.GetPointer("object"), &object);
    EXPECT_EQ(heard.message.GetInt32("state"), 9);
    EXPECT_EQ(heard.message.GetMessage("data")->GetInt32("bytes"), 42);
    EXPECT_NE(heard.thread, CurrentThreadId());
    // The publisher asked to hear itself; it has a looper, so its event was posted there.
    EXPECT_STREQ(own.Received()[0].message.GetString("name"), "saved");
}

TEST(ContextDelivery, LooperHandsAMessageNamingAContextToIt)
{
    MessageRecorder recorder;
    ContextRef context = MakeRoot("named");
    recorder.Attach(*context);
    auto* looper = new PLooper("carrier");
    looper->Run();
    looper->PostWhatFrom('Hand', context.get());
    ASSERT_TRUE(recorder.WaitForOne());
    EXPECT_EQ(recorder.Received()[0].message.what, uint32('Hand'));
    looper->Quit();
}

TEST(ContextDelivery, DataItemTellsListeningContexts)
{
    MessageRecorder direct;
    MessageRecorder looped;
    ContextRef plain = MakeRoot("plain");
    ContextRef withLooper = MakeRoot("withLooper", nullptr, true);
    direct.Attach(*plain);
    looped.Attach(*withLooper);
    DataItem item(int32(1));
    item.AddListener(plain.get(), 'Chng');
    item.AddListener(withLooper.get(), 'Chng');
    item.AddListener(plain.get(), 'Othr');

    item.SetInt32(2);
    ASSERT_EQ(direct.Received().size(), 2u);
    EXPECT_EQ(direct.Received()[0].message.what, uint32('Chng'));
    EXPECT_EQ(direct.Received()[0].message.GetPointer("dataitem"), &item);
    EXPECT_EQ(direct.Received()[0].thread, CurrentThreadId());
    EXPECT_EQ(direct.Received()[1].message.what, uint32('Othr'));
    ASSERT_TRUE(looped.WaitForOne());
    EXPECT_EQ(looped.Received()[0].message.GetPointer("dataitem"), &item);
    EXPECT_NE(looped.Received()[0].thread, CurrentThreadId());

    item.RemoveListener(plain.get(), 'Othr');
    item.RemoveListener(plain.get(), 'None');
    EXPECT_EQ(item.CountListeners(), 2);
    item.SetInt32(2); // unchanged: nobody is told
    item.SetInt32(3);
    EXPECT_EQ(direct.Received().size(), 3u);
    ASSERT_TRUE(looped.WaitForOne());
    item.RemoveListener(withLooper.get(), 'Chng');
    item.RemoveListener(plain.get(), 'Chng');
    EXPECT_EQ(item.CountListeners(), 0);
}

TEST(ContextDelivery, ContextMayReleaseItselfWhileReceivingOnItsLooper)
{
    Semaphore gone;
    struct Ending : Context {
        explicit Ending(Semaphore* signal) : Context(static_cast<PMessage*>(nullptr), "ending", true, 50), fSignal(signal) {}
        ~Ending() override { fSignal->Release(1); }
        Semaphore* fSignal;
    };
    auto* context = new Ending(&gone);
    context->SetMessageCallback([](Context* self, PMessage*) {
        self->ReleaseReference();
        return false; // declined: the looper would go on to other handlers
    });
    context->DeliverWhat('Last', false, 0);
    EXPECT_TRUE(WaitFor(gone));
}
