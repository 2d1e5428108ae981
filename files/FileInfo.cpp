// FileInfo's own operations.
#include "files/FileInfo.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

// Fills and reads the text and flag fields of a listing entry, keeping names and type texts within
// their limits. CopyIntoField does the bounded copying for both SetNameAndRoot and SetType. A
// drive's or share's name holds two strings with a zero between them, which SetNameAndRoot builds
// and RootPath takes apart. Type texts go into one shared, locked table, and entries hold only
// pointers into it.
int32 CopyIntoField(char* field, int32 size, const char* text)
{
    if (size <= 0)
        return 0;
    int32 length = text != nullptr ? int32(std::strlen(text)) : 0;
    if (length > size - 1) {
        length = size - 1;
        // Steps back while the first byte left out is a UTF-8 continuation byte. With size 4 and
        // the bytes 61 62 C3 A9, length starts at 3, where A9 is a continuation; at 2 it finds C3
        // and stops, so "ab" is copied and 2 returned.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length > 0)
        std::memcpy(field, text, size_t(length));
    field[length] = 0;
    return length;
}

void FileInfo::ApplyFlagChanges(const char* text)
{
    if (text == nullptr)
        return;
    static const struct {
        char letter;
        FileFlags flag;
    } kCodes[] = {{'R', kFileReadOnly}, {'A', kFileArchive}, {'H', kFileHidden}, {'S', kFileSystem},
        {'I', kFileIndexed}, {'E', kFileEncrypted}};
    for (const auto& code : kCodes) {
        const char set[3] = {code.letter, '+', 0};
        const char clear[3] = {code.letter, '-', 0};
        // Setting is tried before clearing for each letter, so a text holding both "R+" and "R-"
        // leaves the flag cleared, whichever comes first in the text. ChangeFileFlags alters just
        // that bit atomically, which preserves bits another thread changes meanwhile.
        if (std::strstr(text, set) != nullptr)
            ChangeFileFlags(*this, code.flag, true);
        if (std::strstr(text, clear) != nullptr)
            ChangeFileFlags(*this, code.flag, false);
    }
}

void FileInfo::CopyData(const FileInfo& other)
{
    name = other.name;
    // Copying the pointer is enough, since SetType never removes a text from its table.
    type = other.type;
    size = other.size;
    size_on_disk = other.size_on_disk;
    file_count = other.file_count;
    folder_count = other.folder_count;
    // This is a plain access, not LoadFileFlags and StoreFileFlags, so neither entry may be in use
    // by another thread during the copy.
    flags = other.flags;
    created_date = other.created_date;
    last_modified_date = other.last_modified_date;
    last_accessed_date = other.last_accessed_date;
    created_days = other.created_days;
    created_minutes = other.created_minutes;
    last_modified_days = other.last_modified_days;
    last_modified_minutes = other.last_modified_minutes;
    last_accessed_days = other.last_accessed_days;
    last_accessed_minutes = other.last_accessed_minutes;
}

PString FileInfo::Dump() const
{
    // Sizes print as signed numbers, so kSizeUnknown shows as -1 and kSizeNotShown as -2. The name
    // ends at its first zero, which leaves out a drive's root path.
    return PString::Format("name=%s  type=%s  size=%lld  flags=0x%X  created_date=%lu (%d days)  "
                           "last_modified_date=%lu (%d days)   last_accessed_date=%lu (%d days)   "
                           "file_cache=%p  element=%p",
        name.String(), type, static_cast<long long>(size), flags, static_cast<unsigned long>(created_date), created_days,
        static_cast<unsigned long>(last_modified_date), last_modified_days,
        static_cast<unsigned long>(last_accessed_date), last_accessed_days, static_cast<const void*>(file_cache),
        element);
}

PString FileInfo::DriveKindText() const
{
    static const struct {
        FileFlags flag;
        const char* text;
    } kKinds[] = {{kFileFixedDrive, "Fixed"}, {kFileSSD, "SSD"}, {kFileNetwork, "Network"}, {kFileCDROM, "CDROM"},
        {kFileRAMDisk, "RAMDisk"}, {kFileRemovableDrive, "Removable"}, {kFileMediumMounted, "Mounted"},
        {kFileMediumReadable, "Readable"}, {kFileMediumWriteable, "Writeable"}, {kFileHotplug, "Hotplugable"},
        {kFileMediumErasable, "Eraseable"}};
    PString text;
    // The texts follow the order of the table, not the order of the flag bits.
    for (const auto& kind : kKinds) {
        if ((flags & kind.flag) == 0)
            continue;
        if (!text.IsEmpty())
            text.Append(", ");
        text.Append(kind.text);
    }
    return text;
}

const char* FileInfo::RootPath() const
{
    const size_t length = std::strlen(name);
    // strlen stops at the inner zero while Length counts both parts. For "Data", a zero and
    // "/mnt/d" these are 4 and 11, so the root starts at offset 5. A name without a second part
    // gives its own terminator, an empty string rather than null.
    return length < name.Length() ? name + length + 1 : name + length;
}

void FileInfo::SetNameAndRoot(const char* displayName, const char* rootPath)
{
    char both[FileName::kLimit + 1];
    // One byte is held back so that a display name of full length still leaves room for the root's
    // terminator. The display name is served first, and the root is cut to what remains.
    const int32 used = CopyIntoField(both, int32(sizeof(both)) - 1, displayName);
    const int32 rootLength = CopyIntoField(both + used + 1, int32(sizeof(both)) - used - 1, rootPath);
    // The stored length includes the inner zero: "Data" and "/mnt/d" give 4 + 1 + 6 = 11.
    name.Set(both, size_t(used + 1 + rootLength));
}

void FileInfo::SetType(const char* text)
{
    constexpr int32 kTypeLimit = 80;
    // Type texts are few (one per file type and kind), and an entry keeps only a pointer.
    static std::mutex lock;
    static std::unordered_set<std::string> texts;
    // Remembers the text this thread used last, so runs of entries with the same type skip the
    // lock. Reading it unlocked works because table strings are never changed or erased.
    thread_local const std::string* last = nullptr;
    char cut[kTypeLimit];
    CopyIntoField(cut, kTypeLimit, text);
    if (last != nullptr && *last == cut) {
        type = last->c_str();
        return;
    }
    std::lock_guard<std::mutex> locker(lock);
    // Elements of an unordered_set stay where they are when it grows, so pointers handed out
    // earlier remain valid. Erasing a text would leave entries with dangling type pointers.
    last = &*texts.emplace(cut).first;
    type = last->c_str();
}

bool IsExecutableFileName(const char* name)
{
    if (name == nullptr)
        return false;
    size_t length = std::strlen(name);
    if (length < 4)
        return false;
    // All three suffixes are 4 characters long, which the length test above guarantees are there.
    // A name that is just ".exe" counts as executable.
    const char* suffix = name + length - 4;
    return StrCaseCmp(suffix, ".exe") == 0 || StrCaseCmp(suffix, ".cmd") == 0 || StrCaseCmp(suffix, ".bat") == 0;
}
