// TagList: parsing, canonical text and lookups.
#include "music/databases/TagList.h"

#include <cstring>
#include <string>

#include "core/BoundedCopy.h"
#include "music/databases/RecordText.h"

namespace {

bool isKeyChar(uint8 byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '@' || byte == '_';
}

bool isBlank(uint8 byte)
{
    return byte == ' ' || byte == '\t';
}

// Bytes below 0x20 and from 0x80 up (the end of the text included) stop a parse.
bool stopsParse(uint8 byte)
{
    return byte < 0x20 || byte >= 0x80;
}

bool equalsIgnoringCase(const char* text, int32 length, const char* word)
{
    return int32(std::strlen(word)) == length && StrNCaseCmp(text, word, length) == 0;
}

// A value that would not parse back as itself unquoted: it holds a ";" or a double quote,
// or begins with a blank.
bool needsQuotes(const char* value, int32 length)
{
    return length > 0
        && (isBlank(uint8(value[0])) || std::memchr(value, ';', size_t(length)) || std::memchr(value, '"', size_t(length)));
}

// The value in double quotes; a quote inside that no backslash escapes yet gets one, so the
// quoted value ends where it should. The backslashes it ends with are left out (see
// QuotableLength).
void appendQuoted(std::string& text, const char* value, int32 length)
{
    length = QuotableLength(value, length);
    text.push_back('"');
    for (int32 i = 0; i < length; ++i) {
        if (value[i] == '"' && (i == 0 || value[i - 1] != '\\'))
            text.push_back('\\');
        text.push_back(value[i]);
    }
    text.push_back('"');
}

bool keepAll(const char*, int32)
{
    return true;
}

bool keepVisible(const char* key, int32 length)
{
    return (length == 0 || key[0] != '_') && !equalsIgnoringCase(key, length, "name")
        && !equalsIgnoringCase(key, length, "group");
}

bool keepUser(const char* key, int32 length)
{
    return length > 0 && key[0] == '@';
}

int32 copyToBuffer(const PString& text, char* out, int32 outSize)
{
    return CopyBounded(out, outSize, text.String(), size_t(text.Length()));
}

} // namespace

TagList::TagList(const char* text)
{
    Parse(text);
}

void TagList::Parse(const char* text)
{
    if (text == nullptr)
        return;
    fText.SetTo(text);
    fTags.SetCount(0);
    const char* base = fText.String();
    const int32 length = fText.Length();
    const auto at = [&](int32 i) { return i < length ? uint8(base[i]) : uint8(0); };
    int32 keptEnd = 0;
    int32 p = 0;
    while (p < length && !stopsParse(at(p))) {
        while (isBlank(at(p)))
            ++p;
        if (p >= length)
            break;
        const int32 keyStart = p;
        while (isKeyChar(at(p)))
            ++p;
        Span span{uint16(0), uint16(0), kNoValue, uint16(0)};
        const int32 keyEnd = p;
        while (isBlank(at(p)))
            ++p;
        if (stopsParse(at(p)))
            break;
        int32 end = keyEnd;
        int32 valueStart = -1;
        if (at(p) == '=') {
            ++p;
            while (isBlank(at(p)))
                ++p;
            if (p >= length)
                break;
            valueStart = p;
            bool quoted = false;
            while (!stopsParse(at(p))) {
                if (quoted && at(p) == '\\' && at(p + 1) == '"') {
                    p += 2;
                    continue;
                }
                if (at(p) == '"')
                    quoted = !quoted;
                else if (at(p) == ';' && !quoted)
                    break;
                ++p;
            }
            end = p;
            if (at(valueStart) == '"') {
                ++valueStart;
                if (end > valueStart && base[end - 1] == '"')
                    --end;
            }
        }
        // Tags beyond what 16-bit offsets reach are left out.
        if (end > kMaxTextLength || (valueStart >= 0 && valueStart >= kNoValue))
            break;
        // A tag of neither key nor value (a stray character) has no text to be written as.
        if (keyEnd == keyStart && valueStart < 0)
            break;
        span.keyStart = uint16(keyStart);
        span.keyEnd = uint16(keyEnd);
        if (valueStart >= 0) {
            span.valueStart = uint16(valueStart);
            span.valueEnd = uint16(end);
        }
        fTags.Add(span);
        keptEnd = p;
        while (isBlank(at(p)))
            ++p;
        if (at(p) != ';')
            break;
        while (at(p) == ';' || isBlank(at(p)))
            ++p;
    }
    if (length > kMaxTextLength) {
        const PString kept(base, keptEnd);
        fText.Assign(kept);
    }
}

