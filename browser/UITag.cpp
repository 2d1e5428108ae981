// The tag cell: its value, text and bar, and how they are drawn.
#include "browser/UITag.h"

#include <algorithm>
#include <cmath>

#include "browser/FileHelpElement.h"
#include "browser/UIFileListItem.h"
#include "draw/IconProvider.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/SignedSqrt.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kLabelColor = 0xff0000;
constexpr uint32 kSelectionActive = 0xf10000;
constexpr uint32 kNormalText = 0xf30000;
constexpr int32 kStars = 5;

bool isStarColumn(const FileHeaders::FileHeader* column)
{
    return column != nullptr && (column->TagSubtype() == kTagSubtypeRating || column->TagSubtype() == kTagSubtypeOnOff);
}

} // namespace

UITag::UITag() : fAlive(std::make_shared<AliveRecord>())
{
    SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    fAlive->cell = this;
}

// The editor's callbacks share ownership of the record, so it can outlive the cell; a callback
// that takes the window lock later finds null here instead of a deleted cell.
UITag::~UITag()
{
    UIWindowLocker locker(Window(), false);
    fAlive->cell = nullptr;
}

// Starts afresh for the row's present column. The record is set again because detaching cleared
// it, the remembered tag is dropped because it belongs to an entry's cache, and clearing fPrepared
// makes the next refreshValue() rebuild the text.
void UITag::AttachedToParent()
{
    UIFileListCell::AttachedToParent();
    fAlive->cell = this;
    fStarKind = isStarColumn(Column());
    fTag = nullptr;
    fPrepared = false;
    if (fStarKind) {
        fShownStars = -1;
        SetFlags(Flags() | UI_REQUIRES_MOUSE_MOVED_EVENTS);
    }
}

void UITag::DetachedFromWindow()
{
    fAlive->cell = nullptr;
    UIFileListCell::DetachedFromWindow();
}

// A found tag is remembered, while a miss is searched for again at the next call, so a tag added
// later still appears. Nothing is added here, which lets drawing call it without creating tags.
FileCache::FileTagInfo* UITag::lookUpTag()
{
    FileInfo* entry = Entry();
    const FileHeaders::FileHeader* column = Column();
    if (fTag == nullptr && entry != nullptr && entry->file_cache != nullptr && column != nullptr)
        fTag = entry->file_cache->FindTag(column->tagName);
    return fTag;
}

// For the paths that are about to write. It returns null when there is no entry, file cache or
// column, so callers test the result.
FileCache::FileTagInfo* UITag::findOrAddTag()
{
    FileInfo* entry = Entry();
    const FileHeaders::FileHeader* column = Column();
    if (lookUpTag() == nullptr && entry != nullptr && entry->file_cache != nullptr && column != nullptr)
        fTag = entry->file_cache->FindOrAddTag(*column);
    return fTag;
}

// Reads fTag as it stands, so lookUpTag() has to run first. The column's limits and format options
// are copied along with the number, so that one comparison covers what the bar and text depend on.
// For a text value both numbers stay 0, and refreshValue() notices its changes by comparing the
// formatted text.
UITag::Shown UITag::currentValue() const
{
    Shown now;
    const FileHeaders::FileHeader* column = Column();
    if (column != nullptr) {
        now.maxInteger = column->maxInteger;
        now.minInteger = column->minInteger;
        now.maxReal = column->maxReal;
        now.minReal = column->minReal;
        now.sizeFormat = column->sizeFormat;
        now.dateFormat = column->dateFormat;
        now.visualization = column->visualization;
        now.useCommas = column->useCommas;
        now.displayBytesUnit = column->displayBytesUnit;
    }
    if (fTag != nullptr) {
        // Type and value are read under one lock, so the number is taken from the member that
        // matches its type.
        PMutexLocker locker(FileCache::TagMutex());
        if (fTag->ValueType() == kTagInteger)
            now.integer = fTag->value.integer;
        else if (fTag->ValueType() == kTagDouble)
            now.real = fTag->value.real;
    }
    return now;
}

