// Context: subscriptions, publishing by topic to the registered contexts, and the list of
// object names.
#include "core/Context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ContextRegistry.h"
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "core/TopicPattern.h"

namespace {

constexpr uint32 kEventMessage = 'Evnt';

void copyBounded(char* target, size_t capacity, const char* text)
{
    std::snprintf(target, capacity, "%s", text != nullptr ? text : "");
}

} // namespace

void Context::Subscribe(const char* pattern, SubscriptionCallback callback, void* cookie)
{
    Subscription subscription{};
    copyBounded(subscription.pattern, sizeof(subscription.pattern), pattern);
    subscription.callback = callback;
    subscription.cookie = cookie;
    PMutexLocker lock(TheContextRegistry().lock);
    fSubscriptions.push_back(subscription);
}

void Context::Unsubscribe(const char* pattern)
{
    if (pattern == nullptr)
        return;
    PMutexLocker lock(TheContextRegistry().lock);
    const auto found = std::find_if(fSubscriptions.begin(), fSubscriptions.end(),
        [pattern](const Subscription& subscription) { return std::strcmp(subscription.pattern, pattern) == 0; });
    if (found != fSubscriptions.end())
        fSubscriptions.erase(found);
}

bool Context::SubscriptionAt(int32 index, PString& pattern) const
{
    PMutexLocker lock(TheContextRegistry().lock);
    if (index < 0 || size_t(index) >= fSubscriptions.size())
        return false;
    pattern.SetTo(fSubscriptions[size_t(index)].pattern);
    return true;
}

// Under the registry lock. The matched text is copied: the pattern may be gone by the
// time the subscriber is called.
bool Context::firstMatch(const char* topic, SubscriptionCallback& callback, void*& cookie,
    char (&matchedText)[kMaxTopicLength + 1]) const
{
    for (const Subscription& subscription : fSubscriptions) {
        const TopicMatch match = MatchTopicPattern(subscription.pattern, topic);
        if (match == TopicMatch::kNone)
            continue;
        copyBounded(matchedText, sizeof(matchedText), MatchedTopicText(match, subscription.pattern, topic));
        callback = subscription.callback;
        cookie = subscription.cookie;
        return true;
    }
    return false;
}

void Context::Publish(const char* event, const char* objectName, void* object, int32 state,
    const PMessage* data, bool includeSelf)
{
    if (event == nullptr)
        event = "";
    char topic[kMaxTopicLength + 1];
    if (objectName != nullptr)
        std::snprintf(topic, sizeof(topic), "%s:%s:%s", Name(), objectName, event);
    else
        std::snprintf(topic, sizeof(topic), "%s:%s", Name(), event);
    char matchedText[kMaxTopicLength + 1];

    ContextRegistry& registry = TheContextRegistry();
    registry.lock.Lock();
    size_t index = 0;
    while (index < registry.contexts.size()) {
        const ContextRegistry::Entry entry = registry.contexts[index];
        Context* subscriber = entry.context;
        SubscriptionCallback callback = nullptr;
        void* cookie = nullptr;
        // A subscriber whose count already reached 0 is being destroyed: skipped.
        if ((subscriber == this && !includeSelf) || !subscriber->firstMatch(topic, callback, cookie, matchedText)
            || !subscriber->tryAcquireReference()) {
            ++index;
            continue;
        }
        // Unlocked while delivering, so subscribers may create, destroy and publish.
        registry.lock.Unlock();
        if (callback != nullptr)
            callback(cookie, this, object, state, data);
        else
            subscriber->deliverEvent(this, matchedText, objectName, object, state, data, cookie);
        subscriber->ReleaseReference();
        registry.lock.Lock();
        // Contexts may have come and gone meanwhile: go on after the last one served, so
        // none is served twice.
        index = registry.FirstAfter(entry.serial);
    }
    registry.lock.Unlock();
}

void Context::deliverEvent(Context* publisher, const char* matchedText, const char* objectName,
    void* object, int32 state, const PMessage* data, void* cookie)
{
    PMessage message(kEventMessage);
    message.AddString("name", matchedText);
    if (objectName != nullptr)
        message.AddString("objname", objectName);
    message.AddPointer("context", publisher);
    message.AddPointer("cookie", cookie);
    message.AddPointer("object", object);
    message.AddInt32("state", state);
    if (data != nullptr)
        message.AddMessage("data", *data);
    if (PLooper* looper = fLooper.load())
        looper->PostMessage(message);
    else
        MessageReceived(&message);
}

const char* Context::AddObjectName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const auto& stored : fObjectNames) {
        if (std::strcmp(stored->String(), name) == 0)
            return stored->String();
    }
    fObjectNames.push_back(std::make_unique<PString>(name));
    return fObjectNames.back()->String();
}

void Context::RemoveObjectName(const char* name)
{
    if (name == nullptr)
        return;
    const auto found = std::find_if(fObjectNames.begin(), fObjectNames.end(),
        [name](const std::unique_ptr<PString>& stored) { return std::strcmp(stored->String(), name) == 0; });
    if (found != fObjectNames.end())
        fObjectNames.erase(found);
}

bool Context::ObjectNameAt(int32 index, PString& name) const
{
    if (index < 0 || size_t(index) >= fObjectNames.size())
        return false;
    name.SetTo(fObjectNames[size_t(index)]->String());
    return true;
}
