// RecordFile: the writer's setters and saving.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/DateFormat.h"
#include "core/FileFunctions.h"
#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

namespace {

// Fixed notation with three decimals, whatever the locale: 1.5 gives "1.500". The longest float
// takes 44 characters, so the buffer holds every finite value.
std::string formatFloat(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ec == std::errc() ? size_t(result.ptr - buffer) : 0);
}

// A string value that reads back as one item on one line.
std::string oneLine(const char* value, bool sanitize)
{
    std::string text(value != nullptr ? value : "");
    if (sanitize) {
        SanitizeRecordText(text.data());
        // The text was changed inside the string's own buffer, so the string is cut back to the
        // first zero.
        text.resize(std::strlen(text.c_str()));
    }
    for (char& byte : text) {
        if (byte == '"' && !sanitize)
            byte = '\'';
        else if (byte == '\r' || byte == '\n')
            byte = ' ';
    }
    return text;
}

std::string escaped(const char* value)
{
    const size_t length = value != nullptr ? std::strlen(value) : 0;
    // Room for two bytes per input byte and a zero; a null value leaves room for the zero alone.
    std::string text(length * 2 + 1, 0);
    text.resize(size_t(EscapeRecordText(value, text.data(), int32(text.size()))));
    return text;
}

std::string quoted(const std::string& text)
{
    const int32 length = QuotableLength(text.data(), int32(text.size()));
    return "\"" + text.substr(0, size_t(length)) + "\"";
}

} // namespace

// Makes room for size bytes of text plus a zero, and never for less than the present text.
// Borrowed text is copied to an owned block first. The text may move, so pointers into it are
// stale afterwards; on failure the old text stays as it was.
status_t RecordFile::Reserve(int32 size)
{
    const int64 length = fEnd - fText;
    const int64 wanted = size > length ? size : length;
    if (fOwnsText && wanted < fCapacity)
        return P_OK;
    const int64 capacity = wanted + 1 + kGrowthSpare;
    if (capacity > INT32_MAX)
        return P_ERROR;
    // Taken as an offset because realloc may free the block that fPosition points into.
    const int64 positionOffset = fPosition - fText;
    char* text = static_cast<char*>(fOwnsText ? std::realloc(fText, size_t(capacity)) : std::malloc(size_t(capacity)));
    if (text == nullptr)
        return P_ERROR;
    if (!fOwnsText) {
        std::memcpy(text, fText, size_t(length));
        text[length] = 0;
    }
    fText = text;
    fOwnsText = true;
    fCapacity = int32(capacity);
    fPosition = fText + positionOffset;
    fEnd = fText + length;
    return P_OK;
}

status_t RecordFile::ensureRoom(int64 extra)
{
    // Counts the terminating zero: 10 bytes of text and 5 more need a capacity of 16.
    const int64 needed = (fEnd - fText) + extra + 1;
    if (needed > INT32_MAX - kGrowthSpare)
        return P_ERROR;
    if (fOwnsText && needed <= fCapacity)
        return P_OK;
    return Reserve(int32(needed));
}

// The bytes must lie outside this record's text, which is moved before they are copied. fPosition
// keeps its offset, so a caller inserting at or before it must advance it.
status_t RecordFile::insertAt(char* position, const char* bytes, int32 count)
{
    const int64 offset = position - fText;
    if (!fWriting || ensureRoom(count) != P_OK)
        return P_ERROR;
    char* at = fText + offset;
    // The extra byte carries the terminating zero along.
    std::memmove(at + count, at, size_t(fEnd - at) + 1);
    std::memcpy(at, bytes, size_t(count));
    fEnd += count;
    return P_OK;
}

// Adds and never replaces: setting n to 1 and then to 2 gives "n=1,2; ". Only the line at
// fPosition is searched, while a new field goes to the end of the text. A field that SkipField
// cannot pass is left alone, and another with the same key is appended.
status_t RecordFile::setField(const char* key, const std::string& newValue, const std::string& furtherItem)
{
    if (!fWriting || key == nullptr)
        return P_ERROR;
    if (const char* field = FindField(key)) {
        if (const char* end = SkipField(field))
            return insertAt(const_cast<char*>(end), furtherItem.data(), int32(furtherItem.size()));
    }
    const std::string text = std::string(key) + "=" + newValue + "; ";
    return insertAt(fEnd, text.data(), int32(text.size()));
}

status_t RecordFile::SetInt(const char* key, int32 value)
{
    const std::string number = std::to_string(value);
    return setField(key, number, "," + number);
}

