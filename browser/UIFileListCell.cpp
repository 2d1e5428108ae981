// UIFileListCell: a cell's row, column and entry, its help bubble, and the text and bar
// drawing the cells share.
#include "browser/UIFileListCell.h"

#include <algorithm>
#include <cmath>

#include "browser/FileHelpElement.h"
#include "browser/UIFileListItem.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/DisplayPreferences.h"
#include "files/FileInfo.h"
#include "files/SignedSqrt.h"

namespace {

// Lays out and draws a cell's text and value bar, doing the work at the first drawing.
// DrawValueAndBar first has DrawCellText draw the text, then places the bar by the height it
// returns. The text object and its layout are kept between drawings and redone only after a change
// of width or a call of ForgetLayout. ResolveCellOptions and ValueBarRatio work out the options
// and the ratio such a drawing takes.
constexpr float kBarInset = 2;
constexpr float kBarHeight = 2;
constexpr float kShortestBar = 2;
constexpr float kPreferredSide = 16;

} // namespace

UIFileListCell::UIFileListCell()
    : UIElement(UI_SHOW_HELP_TEXT | UI_WILL_DRAW, 1, 64000, 1, 64000, -2, 0)
{
}

UIFileListCell::~UIFileListCell() = default;

UIFileListItem* UIFileListCell::Row() const
{
    return dynamic_cast<UIFileListItem*>(Parent());
}

void UIFileListCell::AttachedToParent()
{
    if (UIFileListItem* row = Row())
        fEntry = row->Entry();
}

void UIFileListCell::ResetPreferredSize()
{
    SetPreferredSize(kPreferredSide, kPreferredSide);
    ApplyLimits();
}

void UIFileListCell::HelpTextAt(PPoint)
{
    if (fText != nullptr && fEntry != nullptr)
        SetHelpElement(CreateFileHelpElement(fEntry));
}

const char* UIFileListCell::LaidOutText() const
{
    return fText ? fText->Text() : "";
}

RichText& UIFileListCell::TextObject()
{
    if (!fText) {
        UIFileListItem* row = Row();
        fText = std::make_unique<RichText>("", row != nullptr ? row->Font() : nullptr, RowTextColor());
    }
    return *fText;
}

uint32 UIFileListCell::RowTextColor() const
{
    const UIFileListItem* row = Row();
    return row != nullptr ? row->TextColor() : 0xFF000000;
}

float UIFileListCell::TextLeft() const
{
    const UIFileListItem* row = Row();
    return row != nullptr ? row->GetTextLeft(ColumnIndex()) : 0;
}

float UIFileListCell::TextTop() const
{
    const UIFileListItem* row = Row();
    return row != nullptr ? row->GetTextTop() : 0;
}

float UIFileListCell::DrawCellText(PBitmap& bitmap, const PString& text, bool rightJustified, uint32 color)
{
    RichText& object = TextObject();
    const PRect frame = Frame();
    const float width = frame.Width();
    const float left = TextLeft();
    // The text is looked at only in here, so a cell whose text changes at the same width must call
    // ForgetLayout first. With a width of 100, a left of 6 and a text 120 wide, 126 is over 100,
    // so the text is cut to 94. It is then measured again, because right-justified text is placed
    // by its final width.
    if (width != fLaidOutWidth) {
        object.SetText(text);
        object.Measure(&fTextWidth, &fTextHeight);
        if (float(fTextWidth) + left > width) {
            object.WrapToWidth(int32(width - left), rightJustified, false);
            object.Measure(&fTextWidth, &fTextHeight);
        }
        fLaidOutWidth = width;
    }
    object.SetColor(color);
    const UIFileListItem* row = Row();
    const float padding = row != nullptr ? row->TextPadding() : 0;
    const float x = rightJustified ? frame.right - padding - float(fTextWidth) : frame.left + left;
    object.Draw(&bitmap, PPoint(x, frame.top + TextTop()));
    return float(fTextHeight);
}

void UIFileListCell::DrawBar(PBitmap& bitmap, float textHeight, float length, uint32 color, int32 mode)
{
    const PRect frame = Frame();
    const float top = frame.top + TextTop() + textHeight;
    const float left = frame.left + kBarInset;
    // The shortest length gives a ratio of 0 a visible mark, whereas a negative ratio never gets
    // here from DrawValueAndBar.
    PBitmap::FillRect(bitmap, PRect(left, top, left + std::max(kShortestBar, length), top + kBarHeight), mode, color);
}

CellOptions ResolveCellOptions(const FileHeaders::FileHeader* column)
{
    static const FileHeaders::FileHeader kNewColumn;
    const FileHeaders::FileHeader& c = column != nullptr ? *column : kNewColumn;
    const DisplayPreferences& preferences = GetDisplayPreferences();
    CellOptions options;
    // The fields mark "follow the preference" in different ways: 0 for the two formats, a negative
    // number for the commas and the bytes unit, a flag bit for the folder sizes. A useCommas of 0
    // is thus the column's own choice and turns commas off even when the preference has them on.
    options.sizeFormat = c.sizeFormat != 0 ? c.sizeFormat : uint8(preferences.sizeFormat.load());
    options.commas = (c.useCommas < 0 ? preferences.sizeUseCommas.load() : c.useCommas) != 0;
    options.bytesUnit = (c.displayBytesUnit < 0 ? preferences.sizeUseBForBytes.load() : c.displayBytesUnit) != 0;
    const bool followsPreference = (c.displayFolderSizes & FileHeaders::kUsePreference) != 0;
    options.folderSizes = (followsPreference ? preferences.readFoldersSizes.load() : c.displayFolderSizes) != 0;
    options.dateFormat = c.dateFormat != 0 ? c.dateFormat : uint8(preferences.dateFormat.load());
    options.visualization = c.visualization;
    options.rightJustified = c.justification != 0;
    return options;
}

float ValueBarRatio(uint64 value, uint64 maximum, uint8 visualization)
{
    // Left in, the top bit would make the value negative once it is cast to int64 for the square
    // root.
    const uint64 complete = value & ~kSizeCachedBit;
    if (visualization == 0)
        return -1;
    if (visualization == 1)
        return maximum > 0 ? float(double(complete) / double(maximum)) : -1;
    // Square roots lengthen the bars of small values: 25 of 100 gives 5 / 10 = 0.5 here, but 0.25
    // on the linear scale.
    const int64 maximumRoot = SignedSqrt(int64(maximum & ~kSizeCachedBit));
    return maximumRoot > 0 ? float(double(SignedSqrt(int64(complete))) / double(maximumRoot)) : -1;
}

void UIFileListCell::DrawValueAndBar(PBitmap& bitmap, const PString& text, bool dimmed, bool rightJustified,
    float ratio, uint32 barColor)
{
    const uint32 color = dimmed ? WithAlpha(RowTextColor(), kDimmedAlpha) : RowTextColor();
    const float textHeight = DrawCellText(bitmap, text, rightJustified, color);
    if (ratio >= 0) {
        // The 4 is the bar's inset of 2 on both sides. At a width of 100 and a ratio of 0.25 the
        // bar is floor(96 * 0.25) = 24 long.
        const float length = std::floor((Frame().Width() - 4) * ratio);
        DrawBar(bitmap, textHeight, length, UIColorManager::Get()->GetColor(barColor), 0);
    }
}

