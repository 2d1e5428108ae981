// UISizeCell: the size text, its dimming and bar, recomputed when the value, the folder's
// largest size or a column option changed since the last drawing.
#include "browser/UISizeCell.h"

#include "files/DisplayFormats.h"
#include "files/FileInfo.h"
#include "files/FolderSizeReader.h"

namespace {

constexpr uint32 kFileBarToken = 0x10000;
constexpr uint32 kFolderBarToken = 0x20000;

} // namespace

UISizeCell::UISizeCell(ValueField value, MaximumField maximum, uint32 barColor)
    : fValueField(value), fMaximumField(maximum), fBarColor(barColor)
{
}

// The choices are stored as pointers to members and stay fixed for the cell's life, so refresh()
// reads either size column and any of the four maxima with the same code.
UISizeCell* UISizeCell::ForEntry(const FileInfo& entry, bool onDisk)
{
    const bool folderLike = (entry.flags & (kFileFolder | kFileDrive)) != 0;
    const ValueField value = onDisk ? &FileInfo::size_on_disk : &FileInfo::size;
    if (folderLike) {
        return new UISizeCell(value, onDisk ? &FolderCache::largestFolderSizeOnDisk : &FolderCache::largestFolderSize,
            kFolderBarToken);
    }
    return new UISizeCell(value, onDisk ? &FolderCache::largestFileSizeOnDisk : &FolderCache::largestFileSize,
        kFileBarToken);
}

void UISizeCell::compute(uint64 value, uint64 maximum, const CellOptions& options)
{
    const bool folderLike = (Entry()->flags & (kFileFolder | kFileDrive)) != 0;
    // Reset before the early returns, so a value that is not shown leaves an empty text, no
    // dimming and a ratio of -1, which refresh() reads as having no bar.
    fText = PString();
    fDimmed = false;
    fBarRatio = -1;
    if (value == kSizeNotShown)
        return;
    if (value == kSizeUnknown) {
        if (folderLike && options.folderSizes) {
            fText = "...";
            fDimmed = true;
        }
        return;
    }
    if (folderLike && !options.folderSizes)
        return;
    fText = FormatSize(value, options.sizeFormat, options.commas, options.bytesUnit);
    // The mark of a partial sum is a bit of the value itself, so losing that bit alone already
    // makes refresh() see a changed value.
    fDimmed = (value & kSizeCachedBit) != 0;
    fBarRatio = ValueBarRatio(value, maximum, options.visualization);
}

// The value is read into a local once per pass, or again after it is marked, so the comparison,
// the text and the remembered copy agree while the reader goes on writing.
void UISizeCell::refresh(const CellOptions& options)
{
    FileInfo* entry = Entry();
    uint64 value = LoadEntryValue(entry->*fValueField);
    // Folder sizes switched off: a complete size is read again when they come back.
    const bool folder = (entry->flags & kFileFolder) != 0;
    // fShownFolderSizes starts at 255, which matches neither setting; fComputed keeps the first
    // drawing from counting as a switch.
    const bool switched = fComputed && folder && uint8(options.folderSizes) != fShownFolderSizes;
    if (switched && !options.folderSizes && int64(value) >= 0) {
        MarkEntryValueIncomplete(entry->*fValueField);
        value = LoadEntryValue(entry->*fValueField);
    }
    const FolderCache* folderCache = entry->GetFolderCache();
    // A missing folder cache or a largest size below zero becomes 0; cast directly, -1 would turn
    // into the greatest uint64.
    const int64 largest = folderCache != nullptr ? folderCache->*fMaximumField : 0;
    const uint64 maximum = largest > 0 ? uint64(largest) : 0;
    // A new maximum counts only while a bar is shown: if the largest size grows from 100 to 200, a
    // cell without a bar keeps its text and layout.
    const bool changed = !fComputed || switched || int64(value) != fShownValue
        || options.sizeFormat != fShownSizeFormat || uint8(options.commas) != fShownCommas
        || uint8(options.bytesUnit) != fShownBytesUnit || options.visualization != fShownVisualization
        || (fBarRatio >= 0 && maximum != fShownMaximum);
    if (!changed)
        return;
    compute(value, maximum, options);
    fShownValue = int64(value);
    fShownMaximum = maximum;
    fShownSizeFormat = options.sizeFormat;
    fShownCommas = uint8(options.commas);
    fShownBytesUnit = uint8(options.bytesUnit);
    fShownVisualization = options.visualization;
    fShownFolderSizes = uint8(options.folderSizes);
    fComputed = true;
    ForgetLayout();
}

void UISizeCell::Draw(PBitmap& bitmap, PRect)
{
    if (Entry() == nullptr)
        return;
    const CellOptions options = ResolveCellOptions(Column());
    refresh(options);
    DrawValueAndBar(bitmap, fText, fDimmed, options.rightJustified, fBarRatio, fBarColor);
}
