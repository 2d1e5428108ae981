// Subscription patterns against topics: equality, agreement up to the last '/', and
// "prefix/" patterns.
#include "core/TopicPattern.h"

#include <cstring>

namespace {

// strncmp stops at a terminator, so a text shorter than length fails without being read past its
// end; a length of 0 matches any text.
bool startsWith(const char* text, const char* prefix, size_t length)
{
    return std::strncmp(text, prefix, length) == 0;
}

} // namespace

const char* TopicEvent(const char* topic)
{
    const char* colon = std::strrchr(topic, ':');
    return colon != nullptr ? colon + 1 : nullptr;
}

TopicMatch MatchTopicPattern(const char* pattern, const char* topic)
{
    if (pattern == nullptr || topic == nullptr)
        return TopicMatch::kNone;
    const char* event = TopicEvent(topic);
    if (std::strcmp(pattern, topic) == 0)
        return TopicMatch::kTopic;
    if (event != nullptr && std::strcmp(pattern, event) == 0)
        return TopicMatch::kEvent;

    // With an event, a '/' before the last ':' does not count: "a/b:c" goes on to the prefix rule
    // below.
    const char* slash = std::strrchr(event != nullptr ? event : topic, '/');
    if (slash != nullptr) {
        // The '/' itself is not compared. For the topic "x:y:vol/3" the pattern "x:y:vol/7" agrees
        // on the first 7 characters, and "vol/7" agrees with the event on 3.
        if (startsWith(pattern, topic, size_t(slash - topic)))
            return TopicMatch::kTopic;
        if (event != nullptr && startsWith(pattern, event, size_t(slash - event)))
            return TopicMatch::kPattern;
        return TopicMatch::kNone;
    }

    const char* patternSlash = std::strchr(pattern, '/');
    if (patternSlash == nullptr)
        return TopicMatch::kNone;
    // What follows the pattern's first '/' plays no part: "vol/" compares 3 characters, so it also
    // matches the event "volume".
    const size_t prefixLength = size_t(patternSlash - pattern);
    if (startsWith(topic, pattern, prefixLength))
        return TopicMatch::kTopic;
    if (event != nullptr && startsWith(event, pattern, prefixLength))
        return TopicMatch::kEvent;
    return TopicMatch::kNone;
}

const char* MatchedTopicText(TopicMatch match, const char* pattern, const char* topic)
{
    switch (match) {
    case TopicMatch::kTopic: return topic;
    // Points into topic, so it lives no longer than that text.
    case TopicMatch::kEvent: return TopicEvent(topic);
    case TopicMatch::kPattern: return pattern;
    case TopicMatch::kNone: break;
    }
    return nullptr;
}
