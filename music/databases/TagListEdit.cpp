// TagList: edits (appending to the text within the 16-bit limit) and tag-text checks.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/BoundedCopy.h"
#include "music/databases/TagList.h"

// Edits a tag list whose spans hold 16-bit offsets into one shared text. An edit appends the new
// bytes at the end and points the span at them, while replaced or removed bytes stay where they
// are. Room is therefore asked for before anything is appended: this check calls Compact only when
// the text is too long as it stands, then measures again, and an edit that still does not fit
// returns false. SetValue and Rename hand over to each other, depending on whether the tag exists.
bool TagList::fitsAfterCompacting(int32 extra)
{
    if (fText.Length() + extra <= kMaxTextLength)
        return true;
    Compact();
    return fText.Length() + extra <= kMaxTextLength;
}

// The offset must be read before the append, since it is where the new bytes begin.
int32 TagList::appendText(const char* bytes, int32 count)
{
    const int32 offset = fText.Length();
    fText.AppendChars(bytes, count);
    fSpansAsParsed = false;
    fTextCanonical = false;
    return offset;
}

bool TagList::SetValue(const char* key, const char* value)
{
    if (key == nullptr)
        return false;
    if (value == nullptr)
        value = "";
    if (FindTag(key) >= 0)
        return Rename(key, key, value);
    const int32 newKeyLength = int32(std::strlen(key));
    const int32 newValueLength = int32(std::strlen(value));
    // Key and value are checked together, so a refusal never leaves a key without its value.
    if (!fitsAfterCompacting(newKeyLength + newValueLength))
        return false;
    Span span{0, 0, kNoValue, 0};
    span.keyStart = uint16(appendText(key, newKeyLength));
    span.keyEnd = uint16(span.keyStart + newKeyLength);
    if (newValueLength > 0) {
        span.valueStart = uint16(appendText(value, newValueLength));
        span.valueEnd = uint16(span.valueStart + newValueLength);
    }
    fTags.Add(span);
    return true;
}

bool TagList::SetInt(const char* key, int32 value)
{
    return SetValue(key, std::to_string(value).c_str());
}

bool TagList::Rename(const char* key, const char* newKey, const char* value)
{
    if (key == nullptr || newKey == nullptr)
        return false;
    if (value == nullptr)
        value = "";
    const int32 index = FindTag(key);
    const int32 newValueLength = int32(std::strlen(value));
    // SetValue may come back here with newKey for both names; that tag is then found, so the calls
    // end.
    if (index < 0)
        return newValueLength > 0 && SetValue(newKey, value);

    const Span& old = fTags[index];
    const bool keyChanges = std::strcmp(key, newKey) != 0;
    // Only changed parts need room: renaming a=12 to bc=12 appends the two key bytes and keeps the
    // value's offsets.
    const bool valueSame = hasValue(old) && valueLength(old) == newValueLength
        && std::memcmp(fText.String() + old.valueStart, value, size_t(newValueLength)) == 0;
    const int32 newKeyLength = int32(std::strlen(newKey));
    if (!fitsAfterCompacting((keyChanges ? newKeyLength : 0) + (valueSame ? 0 : newValueLength)))
        return false;
    // Compacting keeps the order, so the index still names the tag.
    Span span = fTags[index];
    if (keyChanges) {
        span.keyStart = uint16(appendText(newKey, newKeyLength));
        span.keyEnd = uint16(span.keyStart + newKeyLength);
    }
    if (!valueSame) {
        // Emptying a value appends nothing, so appendText does not clear the canonical flag in
        // that case; the check below does.
        span.valueStart = uint16(newValueLength > 0 ? appendText(value, newValueLength) : 0);
        span.valueEnd = uint16(span.valueStart + newValueLength);
    }
    // A new key or value lies outside the tag's piece.
    if (keyChanges || !valueSame)
        fTextCanonical = false;
    fTags[index] = span;
    return true;
}

void TagList::Remove(const char* key)
{
    const int32 index = FindTag(key);
    if (index >= 0)
        fTags.RemoveAt(index);
}

void TagList::RemoveUserTags()
{
    // Walks from the end because RemoveAt moves the later spans down by one; going up would skip
    // the span after each removed one.
    for (int32 i = fTags.Count() - 1; i >= 0; --i) {
        if (keyLength(fTags[i]) > 0 && keyOf(fTags[i])[0] == '@')
            fTags.RemoveAt(i);
    }
}

// Returns null for an acceptable tag, else a message. One naming a character lies in a per-thread
// buffer that the thread's next such message overwrites.
const char* TagList::ValidateTag(const char* tag)
{
    thread_local char message[64];
    if (tag == nullptr)
        tag = "";
    const char* equals = std::strchr(tag, '=');
    const size_t keyLength = equals != nullptr ? size_t(equals - tag) : std::strlen(tag);
    const std::string key(tag, keyLength);
    if (key.find(' ') != std::string::npos)
        return "Invalid tag: space character not allowed.";
    // The order of this list decides which character is reported: a&b;c names the semicolon.
    for (const char* c = ";,:<>/*+-&|"; *c != 0; ++c) {
        if (key.find(*c) != std::string::npos) {
            std::snprintf(message, sizeof message, "Invalid tag: character '%c' not allowed.", *c);
            return message;
        }
    }
    if (equals == nullptr)
        return nullptr;
    const char* value = equals + 1;
    if (value[0] == '"') {
        // Searching for the last quote allows quotes inside the value; starting past the opening
        // one keeps a lone quote from closing itself.
        const char* closing = std::strrchr(value + 1, '"');
        if (closing == nullptr)
            return "Invalid tag: missing closing '\"'.";
        if (closing[1] != 0)
            return "Invalid tag: unexpected character after closing '\"'.";
        return nullptr;
    }
    for (const char* c = "=;,:<>/*+-&|"; *c != 0; ++c) {
        if (std::strchr(value, *c) != nullptr) {
            std::snprintf(message, sizeof message, "Invalid tag: character '%c' not allowed in value.", *c);
            return message;
        }
    }
    return nullptr;
}

void TagList::SplitTag(const char* tag, char* keyOut, int32 keySize, char* valueOut, int32 valueSize)
{
    if (tag == nullptr)
        tag = "";
    // Splits at the first equals sign: a=b=c gives the key a and the value b=c. Quotes around a
    // value are kept.
    const char* equals = std::strchr(tag, '=');
    const size_t keyLength = equals != nullptr ? size_t(equals - tag) : std::strlen(tag);
    const char* value = equals != nullptr ? equals + 1 : "";
    CopyBounded(keyOut, keySize, tag, keyLength);
    CopyBounded(valueOut, valueSize, value, std::strlen(value));
}
