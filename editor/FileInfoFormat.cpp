// Placeholder values of a file entry for format strings.
#include "editor/FileInfoFormat.h"

#include "core/PMutex.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderSizeReader.h"
#include "files/RenderFormat.h"

namespace {

// Turns the placeholders of a format string into text for one file entry. RenderFileInfoFormat
// hands each name to placeholderValue, which tries the built-in names first, ignoring case, and
// leaves the rest to FormatTagPlaceholder. A header, when given, supplies the size and date
// formats; a null one selects fallbacks. InstallFileInfoFormat registers the renderer as the
// render format hook.
constexpr int32 kHelpTagLimit = 10;
constexpr int32 kTagValueLength = 80;
// The top bit of a count is a flag, not part of the number, so it has to be masked off before
// printing.
constexpr uint64 kCachedCountBit = uint64(1) << 63;

PString sizeText(uint64 size, const FileHeaders::FileHeader* header)
{
    if (header == nullptr)
        return FormatSize(size, 0, -1, -1);
    return FormatSize(size, header->sizeFormat, header->useCommas, header->displayBytesUnit);
}

PString countText(uint64 count)
{
    // This test must come before the masking: all ones also has the top bit set and would
    // otherwise print as 9223372036854775807. A count of 12 with the flag set prints as "12".
    if (count == ~uint64(0))
        return PString("...");
    return PString::Format("%llu", (unsigned long long)(count & ~kCachedCountBit));
}

PString dateText(PackedTime stamp, const FileHeaders::FileHeader* header)
{
    return FormatDateFromNow(stamp, header != nullptr ? header->dateFormat : 0);
}

bool isShownTag(const FileCache::FileTagInfo* tag)
{
    return tag->name != nullptr && tag->name[0] != '_' && tag->ValueType() != kTagBlob;
}

// The shown tags as "name: value" lines joined by '|', at most limit of them (all when
// limit is below 0); "||+ N other metadata" counts those left out.
PString tagLines(const FileInfo& entry, const FileHeaders::FileHeader* header, int32 limit)
{
    PString text;
    if (entry.file_cache == nullptr)
        return text;
    // Held for the whole walk and the formatting, because the loop works on pointers to the
    // cache's own tags.
    PMutexLocker locker(FileCache::TagMutex());
    int32 shown = 0;
    int32 others = 0;
    const int32 count = entry.file_cache->CountTags();
    for (int32 i = 0; i < count; i++) {
        const FileCache::FileTagInfo* tag = entry.file_cache->TagAt(i);
        if (tag == nullptr || !isShownTag(tag))
            continue;
        // A negative limit never equals shown, so nothing is left out. With a limit of 10 and 13
        // shown tags, ten lines are written and the text ends in "||+ 3 other metadata". Tags that
        // isShownTag rejects are not counted.
        if (limit >= 0 && shown == limit) {
            others++;
            continue;
        }
        PString value;
        tag->FormatValue(value, header, kTagValueLength);
        // The old value is tested, so the first tag gets no separator before it.
        if (shown++ > 0)
            text.AppendChar('|');
        text.Append(tag->name);
        text.Append(": ");
        text.AppendString(value);
    }
    if (others > 0)
        text.AppendString(PString::Format("||+ %d other metadata", others));
    return text;
}

PString placeholderValue(const PString& name, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    if (name.EqualsIgnoreCase("Name"))
        return PString(entry.name);
    if (name.EqualsIgnoreCase("Type"))
        return PString(entry.type);
    if (name.EqualsIgnoreCase("Attributes"))
        return FormatAttributeLetters(entry.flags);
    if (name.EqualsIgnoreCase("Size"))
        return sizeText(LoadEntryValue(entry.size), header);
    if (name.EqualsIgnoreCase("Size On Disk") || name.EqualsIgnoreCase("SizeOnDisk"))
        return sizeText(LoadEntryValue(entry.size_on_disk), header);
    if (name.EqualsIgnoreCase("Files"))
        return countText(LoadEntryValue(entry.file_count));
    if (name.EqualsIgnoreCase("Folders"))
        return countText(LoadEntryValue(entry.folder_count));
    if (name.EqualsIgnoreCase("Modified"))
        return dateText(entry.last_modified_date, header);
    if (name.EqualsIgnoreCase("Created"))
        return dateText(entry.created_date, header);
    if (name.EqualsIgnoreCase("Accessed"))
        return dateText(entry.last_accessed_date, header);
    if (name.EqualsIgnoreCase("All Tags") || name.EqualsIgnoreCase("AllTags"))
        return tagLines(entry, header, -1);
    if (name.EqualsIgnoreCase("FileInfoPopupHelpTags"))
        return tagLines(entry, header, kHelpTagLimit);
    // Reached only when no built-in name matched, so a tag named "Size" cannot replace the entry's
    // size. Only here does emptyForMissing have an effect.
    return FormatTagPlaceholder(entry, name.String(), header, emptyForMissing);
}

} // namespace

PString RenderFileInfoFormat(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    return ExpandFormatString(format, header, [&](const PString& name) {
        return placeholderValue(name, entry, header, emptyForMissing);
    });
}

void InstallFileInfoFormat()
{
    SetRenderFormatHook(RenderFileInfoFormat);
}
