// UIFileListCell: the base of the elements a file list row shows under a column (size,
// date and count cells, the name cell, tag cells). It knows its row, its column and its
// entry, and draws the shared frame of a cell: a text shortened with "..." and justified
// by the column, and a 2-pixel bar under it.
#pragma once

#include <memory>

#include "core/PString.h"
#include "files/FileHeaders.h"
#include "ui/UIElement.h"

class RichText;
class UIFileListItem;
struct FileInfo;

// Belongs to its window's threads like its row: attached, drawn and asked for help under
// the window lock. Nothing is measured, formatted or looked up before the first Draw, so
// that rows out of view cost no more than their records.
class UIFileListCell : public UIElement {
public:
    UIFileListCell();
    ~UIFileListCell() override;

    // The row the cell lies in (its parent), or null while it lies in none.
    UIFileListItem* Row() const;
    // Set by the row when the cell is added.
    FileHeaders::FileHeader* Column() const { return static_cast<FileHeaders::FileHeader*>(UserData()); }
    int32 ColumnIndex() const { return Tag(); }
    // The row's entry, taken when the cell is attached to its row.
    FileInfo* Entry() const { return fEntry; }

    // Inline renaming and the batch rename tool; only the name cell does anything.
    virtual void StartEditing() {}
    virtual void RenameMultiple() {}

    // The text as last laid out (shortened where it did not fit); empty before the first
    // drawing.
    const char* LaidOutText() const;

    // Takes the row's entry; nothing else happens before the first drawing.
    void AttachedToParent() override;
    // 16 x 16, within the limits.
    void ResetPreferredSize() override;
    // Once drawn, the help bubble of the entry (its icon and help text).
    void HelpTextAt(PPoint point) override;

protected:
    // The cell's text object, made on first use with the row's font and text colour.
    RichText& TextObject();
    bool HasTextObject() const { return fText != nullptr; }
    // The text must be laid out again at the next drawing.
    void ForgetLayout() { fLaidOutWidth = -1; }
    // Lays the text out again when the cell's width changed since the last layout (cut
    // with "..." at its end, or at its start when right-justified, to what is left right
    // of GetTextLeft) and draws it in the colour; answers the text's height.
    float DrawCellText(PBitmap& bitmap, const PString& text, bool rightJustified, uint32 color);
    // The bar under the text, from 2 pixels inside the left edge, at least 2 pixels long.
    void DrawBar(PBitmap& bitmap, float textHeight, float length, uint32 color, int32 mode);
    // A value cell's drawing: the text (at half opacity when dimmed) and, for a ratio of 0
    // or more, a bar of that part of the width in the colour (a token or a value).
    void DrawValueAndBar(PBitmap& bitmap, const PString& text, bool dimmed, bool rightJustified, float ratio,
        uint32 barColor);
    // The text colour of the row's state, resolved; opaque black outside a row.
    uint32 RowTextColor() const;
    static uint32 WithAlpha(uint32 color, uint8 alpha) { return (color & 0x00FFFFFF) | (uint32(alpha) << 24); }
    static constexpr uint8 kDimmedAlpha = 0x80;
    float TextLeft() const;
    float TextTop() const;

private:
    FileInfo* fEntry = nullptr; // not owned
    std::unique_ptr<RichText> fText;
    float fLaidOutWidth = -1;
    int32 fTextWidth = 0;
    int32 fTextHeight = 0;
};

// A column's options with the preferences put in where the column follows them.
struct CellOptions {
    uint8 sizeFormat = 0;
    bool commas = false;
    bool bytesUnit = false;
    bool folderSizes = false;
    uint8 dateFormat = 0;
    uint8 visualization = 0;
    bool rightJustified = false;
};
// A null column has the options of a new column.
CellOptions ResolveCellOptions(const FileHeaders::FileHeader* column);

// How long a value's bar is, as a part of the folder's maximum: none (-1) without a
// visualization or a maximum; 1 a linear scale, any other kind the square-root scale. The
// top bit of a value still being measured is left out.
float ValueBarRatio(uint64 value, uint64 maximum, uint8 visualization);
