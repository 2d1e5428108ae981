// UICountCell: the count text and bar, recomputed when the count, the folder's largest
// count or a column option changed since the last drawing.
#include "browser/UICountCell.h"

#include "files/DisplayFormats.h"
#include "files/FileInfo.h"
#include "files/FolderSizeReader.h"

namespace {

// Draws one of a folder's two counts as text with a bar. Two member pointers, fixed at
// construction, tell which entry field and which folder maximum to read. Each drawing resolves the
// column options, lets refresh bring the stored text and ratio up to date, then paints from them.
constexpr uint32 kFileBarToken = 0x10000;
constexpr uint32 kFolderBarToken = 0x20000;

} // namespace

UICountCell::UICountCell(ValueField value, MaximumField maximum) : fValueField(value), fMaximumField(maximum)
{
}

UICountCell* UICountCell::ForColumn(bool folders)
{
    // The count and the maximum must be of the same kind, since the bar sets one against the
    // other.
    if (folders)
        return new UICountCell(&FileInfo::folder_count, &FolderCache::largestFolderCount);
    return new UICountCell(&FileInfo::file_count, &FolderCache::largestFileCount);
}

void UICountCell::refresh(const CellOptions& options)
{
    const FileInfo* entry = Entry();
    const uint64 value = LoadEntryValue(entry->*fValueField);
    const FolderCache* folderCache = entry->GetFolderCache();
    const int64 largest = folderCache != nullptr ? folderCache->*fMaximumField : 0;
    const uint64 maximum = largest > 0 ? uint64(largest) : 0;
    // fComputed is needed because fShownValue starts at -1, which equals a value with all 64 bits
    // set. The value is compared with its cached bit included, so a count that merely loses that
    // bit is a change too and stops being dimmed.
    const bool changed = !fComputed || int64(value) != fShownValue || uint8(options.commas) != fShownCommas
        || options.visualization != fShownVisualization || (fBarRatio >= 0 && maximum != fShownMaximum);
    if (!changed)
        return;
    // Not known yet and not applicable alike show nothing.
    const bool known = value != kSizeUnknown && value != kSizeNotShown;
    fDimmed = known && (value & kSizeCachedBit) != 0;
    fText = known ? FormatCount(value & ~kSizeCachedBit, options.commas) : PString();
    fBarRatio = known ? ValueBarRatio(value, maximum, options.visualization) : -1;
    fShownValue = int64(value);
    fShownMaximum = maximum;
    fShownCommas = uint8(options.commas);
    fShownVisualization = options.visualization;
    fComputed = true;
    ForgetLayout();
}

void UICountCell::Draw(PBitmap& bitmap, PRect)
{
    if (Entry() == nullptr)
        return;
    const CellOptions options = ResolveCellOptions(Column());
    refresh(options);
    const uint32 barColor = (Entry()->flags & kFileFolder) != 0 ? kFolderBarToken : kFileBarToken;
    DrawValueAndBar(bitmap, fText, fDimmed, options.rightJustified, fBarRatio, barColor);
}
