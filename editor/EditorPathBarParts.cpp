// Path components, the path bar's menus and the selection summary's text.
#include "editor/EditorPathBarParts.h"

#include "core/TArray.h"
#include "files/Drives.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"

// Supplies the path bar's data without touching its elements: path components, menu entries,
// summary text and entry totals. The components are built left to right, each path extending the
// one before: "//srv/pub" gives "//srv" and then "pub" with the path "//srv/pub". Menu functions
// read folders or drives when called and keep nothing between calls. EntryTotals is filled one
// entry at a time by its caller.
std::vector<PathBarComponent> PathBarComponents(const PString& folder)
{
    std::vector<PathBarComponent> components;
    const char* text = folder.String();
    const int32 length = folder.Length();
    int32 at = 0;
    PString path;
    if (length >= 2 && text[0] == '/' && text[1] == '/') {
        // A network path: the server is the first button, with its two slashes.
        path.SetTo("/");
        at = 1;
    } else if (length >= 1 && text[0] == '/') {
        components.push_back({PString("/"), PString("/")});
        path.SetTo("");
    }
    while (at < length) {
        while (at < length && text[at] == '/')
            at++;
        const int32 start = at;
        while (at < length && text[at] != '/')
            at++;
        // Only trailing slashes were left, so there is no further component.
        if (at == start)
            break;
        const PString name(text + start, at - start);
        // The slash is left out just for the first name of a relative path: "a/b" gives "a" and
        // "a/b". After the root button the path is still empty, but the existing component brings
        // the slash in, giving "/home".
        if (!components.empty() || !path.IsEmpty())
            path.Append("/");
        path.AppendString(name);
        components.push_back({components.empty() && path.StartsWith("//") ? path : name, path});
    }
    return components;
}

PString SiblingFolderLabel(const char* name, FileFlags flags)
{
    PString words;
    const std::pair<FileFlags, const char*> kinds[] = {{kFileHidden, "hidden"}, {kFileSystem, "system"},
        {kFileLink, "link"}};
    // The order of the table fixes the order of the words, whatever the flags' values.
    for (const auto& [bit, word] : kinds) {
        if ((flags & bit) == 0)
            continue;
        if (!words.IsEmpty())
            words.Append(", ");
        words.Append(word);
    }
    PString label(name);
    if (!words.IsEmpty())
        label.Append(" (").AppendString(words).Append(")");
    return label;
}

// Folders are appended to what items already holds, and a failed listing leaves it unchanged.
status_t SiblingFolderItems(const PString& parent, std::vector<PathBarMenuItem>& items)
{
    TArray<FileInfo> entries;
    const status_t status = ReadFolderNative(parent, entries);
    if (status != 0)
        return status;
    for (const FileInfo& entry : entries) {
        if ((entry.flags & kFileFolder) != 0)
            items.push_back({SiblingFolderLabel(entry.name, entry.flags), PString(entry.name)});
    }
    return 0;
}

std::vector<PathBarMenuItem> DriveMenuItems()
{
    std::vector<PathBarMenuItem> items;
    TArray<FileInfo> drives;
    GetDrives(drives);
    for (const FileInfo& drive : drives)
        items.push_back({PString(drive.name), PString(drive.RootPath())});
    TArray<FileInfo> shares;
    GetNetworkDrives(shares, nullptr);
    // The first share alone carries the separator, so no separator appears when there are no
    // shares.
    bool first = true;
    for (const FileInfo& share : shares) {
        items.push_back({PString(share.RootPath()), PString(share.RootPath()), first});
        first = false;
    }
    return items;
}

// With neither files nor folders the total is dropped too, so the label ends up empty.
PString SelectionSummaryText(int32 files, int32 folders, const PString& total)
{
    PString text;
    if (files > 0 && folders > 0)
        text = PString::Format("%d ['file']+ %d ['fold']= ", files, folders);
    else if (files > 0)
        text = PString::Format("%d ['file']= ", files);
    else if (folders > 0)
        text = PString::Format("%d ['fold']= ", folders);
    else
        return text;
    text.AppendString(total);
    return text;
}

namespace {

// The two marker values are compared whole, before the cached bit is masked off, and count as 0 so
// that they cannot distort a sum.
uint64 knownSize(uint64 value)
{
    return value == kSizeUnknown || value == kSizeNotShown ? 0 : value & ~kSizeCachedBit;
}

} // namespace

// An entry without a cache record still counts and adds its sizes, but no record bytes.
void EntryTotals::Add(const FileInfo& entry)
{
    AddSizes(entry);
    if (entry.file_cache != nullptr)
        recordBytes += uint64(entry.file_cache->FlattenedSize());
}

void EntryTotals::AddSizes(const FileInfo& entry)
{
    // Both sizes are taken from a single load of the entry.
    const EntrySizes sizes = LoadEntrySizes(entry);
    if ((entry.flags & (kFileFolder | kFileDrive)) != 0)
        folders++;
    else
        files++;
    size += knownSize(sizes.size);
    sizeOnDisk += knownSize(sizes.sizeOnDisk);
}
