// TagList: parsing, canonical text and lookups.
#include "music/databases/TagList.h"

#include <cstring>
#include <string>

#include "core/BoundedCopy.h"
#include "music/databases/CaseKey.h"
#include "music/databases/RecordByteClasses.h"
#include "music/databases/RecordText.h"
#include "music/databases/ShortBytes.h"

namespace {

bool isKeyChar(uint8 byte)
{
    return IsRecordByte(char(byte), kKeyByte);
}

bool isBlank(uint8 byte)
{
    return byte == ' ' || byte == '\t';
}

// Bytes below 0x20 and from 0x80 up (the end of the text included) stop a parse.
bool stopsParse(uint8 byte)
{
    return IsRecordByte(char(byte), kTagStopByte);
}

bool equalsIgnoringCase(const char* text, int32 length, const char* word)
{
    return int32(std::strlen(word)) == length && StrNCaseCmp(text, word, length) == 0;
}

// A value that would not parse back as itself unquoted: it holds a ";" or a double quote,
// or begins with a blank.
bool needsQuotes(const char* value, int32 length)
{
    if (length == 0)
        return false;
    if (isBlank(uint8(value[0])))
        return true;
    for (int32 i = 0; i < length; ++i) {
        if (IsRecordByte(value[i], kQuoteNeedingByte))
            return true;
    }
    return false;
}

// The value in double quotes written at out (which has room for twice the value and its
// quotes); a quote inside that no backslash escapes yet gets one, so the quoted value ends
// where it should. The backslashes it ends with are left out (see QuotableLength). The end
// of what was written.
char* writeQuoted(char* out, const char* value, int32 length)
{
    length = QuotableLength(value, length);
    *out++ = '"';
    for (int32 i = 0; i < length; ++i) {
        if (value[i] == '"' && (i == 0 || value[i - 1] != '\\'))
            *out++ = '\\';
        *out++ = value[i];
    }
    *out++ = '"';
    return out;
}

char* writeBytes(char* out, const char* bytes, int32 count)
{
    return CopyShortBytes(out, bytes, size_t(count));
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
    if (text != nullptr)
        Parse(text, int32(std::strlen(text)));
}

void TagList::Parse(const char* text, int32 length)
{
    if (text == nullptr || length < 0)
        return;
    fText.SetChars(text, length);
    fTags.Clear();
    fTextCanonical = false;
    parseText();
}

bool TagList::ParseWrittenFields(const char* line, int32 length, const RecordLineField* fields, int32 count)
{
    // The canonical text is at most the line, plus quotes it already has and "; " where the
    // line has ";" or nothing; Compact keeps every tag of a canonical text within the 16-bit
    // offsets, as Parse keeps every tag of a line below them.
    if (line == nullptr || length < 0 || int64(length) + 2 * int64(count) > kMaxTextLength)
        return false;
    char* const text = fText.Prepare(length + 2 * count);
    char* out = text;
    fTags.Clear();
    for (int32 i = 0; i < count; ++i) {
        const RecordLineField& field = fields[i];
        Span span{uint16(out - text), 0, kNoValue, 0};
        out = writeBytes(out, line + field.keyStart, int32(field.keyEnd - field.keyStart));
        span.keyEnd = uint16(out - text);
        if (field.valueStart != RecordLineField::kNoValue) {
            *out++ = '=';
            if (field.needsQuotes)
                *out++ = '"';
            span.valueStart = uint16(out - text);
            out = writeBytes(out, line + field.valueStart, int32(field.valueEnd - field.valueStart));
            span.valueEnd = uint16(out - text);
            if (field.needsQuotes)
                *out++ = '"';
        }
        *out++ = ';';
        *out++ = ' ';
        fTags.Add(span);
    }
    fText.SetLength(int32(out - text));
    fSpansAsParsed = true;
    fTextCanonical = true;
    return true;
}

// The spans of fText. The text ends with its only zero byte, which stops the parse like
// any byte below 0x20, so every look one byte ahead stays inside it (and a zero byte is
// where the text ends).
void TagList::parseText()
{
    const char* base = fText.String();
    const char* p = base;
    const char* keptEnd = base;
    while (!stopsParse(uint8(*p))) {
        while (isBlank(uint8(*p)))
            ++p;
        if (*p == 0)
            break;
        const char* keyStart = p;
        while (isKeyChar(uint8(*p)))
            ++p;
        const char* keyEnd = p;
        while (isBlank(uint8(*p)))
            ++p;
        if (stopsParse(uint8(*p)))
            break;
        const char* valueStart = nullptr;
        const char* end = keyEnd;
        if (*p == '=') {
            ++p;
            while (isBlank(uint8(*p)))
                ++p;
            if (*p == 0)
                break;
            valueStart = p;
            bool quoted = false;
            for (;; ++p) {
                while (!IsRecordByte(*p, kTagValueStopByte))
                    ++p;
                const uint8 byte = uint8(*p);
                if (stopsParse(byte))
                    break;
                if (byte == '"') {
                    quoted = !quoted;
                } else if (byte == ';' && !quoted) {
                    break;
                } else if (quoted && byte == '\\' && p[1] == '"') {
                    ++p;
                }
            }
            end = p;
            if (*valueStart == '"') {
                ++valueStart;
                if (end > valueStart && end[-1] == '"')
                    --end;
            }
        }
        // Tags beyond what 16-bit offsets reach are left out.
        if (end - base > kMaxTextLength || (valueStart != nullptr && valueStart - base >= kNoValue))
            break;
        // A tag of neither key nor value (a stray character) has no text to be written as.
        if (keyEnd == keyStart && valueStart == nullptr)
            break;
        Span span{uint16(keyStart - base), uint16(keyEnd - base), kNoValue, uint16(0)};
        if (valueStart != nullptr) {
            span.valueStart = uint16(valueStart - base);
            span.valueEnd = uint16(end - base);
        }
        fTags.Add(span);
        keptEnd = p;
        while (isBlank(uint8(*p)))
            ++p;
        if (*p != ';')
            break;
        while (*p == ';' || isBlank(uint8(*p)))
            ++p;
    }
    // A parse that ended at the text's end within the 16-bit offsets kept all of it.
    const bool wholeTextKept = *p == 0 && p - base <= kMaxTextLength;
    if (!wholeTextKept && fText.Length() > kMaxTextLength)
        fText.SetLength(int32(keptEnd - base));
    fSpansAsParsed = true;
}

// Whether the canonical text parses back into these tags with the spans Compact gives them:
// every key made of key characters (an empty one only with a value), no byte that stops a
// parse, and the whole within the 16-bit offsets.
bool TagList::canonicalParsesBack(int32* bound) const
{
    int32 length = 0;
    for (const Span& span : fTags) {
        // The most a value can grow by quoting: its quotes and a backslash per byte.
        length += keyLength(span) + 2 * valueLength(span) + 5;
        if (fSpansAsParsed)
            continue;
        const char* key = keyOf(span);
        for (int32 i = 0; i < keyLength(span); ++i) {
            if (!isKeyChar(uint8(key[i])))
                return false;
        }
        if (keyLength(span) == 0 && !hasValue(span))
            return false;
        const char* value = fText.String() + (hasValue(span) ? span.valueStart : 0);
        for (int32 i = 0; i < valueLength(span); ++i) {
            if (stopsParse(uint8(value[i])))
                return false;
        }
    }
    *bound = length;
    return length <= kMaxTextLength;
}

void TagList::Compact()
{
    if (fTextCanonical) {
        dropRemovedPieces();
        return;
    }
    int32 bound = 0;
    if (!canonicalParsesBack(&bound)) {
        const PString text = ToText();
        Parse(text.String());
        return;
    }
    // The canonical text with its spans, as parsing it would find them.
    thread_local std::string buffer;
    if (buffer.size() < size_t(bound))
        buffer.resize(size_t(bound));
    char* const text = buffer.data();
    const char* base = fText.String();
    char* out = text;
    for (Span& span : fTags) {
        const int32 keyStart = int32(out - text);
        out = writeBytes(out, base + span.keyStart, keyLength(span));
        const int32 keyEnd = int32(out - text);
        if (hasValue(span)) {
            const char* value = base + span.valueStart;
            const int32 length = valueLength(span);
            *out++ = '=';
            const bool quoted = needsQuotes(value, length);
            out = quoted ? writeQuoted(out, value, length) : writeBytes(out, value, length);
            span.valueStart = uint16(keyEnd + 1 + (quoted ? 1 : 0));
            span.valueEnd = uint16(out - text - (quoted ? 1 : 0));
        }
        span.keyStart = uint16(keyStart);
        span.keyEnd = uint16(keyEnd);
        *out++ = ';';
        *out++ = ' ';
    }
    fText.SetChars(text, int32(out - text));
    fSpansAsParsed = true;
}

void TagList::dropRemovedPieces()
{
    char* const base = fText.Data();
    // A piece ends after its value's closing quote, if it has one, and its "; ".
    const auto pieceEnd = [base](const Span& span) {
        if (span.valueStart == kNoValue)
            return int32(span.keyEnd) + 2;
        return int32(span.valueEnd) + (base[span.valueEnd] == '"' ? 1 : 0) + 2;
    };
    // Runs of pieces that follow each other move together.
    int32 at = 0;
    int32 runStart = 0;
    int32 runEnd = 0;
    const auto moveRun = [&] {
        if (runStart != at - (runEnd - runStart))
            std::memmove(base + at - (runEnd - runStart), base + runStart, size_t(runEnd - runStart));
    };
    for (Span& span : fTags) {
        const int32 start = span.keyStart;
        const int32 end = pieceEnd(span);
        if (start != runEnd) {
            moveRun();
            runStart = start;
        }
        runEnd = end;
        const int32 shift = at - start;
        span.keyStart = uint16(span.keyStart + shift);
        span.keyEnd = uint16(span.keyEnd + shift);
        if (span.valueStart != kNoValue) {
            span.valueStart = uint16(span.valueStart + shift);
            span.valueEnd = uint16(span.valueEnd + shift);
        }
        at += end - start;
    }
    moveRun();
    if (at != fText.Length())
        fText.SetLength(at);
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
            if (needsQuotes(value, valueLength(span))) {
                const size_t at = text.size();
                text.resize(at + 2 * size_t(valueLength(span)) + 2);
                text.resize(size_t(writeQuoted(text.data() + at, value, valueLength(span)) - text.data()));
            } else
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
    const int32 wanted = int32(std::strlen(key));
    const char* base = fText.String();
    for (int32 i = 0; i < fTags.Count(); ++i) {
        const char* stored = base + fTags[i].keyStart;
        int32 length = keyLength(fTags[i]);
        if (length > 0 && stored[0] == '@' && key[0] != '@') {
            ++stored;
            --length;
        }
        // Keys of a length mostly differ in their first letter: that is looked at first.
        if (length == wanted && (length == 0 || LowerASCII(stored[0]) == LowerASCII(key[0]))
            && CaseInsensitiveEqual()(std::string_view(stored, size_t(length)), std::string_view(key, size_t(length))))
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
