// Group paths as folders and record names as file names.
#include "music/databases/LibraryPaths.h"

#include <cstring>
#include <string>


PString EncodeFileNameSegment(const char* name)
{
    return PString(name != nullptr ? name : "").ReplaceChar('/', '^').EncodeFileNameChars();
}

PString GroupFolderPath(const char* groupPath)
{
    std::string folder;
    const char* level = groupPath != nullptr ? groupPath : "";
    while (true) {
        const char* end = std::strchr(level, '\\');
        const size_t length = end != nullptr ? size_t(end - level) : std::strlen(level);
        folder += EncodeFileNameSegment(PString(level, int32(length)).String()).String();
        if (end == nullptr)
            break;
        folder += '/';
        level = end + 1;
    }
    return PString(folder);
}

PString DecodeGroupPath(const char* folderPath)
{
    std::string path(folderPath != nullptr ? folderPath : "");
    for (char& c : path) {
        if (c == '/')
            c = '\\';
        else if (c == '^')
            c = '/';
    }
    return PString(path).DecodeFileNameChars();
}

PString DecodeRecordName(const char* fileName)
{
    return PString(fileName != nullptr ? fileName : "").ReplaceChar('^', '/').DecodeFileNameChars();
}

bool IsSafeLibraryName(const char* name)
{
    return name != nullptr && name[0] != 0 && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool HasSafeGroupLevels(const char* groupPath)
{
    if (groupPath == nullptr || groupPath[0] == 0)
        return true;
    const char* level = groupPath;
    while (true) {
        const char* end = std::strchr(level, '\\');
        const size_t length = end != nullptr ? size_t(end - level) : std::strlen(level);
        if (!IsSafeLibraryName(PString(level, int32(length)).String()))
            return false;
        if (end == nullptr)
            return true;
        level = end + 1;
    }
}