void UITag::UpdateText()
{
    if (fTag != nullptr)
        fTag->FormatValue(fText, Column(), 0);
    else
        fText.SetTo("");
}

// Works from fShown, so refreshValue() stores the new values before calling it. The low two bits
// of the column's visualization choose the bar: 1 divides the value by the scale, 2 divides their
// SignedSqrt() results, and the other two give no bar.
void UITag::UpdateBar()
{
    fBarRatio = kNoBar;
    const FileHeaders::FileHeader* column = Column();
    if (column == nullptr)
        return;
    const int32 kind = column->visualization & 3;
    uint16 valueType = column->TagValueType();
    // The type the tag really holds takes precedence over the column's, because it decides which
    // of fShown's two numbers was filled in.
    if (fTag != nullptr) {
        PMutexLocker locker(FileCache::TagMutex());
        valueType = fTag->ValueType();
    }
    if ((kind != 1 && kind != 2) || (valueType != kTagInteger && valueType != kTagDouble))
        return;
    if (valueType == kTagInteger) {
        // With a negative minimum the scale is the larger distance from zero: limits of -200 and
        // 100 give 200, so a value of -50 has the ratio -0.25 for kind 1.
        const int64 scale = fShown.minInteger < 0 ? std::max(fShown.maxInteger, -fShown.minInteger) : fShown.maxInteger;
        if (kind == 1 && scale > 0)
            fBarRatio = float(double(fShown.integer) / double(scale));
        else if (kind == 2 && SignedSqrt(scale) != 0)
            fBarRatio = float(double(SignedSqrt(fShown.integer)) / double(SignedSqrt(scale)));
    } else {
        const double scale = fShown.minReal < 0 ? std::max(fShown.maxReal, -fShown.minReal) : fShown.maxReal;
        if (kind == 1 && scale > 0)
            fBarRatio = float(fShown.real / scale);
        else if (kind == 2 && SignedSqrt(scale) != 0)
            fBarRatio = float(SignedSqrt(fShown.real) / SignedSqrt(scale));
    }
}

bool UITag::refreshValue()
{
    FileHeaders::FileHeader* column = Column();
    FileInfo* entry = Entry();
    // Comes before currentValue(), which copies the column's limits; the other way round, this
    // drawing would use the limits from before the update.
    if (column != nullptr && entry != nullptr)
        column->UpdateRange(entry->GetFolderCache());
    lookUpTag();
    const Shown now = currentValue();
    PString text;
    if (fTag != nullptr)
        fTag->FormatValue(text, column, 0);
    // Without fPrepared, an empty first value would equal the default fShown and fText, and the
    // text object would never be set up.
    if (fPrepared && now == fShown && text == fText)
        return false;
    fPrepared = true;
    fShown = now;
    fText = text;
    UpdateBar();
    TextObject().SetText(RichText::Escape(fText.String()));
    // No frame is -1 wide, so drawValue() wraps and measures the new text.
    fLaidOutWidth = -1;
    return true;
}

void UITag::Draw(PBitmap& bitmap, PRect)
{
    if (fStarKind)
        drawStars(bitmap);
    else
        drawValue(bitmap);
}

// Both drawStars() and starValueAt() use this position, which keeps presses on the stars that are
// drawn. With a side of 16 a rating is 80 wide, so in a frame 100 wide the centred stars begin 10
// from the left; an on/off tag takes one side only.
float UITag::starsLeft(float side) const
{
    const FileHeaders::FileHeader* column = Column();
    const PRect frame = Frame();
    const float width = fStarKind && column != nullptr && column->TagSubtype() == kTagSubtypeRating ? side * kStars : side;
    const uint8 justification = column != nullptr ? column->justification : 0;
    if (justification == 0)
        return frame.left;
    if (justification == 1)
        return frame.right - width;
    return frame.left + std::floor((frame.Width() - width) / 2);
}

