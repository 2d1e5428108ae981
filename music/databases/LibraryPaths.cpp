// Group paths as folders and record names as file names.
#include "music/databases/LibraryPaths.h"

#include <cstring>
#include <string>

namespace {

// A leading "." is written as the one dot leader U+2024: the loaders skip dot files and
// folders, and the deleted-record backups are dot files.
constexpr char kDotLookAlike[] = "\xE2\x80\xA4";
// Leaves out the ending zero, so the length is the 3 bytes of the character.
constexpr size_t kDotLookAlikeLength = sizeof(kDotLookAlike) - 1;

// Only a look-alike at the very start is turned back; one further inside the name stays.
std::string withLeadingDotRestored(std::string level)
{
    if (level.compare(0, kDotLookAlikeLength, kDotLookAlike) == 0)
        level.replace(0, kDotLookAlikeLength, ".");
    return level;
}

} // namespace

// Null is taken as an empty name. The dot is checked on the finished text and only the first one
// is replaced, so ".." becomes the look-alike followed by ".".
PString EncodeFileNameSegment(const char* name)
{
    std::string encoded = PString(name != nullptr ? name : "").ReplaceChar('/', '^').EncodeFileNameChars().String();
    if (!encoded.empty() && encoded[0] == '.')
        encoded.replace(0, 1, kDotLookAlike);
    return PString(encoded);
}

// Splits before encoding, so a "/" inside a level becomes "^" and cannot start another folder.
// Empty levels are kept: two backslashes in a row give "//", and an empty path gives an empty
// text.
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
    std::string path;
    const char* level = folderPath != nullptr ? folderPath : "";
    while (true) {
        const size_t length = std::strcspn(level, "/\\");
        // Decoded only after the split, so a "/" that comes from "^" stays part of its level:
        // "Jazz/Swing^Latin" gives "Jazz\Swing/Latin".
        const PString decoded = PString(level, int32(length)).ReplaceChar('^', '/').DecodeFileNameChars();
        path += withLeadingDotRestored(decoded.String());
        if (level[length] == 0)
            break;
        path += '\\';
        level += length + 1;
    }
    return PString(path);
}

// Unlike DecodeGroupPath it splits nothing: the whole text is one name.
PString DecodeRecordName(const char* fileName)
{
    const PString decoded = PString(fileName != nullptr ? fileName : "").ReplaceChar('^', '/').DecodeFileNameChars();
    return PString(withLeadingDotRestored(decoded.String()));
}

// Compares the whole name, so "..." or ".a" passes.
bool IsSafeLibraryName(const char* name)
{
    return name != nullptr && name[0] != 0 && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// An empty path passes, but an empty level within a path does not: "Jazz\" fails because of the
// empty text after its backslash.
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
