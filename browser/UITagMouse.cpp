// The tag cell's presses, wheel and text editor, and the writes they make.
#include "browser/UITag.h"

#include <algorithm>
#include <cmath>

#include "browser/DurationValueText.h"
#include "browser/FileListRows.h"
#include "browser/UIFileListItem.h"
#include "core/Saturate.h"
#include "draw/RichText.h"
#include "files/FileInfo.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kAlt = 4;
constexpr int32 kEditorOptions = 0x603;
constexpr int32 kMessageBubbleKindAI = 3;
constexpr int32 kArrowBelow = 3;
constexpr int64 kStars = 5;
const char* const kWriteFailed = "Setting metadata failed (read only file?): %s";

// The name is escaped because the message is read as rich text, where brackets in a file name
// would count as markup.
PString failureLine(const FileInfo& entry)
{
    return PString::Format(kWriteFailed, RichText::Escape(entry.name).String());
}

// A missing tag gives 0, which has no read-only bit, so a file without the tag counts as editable.
// The word is copied under the tag mutex and tested after its release.
uint16 typeWordOf(const FileCache::FileTagInfo* tag)
{
    if (tag == nullptr)
        return 0;
    PMutexLocker locker(FileCache::TagMutex());
    return tag->type;
}

// The number a tag holds, integers and reals alike.
double numberOf(const FileCache::FileTagInfo* tag)
{
    // The tag must not be null here, unlike in typeWordOf(). A value that is neither integer nor
    // real counts as 0.
    PMutexLocker locker(FileCache::TagMutex());
    if (tag->ValueType() == kTagInteger)
        return double(tag->value.integer);
    return tag->ValueType() == kTagDouble ? tag->value.real : 0;
}

} // namespace

void UITag::passToRow(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (UIFileListItem* row = Row())
        row->DispatchMouseDown(point, buttons, clicks, modifiers);
}

// With stars of side 16 starting at 10, a press at 45 gives floor(35 / 16) + 1 = 3. A press left
// of the stars comes out as 0 or less and clears the rating, one to the right of them gives 5, and
// any button value but 1 gives 0.
int64 UITag::starValueAt(PPoint point, uint32 buttons) const
{
    // drawStars() sets fIconSize, so before the first drawing the frame's height stands in for it.
    const float side = fIconSize > 0 ? fIconSize : Frame().Height();
    if (buttons != 1 || side <= 0)
        return 0;
    const int64 star = int64(std::floor((point.x - starsLeft(side)) / side)) + 1;
    return std::clamp<int64>(star, 0, kStars);
}

// Decides under the window lock which way the press goes. A star or check box is changed at once,
// while a read-only tag's press goes to the row and any other press opens the text editor.
void UITag::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    const bool allSelected = (modifiers & kAlt) != 0;
    bool readOnly;
    {
        UIWindowLocker locker(Window());
        readOnly = (typeWordOf(lookUpTag()) & kTagReadOnly) != 0;
        if (!readOnly && fStarKind) {
            FileCache::FileTagInfo* tag = findOrAddTag();
            if (tag == nullptr)
                return;
            int64 value;
            if (Column()->TagSubtype() == kTagSubtypeOnOff)
                value = buttons == 1 && numberOf(tag) == 0 ? 1 : 0;
            else
                value = starValueAt(point, buttons);
            WriteIntegerValue(value, allSelected);
            return;
        }
    }
    // The row's press may wait for a drag, and the editor for an earlier one to close: no
    // lock is held meanwhile.
    if (readOnly)
        passToRow(point, buttons, clicks, modifiers);
    else
        editText(allSelected);
}

