// RecordFile: the getters of the current line.
#include <charconv>
#include <cstring>
#include <string>

#include "core/BoundedCopy.h"
#include "core/Saturate.h"
#include "music/databases/RecordFile.h"

namespace {

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

// A decimal integer after blanks and an optional sign, saturating; 0 when there is none.
int32 readInteger(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Digits stop being added once the magnitude passes 2147483648, so the 64-bit value cannot
    // overflow however long the number is: 99999999999 stays at 9999999999 and saturates to
    // 2147483647. The limit lies one above INT32_MAX so that -2147483648 still reads exactly.
    int64 magnitude = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (magnitude <= int64(INT32_MAX) + 1)
            magnitude = magnitude * 10 + (*p - '0');
    }
    return SaturateToInt32(negative ? -magnitude : magnitude);
}

// The value of a hexadecimal digit in either case, or -1, which ends the decoding in GetBinary.
int hexDigit(char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    return -1;
}

} // namespace

// Parses the whole list on the first request for a key and answers later indexes from the cache
// until the reader leaves the line. The pointer holds only until another key is parsed, since a
// growing fIntLists moves its entries.
const std::vector<int32>* RecordFile::intList(const char* key) const
{
    for (size_t i = 0; i < fIntListCount; ++i) {
        if (fIntLists[i].name.Equals(key))
            return &fIntLists[i].values;
    }
    const FoundField found = findField(key, 0);
    if (found.key == nullptr)
        return nullptr;
    // Offsets in the table of the written form count from the current line's start, hence the
    // added fPosition.
    const char* value = found.written != nullptr ? fPosition + found.written->keyEnd + 1 : valueStart(found.key);
    const char* end = GetLineEnd();
    if (const void* semicolon = std::memchr(value, ';', size_t(end - value)))
        end = static_cast<const char*>(semicolon);
    // An entry of an earlier line is taken over with its storage: a list costs no allocation
    // once the lines before had lists as long.
    if (fIntListCount == fIntLists.size())
        fIntLists.emplace_back().values.reserve(8);
    IntListCache& entry = fIntLists[fIntListCount++];
    entry.name.SetTo(key);
    entry.values.clear();
    // One number is stored per comma-separated place, even an empty one, so positions keep their
    // index: "1,,3" gives 1, 0, 3, and an empty value gives a single 0.
    for (const char* item = value;;) {
        entry.values.push_back(readInteger(item, end));
        const void* comma = std::memchr(item, ',', size_t(end - item));
        if (comma == nullptr)
            break;
        item = static_cast<const char*>(comma) + 1;
    }
    return &entry.values;
}

status_t RecordFile::GetIntList(const char* key, int32* out, int32 index) const
{
    const std::vector<int32>* values = intList(key);
    // A negative index reads the first item.
    const size_t item = index > 0 ? size_t(index) : 0;
    if (values == nullptr || item >= values->size())
        return P_ERROR;
    if (out != nullptr)
        *out = (*values)[item];
    return P_OK;
}

status_t RecordFile::GetFloat(const char* key, float* out, int32 index) const
{
    ItemPlace place;
    if (!findItem(key, index, false, place))
        return P_ERROR;
    const char* p = place.item;
    // std::from_chars takes a minus sign but no plus sign, so a plus is stepped over first.
    if (p < place.limit && *p == '+')
        ++p;
    // std::from_chars leaves the value alone when it fails, so an item that is no number, or is
    // out of range, gives 0 with P_OK; only an absent item is an error.
    float value = 0;
    std::from_chars(p, place.limit, value);
    if (out != nullptr)
        *out = value;
    return P_OK;
}

