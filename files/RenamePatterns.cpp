// Rename patterns, numbering and the resolution of name clashes.
#include "files/RenamePatterns.h"

#include <cstdlib>
#include <cstring>

#include "files/FileCache.h"
#include "files/FileInfo.h"

namespace {

constexpr int32 kMaxDigits = 6;
constexpr int64 kCandidateLimit = 100000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithKeyword(const char* text, const char* keyword)
{
    return StrNCaseCmp(text, keyword, int32(std::strlen(keyword))) == 0;
}

// The number of digits of a numbering placeholder "{0..}" at text, or 0.
int32 placeholderDigits(const char* text)
{
    int32 count = 0;
    while (count <= kMaxDigits && isDigit(text[1 + count]))
        ++count;
    return count >= 1 && count <= kMaxDigits && text[1 + count] == '}' ? count : 0;
}

// Reads a decimal count, saturating.
int64 takeCount(const char*& p)
{
    int64 value = 0;
    while (isDigit(*p)) {
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// The position after the next '}', or the end of the text.
const char* afterClosingBrace(const char* p)
{
    const char* close = std::strchr(p, '}');
    return close != nullptr ? close + 1 : p + std::strlen(p);
}

void appendTagValue(PString& name, const FileInfo& file, const PString& tagName)
{
    if (file.file_cache == nullptr)
        return;
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file.file_cache->FindTag(tagName.String());
    if (tag == nullptr)
        return;
    switch (tag->ValueType()) {
    case kTagText:
        name.Append(tag->value.text);
        break;
    case kTagInteger:
        name.AppendString(PString::Format("%lld", (long long)tag->value.integer));
        break;
    case kTagDouble:
        name.AppendString(PString::Format("%.3f", tag->value.real));
        break;
    default:
        break;
    }
}

PString expandPattern(const FileInfo& file, RenameNumbering& state)
{
    const PString fileName(file.name);
    const int32 dot = fileName.LastIndexOfChar('.');
    PString name;
    const char* p = state.pattern.String();
    while (*p != 0) {
        if (*p != '{') {
            name.AppendChar(*p++);
            continue;
        }
        if (startsWithKeyword(p, "{filename}")) {
            name.AppendString(fileName);
            p += 10;
        } else if (startsWithKeyword(p, "{name}")) {
            name.AppendString(dot >= 0 ? PString(fileName.String(), dot) : fileName);
            p += 6;
        } else if (startsWithKeyword(p, "{ext}")) {
            const char* extension = dot >= 0 ? fileName.String() + dot + 1 : "";
            // A name without an extension (a folder, "readme") gets none: the dot written
            // before the placeholder goes too, or "{name}.{ext}" would end the name with it.
            if (*extension == 0 && name.EndsWith("."))
                name.RemoveLast(1);
            name.Append(extension);
            p += 5;
        } else if (startsWithKeyword(p, "{del")) {
            p += 4;
            if (*p == ' ' || *p == ',' || *p == ':' || *p == ';')
                ++p;
            const int64 count = takeCount(p);
            name.RemoveLast(count < name.Length() ? int32(count) : name.Length());
            p = afterClosingBrace(p);
        } else if (const int32 digits = placeholderDigits(p)) {
            name.AppendString(PString::Format("%0*lld", int(state.digits), (long long)state.counter));
            if (state.counter < INT64_MAX)
                ++state.counter;
            p += digits + 2;
        } else if (startsWithKeyword(p, "{size}")) {
            name.AppendString(PString::Format("%llu", (unsigned long long)file.size));
            p += 6;
        } else {
            const char* start = p + 1;
            const char* close = std::strchr(start, '}');
            const int32 length = close != nullptr ? int32(close - start) : int32(std::strlen(start));
            appendTagValue(name, file, PString(start, length));
            p = start + length + (close != nullptr ? 1 : 0);
        }
    }
    return name;
}

struct NameParts {
    std::string base;
    std::string extension;
};

NameParts splitName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {name, ""};
    return {name.substr(0, dot), name.substr(dot)};
}

std::string numbered(const NameParts& parts, int64 number)
{
    return parts.base + "(" + std::to_string(number) + ")" + parts.extension;
}

} // namespace

RenameNumbering::RenameNumbering(TObjectList<PString*>& names, const TList<PString*>& others,
    const PString& renamePattern)
    : newNames(names), pattern(renamePattern)
{
    for (const PString* other : others) {
        if (other != nullptr)
            otherNames.emplace(other->String());
    }
}

void RenamePatternForFile(const FileInfo& file, RenameNumbering& state)
{
    std::string name = expandPattern(file, state).String();

    // Clashes with the folder's other entries.
    int64 nextNumber = 1;
    int64 suffixAdded = 0;
    if (state.otherNames.count(name) != 0) {
        ++state.clashesWithOthers;
        const NameParts parts = splitName(name);
        int64 i = 1;
        for (; i < kCandidateLimit; ++i) {
            const std::string candidate = numbered(parts, i);
            if (state.otherNames.count(candidate) == 0) {
                name = candidate;
                suffixAdded = i;
                break;
            }
        }
        nextNumber = i + 1;
    }

    // Clashes with the names made for earlier files.
    if (state.producedNames.count(name) != 0) {
        ++state.clashesWithRenamed;
        NameParts parts = splitName(name);
        if (suffixAdded != 0) {
            const size_t added = std::to_string(suffixAdded).size() + 2;
            parts.base.erase(parts.base.size() - added);
        }
        for (int64 i = nextNumber; i < kCandidateLimit; ++i) {
            const std::string candidate = numbered(parts, i);
            if (state.otherNames.count(candidate) == 0 && state.producedNames.count(candidate) == 0) {
                name = candidate;
                break;
            }
        }
    }

    state.producedNames.insert(name);
    state.newNames.Add(new PString(name.c_str()));
}

PString ApplyRenameNumbering(const TList<FileInfo*>& files, TObjectList<PString*>& newNames,
    const TList<PString*>& otherNames, const PString& pattern)
{
    RenameNumbering state(newNames, otherNames, pattern);
    for (int32 digits = 1; digits <= kMaxDigits; ++digits) {
        const PString form = PString("{").Concat(PString(std::string(size_t(digits), '#'))).Concat(PString("}"));
        const PString found = pattern.FindPattern(form);
        if (!found.IsEmpty()) {
            state.digits = digits;
            state.counter = std::strtoll(found.String() + 1, nullptr, 10);
            break;
        }
    }
    for (const FileInfo* file : files) {
        if (file != nullptr)
            RenamePatternForFile(*file, state);
    }
    PString message;
    if (state.clashesWithOthers > 0)
        message.AppendString(PString::Format("Name clashes with other files %d times!\n", int(state.clashesWithOthers)));
    if (state.clashesWithRenamed > 0)
        message.AppendString(
            PString::Format("Name clashes with renamed files %d times!\n", int(state.clashesWithRenamed)));
    return message;
}
