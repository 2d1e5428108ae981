// UIDateCell: the date text and its age in the folder, recomputed when the date or a
// column option changed since the last drawing.
#include "browser/UIDateCell.h"

#include <algorithm>
#include <cmath>

#include "core/PMutex.h"
#include "draw/UIColorManager.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"

namespace {

// Shows one date of an entry, from the entry's own fields or from the column's tag, and can mark
// how recent it is by the opacity of the text, of a bar, or of both. Drawing has refresh read the
// date again through readDate, then paints from the stored text and ratio. The ratio runs from 0
// at the folder's oldest date to 1 at the present, and is -1 while no display option is set.
constexpr uint32 kAgeBarToken = 0x30000;
constexpr uint8 kAgeBar = 1;
constexpr uint8 kFadeByAge = 2;

} // namespace

UIDateCell::UIDateCell(Source source) : fSource(source)
{
}

PackedTime UIDateCell::readDate(int16& days, int16& minutes) const
{
    const FileInfo* entry = Entry();
    switch (fSource) {
    case kCreated:
        days = entry->created_days;
        minutes = int16(entry->created_minutes);
        return entry->created_date;
    case kModified:
        days = entry->last_modified_days;
        minutes = int16(entry->last_modified_minutes);
        return entry->last_modified_date;
    case kAccessed:
        days = entry->last_accessed_days;
        minutes = int16(entry->last_accessed_minutes);
        return entry->last_accessed_date;
    case kTag:
        break;
    }
    PackedTime date = kNoPackedTime;
    const FileHeaders::FileHeader* column = Column();
    if (entry->file_cache != nullptr && column != nullptr) {
        // The number is copied out under the mutex, which is released before the age is worked
        // out.
        PMutexLocker locker(FileCache::TagMutex());
        if (const FileCache::FileTagInfo* tag = entry->file_cache->FindTag(column->tagName))
            date = PackedTime(tag->value.integer);
    }
    const PackedTime now = PackedTimeNow();
    // A plain cast to 16 bits would wrap a distance beyond 32767 days, about 89 years.
    days = int16(std::clamp(PackedTimeDaysBetween(now, date), -32768, 32767));
    minutes = int16(PackedTimeMinutesBetween(now, date));
    return date;
}

void UIDateCell::refresh(const CellOptions& options)
{
    int16 days = 0, minutes = -1;
    const PackedTime date = readDate(days, minutes);
    if (fComputed && date == fShownDate && options.dateFormat == fShownDateFormat
        && options.visualization == fShownVisualization)
        return;
    fText = FormatDate(date, days, minutes, options.dateFormat);
    fAgeRatio = -1;
    if (options.visualization != 0) {
        const FolderCache* folder = Entry()->GetFolderCache();
        const PackedTime oldest = folder != nullptr ? folder->oldestDate : 0;
        fAgeRatio = 0;
        if (oldest != 0 && date != kNoPackedTime) {
            const int32 span = PackedTimeDaysBetween(PackedTimeNow(), oldest);
            // With the oldest date 100 days back and this one 25 days back, 75 / 100 gives 0.75. A
            // date later than now is held at 1. Span can have either sign, so min and max put the
            // bounds in order.
            const int32 age = std::clamp(PackedTimeDaysBetween(date, oldest), std::min(0, span), std::max(0, span));
            fAgeRatio = span != 0 ? float(age) / float(span) : 0;
        }
    }
    fShownDate = date;
    fShownDateFormat = options.dateFormat;
    fShownVisualization = options.visualization;
    fComputed = true;
    ForgetLayout();
}

void UIDateCell::Draw(PBitmap& bitmap, PRect)
{
    if (Entry() == nullptr)
        return;
    const CellOptions options = ResolveCellOptions(Column());
    refresh(options);
    uint32 color = RowTextColor();
    // Any option bit made refresh set a ratio from 0 to 1, so -1 does not get here. 0 gives alpha
    // 100, 0.75 gives 216 and 1 gives 255.
    if ((options.visualization & kFadeByAge) != 0)
        color = WithAlpha(color, uint8(100 + int32(155 * fAgeRatio)));
    const float textHeight = DrawCellText(bitmap, fText, options.rightJustified, color);
    if ((options.visualization & kAgeBar) != 0) {
        // The age shows as opacity: 0.75 gives alpha 191, and at 0 the bar is fully transparent.
        const uint32 bar = WithAlpha(UIColorManager::Get()->GetColor(kAgeBarToken), uint8(255 * fAgeRatio));
        DrawBar(bitmap, textHeight, Frame().Width() - 4, bar, 1);
    }
}