void UITag::drawStars(PBitmap& bitmap)
{
    UIFileListItem* row = Row();
    const FileHeaders::FileHeader* column = Column();
    if (row == nullptr || column == nullptr)
        return;
    float side = 0;
    row->GetSizeLimits(nullptr, nullptr, &side, nullptr, nullptr, nullptr);
    side = std::floor(side);
    lookUpTag();
    int64 value = 0;
    if (fTag != nullptr) {
        PMutexLocker locker(FileCache::TagMutex());
        // A real is limited before the cast because a number too large for int64 has no defined
        // conversion. The limits lie just outside the rating: -1 draws no filled star and 6 draws
        // five.
        value = fTag->ValueType() == kTagDouble ? int64(std::clamp(fTag->value.real, -1.0, 6.0)) : fTag->value.integer;
    }
    const bool rating = column->TagSubtype() == kTagSubtypeRating;
    // The icons are kept between drawings and fetched again when the size or value changed, or
    // while the first one is still missing.
    if (side != fIconSize || value != fShownStars || fIcons[0] == nullptr) {
        fIconSize = side;
        fShownStars = value;
        fIcons[0] = GetIcon(rating ? 'star' : 'ch0O', rating ? kLabelColor : kNormalText, int(side), 0);
        fIcons[1] = GetIcon(rating ? 'star' : 'ch1O', rating ? kSelectionActive : kNormalText, int(side), 0);
    }
    const float top = Frame().top;
    const float left = starsLeft(side);
    const auto draw = [&bitmap, top](PBitmap* icon, float x) {
        if (icon != nullptr)
            PBitmap::BlitAlpha(bitmap, *icon, PRect(x, top, x + float(icon->Width()), top + float(icon->Height())), 1);
    };
    if (!rating) {
        draw(fIcons[value != 0 ? 1 : 0], left);
        return;
    }
    // A value of 3 fills stars 0, 1 and 2.
    for (int32 star = 0; star < kStars; star++)
        draw(fIcons[star < value ? 1 : 0], left + float(star) * side);
}

void UITag::drawValue(PBitmap& bitmap)
{
    UIFileListItem* row = Row();
    const FileHeaders::FileHeader* column = Column();
    if (row == nullptr || column == nullptr)
        return;
    // Has to run before the width test below, since a changed text resets fLaidOutWidth.
    refreshValue();
    RichText& text = TextObject();
    text.SetColor(RowTextColor());

    const PRect frame = Frame();
    const float width = frame.Width();
    const float textLeft = TextLeft();
    const float padding = row->TextPadding();
    const uint8 justification = column->justification;
    if (width != fLaidOutWidth) {
        // Starts again from the whole text, because an earlier pass may have wrapped it to another
        // width.
        text.SetText(RichText::Escape(fText.String()));
        text.Measure(&fTextWidth, &fTextHeight);
        // A text 90 wide that starts at 20 does not fit a frame of 100, so it is wrapped to the
        // remaining 80.
        if (float(fTextWidth) + textLeft > width) {
            text.WrapToWidth(int32(width - textLeft), justification != 0, false);
            text.Measure(&fTextWidth, &fTextHeight);
        }
        fLaidOutWidth = width;
    }
    float x = frame.left + textLeft;
    if (justification == 1)
        x = frame.right - padding - float(fTextWidth);
    else if (justification != 0)
        x = frame.left + textLeft + std::floor((width - padding - textLeft - float(fTextWidth)) / 2);
    text.Draw(&bitmap, PPoint(x, frame.top + TextTop()));

    if (fBarRatio != kNoBar) {
        // A negative ratio gives a bar of length 0. In a frame 104 wide a ratio of 0.25 gives 25.
        const float length = std::floor((width - 4) * std::max(fBarRatio, 0.0f));
        DrawBar(bitmap, float(fTextHeight), length, UIColorManager::Get()->GetColor(column->barColor), 0);
    }
}

void UITag::HelpTextAt(PPoint)
{
    if (Entry() != nullptr)
        SetHelpElement(CreateFileHelpElement(Entry()));
}
