// Publisher: masks, filters, replacement of subscriptions, the destruction event, and
// subscriptions changed from inside a notification.
#include "core/Publisher.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Heard {
    int subscriber;
    uint32 events;
    void* data;
    int32 value;
    bool operator==(const Heard&) const = default;
};

class PublisherTest : public testing::Test {
protected:
    Publisher::Callback recorder(int subscriber)
    {
        return [this, subscriber](Publisher* publisher, uint32 events, void* data, int32 value) {
            EXPECT_EQ(publisher, fAddress);
            fHeard.push_back({subscriber, events, data, value});
        };
    }
    const void* key(int subscriber) { return &fKeys[subscriber]; }

    std::unique_ptr<Publisher> fPublisher = std::make_unique<Publisher>();
    const Publisher* fAddress = fPublisher.get(); // still known while it is being destroyed
    std::vector<Heard> fHeard;
    int fKeys[8] = {};
};

TEST_F(PublisherTest, NotifiesSubscriptionsSharingABit)
{
    fPublisher->Subscribe(key(1), 0x2, recorder(1));
    fPublisher->Subscribe(key(2), 0x8, recorder(2));
    fPublisher->Subscribe(key(3), 0x6, recorder(3));
    fPublisher->Notify(0x6, 5);
    int payload = 0;
    fPublisher->NotifyWithData(0xC, &payload, 7);
    EXPECT_EQ(fHeard, (std::vector<Heard>{{1, 0x2, nullptr, 5}, {3, 0x6, nullptr, 5},
                          {2, 0x8, &payload, 7}, {3, 0x4, &payload, 7}}));
}

TEST_F(PublisherTest, SameSubscriberAndMaskReplacesTheCallback)
{
    fPublisher->Subscribe(key(1), 0x1, recorder(1));
    fPublisher->Subscribe(key(1), 0x1, recorder(2));
    EXPECT_EQ(fPublisher->CountSubscriptions(), 1);
    fPublisher->Subscribe(key(1), 0x3, recorder(3));
    EXPECT_EQ(fPublisher->CountSubscriptions(), 2);
    fPublisher->Notify(0x1, 0);
    EXPECT_EQ(fHeard, (std::vector<Heard>{{2, 0x1, nullptr, 0}, {3, 0x1, nullptr, 0}}));
}

TEST_F(PublisherTest, FilteredNotificationReachesMatchingAndUnfilteredSubscriptions)
{
    fPublisher->SubscribeFiltered(key(1), 0x1, 3, recorder(1));
    fPublisher->SubscribeFiltered(key(2), 0x1, 4, recorder(2));
    fPublisher->Subscribe(key(3), 0x1, recorder(3));
    fPublisher->SubscribeFiltered(key(1), 0x1, 4, recorder(4));
    EXPECT_EQ(fPublisher->CountSubscriptions(), 4);
    fPublisher->NotifyFiltered(0x1, 3, nullptr, 9);
    EXPECT_EQ(fHeard, (std::vector<Heard>{{1, 0x1, nullptr, 9}, {3, 0x1, nullptr, 9}}));
}

TEST_F(PublisherTest, UnsubscribeOneOrAll)
{
    fPublisher->Subscribe(key(1), 0x1, recorder(1));
    fPublisher->Subscribe(key(1), 0x2, recorder(1));
    fPublisher->Subscribe(key(2), 0x1, recorder(2));
    fPublisher->Unsubscribe(key(1));
    EXPECT_EQ(fPublisher->CountSubscriptions(), 1);
    fPublisher->Unsubscribe(nullptr);
    EXPECT_EQ(fPublisher->CountSubscriptions(), 0);
    fPublisher->Notify(0xFF, 0);
    EXPECT_TRUE(fHeard.empty());
}

TEST_F(PublisherTest, DestructionTellsOnlyThoseWhoAsked)
{
    fPublisher->Subscribe(key(1), 0x1, recorder(1));
    fPublisher->Subscribe(key(2), Publisher::kDestroyedEvent | 0x1, recorder(2));
    fPublisher.reset();
    EXPECT_EQ(fHeard, (std::vector<Heard>{{2, Publisher::kDestroyedEvent, nullptr, 0}}));
}

TEST_F(PublisherTest, CallbacksMayChangeSubscriptionsWhileNotified)
{
    fPublisher->Subscribe(key(1), 0x1, [this](Publisher*, uint32, void*, int32) {
        fHeard.push_back({1, 0x1, nullptr, 0});
        fPublisher->Unsubscribe(key(1));
        fPublisher->Unsubscribe(key(2));
        fPublisher->Subscribe(key(3), 0x1, recorder(3));
    });
    fPublisher->Subscribe(key(2), 0x1, recorder(2));
    fPublisher->Subscribe(key(4), 0x1, [this](Publisher*, uint32, void*, int32) {
        fHeard.push_back({4, 0x1, nullptr, 0});
        fPublisher->Subscribe(key(4), 0x1, recorder(5));
    });
    fPublisher->Notify(0x1, 0);
    fPublisher->Notify(0x1, 1);
    EXPECT_EQ(fHeard, (std::vector<Heard>{{1, 0x1, nullptr, 0}, {4, 0x1, nullptr, 0},
                          {3, 0x1, nullptr, 1}, {5, 0x1, nullptr, 1}}));
    EXPECT_EQ(fPublisher->CountSubscriptions(), 2);
}

} // namespace
