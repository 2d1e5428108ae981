// Topics: which patterns match which topics and what text they hand on; publishing to
// subscribers by callback and by 'Evnt' message; subscriptions and the registry lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Context.h"
#include "core/PMessage.h"
#include "core/TopicPattern.h"
#include "tests/core/ContextTestSupport.h"

namespace {

struct Heard {
    std::vector<std::string> cookies;
    Context* publisher = nullptr;
    void* object = nullptr;
    int32 state = 0;
    std::string data;
};

void remember(void* cookie, Context* publisher, void* object, int32 state, const PMessage* data)
{
    auto* heard = static_cast<std::pair<Heard*, const char*>*>(cookie);
    heard->first->cookies.push_back(heard->second);
    heard->first->publisher = publisher;
    heard->first->object = object;
    heard->first->state = state;
    heard->first->data = data != nullptr && data->GetString("key") != nullptr ? data->GetString("key") : "";
}

} // namespace

TEST(TopicPattern, MatchesByTheFirstRuleThatHolds)
{
    struct Case {
        const char* topic;
        const char* pattern;
        TopicMatch expected;
    };
    const std::vector<Case> cases = {
        // Equal to the topic or to its event.
        {"main:list:open", "main:list:open", TopicMatch::kTopic},
        {"main:list:open", "open", TopicMatch::kEvent},
        {"main:list:open", "list", TopicMatch::kNone},
        {"main:list:open", "main:open", TopicMatch::kNone},
        {"main:list:open", "ope", TopicMatch::kNone},
        {"main:open", "main:open", TopicMatch::kTopic},
        // The event holds a '/': agreement up to it.
        {"main:win:tabs/3", "main:win:tabs", TopicMatch::kTopic},
        {"main:win:tabs/3", "tabs", TopicMatch::kPattern},
        {"main:win:tabs/3", "tabsx", TopicMatch::kPattern},
        {"main:win:tabs/3", "tab", TopicMatch::kNone},
        {"main:win:tabs/3", "tabs/3", TopicMatch::kEvent},
        {"ctx:sel/2", "sel", TopicMatch::kPattern},
        {"ctx:sel/2", "sel/", TopicMatch::kPattern},
        {"ctx:sel/2", "se", TopicMatch::kNone},
        {"ctx:a/b/c", "a/b", TopicMatch::kPattern},
        {"ctx:a/b/c", "a", TopicMatch::kNone},
        // No '/' in the event: "prefix/" patterns.
        {"ctx:sel", "sel/", TopicMatch::kEvent},
        {"ctx:sel", "sel/2", TopicMatch::kEvent},
        {"ctx:sel", "se/", TopicMatch::kEvent},
        {"ctx:sel", "se", TopicMatch::kNone},
        {"ctx:sel", "ctx/", TopicMatch::kTopic},
        {"ctx:sel", "sex/", TopicMatch::kNone},
        {"ctx:sel", "", TopicMatch::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchTopicPattern(c.pattern, c.topic), c.expected) << c.topic << " / " << c.pattern;
}

TEST(TopicPattern, MatchedTextFollowsTheRule)
{
    EXPECT_STREQ(MatchedTopicText(TopicMatch::kTopic, "p", "a:b:c"), "a:b:c");
    EXPECT_STREQ(MatchedTopicText(TopicMatch::kEvent, "p", "a:b:c"), "c");
    EXPECT_STREQ(MatchedTopicText(TopicMatch::kPattern, "p", "a:b:c"), "p");
    EXPECT_EQ(MatchedTopicText(TopicMatch::kNone, "p", "a:b:c"), nullptr);
    EXPECT_EQ(TopicEvent("no-colon"), nullptr);
}

TEST(ContextTopics, PublishReachesMatchingSubscribersByCallback)
{
    Heard heard;
    std::pair<Heard*, const char*> full{&heard, "full"}, event{&heard, "event"}, object{&heard, "object"},
        partial{&heard, "partial"};
    ContextRef publisher = MakeRoot("main");
    ContextRef a = MakeRoot("a");
    ContextRef b = MakeRoot("b");
    a->Subscribe("main:list:open", remember, &full);
    a->Subscribe("open", remember, &event); // only the first match of a subscriber counts
    b->Subscribe("list", remember, &object);
    b->Subscribe("main:open", remember, &partial);
    b->Subscribe("open", remember, &event);

    PMessage data;
    data.AddString("key", "value");
    int target = 0;
    publisher->Publish("open", "list", &target, 17, &data, false);
    EXPECT_EQ(heard.cookies, (std::vector<std::string>{"full", "event"}));
    EXPECT_EQ(heard.publisher, publisher.get());
    EXPECT_EQ(heard.object, &target);
    EXPECT_EQ(heard.state, 17);
    EXPECT_EQ(heard.data, "value");
}

TEST(ContextTopics, PublisherHearsItselfOnlyWhenAsked)
{
    Heard heard;
    std::pair<Heard*, const char*> self{&heard, "self"};
    ContextRef publisher = MakeRoot("solo");
    publisher->Subscribe("ping", remember, &self);
    publisher->Publish("ping", nullptr, nullptr, 0, nullptr, false);
    EXPECT_TRUE(heard.cookies.empty());
    publisher->Publish("ping", nullptr, nullptr, 0, nullptr, true);
    EXPECT_EQ(heard.cookies, (std::vector<std::string>{"self"}));
}

TEST(ContextTopics, SubscriberWithoutCallbackGetsAnEventMessage)
{
    MessageRecorder recorder;
    ContextRef publisher = MakeRoot("main");
    ContextRef listener = MakeRoot("listener");
    recorder.Attach(*listener);
    int cookie = 0;
    int object = 0;
    listener->Subscribe("tabs", nullptr, &cookie);
    PMessage data;
    data.AddInt32("index", 3);
    publisher->Publish("tabs/3", "win", &object, 2, &data, false);

    const std::vector<ReceivedMessage> received = recorder.Received();
    ASSERT_EQ(received.size(), 1u);
    const PMessage& event = received[0].message;
    EXPECT_EQ(event.what, uint32('Evnt'));
    EXPECT_STREQ(event.GetString("name"), "tabs"); // the pattern itself, by the '/' rule
    EXPECT_STREQ(event.GetString("objname"), "win");
    EXPECT_EQ(event.GetPointer("context"), publisher.get());
    EXPECT_EQ(event.GetPointer("cookie"), &cookie);
    EXPECT_EQ(event.GetPointer("object"), &object);
    EXPECT_EQ(event.GetInt32("state"), 2);
    ASSERT_NE(event.GetMessage("data"), nullptr);
    EXPECT_EQ(event.GetMessage("data")->GetInt32("index"), 3);
    EXPECT_EQ(received[0].thread, CurrentThreadId()); // no looper: called directly

    // Without an object name the topic is "context:event".
    listener->Unsubscribe("tabs");
    listener->Subscribe("main:saved", nullptr, nullptr);
    publisher->Publish("saved", nullptr, nullptr, 0, nullptr, false);
    ASSERT_EQ(recorder.Received().size(), 2u);
    EXPECT_STREQ(recorder.Received()[1].message.GetString("name"), "main:saved");
    EXPECT_EQ(recorder.Received()[1].message.CountName("objname"), 0);
    EXPECT_EQ(recorder.Received()[1].message.CountName("data"), 0);
}

TEST(ContextTopics, SubscriptionsAreCutListedAndRemovedByExactPattern)
{
    ContextRef context = MakeRoot("subs");
    const std::string longPattern(80, 'p');
    context->Subscribe("one", nullptr, nullptr);
    context->Subscribe(longPattern.c_str(), nullptr, nullptr);
    context->Subscribe("one", nullptr, nullptr);
    PString pattern;
    ASSERT_TRUE(context->SubscriptionAt(1, pattern));
    EXPECT_EQ(pattern.Length(), Context::kMaxPatternLength);
    EXPECT_FALSE(context->SubscriptionAt(3, pattern));

    context->Unsubscribe("On");
    context->Unsubscribe("one");
    ASSERT_TRUE(context->SubscriptionAt(0, pattern));
    EXPECT_EQ(pattern.Length(), Context::kMaxPatternLength);
    ASSERT_TRUE(context->SubscriptionAt(1, pattern));
    EXPECT_STREQ(pattern.String(), "one");
}

TEST(ContextTopics, LongTopicsAreCutAtTheTopicLimit)
{
    Heard heard;
    std::pair<Heard*, const char*> cookie{&heard, "cut"};
    ContextRef publisher = MakeRoot("main");
    ContextRef listener = MakeRoot("listener");
    const std::string event(600, 'e');
    const std::string cutTopic = ("main:" + event).substr(0, Context::kMaxTopicLength);
    listener->Subscribe(cutTopic.substr(0, Context::kMaxPatternLength).c_str(), remember, &cookie);
    publisher->Publish(event.c_str(), nullptr, nullptr, 0, nullptr, false);
    EXPECT_TRUE(heard.cookies.empty()); // only an equal or "prefix/" pattern would match
    listener->Subscribe("main/", remember, &cookie);
    publisher->Publish(event.c_str(), nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(heard.cookies.size(), 1u);
}

TEST(ContextTopics, FindRegisteredComparesNamesExactly)
{
    ContextRef first = MakeRoot("registered-name");
    ContextRef second = MakeRoot("registered-name");
    EXPECT_EQ(Context::FindRegistered("registered-name"), first.get());
    EXPECT_EQ(Context::FindRegistered("Registered-Name"), nullptr);
    first.reset();
    EXPECT_EQ(Context::FindRegistered("registered-name"), second.get());
    second.reset();
    EXPECT_EQ(Context::FindRegistered("registered-name"), nullptr);
    Context::LockRegistry();
}