bool RecordFile::findTextItem(const char* key, int32 index, ItemText& item) const
{
    // The first item of a field in the written form is read off the line's table: a quoted
    // value whole, a plain one up to its first ",".
    if (index <= 0) {
        const FoundField found = findField(key, 0);
        if (found.key == nullptr)
            return false;
        if (const RecordLineField* field = found.written) {
            const char* value = fPosition + field->valueStart;
            const char* end = fPosition + field->valueEnd;
            // The byte before the value tells the two forms apart: a="x,y" gives x,y while a=x,y
            // gives x. Reading it stays inside the line, as the key comes before the value.
            if (value[-1] != '"') {
                if (const void* comma = std::memchr(value, ',', size_t(end - value)))
                    end = static_cast<const char*>(comma);
            }
            item = ItemText{value, end};
            return true;
        }
    }
    ItemPlace place;
    if (!findItem(key, index, true, place))
        return false;
    item = itemBytes(place);
    return true;
}

status_t RecordFile::GetString(const char* key, char* out, int32 outSize, int32 index) const
{
    ItemText item;
    if (!findTextItem(key, index, item))
        return P_ERROR;
    CopyBounded(out, outSize, item.start, size_t(item.end - item.start));
    return P_OK;
}

status_t RecordFile::GetPString(const char* key, PString* out, int32 index) const
{
    ItemText item;
    if (!findTextItem(key, index, item)) {
        if (out != nullptr)
            out->SetTo("");
        return P_ERROR;
    }
    if (out != nullptr)
        out->SetChars(item.start, int32(item.end - item.start));
    return P_OK;
}

status_t RecordFile::GetStringListItem(const char* key, char* out, int32 outSize, int32 index) const
{
    ItemPlace place;
    if (!findItem(key, index, true, place))
        return P_ERROR;
    std::string item;
    copyUnescapedItem(place, item);
    CopyBounded(out, outSize, item.data(), item.size());
    return P_OK;
}

status_t RecordFile::GetSubRecord(const char* key, RecordFile* sub, int32 index) const
{
    const char* field = FindField(key);
    if (field == nullptr || sub == nullptr)
        return P_ERROR;
    const char* p = valueStart(field);
    // Each round passes one braced item and its comma: for index 1 in k={a=1; },{b=2; } it goes
    // from the first "{" to its "}", then over the "," to the second "{".
    for (int32 i = 0; i < index; ++i) {
        p = skipBlanks(p);
        if (atEnd(p) || *p != '{')
            return P_ERROR;
        p = FindClosingBrace(p);
        // FindClosingBrace answers the line's end for a brace never closed, so no further item can
        // follow.
        if (atLineEnd(p))
            return P_ERROR;
        p = skipBlanks(p + 1);
        if (atEnd(p) || *p != ',')
            return P_ERROR;
        ++p;
    }
    p = skipBlanks(p);
    if (atEnd(p) || *p != '{')
        return P_ERROR;
    // The sub-reader borrows the bytes between the braces, so this reader's text must outlive it.
    // A last brace left open gives the rest of the line.
    sub->SetToRange(p + 1, FindClosingBrace(p));
    return P_OK;
}

status_t RecordFile::GetBinary(const char* key, const char** data, int32* count, int32 index) const
{
    ItemPlace place;
    if (!findItem(key, index, false, place))
        return P_ERROR;
    const char* p = place.item;
    const char* end = place.limit;
    if (p < end && *p == '"') {
        ++p;
        if (const void* quote = std::memchr(p, '"', size_t(end - p)))
            end = static_cast<const char*>(quote);
    } else if (const void* comma = std::memchr(p, ',', size_t(end - p))) {
        end = static_cast<const char*>(comma);
    }
    // The extra byte keeps the buffer non-empty for an empty item and leaves a zero after the
    // decoded bytes: "4A4B" takes three bytes, of which count reports two.
    fScratch.assign(size_t(end - p) / 2 + 1, 0);
    int32 bytes = 0;
    // Only full pairs are decoded, so "4A4" gives one byte. A pair with another character ends the
    // data, and the bytes before it are still returned with P_OK.
    for (; p + 1 < end; p += 2) {
        const int high = hexDigit(p[0]);
        const int low = hexDigit(p[1]);
        if (high < 0 || low < 0)
            break;
        fScratch[size_t(bytes++)] = char(high << 4 | low);
    }
    if (data != nullptr)
        *data = fScratch.data();
    if (count != nullptr)
        *count = bytes;
    return P_OK;
}
