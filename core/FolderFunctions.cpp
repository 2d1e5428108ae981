// Path tests, copies into folders, folder paths with their parents, wildcard masks and
// free file names.
#include <cstring>
#include <string>

#include "core/PFile.h"
#include "platform/DirectoryReader.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

namespace {

char foldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// A name is taken when anything exists under it, whether or not it can be opened.
bool isTaken(const char* path)
{
    platform::EntryStat stat;
    return platform::StatPath(path, stat) == 0;
}

PString inFolder(const char* folder, const PString& leaf)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += leaf.String();
    return PString(path.c_str());
}

} // namespace

bool FileExists(const char* path)
{
    PFile file(path, PFile::kModeRead);
    return file.IsFile();
}

bool IsFolderPath(const char* path)
{
    PFile file(path, PFile::kModeRead);
    return file.IsDirectory();
}

bool FileIsWritable(const char* path)
{
    PFile file(path, PFile::kModeReadWrite);
    return file.IsFile();
}

bool PathIsDirectory(const char* path)
{
    platform::EntryStat stat;
    return path != nullptr && platform::StatPath(path, stat) == 0 && stat.kind == platform::EntryKind::Folder;
}

bool StatPath(const char* path, bool* isFolder, int64* size, int64* created, int64* modified)
{
    platform::EntryStat stat;
    if (path == nullptr || platform::StatFollowingLinks(path, stat) != 0)
        return false;
    if (isFolder != nullptr)
        *isFolder = stat.kind == platform::EntryKind::Folder;
    if (size != nullptr)
        *size = int64(stat.size);
    if (created != nullptr)
        *created = stat.birthTime;
    if (modified != nullptr)
        *modified = stat.modifiedTime;
    return true;
}

bool CopyFileInto(const char* source, const char* destinationFolder, bool failIfExists)
{
    if (source == nullptr || destinationFolder == nullptr)
        return false;
    const PString target = inFolder(destinationFolder, PString(source).LeafName());
    return platform::CopyFile(source, target.String(), failIfExists) == 0;
}

bool CopyFolderInto(const char* source, const char* destinationFolder)
{
    if (source == nullptr || destinationFolder == nullptr || !PathIsDirectory(source))
        return false;
    const PString target = inFolder(destinationFolder, PString(source).LeafName());
    if (!platform::CreateDirectory(target.String()) && !PathIsDirectory(target.String()))
        return false;
    platform::DirectoryReader reader;
    if (reader.Open(source) != 0)
        return false;
    platform::DirEntry entry;
    bool ok = true;
    while (reader.Next(entry, true) == 1) {
        if (entry.stat.kind != platform::EntryKind::File)
            continue;
        const PString name(entry.name.data(), int32(entry.name.size()));
        const PString from = inFolder(source, name);
        ok = platform::CopyFile(from.String(), inFolder(target.String(), name).String(), true) == 0 && ok;
    }
    return ok;
}

status_t CreateDirectoryPath(const char* path)
{
    if (path == nullptr || path[0] == 0 || IsFolderPath(path) || FileExists(path))
        return P_OK;
    const char* last = std::strrchr(path, '/');
    if (last == nullptr)
        return P_OK;
    const std::string parent(path, size_t(last - path));
    if (!parent.empty())
        CreateDirectoryPath(parent.c_str());
    if (parent.empty() || IsFolderPath(parent.c_str()))
        platform::CreateDirectory(path);
    return P_OK;
}

namespace {

// For a pattern of plain characters between two stars ("*kick*", what a name filter mostly
// is): whether the name holds them anywhere, compared as MatchWildcard compares them. False
// (and nothing answered) for any other pattern.
// The places to try are found by the first character in either case (strpbrk), so a name
// without it is passed over at the speed of the C library's search.
bool matchStarPartStar(const char* pattern, const char* name, bool* matches)
{
    if (pattern[0] != '*')
        return false;
    const char* part = pattern + 1;
    const size_t length = std::strcspn(part, "*?");
    if (length == 0 || part[length] != '*' || part[length + 1] != 0)
        return false;
    const char upper = foldAscii(part[0]);
    const char lower = upper >= 'A' && upper <= 'Z' ? char(upper - 'A' + 'a') : upper;
    const char firsts[3] = {upper, lower, 0};
    *matches = false;
    for (const char* at = std::strpbrk(name, firsts); at != nullptr && !*matches; at = std::strpbrk(at + 1, firsts)) {
        size_t i = 1;
        while (i < length && at[i] != 0 && foldAscii(at[i]) == foldAscii(part[i]))
            ++i;
        *matches = i == length;
    }
    return true;
}

} // namespace

bool MatchWildcard(const char* pattern, const char* name)
{
    if (pattern == nullptr || name == nullptr)
        return false;
    // As a listing mask "*.*" means every name, also one without a dot.
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    if (bool matches = false; matchStarPartStar(pattern, name, &matches))
        return matches;
    const char* restartPattern = nullptr;
    const char* restartName = nullptr;
    while (*name != 0) {
        if (*pattern == '*') {
            if (pattern[1] == 0)
                return true;
            restartPattern = ++pattern;
            restartName = name;
            continue;
        }
        const bool matches = *pattern == '?' ? *name != '.' : *pattern != 0 && foldAscii(*pattern) == foldAscii(*name);
        if (matches) {
            ++pattern;
            ++name;
            continue;
        }
        // Only the last star is a backtrack point.
        if (restartPattern == nullptr)
            return false;
        pattern = restartPattern;
        name = ++restartName;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool MatchNameEnding(const char* name, const char* pattern)
{
    if (name == nullptr || pattern == nullptr)
        return false;
    if (pattern[0] == '*')
        pattern += pattern[1] == '.' ? 2 : 1;
    const size_t nameLength = std::strlen(name);
    const size_t patternLength = std::strlen(pattern);
    if (nameLength < patternLength)
        return false;
    const char* ending = name + nameLength - patternLength;
    for (size_t i = 0; i < patternLength; ++i) {
        if (foldAscii(ending[i]) != foldAscii(pattern[i]))
            return false;
    }
    return true;
}

status_t PString::MakeUniqueFileName()
{
    if (!isTaken(String()))
        return P_OK;
    const PString leaf = LeafName();
    const char* dot = std::strrchr(leaf.String(), '.');
    const int32 extensionLength = dot != nullptr ? int32(std::strlen(dot)) : 0;
    const PString base(String(), Length() - extensionLength);
    const char* extension = dot != nullptr ? dot : "";
    // Counting goes on past (300) rather than handing out a taken name.
    for (int32 number = 1; number < 1000000; ++number) {
        PString candidate = PString::Format("%s(%d)%s", base.String(), number, extension);
        if (!isTaken(candidate.String())) {
            *this = candidate;
            return P_OK;
        }
    }
    return P_ERROR;
}