// Each event steps the value by one, whatever the size of delta, and writes straight into the
// cache of this row's file without going through writeValue(). A delta of 0 counts as a step up.
void UITag::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    UIWindowLocker locker(Window());
    const FileHeaders::FileHeader* column = Column();
    if (column == nullptr)
        return;
    const uint16 valueType = column->TagValueType();
    // The column and the tag can each be read-only, so both are asked. Such cells, and text
    // columns, hand the wheel to the row instead of swallowing it.
    if ((column->tagType & kTagReadOnly) != 0 || (typeWordOf(lookUpTag()) & kTagReadOnly) != 0
        || (!fStarKind && valueType == kTagText)) {
        if (UIFileListItem* row = Row())
            row->DispatchMouseWheel(point, delta, modifiers);
        return;
    }
    if (!fStarKind && valueType != kTagInteger && valueType != kTagDouble)
        return;
    FileCache::FileTagInfo* tag = findOrAddTag();
    FileInfo* entry = Entry();
    if (tag == nullptr || entry == nullptr || entry->file_cache == nullptr)
        return;
    const double value = numberOf(tag);
    const int32 step = delta >= 0 ? 1 : -1;
    // Stays P_OK when a rating is already at its end, so turning the wheel further writes nothing
    // and reports no error.
    status_t written = P_OK;
    if (column->TagSubtype() == kTagSubtypeOnOff) {
        written = entry->file_cache->WriteIntegerTag(tag, value == 0 ? 1 : 0, nullptr);
    } else if (column->TagSubtype() == kTagSubtypeRating) {
        // The test alone is not enough for a fractional rating: 0.5 passes it going down,
        // truncates to 0 and steps to -1, which the clamp brings back to 0.
        if ((step > 0 && value < kStars) || (step < 0 && value > 0))
            written = entry->file_cache->WriteIntegerTag(tag, std::clamp<int64>(TruncateToInt64(value) + step, 0, kStars), nullptr);
    } else {
        PMutexLocker tagLocker(FileCache::TagMutex());
        // The type the tag holds, not the column's, selects the write, so a real keeps its
        // fraction: 2.5 becomes 3.5. Unlike a rating, such a value has no limits here.
        const bool isDouble = tag->ValueType() == kTagDouble;
        written = isDouble ? entry->file_cache->WriteFloatTag(tag, tag->value.real + step, nullptr)
                           : entry->file_cache->WriteIntegerTag(tag, tag->value.integer + step, nullptr);
    }
    if (written != P_OK && Window() != nullptr)
        Window()->ShowErrorMessage(failureLine(*entry));
    Invalidate();
}

// Takes what the editor needs under the window lock and lets go of it before the editor runs. The
// callbacks capture the shared record rather than this, because the cell may be gone by the time
// they are called.
void UITag::editText(bool allSelected)
{
    UIWindowBase* window = Window();
    PRect frame;
    PString shown;
    std::shared_ptr<AliveRecord> alive;
    {
        UIWindowLocker locker(window, false);
        UIFileListItem* row = Row();
        if (window == nullptr || row == nullptr)
            return;
        frame = Frame();
        shown = fText;
        alive = fAlive;
    }
    // A bubble of 0 means that none was opened. The callback closes an open one first, so it also
    // goes away when the edit is cancelled or the text is unchanged.
    const layer_id bubble = allSelected
        ? window->ShowMessage(PPoint(std::floor((frame.left + frame.right) / 2), frame.top), kArrowBelow,
              "Editing multiple values", kMessageBubbleKindAI, false)
        : 0;
    window->RunFlyingTextControl(frame, shown.String(),
        [window, alive, bubble, shown, allSelected](PString text, bool accepted) {
            if (bubble != 0)
                window->CloseLayer(bubble, true, false);
            // An unchanged text writes nothing: what is shown may be rounded or carry units.
            if (!accepted || text == shown)
                return;
            {
                UIWindowLocker locker(window, false);
                if (alive->cell == nullptr)
                    return;
            }
            // The write runs later on the window's looper, and the cell can leave the window in
            // between, so the record is tested again there under the lock that also covers the
            // write.
            window->PostLambda([window, alive, text, allSelected] {
                UIWindowLocker locker(window);
                if (alive->cell != nullptr)
                    alive->cell->writeText(text, allSelected);
            });
        },
        nullptr, false, nullptr, true, kEditorOptions);
}

