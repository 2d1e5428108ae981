// Matching of subscription patterns against published topics "context:object:event".
#pragma once

// What a pattern matched, which decides the text its subscriber is given.
enum class TopicMatch {
    kNone,
    kTopic,   // the whole topic
    kEvent,   // the text after the topic's last ':'
    kPattern, // the pattern itself
};

// The text after the last ':' of the topic, or null when it has none.
const char* TopicEvent(const char* topic);

// A pattern equal to the topic or its event matches; so does, when the event (or, without
// one, the topic) holds a '/', a pattern that agrees with the topic or the event up to
// that last '/'; and, without a '/', a pattern "prefix/" whose prefix begins the topic or
// the event. The first rule that holds decides.
TopicMatch MatchTopicPattern(const char* pattern, const char* topic);

// The topic, its event or the pattern, as the match says; null for kNone.
const char* MatchedTopicText(TopicMatch match, const char* pattern, const char* topic);
