// Parsers of the date, size and attribute texts of the Windows shell's recycle bin columns.
#include "files/RecycleBin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string withoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

int32 toInt(const std::string& text)
{
    return int32(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

int64 ParseShellSizeText(const char* text)
{
    if (text == nullptr)
        return 0;
    std::string all(text);
    size_t lastSpace = all.rfind(' ');
    int64 unit = 1;
    std::string number = all;
    if (lastSpace != std::string::npos) {
        std::string suffix = all.substr(lastSpace + 1);
        if (suffix == "KB")
            unit = 1000;
        else if (suffix == "MB")
            unit = 1000000;
        else if (suffix == "GB")
            unit = 1000000000;
        else if (suffix == "TB")
            unit = 1000000000000;
        number = all.substr(0, all.find(' '));
    }
    return int64(std::strtoll(withoutCommas(number).c_str(), nullptr, 0)) * unit;
}

PackedTime ParseShellDateText(const char* text)
{
    std::string all(text != nullptr ? text : "");
    size_t space = all.find(' ');
    std::string date = all.substr(0, space);
    std::string time = space == std::string::npos ? std::string() : all.substr(space + 1);
    int32 hour = 0, minute = 0;
    size_t colon = time.find(':');
    if (colon != std::string::npos) {
        hour = toInt(time.substr(0, colon));
        minute = toInt(time.substr(colon + 1));
    }
    std::vector<std::string> parts = splitAt(date, date.find('-') != std::string::npos ? '-' : '/');
    if (parts.size() < 3)
        return PackedTimeFromFields(1980, 1, 1, hour, minute, 0);
    int32 first = toInt(parts[0]), second = toInt(parts[1]), third = toInt(parts[2]);
    if (third > 1900)
        return PackedTimeFromFields(third, first, second, hour, minute, 0);
    return PackedTimeFromFields(first, second, third, hour, minute, 0);
}

void RemoveCharacters(char16_t* text, const char16_t* set)
{
    if (text == nullptr || set == nullptr)
        return;
    char16_t* out = text;
    for (const char16_t* in = text; *in != 0; ++in) {
        bool inSet = false;
        for (const char16_t* s = set; *s != 0 && !inSet; ++s)
            inSet = *s == *in;
        if (!inSet)
            *out++ = *in;
    }
    *out = 0;
}
