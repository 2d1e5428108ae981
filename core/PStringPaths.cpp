// PString operations on paths and file names: taking paths apart, testing their kind, and
// making texts safe as file names. Pure text work; nothing here asks the file system.
#include "core/PString.h"

#include <cstring>
#include <string>

namespace {

constexpr char kSeparator = '/';

// Look-alike characters that stand in for the bytes a file name cannot hold elsewhere.
struct LookAlike {
    char ascii;
    const char* utf8;
};

constexpr LookAlike kLookAlikes[] = {
    {'"', "\xE2\x80\x9D"},  // U+201D
    {'*', "\xE2\x81\x8E"},  // U+204E
    {'/', "\xE2\xA7\xB8"},  // U+29F8
    {':', "\xEA\x9E\x89"},  // U+A789
    {'<', "\xEF\xBC\x9C"},  // U+FF1C
    {'>', "\xEF\xBC\x9E"},  // U+FF1E
    {'?', "\xE2\x81\x87"},  // U+2047
    {'`', "\xEF\xBD\x80"},  // U+FF40
    {'|', "\xC7\x80"},      // U+01C0
    {'\\', "\xE2\xA7\xB9"}, // U+29F9, only when the backslash is encoded too
};

// The order in which found characters are listed.
constexpr char kFileNameIllegal[] = "/\\:*?\"|<>`";
constexpr char kPathIllegal[] = "*?\"|<>`";

bool isControlByte(char byte)
{
    const unsigned char value = static_cast<unsigned char>(byte);
    return value >= 1 && value <= 31;
}

const char* lookAlikeOf(char byte, bool withBackslash)
{
    if (byte == '\\' && !withBackslash)
        return nullptr;
    for (const LookAlike& entry : kLookAlikes) {
        if (entry.ascii == byte)
            return entry.utf8;
    }
    return nullptr;
}

PString encodeNameChars(const char* text, bool withBackslash)
{
    std::string encoded;
    encoded.reserve(std::strlen(text) * 3 + 16);
    for (const char* p = text; *p != 0; ++p) {
        if (isControlByte(*p))
            encoded.push_back('_');
        else if (const char* lookAlike = lookAlikeOf(*p, withBackslash))
            encoded.append(lookAlike);
        else
            encoded.push_back(*p);
    }
    return PString(encoded);
}

bool listIllegalChars(const char* text, const char* order, PString* found)
{
    if (found != nullptr)
        found->SetTo(nullptr);
    bool any = false;
    for (const char* c = order; *c != 0; ++c) {
        if (std::strchr(text, *c) == nullptr)
            continue;
        any = true;
        if (found == nullptr)
            continue;
        if (!found->IsEmpty())
            found->Append(", ");
        found->AppendString(PString::Format("'%c'", *c));
    }
    return any;
}

} // namespace

PString PString::ParentPath() const
{
    const char* text = String();
    const char* last = std::strrchr(text, kSeparator);
    if (last == nullptr)
        return PString();
    // The root is its own parent and the parent of everything directly in it.
    if (last == text)
        return PathSeparator();
    return PString(text, int32(last - text));
}

PString PString::LeafName() const
{
    const char* text = String();
    const char* last = std::strrchr(text, kSeparator);
    return PString(last != nullptr ? last + 1 : text);
}

PString PString::PathRoot() const
{
    if (!IsRootPath())
        return PathSeparator();
    const char* text = String();
    const char* end = std::strchr(text + 2, kSeparator);
    return end != nullptr ? PString(text, int32(end - text)) : *this;
}

PString PString::PathSeparator()
{
    return PString("/");
}

bool PString::IsAbsolutePath() const
{
    return String()[0] == kSeparator;
}

bool PString::IsTopLevelPath() const
{
    return Equals("/");
}

// Linux has one root where Windows has a root per drive: "/" stands for all of them.
bool PString::IsDriveRoot() const
{
    return Equals("/");
}

bool PString::IsRootPath() const
{
    const char* text = String();
    return text[0] == kSeparator && text[1] == kSeparator;
}

bool PString::IsPathInside(const PString& folder) const
{
    const int32 folderLength = folder.Length();
    if (folderLength == 0 || std::strncmp(String(), folder.String(), size_t(folderLength)) != 0)
        return false;
    const char next = String()[folderLength];
    return next == 0 || next == kSeparator || folder.String()[folderLength - 1] == kSeparator;
}

bool PString::HasIllegalFileNameChars(PString* found) const
{
    return listIllegalChars(String(), kFileNameIllegal, found);
}

bool PString::HasIllegalPathChars(PString* found) const
{
    return listIllegalChars(String(), kPathIllegal, found);
}

PString PString::SafeFileName() const
{
    PString safe(*this);
    char* text = safe.writableText();
    for (char* p = text; *p != 0; ++p) {
        if (isControlByte(*p) || std::strchr(kFileNameIllegal, *p) != nullptr)
            *p = '_';
    }
    return safe;
}

PString PString::EncodeFileNameChars() const
{
    return encodeNameChars(String(), false);
}

PString PString::EncodeAllFileNameChars() const
{
    return encodeNameChars(String(), true);
}

PString PString::DecodeFileNameChars() const
{
    std::string decoded;
    const char* text = String();
    decoded.reserve(std::strlen(text));
    for (const char* p = text; *p != 0;) {
        char ascii = 0;
        size_t taken = 1;
        if (static_cast<unsigned char>(*p) >= 0x80) {
            for (const LookAlike& entry : kLookAlikes) {
                const size_t length = std::strlen(entry.utf8);
                if (std::strncmp(p, entry.utf8, length) == 0) {
                    ascii = entry.ascii;
                    taken = length;
                    break;
                }
            }
        }
        decoded.push_back(ascii != 0 ? ascii : *p);
        p += taken;
    }
    return PString(decoded);
}

PString PString::Unquoted() const
{
    const char* text = String();
    const int32 length = Length();
    if (length >= 1 && text[0] == '"' && text[length - 1] == '"')
        return length == 1 ? PString() : PString(text + 1, length - 2);
    return *this;
}
