// Splitting a PString into fields (quoted parts kept whole) and taking out bracketed parts.
#include "core/PString.h"

#include <cstring>
#include <string>

#include "core/TArray.h"
#include "core/TList.h"

namespace {

// The end of the quoted part that starts at the double quote at text: just past the closing
// quote, or the end of the text when none closes it. \" inside does not close it.
const char* skipQuoted(const char* text)
{
    const char* p = text + 1;
    while (*p != 0) {
        if (p[0] == '\\' && p[1] == '"')
            p += 2;
        else if (*p++ == '"')
            return p;
    }
    return p;
}

// Where a separator is looked for and which bytes after it fold into it.
struct SeparatorSet {
    std::string bytes; // without zero bytes
    bool collapse;

    const char* findIn(const char* text) const
    {
        if (bytes.empty())
            return nullptr;
        return bytes.size() == 1 ? std::strchr(text, bytes[0]) : std::strpbrk(text, bytes.c_str());
    }
    bool contains(char byte) const { return byte != 0 && bytes.find(byte) != std::string::npos; }
};

template <typename AddField>
void splitQuoted(const char* text, const SeparatorSet& separators, AddField addField)
{
    const char* fieldStart = text;
    for (;;) {
        const char* searchFrom = *fieldStart == '"' ? skipQuoted(fieldStart) : fieldStart;
        const char* separator = separators.findIn(searchFrom);
        if (separator == nullptr)
            break;
        addField(fieldStart, int32(separator - fieldStart));
        fieldStart = separator + 1;
        if (separators.collapse) {
            while (separators.contains(*fieldStart))
                ++fieldStart;
        }
    }
    if (*fieldStart != 0)
        addField(fieldStart, int32(std::strlen(fieldStart)));
}

SeparatorSet oneByte(char separator)
{
    // Empty fields between commas are kept: a row of values may leave some of them out.
    return {separator != 0 ? std::string(1, separator) : std::string(), separator != ','};
}

SeparatorSet byteSet(const char* bytes, int32 count)
{
    SeparatorSet set{std::string(), true};
    for (int32 i = 0; i < count; ++i) {
        if (bytes[i] != 0)
            set.bytes.push_back(bytes[i]);
    }
    return set;
}

char closingOf(char opening)
{
    switch (opening) {
    case '(':
        return ')';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return ']';
    }
}

TArray<PString> newFieldArray()
{
    return TArray<PString>(0, 0, 128);
}

} // namespace

void PString::Split(TList<PString*>& fields, char separator) const
{
    splitQuoted(String(), oneByte(separator),
                [&](const char* start, int32 length) { fields.Add(new PString(start, length)); });
}

void PString::SplitInto(TArray<PString>& fields, char separator) const
{
    splitQuoted(String(), oneByte(separator),
                [&](const char* start, int32 length) { fields.Add(PString(start, length)); });
}

TArray<PString> PString::SplitArray(char separator) const
{
    TArray<PString> fields = newFieldArray();
    SplitInto(fields, separator);
    return fields;
}

void PString::SplitAtEither(TList<PString*>& fields, char first, char second) const
{
    const char pair[2] = {first, second};
    splitQuoted(String(), byteSet(pair, 2),
                [&](const char* start, int32 length) { fields.Add(new PString(start, length)); });
}

TArray<PString> PString::SplitAtAnyOf(const TArray<char>& separators) const
{
    TArray<PString> fields = newFieldArray();
    splitQuoted(String(), byteSet(separators.Items(), separators.Count()),
                [&](const char* start, int32 length) { fields.Add(PString(start, length)); });
    return fields;
}

TArray<PString> PString::SplitAtString(const PString& separator) const
{
    TArray<PString> fields = newFieldArray();
    const char* text = String();
    const char* sep = separator.String();
    const size_t sepLength = std::strlen(sep);
    if (sepLength == 0) {
        if (*text != 0)
            fields.Add(*this);
        return fields;
    }
    const bool collapse = sepLength == 2 && sep[0] == sep[1];
    const char* fieldStart = text;
    const char* p = text;
    while (*p != 0) {
        if (*p == '"') {
            p = skipQuoted(p);
        } else if (std::strncmp(p, sep, sepLength) == 0) {
            fields.Add(PString(fieldStart, int32(p - fieldStart)));
            p += sepLength;
            if (collapse) {
                while (*p == sep[0])
                    ++p;
            }
            fieldStart = p;
        } else {
            ++p;
        }
    }
    if (*fieldStart != 0)
        fields.Add(PString(fieldStart));
    return fields;
}

void PString::SplitPlain(TList<PString*>& fields, char separator) const
{
    const char* fieldStart = String();
    if (separator != 0) {
        for (const char* found = std::strchr(fieldStart, separator); found != nullptr;
             found = std::strchr(fieldStart, separator)) {
            fields.Add(new PString(fieldStart, int32(found - fieldStart)));
            fieldStart = found;
            while (*fieldStart == separator)
                ++fieldStart;
        }
    }
    if (*fieldStart != 0)
        fields.Add(new PString(fieldStart));
}

// --- brackets ---------------------------------------------------------------------------

void PString::BracketedPartsInto(TArray<PString>& parts, char opening) const
{
    if (opening == 0)
        return;
    const char closing = closingOf(opening);
    for (const char* p = std::strchr(String(), opening); p != nullptr; p = std::strchr(p, opening)) {
        const char* start = p + 1;
        const char* end = std::strchr(start, closing);
        if (end == nullptr) {
            parts.Add(PString(start));
            return;
        }
        parts.Add(PString(start, int32(end - start)));
        p = end + 1;
    }
}

TArray<PString> PString::BracketedParts(char opening) const
{
    TArray<PString> parts = newFieldArray();
    BracketedPartsInto(parts, opening);
    return parts;
}

bool PString::FindBrackets(char opening, int32* start, int32* end, bool nested) const
{
    const char* text = String();
    const char* open = opening != 0 ? std::strchr(text, opening) : nullptr;
    if (open == nullptr)
        return false;
    if (start != nullptr)
        *start = int32(open - text);
    const char closing = closingOf(opening);
    int32 depth = 0;
    for (const char* p = open + 1; *p != 0; ++p) {
        if (nested && *p == opening) {
            ++depth;
        } else if (*p == closing) {
            if (depth == 0) {
                if (end != nullptr)
                    *end = int32(p - text);
                return true;
            }
            --depth;
        }
    }
    return false;
}

PString PString::ReplaceBrackets(char opening, const char* openingText, const char* closingText) const
{
    const char closing = closingOf(opening);
    std::string replaced;
    const char* rest = String();
    for (const char* open = opening != 0 ? std::strchr(rest, opening) : nullptr; open != nullptr;
         open = std::strchr(rest, opening)) {
        const char* close = std::strchr(open + 1, closing);
        if (close == nullptr)
            break;
        replaced.append(rest, size_t(open - rest));
        replaced.append(openingText != nullptr ? openingText : "");
        replaced.append(open + 1, size_t(close - open - 1));
        replaced.append(closingText != nullptr ? closingText : "");
        rest = close + 1;
    }
    replaced.append(rest);
    return PString(replaced);
}
