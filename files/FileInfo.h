// FileInfo: one record per listed entry (a file, a folder, a drive, a share, a trashed
// item), held by value in a listing's TArray. Its name lives in a NamePool that the
// listing's entries share and its type text in a table of the program's type texts, so an
// entry keeps no fixed text fields.
#pragma once

#include <atomic>

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileFlags.h"
#include "files/FileName.h"
#include "files/PackedTime.h"

class FileCache;
class FolderCache;

// Size fields: all ones means not computed yet, kSizeNotShown never measured, and a
// value with the top bit set is a cached one shown while a new measurement runs.
constexpr uint64 kSizeUnknown = ~uint64(0);
constexpr uint64 kSizeNotShown = ~uint64(0) - 1;
constexpr uint64 kSizeCachedBit = uint64(1) << 63;

struct FileInfo {
    // UTF-8 leaf name, at most 259 bytes. A drive holds its display name, a zero and its
    // root path; a share its name twice the same way. Set through name.Set.
    FileName name;
    // UTF-8 type text, at most 79 bytes; kept for the program's life (SetType).
    const char* type = "";
    const char* target;      // into the folder cache's string pool; not owned
    uint64 size;
    uint64 size_on_disk;
    uint64 file_count;
    uint64 folder_count;
    FileFlags flags;
    PackedTime created_date;
    PackedTime last_modified_date;
    PackedTime last_accessed_date;
    int16 created_days;
    uint16 created_minutes;
    int16 last_modified_days;
    uint16 last_modified_minutes;
    int16 last_accessed_days;
    uint16 last_accessed_minutes;
    FileCache* file_cache;   // not owned
    FolderCache* folder_cache; // not owned
    void* element;           // the list element showing the entry; not owned

    // The folder cache the entry opens or belongs to: folder_cache, else the one of
    // file_cache, else null.
    FolderCache* GetFolderCache() const;
    // Applies "R+", "A-", ... (read-only, archive, hidden, system, indexed, encrypted)
    // to flags; a setting code goes before its clearing code.
    void ApplyFlagChanges(const char* text);
    // Copies everything but target and the three cache and element pointers.
    void CopyData(const FileInfo& other);
    PString Dump() const;
    // The information lines of the entry: sizes (measured, cached or being measured),
    // counts, a drive's kinds, a link's target and "ID".
    PString InfoText() const;
    // The help bubble's text: the name, the information lines and the entry's tags, with
    // the name and lines escaped for rich text.
    PString HelpText() const;
    // The kinds of a drive entry ("Fixed, SSD, Readable").
    PString DriveKindText() const;

    // The root path stored after a drive's or share's display name.
    const char* RootPath() const;
    // Stores a display name and a root path in name (both cut to fit).
    void SetNameAndRoot(const char* displayName, const char* rootPath);
    // Points type at the program's copy of the text (cut to 79 bytes); equal texts share
    // one copy.
    void SetType(const char* text);
};

// A listing's folder-size reader reads an entry's flags and element while the window's
// looper changes them (a row's selected and expanded bits, the cut mark, the attribute
// buttons' bits, the row made for the entry): both sides use these atomic accesses. Entries
// no other thread sees may be used plainly.
inline FileFlags LoadFlagWord(const FileFlags& word)
{
    return std::atomic_ref<FileFlags>(const_cast<FileFlags&>(word)).load(std::memory_order_relaxed);
}
inline void StoreFlagWord(FileFlags& word, FileFlags flags)
{
    std::atomic_ref<FileFlags>(word).store(flags, std::memory_order_relaxed);
}
// Sets (on) or clears the bits and keeps the others.
inline void ChangeFlagBits(FileFlags& word, FileFlags bits, bool on)
{
    std::atomic_ref<FileFlags> flags(word);
    if (on)
        flags.fetch_or(bits, std::memory_order_relaxed);
    else
        flags.fetch_and(~bits, std::memory_order_relaxed);
}
inline FileFlags LoadFileFlags(const FileInfo& entry)
{
    return LoadFlagWord(entry.flags);
}
inline void StoreFileFlags(FileInfo& entry, FileFlags flags)
{
    StoreFlagWord(entry.flags, flags);
}
inline void ChangeFileFlags(FileInfo& entry, FileFlags bits, bool on)
{
    ChangeFlagBits(entry.flags, bits, on);
}
inline void* LoadFileElement(const FileInfo& entry)
{
    return std::atomic_ref<void*>(const_cast<void*&>(entry.element)).load(std::memory_order_relaxed);
}
inline void StoreFileElement(FileInfo& entry, void* element)
{
    std::atomic_ref<void*>(entry.element).store(element, std::memory_order_relaxed);
}

// One item of a selection: its full path and the listing entry it came from (not
// owned; null when the path did not come from a listing).
struct FilenameAndInfo {
    PString path;
    FileInfo* info = nullptr;
};

// True for names ending ".exe", ".cmd" or ".bat", in any case.
bool IsExecutableFileName(const char* name);

// Copies at most size - 1 bytes of text into a fixed field, never cutting a UTF-8
// sequence, and terminates it. Returns the bytes copied.
int32 CopyIntoField(char* field, int32 size, const char* text);
