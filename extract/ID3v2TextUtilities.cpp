// UTF-16 helpers and the folder part of a path.
#include "extract/ID3v2TextUtilities.h"

#include <cstdio>
#include <cstring>

#include "platform/TextEncoding.h"

// 0xFFFE is the mark 0xFEFF read with its two bytes swapped.
bool HasUTF16ByteOrderMark(uint16 value)
{
    return value == 0xFEFF || value == 0xFFFE;
}

std::vector<uint8> CopyUTF16Text(const uint8* bytes, int32 n)
{
    // The count is in bytes: n = 4 gives 8 bytes, the last 4 zero. Null bytes give 2n zeros, and n
    // <= 0 an empty buffer.
    std::vector<uint8> copy(n > 0 ? size_t(2 * n) : 0, 0);
    if (bytes != nullptr && n > 0)
        std::memcpy(copy.data(), bytes, size_t(n));
    return copy;
}

void PrintUTF16Text(const char16_t* text, int32 n)
{
    std::u16string characters;
    if (text != nullptr) {
        const char16_t* at = HasUTF16ByteOrderMark(uint16(text[0])) ? text + 1 : text;
        // The mark does not count towards n. Without a limit only a zero unit ends the loop, so
        // the text must then be terminated.
        for (; *at != 0 && (n <= 0 || int32(characters.size()) < n); ++at)
            characters.push_back(*at);
    }
    std::fputs(platform::Utf16ToUtf8(characters).c_str(), stdout);
    std::fputs("\n", stdout);
}

std::string PathFolderPart(const char* path)
{
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    // "a/b/c.mp3" gives "a/b/".
    return slash != nullptr ? std::string(path, size_t(slash - path + 1)) : std::string();
}
