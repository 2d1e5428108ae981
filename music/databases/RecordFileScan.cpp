// RecordFile: scanning a line field by field, and finding and copying items.
#include <cstring>

#include "music/databases/ByteScan.h"
#include "music/databases/RecordByteClasses.h"
#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

namespace {

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

} // namespace

const char* RecordFile::skipBlanks(const char* position) const
{
    while (position < fEnd && isBlank(*position))
        ++position;
    return position;
}

// From an opening quote to after its closing quote (a backslash-quote does not close it),
// or the end of the line: a record is one line, so a quote never closed ends with it.
const char* RecordFile::skipQuoted(const char* position) const
{
    const char* p = position + 1;
    for (;;) {
        while (p < fEnd && !IsRecordByte(*p, kQuotedStopByte))
            ++p;
        if (p >= fEnd || IsRecordByte(*p, kLineEndByte))
            return p;
        if (*p == '"')
            return p + 1;
        // A backslash: it keeps a quote after it in the item.
        p += !atEnd(p + 1) && p[1] == '"' ? 2 : 1;
    }
}

const char* RecordFile::FindClosingBrace(const char* position) const
{
    int32 depth = 0;
    const char* p = position;
    while (!atLineEnd(p)) {
        if (*p == '"') {
            p = skipQuoted(p);
            continue;
        }
        if (*p == '{') {
            ++depth;
        } else if (*p == '}') {
            if (--depth <= 0)
                return p;
        }
        ++p;
    }
    return p;
}

const char* RecordFile::SkipField(const char* position) const
{
    const char* p = position;
    while (p < fEnd && IsRecordByte(*p, kKeyByte))
        ++p;
    p = skipBlanks(p);
    if (atEnd(p) || *p == ';')
        return p;
    if (*p != '=')
        return nullptr;
    ++p;
    if (atEnd(p) || *p == ';')
        return p;
    for (;;) {
        p = skipBlanks(p);
        if (atEnd(p))
            return p;
        if (*p == '"') {
            p = skipQuoted(p);
        } else if (*p == '{') {
            p = FindClosingBrace(p);
            if (!atLineEnd(p))
                ++p;
        } else {
            while (p < fEnd && !IsRecordByte(*p, kPlainStopByte))
                ++p;
            return p;
        }
        p = skipBlanks(p);
        // A line break after a quoted or braced item ends the field with the line.
        if (atLineEnd(p) || *p == ';')
            return p;
        ++p;
        if (atEnd(p) || *p == ';')
            return p;
    }
}

const char* RecordFile::FindValueEnd(const char* position) const
{
    const char* p = position;
    while (p < fEnd && IsRecordByte(*p, kKeyByte))
        ++p;
    p = skipBlanks(p);
    if (atEnd(p) || *p != '=')
        return p;
    p = skipBlanks(p + 1);
    if (!atEnd(p) && *p == '"')
        return skipBlanks(skipQuoted(p));
    if (!atEnd(p) && *p == '{') {
        p = FindClosingBrace(p);
        return atLineEnd(p) ? p : skipBlanks(p + 1);
    }
    while (!atLineEnd(p) && *p != ';' && *p != ',')
        ++p;
    return p;
}

// The key as written, or behind a "_", then blanks and "=".
bool RecordFile::keyMatchesAt(const char* at, const char* key, size_t keyLength) const
{
    if (*at == '_' && (keyLength == 0 || key[0] != '_'))
        ++at;
    for (size_t i = 0; i < keyLength; ++i, ++at) {
        if (atEnd(at) || *at != key[i])
            return false;
    }
    at = skipBlanks(at);
    return !atEnd(at) && *at == '=';
}

// A field is recognised only where one may begin: at the line's start or after ";", "_" or
// a byte at or below the space. A malformed field ends the walk, after its own place.
const char* RecordFile::findFieldWalking(const char* key, size_t keyLength, int32 offset) const
{
    const char* line = fPosition;
    const char* p = line;
    for (int32 i = 0; i < offset && !atEnd(p); ++i)
        ++p;
    for (;;) {
        p = skipBlanks(p);
        if (atLineEnd(p))
            return nullptr;
        const bool fieldStart = p == line || p[-1] == ';' || p[-1] == '_' || uint8(p[-1]) <= ' ';
        if (fieldStart && keyMatchesAt(p, key, keyLength))
            return p;
        const char* after = SkipField(p);
        if (after == nullptr)
            return nullptr;
        p = after;
        if (!atEnd(p) && *p == ';')
            ++p;
    }
}

void RecordFile::startLineWalk() const
{
    fFieldStarts.clear();
    fWrittenFields.clear();
    fWrittenKeyBits = 0;
    fLineInWrittenForm = false;
    fFieldsLine = fPosition;
    fWalkAt = fPosition;
}