// The tag's own type word decides how the text is read, even where the column declares another
// type.
void UITag::writeText(const PString& text, bool allSelected)
{
    FileCache::FileTagInfo* tag = findOrAddTag();
    const FileHeaders::FileHeader* column = Column();
    if (tag == nullptr || column == nullptr)
        return;
    const uint16 type = typeWordOf(tag);
    const uint16 valueType = type & kTagValueTypeMask;
    if (valueType == kTagText) {
        WriteStringValue(text.String(), allSelected);
        return;
    }
    if (valueType != kTagInteger && valueType != kTagDouble)
        return;
    if ((type & kTagSubtypeMask) == kTagSubtypeDuration) {
        // The upper four bits of visualization are passed on only when the column itself is a
        // duration column; otherwise 0 is used. A visualization of 0x21 gives 2 here, while its
        // low two bits select the bar.
        const bool durationColumn = column->IsCustomTag() && column->TagSubtype() == kTagSubtypeDuration;
        const double seconds = ParseDurationValue(text.String(), durationColumn ? column->visualization >> 4 : 0);
        if (valueType == kTagDouble)
            WriteFloatValue(seconds, allSelected);
        else
            WriteIntegerValue(TruncateToInt64(seconds), allSelected);
        return;
    }
    FileCache::FileTagInfo::TypedNumber number;
    PString message;
    const status_t status = FileCache::FileTagInfo::ParseNumber(text.String(), type, number, message);
    // Only P_ERROR brings a message; any other failure ends the edit silently and leaves the value
    // as it was.
    if (status == P_ERROR && Window() != nullptr)
        Window()->ShowErrorMessage(RichText::Escape(message.String()));
    if (status != P_OK)
        return;
    if (number.isDouble)
        WriteFloatValue(number.real, allSelected);
    else
        WriteIntegerValue(number.integer, allSelected);
}

// Writes the row's own file first and then the other target rows, all under one window lock. A
// failure does not stop the loop: it adds a line to errors, which is shown in one message after
// the lock's scope has ended.
template <class Write>
void UITag::writeValue(Write write, bool allSelected, bool invalidateRows)
{
    UIWindowBase* window = Window();
    PString errors;
    layer_id notification = 0;
    {
        UIWindowLocker locker(window, false);
        FileInfo* entry = Entry();
        const FileHeaders::FileHeader* column = Column();
        if (entry == nullptr || column == nullptr || entry->file_cache == nullptr)
            return;
        FileCache* file = entry->file_cache;
        FileCache::FileTagInfo* tag = file->FindOrAddTag(*column);
        bool writerUsed = false;
        // A tag that could not be added counts as a failed write. Only this first write reports
        // whether a writer was used, and that decides on the notification for the whole change.
        if (tag == nullptr || write(*file, tag, &writerUsed) != P_OK)
            errors = failureLine(*entry);
        // May store null after a failure; lookUpTag() then searches again.
        fTag = tag;
        if (writerUsed && window != nullptr)
            notification = window->ShowInfoMessage("Setting metadata for multiple items...", nullptr, false);
        Invalidate();

        if (allSelected) {
            UIFileListItem* row = Row();
            for (UIFileListItem* target : RowsOfAChangeForAll(row)) {
                FileInfo* other = target->Entry();
                // A row whose entry shares this file's cache is passed over, so the row's own file
                // is not written twice.
                if (other == nullptr || other->file_cache == nullptr || other->file_cache == file)
                    continue;
                FileCache::FileTagInfo* otherTag = other->file_cache->FindOrAddTag(*column);
                if (otherTag == nullptr || write(*other->file_cache, otherTag, nullptr) != P_OK) {
                    if (!errors.IsEmpty())
                        errors.AppendChar('\n');
                    errors.AppendString(failureLine(*other));
                } else if (invalidateRows) {
                    target->Invalidate();
                }
            }
            if (UIList* list = row != nullptr ? row->List() : nullptr)
                list->Invalidate();
        }
    }
    if (window == nullptr)
        return;
    if (notification != 0)
        window->CloseLayer(notification, true, false);
    if (!errors.IsEmpty())
        window->ShowErrorMessage(errors);
    // Comes last, after the notification is closed and any error message is open.
    window->Update();
}

void UITag::WriteIntegerValue(int64 value, bool allSelected)
{
    writeValue([value](FileCache& file, FileCache::FileTagInfo* tag, bool* writerUsed) {
        return file.WriteIntegerTag(tag, value, writerUsed);
    }, allSelected, false);
}

void UITag::WriteFloatValue(double value, bool allSelected)
{
    writeValue([value](FileCache& file, FileCache::FileTagInfo* tag, bool* writerUsed) {
        return file.WriteFloatTag(tag, value, writerUsed);
    }, allSelected, false);
}

void UITag::WriteStringValue(const char* text, bool allSelected)
{
    // Holds the text for the whole loop, even if the caller's pointer refers to storage that the
    // first write replaces. Capturing it by reference is enough because writeValue() calls the
    // lambda before it returns.
    const PString copy(text);
    writeValue([&copy](FileCache& file, FileCache::FileTagInfo* tag, bool* writerUsed) {
        return file.WriteStringTag(tag, copy.String(), writerUsed);
    }, allSelected, true);
}
