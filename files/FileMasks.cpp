// Splitting and matching file masks texts.
#include "files/FileMasks.h"

#include <cstring>

#include "core/PFile.h"

// Cuts a masks text into patterns and tests names against them. MatchFileMasks splits the text on
// each call, while MatchAnyMask takes a list that was split once for many names. Empty parts are
// kept, so "*.txt;" gives "*.txt" and an empty mask, but a wholly empty text gives an empty list.
std::vector<PString> SplitFileMasks(const PString& masks)
{
    std::vector<PString> parts;
    const char* text = masks.String();
    while (true) {
        const size_t length = std::strcspn(text, ";,");
        parts.emplace_back(text, int32(length));
        if (text[length] == 0)
            break;
        text += length + 1;
    }
    if (parts.size() == 1 && parts[0].IsEmpty())
        parts.clear();
    return parts;
}

bool MatchAnyMask(const char* name, const std::vector<PString>& masks)
{
    for (const PString& mask : masks) {
        if (MatchWildcard(mask.String(), name))
            return true;
    }
    return false;
}

bool MatchFileMasks(const char* name, const PString& masks)
{
    const std::vector<PString> parts = SplitFileMasks(masks);
    if (parts.size() < 2)
        return MatchWildcard(masks.String(), name);
    return MatchAnyMask(name, parts);
}

bool MasksContain(const PString& masks, const PString& mask)
{
    if (mask.IsEmpty())
        return false;
    const char* text = masks.String();
    const size_t length = size_t(mask.Length());
    // The search goes on after a hit inside a longer mask: for "*.c" in "*.cpp;*.c" the first hit
    // is followed by 'p' and is passed over, the second by the closing zero, which falls under the
    // control bytes.
    for (const char* found = std::strstr(text, mask.String()); found != nullptr;
         found = std::strstr(found + 1, mask.String())) {
        const auto after = static_cast<unsigned char>(found[length]);
        if (after <= ' ' || after == ',' || after == ';' || after > 127)
            return true;
    }
    return false;
}
