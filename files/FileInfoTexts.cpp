// The information and help texts of a file entry, and the folder cache it belongs to.
#include "files/FileInfo.h"

#include "draw/RichText.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/RenderFormat.h"

namespace {

// Builds the texts that describe an entry to the user. InfoText picks lines by entry kind and by
// the state of the size fields, formatting each size through sizeLine, and HelpText wraps that
// result in rich text together with the name and tags. GetFolderCache stands apart and only
// resolves which folder cache applies.
PString sizeLine(const char* label, uint64 size, const char* suffix)
{
    const PString shown = FormatSize(size, kSizeFormatPreference, -1, -1);
    const PString bytes = FormatSize(size, kSizeFormatBytes, -1, 0);
    return PString::Format("%s: %s (%s bytes)%s\n", label, shown.String(), bytes.String(), suffix);
}

const char* plural(uint64 count)
{
    return count == 1 ? "" : "s";
}

// A link entry: its target, then the "ID" of a special folder.
PString linkText(const FileInfo& entry)
{
    PString text;
    if (entry.target != nullptr) {
        text.Append(entry.target);
        text.AppendChar('\n');
    }
    if (entry.file_cache != nullptr) {
        // The lock is held until the tag's text has been appended, because both the found tag and
        // its text belong to the file cache.
        PMutexLocker locker(FileCache::TagMutex());
        const FileCache::FileTagInfo* id = entry.file_cache->FindTag("ID");
        if (id != nullptr && id->ValueType() == kTagText) {
            text.Append("ID: ");
            text.Append(id->value.text);
        }
    }
    return text;
}

} // namespace

FolderCache* FileInfo::GetFolderCache() const
{
    if (folder_cache != nullptr)
        return folder_cache;
    return file_cache != nullptr ? file_cache->Folder() : nullptr;
}

PString FileInfo::InfoText() const
{
    // Plain files leave here, so the link test and the special size values below concern folders
    // and drives only.
    if ((flags & (kFileFolder | kFileDrive)) == 0)
        return sizeLine("Size", size, "").Concat(sizeLine("Size on disk", size_on_disk, ""));
    if ((flags & kFileLinkEntry) != 0)
        return linkText(*this);

    PString text;
    // kSizeUnknown and kSizeNotShown also have the top bit set, so both must be ruled out before
    // kSizeCachedBit is tested; otherwise they would pass for cached sizes.
    if (size == kSizeUnknown) {
        text.Append("Calculating folder size, please wait a few seconds...\n");
    } else if (size != kSizeNotShown) {
        const char* suffix = (size & kSizeCachedBit) != 0 ? " (cached value, updating...)" : "";
        text.AppendString(sizeLine("Size", size, suffix));
        if ((flags & kFileDrive) == 0) {
            text.AppendString(sizeLine("Size on disk", size_on_disk, suffix));
            // The counts carry the cached bit too. A count of kSizeCachedBit + 3 is shown as 3,
            // and plural must see the reduced value to choose "file" for a cached 1.
            const uint64 files = file_count & ~kSizeCachedBit;
            const uint64 folders = folder_count & ~kSizeCachedBit;
            text.AppendString(PString::Format("Contains %llu file%s and %llu folder%s%s\n",
                (unsigned long long)files, plural(files), (unsigned long long)folders, plural(folders), suffix));
        }
    }
    if ((flags & kFileDrive) != 0) {
        text.AppendString(DriveKindText());
        text.AppendChar('\n');
    }
    return text;
}

PString FileInfo::HelpText() const
{
    PString text("[m]");
    // The name and the information lines are escaped separately, before they join the markup, so
    // brackets in a file name or link target are not taken for formatting.
    text.AppendString(RichText::Escape(name));
    text.Append("[/m]\n");
    text.AppendString(RichText::Escape(InfoText().String()));
    text.AppendChar('\n');
    text.AppendString(RenderFormatString("{FileInfoPopupHelpTags}", *this, nullptr, true));
    return text;
}
