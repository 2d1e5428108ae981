// Conversions into FileFlags.
#include "files/FileFlags.h"

#include <cstring>

FileFlags FileFlagsFromAttributes(uint32 attributes)
{
    if (attributes == 0x80)
        return kFileIndexed;
    static const struct {
        uint32 attribute;
        FileFlags flag;
    } kMap[] = {{0x10, kFileFolder}, {0x2, kFileHidden}, {0x1, kFileReadOnly}, {0x20, kFileArchive},
        {0x800, kFileCompressed}, {0x4000, kFileEncrypted}, {0x40, kFileDevice}, {0x4, kFileSystem},
        {0x400, kFileLink}};
    FileFlags flags = 0;
    for (const auto& entry : kMap)
        if (attributes & entry.attribute)
            flags |= entry.flag;
    if ((attributes & 0x2000) == 0)
        flags |= kFileIndexed;
    return flags;
}

FileFlags FileFlagsFromAttributeLetters(const char* text)
{
    if (text == nullptr)
        text = "";
    static const struct {
        char letter;
        FileFlags flag;
    } kMap[] = {{'A', kFileArchive}, {'H', kFileHidden}, {'S', kFileSystem}, {'D', kFileFolder},
        {'L', kFileLink}, {'R', kFileReadOnly}, {'E', kFileEncrypted}, {'C', kFileCompressed}};
    FileFlags flags = 0;
    for (const auto& entry : kMap)
        if (std::strchr(text, entry.letter) != nullptr)
            flags |= entry.flag;
    if (std::strchr(text, 'I') == nullptr)
        flags |= kFileIndexed;
    return flags;
}
