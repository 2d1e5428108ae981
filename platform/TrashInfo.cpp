// Reading and writing ".trashinfo" texts, shared with every other freedesktop file manager.
#include "platform/TrashInfo.h"

#include <cstdio>

namespace platform {

namespace {

// Turns ".trashinfo" texts into TrashInfo records and back. Parsing goes line by line: each line
// is trimmed, split at '=', and its value handed to PercentDecode or parseDate, whose small
// helpers eat the text from the front. Formatting runs the other way through PercentEncodePath. A
// bad path fails the whole parse, while a bad date only leaves the record without one.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Explicit ASCII ranges keep the result independent of the locale, and every byte from 0x80 up
// gets escaped.
bool isUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
        || c == '_' || c == '.' || c == '~' || c == '/';
}

// The '\r' is dropped at the back so that lines ending in CR LF parse too. Blanks belonging to a
// name survive because the encoder writes them as %20.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Takes exactly the given count of digits, with no sign or blank. The text advances only on
// success; value may hold a partial number after a failure.
bool readNumber(std::string_view& text, size_t digits, int& value)
{
    if (text.size() < digits)
        return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return true;
}

bool expectChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// "YYYY-MM-DDThh:mm:ss", optionally followed by fractions or a zone that are ignored.
bool parseDate(std::string_view text, TrashInfo& info)
{
    int year, month, day, hour, minute, second;
    if (!readNumber(text, 4, year) || !expectChar(text, '-') || !readNumber(text, 2, month)
        || !expectChar(text, '-') || !readNumber(text, 2, day) || !expectChar(text, 'T')
        || !readNumber(text, 2, hour) || !expectChar(text, ':') || !readNumber(text, 2, minute)
        || !expectChar(text, ':') || !readNumber(text, 2, second))
        return false;
    // Lower bounds for the time are not needed, as readNumber cannot give a negative number.
    // Second 60 admits a leap second.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // The record is touched only after all checks, so a refused date leaves it as it was.
    info.year = year;
    info.month = month;
    info.day = day;
    info.hour = hour;
    info.minute = minute;
    info.second = second;
    info.hasDate = true;
    return true;
}

} // namespace

bool PercentDecode(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" at the end is refused, "%41" gives 'A'. On
        // failure, out keeps what was decoded so far.
        if (i + 2 >= text.size())
            return false;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        out.push_back(char(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string PercentEncodePath(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Unsigned bytes keep c >> 4 within 0..15 as an index; 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        if (isUnreserved(c)) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

bool ParseTrashInfo(std::string_view text, TrashInfo& info)
{
    // Clears what an earlier parse left, since the hasDate test below relies on starting false.
    info = TrashInfo{};
    bool inGroup = false;
    bool seenGroup = false;
    bool havePath = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // Without a final newline, end is npos and end + 1 would wrap to 0, so nothing would be
        // removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inGroup = line == "[Trash Info]";
            // Only the first group may be the trash group.
            if (!seenGroup && !inGroup)
                return false;
            seenGroup = true;
            continue;
        }
        // Skips keys of other groups, and also those standing before the first group header.
        if (!inGroup)
            continue;
        // The first '=' splits the line, so further ones stay in the value.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = trimmed(line.substr(0, equals));
        std::string_view value = trimmed(line.substr(equals + 1));
        // The first Path wins and later ones are ignored. PercentDecode already refuses %00; the
        // search for '\0' catches a raw zero byte.
        if (key == "Path" && !havePath) {
            // A path holding a zero byte could not name a file.
            if (!PercentDecode(value, info.path) || info.path.empty() || info.path.find('\0') != std::string::npos)
                return false;
            havePath = true;
        } else if (key == "DeletionDate" && !info.hasDate) {
            // The result is ignored on purpose: an unreadable date does not spoil the entry, and a
            // later DeletionDate line may still supply one.
            parseDate(value, info);
        }
    }
    return havePath;
}

std::string FormatTrashInfo(std::string_view path, int year, int month, int day, int hour,
    int minute, int second)
{
    char date[64];
    std::snprintf(date, sizeof(date), "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
        minute, second);
    std::string text = "[Trash Info]\nPath=";
    // Encoding also keeps the record's lines intact: a newline in a file name is written as %0A
    // and cannot begin a new key.
    text += PercentEncodePath(path);
    text += "\nDeletionDate=";
    text += date;
    text += "\n";
    return text;
}

} // namespace platform