const char* RecordFile::walkToNextFieldStart() const
{
    if (fFieldsLine != fPosition)
        startLineWalk();
    const char* const line = fPosition;
    while (fWalkAt != nullptr) {
        const char* p = skipBlanks(fWalkAt);
        if (atLineEnd(p)) {
            fWalkAt = nullptr;
            break;
        }
        const bool fieldStart = p == line || p[-1] == ';' || p[-1] == '_' || uint8(p[-1]) <= ' ';
        const char* after = SkipField(p);
        // A malformed field ends the walk, after its own place.
        if (after == nullptr)
            fWalkAt = nullptr;
        else
            fWalkAt = !atEnd(after) && *after == ';' ? after + 1 : after;
        if (fieldStart) {
            fFieldStarts.push_back(p);
            return p;
        }
    }
    return nullptr;
}

bool RecordFile::restOfLineHolds(const char* key, size_t keyLength) const
{
    if (keyLength == 0)
        return true;
    // A key that begins on the line may run past its end (a key holding a line break).
    const char* lineEnd = GetLineEnd();
    const char* end = size_t(fEnd - lineEnd) > keyLength ? lineEnd + keyLength : fEnd;
    return fWalkAt != nullptr && HoldsBytes(fWalkAt, end, key, keyLength);
}

const char* RecordFile::findFieldAfterWritten(const char* key, size_t keyLength) const
{
    // Most fields differ from the key in their first byte (a field's "_" is passed over).
    const auto matches = [&](const char* start) {
        return (keyLength == 0 || *start == key[0] || *start == '_') && keyMatchesAt(start, key, keyLength);
    };
    for (const char* start : fFieldStarts) {
        if (matches(start))
            return start;
    }
    if (fWalkAt == nullptr || !restOfLineHolds(key, keyLength))
        return nullptr;
    while (const char* start = walkToNextFieldStart()) {
        if (matches(start))
            return start;
    }
    return nullptr;
}

// After the key (with its "_"), blanks, "=" and the blanks that follow.
const char* RecordFile::valueStart(const char* field) const
{
    const char* p = field;
    while (p < fEnd && IsRecordByte(*p, kKeyByte))
        ++p;
    p = skipBlanks(p);
    if (!atEnd(p) && *p == '=')
        ++p;
    return skipBlanks(p);
}

bool RecordFile::findItem(const char* key, int32 index, bool quoteAware, ItemPlace& place) const
{
    const char* line = fPosition;
    const char* lineEnd = GetLineEnd();
    int32 remaining = index > 0 ? index : 0;
    int32 offset = 0;
    const auto nextSeparator = [&](const char* from, const char* end, char byte) {
        if (quoteAware)
            return FindUnquotedChar(from, end, byte);
        const void* found = std::memchr(from, byte, size_t(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    for (;;) {
        const FoundField found = findField(key, offset);
        if (found.key == nullptr)
            return false;
        const char* value = found.written != nullptr ? fPosition + found.written->keyEnd + 1 : valueStart(found.key);
        // The first item of a field needs its limit only where the caller reads up to it:
        // the text getters stop at the item's own end.
        if (remaining == 0 && quoteAware) {
            place = ItemPlace{skipBlanks(value), nullptr, found.written};
            return true;
        }
        const char* limit = nextSeparator(value, lineEnd, ';');
        const char* item = value;
        for (; remaining > 0; --remaining) {
            const char* comma = nextSeparator(item, limit, ',');
            if (comma >= limit)
                break;
            item = comma + 1;
        }
        if (remaining == 0) {
            place = ItemPlace{skipBlanks(item), limit, nullptr};
            return true;
        }
        // The field's last item counts too; the count goes on in a repeated field.
        --remaining;
        if (limit >= lineEnd)
            return false;
        offset = int32(limit - line) + 1;
    }
}

RecordFile::ItemText RecordFile::itemBytes(const ItemPlace& place) const
{
    // The first item of a quoted value of the written form is the value.
    if (const RecordLineField* field = place.written; field != nullptr && fPosition[field->valueStart - 1] == '"')
        return ItemText{fPosition + field->valueStart, fPosition + field->valueEnd};
    const char* p = place.item;
    const char* lineEnd = GetLineEnd();
    if (p < lineEnd && *p == '"') {
        const char* start = ++p;
        const void* quote = std::memchr(p, '"', size_t(lineEnd - p));
        return ItemText{start, quote != nullptr ? static_cast<const char*>(quote) : lineEnd};
    }
    const char* start = p;
    while (p < lineEnd && *p != ',' && *p != ';')
        ++p;
    return ItemText{start, p};
}

void RecordFile::copyUnescapedItem(const ItemPlace& place, std::string& out) const
{
    const char* p = place.item;
    const char* lineEnd = GetLineEnd();
    const char* start = p;
    if (p < lineEnd && *p == '"') {
        // A backslash-quote does not end a quoted item here.
        start = ++p;
        while (p < lineEnd && *p != '"') {
            if (*p == '\\' && p + 1 < lineEnd && p[1] == '"')
                ++p;
            ++p;
        }
    } else {
        while (p < lineEnd && *p != ',' && *p != ';')
            ++p;
    }
    out.assign(start, size_t(p - start));
    UnescapeRecordText(out.data());
    out.resize(std::strlen(out.c_str()));
}
