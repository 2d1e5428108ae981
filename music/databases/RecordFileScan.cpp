// RecordFile: scanning a line field by field, and finding and copying items.
#include <cstring>

#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

namespace {

bool isKeyChar(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '_' || byte == '-' || byte == '@';
}

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

} // namespace

const char* RecordFile::skipBlanks(const char* position) const
{
    while (!atEnd(position) && isBlank(*position))
        ++position;
    return position;
}

// From an opening quote to after its closing quote (a backslash-quote does not close it),
// or the end of the line: a record is one line, so a quote never closed ends with it.
const char* RecordFile::skipQuoted(const char* position) const
{
    const char* p = position + 1;
    while (!atLineEnd(p)) {
        if (*p == '\\' && !atEnd(p + 1) && p[1] == '"')
            p += 2;
        else if (*p == '"')
            return p + 1;
        else
            ++p;
    }
    return p;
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
    while (!atEnd(p) && isKeyChar(*p))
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
            while (!atLineEnd(p) && *p != ';')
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
    while (!atEnd(p) && isKeyChar(*p))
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

const char* RecordFile::FindField(const char* key, int32 offset) const
{
    if (key == nullptr)
        return nullptr;
    const size_t keyLength = std::strlen(key);
    const char* line = fPosition;
    const char* p = line;
    for (int32 i = 0; i < offset && !atEnd(p); ++i)
        ++p;
    // The key as written, or behind a "_", then blanks and "=".
    const auto matchesAt = [&](const char* at) {
        if (*at == '_' && (keyLength == 0 || key[0] != '_'))
            ++at;
        for (size_t i = 0; i < keyLength; ++i, ++at) {
            if (atEnd(at) || *at != key[i])
                return false;
        }
        at = skipBlanks(at);
        return !atEnd(at) && *at == '=';
    };
    for (;;) {
        p = skipBlanks(p);
        if (atLineEnd(p))
            return nullptr;
        const bool fieldStart = p == line || p[-1] == ';' || p[-1] == '_' || uint8(p[-1]) <= ' ';
        if (fieldStart && matchesAt(p))
            return p;
        const char* after = SkipField(p);
        if (after == nullptr)
            return nullptr;
        p = after;
        if (!atEnd(p) && *p == ';')
            ++p;
    }
}

// After the key (with its "_"), blanks, "=" and the blanks that follow.
const char* RecordFile::valueStart(const char* field) const
{
    const char* p = field;
    while (!atEnd(p) && isKeyChar(*p))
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
        const char* field = FindField(key, offset);
        if (field == nullptr)
            return false;
        const char* value = valueStart(field);
        const char* limit = nextSeparator(value, lineEnd, ';');
        const char* item = value;
        for (; remaining > 0; --remaining) {
            const char* comma = nextSeparator(item, limit, ',');
            if (comma >= limit)
                break;
            item = comma + 1;
        }
        if (remaining == 0) {
            place = ItemPlace{skipBlanks(item), limit};
            return true;
        }
        // The field's last item counts too; the count goes on in a repeated field.
        --remaining;
        if (limit >= lineEnd)
            return false;
        offset = int32(limit - line) + 1;
    }
}

void RecordFile::copyItem(const ItemPlace& place, bool escapes, std::string& out) const
{
    out.clear();
    const char* p = place.item;
    const char* lineEnd = GetLineEnd();
    if (p < lineEnd && *p == '"') {
        const char* start = ++p;
        while (p < lineEnd && *p != '"') {
            if (escapes && *p == '\\' && p + 1 < lineEnd && p[1] == '"')
                ++p;
            ++p;
        }
        out.assign(start, size_t(p - start));
        if (escapes)
            UnescapeRecordText(out.data());
        out.resize(std::strlen(out.c_str()));
        return;
    }
    const char* start = p;
    while (p < lineEnd && *p != ',' && *p != ';')
        ++p;
    out.assign(start, size_t(p - start));
    if (escapes) {
        UnescapeRecordText(out.data());
        out.resize(std::strlen(out.c_str()));
    }
}