status_t RecordFile::SetFloat(const char* key, float value)
{
    const std::string number = formatFloat(value);
    return setField(key, number, "," + number);
}

// A null value is written as an empty quoted item. Only a further item goes through
// SanitizeRecordText.
status_t RecordFile::SetString(const char* key, const char* value)
{
    return setField(key, quoted(oneLine(value, false)), "," + quoted(oneLine(value, true)));
}

status_t RecordFile::SetStringEscaped(const char* key, const char* value)
{
    const std::string text = escaped(value);
    return setField(key, quoted(text), "," + quoted(oneLine(text.c_str(), true)));
}

status_t RecordFile::SetBinary(const char* key, const uint8* data, int32 length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size_t(length > 0 ? length : 0) * 2);
    for (int32 i = 0; data != nullptr && i < length; ++i) {
        // High half first, so the byte 0x2F becomes "2F".
        hex.push_back(kDigits[data[i] >> 4]);
        hex.push_back(kDigits[data[i] & 0xF]);
    }
    return setField(key, hex, "," + hex);
}

// The braces let SkipField pass over the nested ";". The nested text must hold no line break,
// since the search for the closing brace stops there.
status_t RecordFile::SetSubRecord(const char* key, const RecordFile& nested)
{
    const std::string text(nested.fText, size_t(nested.fEnd - nested.fText));
    return setField(key, "{" + text + "}", ",{" + text + "}");
}

PString RecordFile::FormatStamp(int32 form, int64 secondsSince1970)
{
    static constexpr const char* kForms[] = {"%Y-%m-%d", "%Y-%m-%d %H:%M", "%Y-%m-%d %H:%M:%S", "%H:%M", "%H:%M:%S"};
    if (form < 0 || form >= int32(sizeof kForms / sizeof kForms[0]))
        return PString();
    return FormatLocalTime(secondsSince1970, kForms[form]);
}

status_t RecordFile::SetCurrentTime(const char* key, int32 form)
{
    // A form outside the table still writes the field, with an empty value.
    return SetString(key, FormatStamp(form, int64(std::time(nullptr))).String());
}

status_t RecordFile::AppendText(const char* text)
{
    if (text == nullptr)
        return P_OK;
    // The text goes in as it stands, without quoting or escaping.
    return insertAt(fEnd, text, int32(std::strlen(text)));
}

// Drops the first matching field with all its items: "a=1; b=2; " without a becomes "b=2; ".
status_t RecordFile::RemoveField(const char* key)
{
    if (!fWriting)
        return P_ERROR;
    char* field = const_cast<char*>(FindField(key));
    if (field == nullptr)
        return P_ERROR;
    const char* end = SkipField(field);
    // A malformed field has no known end, so the rest of its line goes with it.
    if (end == nullptr)
        end = GetLineEnd();
    if (!atEnd(end) && *end == ';')
        ++end;
    if (!atEnd(end) && *end == ' ')
        ++end;
    std::memmove(field, end, size_t(fEnd - end) + 1);
    fEnd -= end - field;
    resetCaches();
    return P_OK;
}

status_t RecordFile::EndRecord()
{
    if (insertAt(fEnd, "\r\n", 2) != P_OK)
        return P_ERROR;
    // Later setters search from here, so they no longer find the fields of the finished record.
    fPosition = fEnd;
    return P_OK;
}

// The comment goes in before the record being written, whose fields stay together after it.
status_t RecordFile::AddComment(const char* text)
{
    std::string line = std::string("#") + (text != nullptr ? text : "") + "\r\n";
    // A comment is one line.
    for (size_t i = 1; i + 2 < line.size(); ++i) {
        // The loop bounds spare the "#" and the closing line break.
        if (line[i] == '\r' || line[i] == '\n')
            line[i] = ' ';
    }
    if (insertAt(fPosition, line.data(), int32(line.size())) != P_OK)
        return P_ERROR;
    fPosition += line.size();
    return P_OK;
}

// Through a temporary file renamed into place: a failed save leaves the old file whole.
// Failures are not reported.
void RecordFile::save()
{
    if (fPath.IsEmpty())
        return;
    const int32 length = int32(fEnd - fText);
    if (!fPacked) {
        WriteWholeFile(fPath.String(), fText, length);
        return;
    }
    // The text is stored with its terminating zero.
    PBuffer raw;
    raw.SetView(fText, length + 1);
    raw.SetPosition(length + 1);
    PBuffer block;
    // If compression fails nothing is written, and the file on disk stays as it was.
    if (raw.Compress(block, kPackedTag) == P_OK)
        block.WriteToFile(fPath.String());
}