void TagList::Compact()
{
    const PString text = ToText();
    Parse(text.String());
}

PString TagList::canonicalText(bool (*keep)(const char* key, int32 length)) const
{
    // Built whole and copied once: appending to a PString measures it every time.
    std::string text;
    text.reserve(size_t(fText.Length()) + 16);
    for (const Span& span : fTags) {
        if (!keep(keyOf(span), keyLength(span)))
            continue;
        text.append(keyOf(span), size_t(keyLength(span)));
        if (hasValue(span)) {
            const char* value = fText.String() + span.valueStart;
            text.push_back('=');
            if (needsQuotes(value, valueLength(span)))
                appendQuoted(text, value, valueLength(span));
            else
                text.append(value, size_t(valueLength(span)));
        }
        text.append("; ");
    }
    return PString(text.data(), int32(text.size()));
}

PString TagList::ToText() const
{
    return canonicalText(keepAll);
}

int32 TagList::TextLength() const
{
    return ToText().Length();
}

int32 TagList::WriteText(char* out, int32 outSize) const
{
    return copyToBuffer(canonicalText(keepAll), out, outSize);
}

int32 TagList::WriteVisibleTags(char* out, int32 outSize) const
{
    return copyToBuffer(canonicalText(keepVisible), out, outSize);
}

int32 TagList::WriteUserTags(char* out, int32 outSize) const
{
    return copyToBuffer(canonicalText(keepUser), out, outSize);
}

bool TagList::GetTag(int32 index, PString* key, PString* value) const
{
    if (index < 0 || index >= fTags.Count())
        return false;
    const Span& span = fTags[index];
    if (key != nullptr)
        key->SetChars(keyOf(span), keyLength(span));
    if (value != nullptr)
        value->SetChars(fText.String() + (hasValue(span) ? span.valueStart : 0), valueLength(span));
    return true;
}

int32 TagList::FindTag(const char* key) const
{
    if (key == nullptr)
        return -1;
    for (int32 i = 0; i < fTags.Count(); ++i) {
        const char* stored = keyOf(fTags[i]);
        int32 length = keyLength(fTags[i]);
        if (length > 0 && stored[0] == '@' && key[0] != '@') {
            ++stored;
            --length;
        }
        if (equalsIgnoringCase(stored, length, key))
            return i;
    }
    return -1;
}

bool TagList::HasValue(const char* key) const
{
    const int32 index = FindTag(key);
    return index >= 0 && hasValue(fTags[index]);
}

PString TagList::GetValue(const char* key) const
{
    PString value;
    const int32 index = FindTag(key);
    if (index >= 0)
        GetTag(index, nullptr, &value);
    return value;
}

bool TagList::ValueContainsItem(const char* key, const char* item) const
{
    const int32 index = FindTag(key);
    const size_t itemLength = item != nullptr ? std::strlen(item) : 0;
    if (index < 0 || itemLength == 0)
        return false;
    const PString value = GetValue(key);
    const char* text = value.String();
    const auto opens = [](char byte) { return byte == ' ' || byte == '"' || byte == ','; };
    for (const char* found = std::strstr(text, item); found != nullptr; found = std::strstr(found + 1, item)) {
        const char after = found[itemLength];
        if ((found == text || opens(found[-1])) && (after == 0 || opens(after)))
            return true;
    }
    return false;
}

bool TagList::ValueEquals(const char* key, const char* text) const
{
    const PString value = GetValue(key);
    int32 length = value.Length();
    const char* start = value.String();
    if (length == 0 || text == nullptr)
        return false;
    if (length >= 2 && start[0] == '"' && start[length - 1] == '"') {
        ++start;
        length -= 2;
    }
    return equalsIgnoringCase(start, length, text);
}

void TagList::Dump(PString* out, const char* /*name*/) const
{
    if (out == nullptr)
        return;
    *out = PString::Format("TagList for %s:\n", fText.String());
    for (const Span& span : fTags) {
        out->Append("    ");
        out->AppendChars(keyOf(span), keyLength(span));
        if (hasValue(span)) {
            out->Append(" = ");
            out->AppendChars(fText.String() + span.valueStart, valueLength(span));
        }
        out->Append("\n");
    }
    out->Append("To text: ");
    out->AppendString(ToText());
    out->Append("\n");
}
