// FileInfo records from directory entries.
#include "files/EntryFill.h"

#include <cstring>

#include "files/FileTypeNames.h"

using platform::EntryKind;

FileFlags FileFlagsFromStat(const char* name, const platform::EntryStat& stat)
{
    FileFlags flags = kFileIndexed;
    // A link to a folder gets both the folder and the link flag; FillFileInfo then treats it as a
    // folder and marks its type as a link.
    if (stat.kind == EntryKind::Folder || stat.linkToFolder)
        flags |= kFileFolder;
    if (stat.kind == EntryKind::Link)
        flags |= kFileLink;
    if (stat.kind == EntryKind::Device || stat.kind == EntryKind::Fifo || stat.kind == EntryKind::Socket)
        flags |= kFileDevice;
    if (name[0] == '.')
        flags |= kFileHidden;
    // Read-only means that neither owner, group nor others may write: 0444 is, 0644 isn't. Whether
    // the current user may write is not asked.
    if ((stat.mode & 0222) == 0)
        flags |= kFileReadOnly;
    return flags;
}

void FillFileInfo(FileInfo& info, const char* name, const platform::EntryStat& stat, bool typeNames, int64 nowSeconds,
    NamePool* names)
{
    // Clears whatever a reused record held; it must come before the first field is set.
    info = FileInfo{};
    info.name.Set(name, names);
    info.flags = FileFlagsFromStat(name, stat);
    PString type;
    if (info.flags & kFileFolder) {
        type = (info.flags & kFileSystem) ? "System Folder" : "Folder";
        // The directory entry doesn't tell what a folder contains, so its sizes and counts start
        // as unknown, which FormatSize and FormatCount show as empty text.
        info.size = info.size_on_disk = info.file_count = info.folder_count = kSizeUnknown;
    } else if (info.flags & kFileDevice) {
        // A pipe, a socket or a device is what it is whatever its name says: no file type
        // (and no extractor) takes it.
        type = SpecialEntryTypeName(stat.mode);
        info.size = stat.size;
        info.size_on_disk = stat.sizeOnDisk;
    } else {
        // Without typeNames the lookup by name is skipped and plain files all read "File".
        type = typeNames ? FileTypeName(name) : PString("File");
        info.size = stat.size;
        info.size_on_disk = stat.sizeOnDisk;
    }
    if (info.flags & kFileLink)
        type.Append(" (Link)");
    info.SetType(type.String());

    info.last_modified_date = PackedTimeFromSeconds(stat.modifiedTime);
    info.last_accessed_date = PackedTimeFromSeconds(stat.accessedTime);
    AgeSince(nowSeconds, stat.modifiedTime, info.last_modified_days, info.last_modified_minutes);
    AgeSince(nowSeconds, stat.accessedTime, info.last_accessed_days, info.last_accessed_minutes);
    if (stat.hasBirthTime) {
        info.created_date = PackedTimeFromSeconds(stat.birthTime);
        AgeSince(nowSeconds, stat.birthTime, info.created_days, info.created_minutes);
    } else {
        // Without a birth time the fields take their "unknown" values: FormatDate gives no text
        // for the stamp, and 0xFFFF minutes read as -1 in its signed parameter.
        info.created_date = kNoPackedTime;
        info.created_days = 0x7FFF;
        info.created_minutes = 0xFFFF;
    }
}
