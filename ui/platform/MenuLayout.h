// Where the rows of a drawn pop-up menu lie and how one level of it is painted: the check
// column, the label, the shortcut text at the right and the arrow of a sub-menu. Row
// heights are the ones item frames are computed from before a menu opens.
#pragma once
#include <vector>
#include "core/PString.h"
#include "core/PRect.h"
#include "ui/platform/MenuViewport.h"

class PBitmap;
class UIMenuItem;
class UIPopUp;

// Made and used on the main thread while the caller of UIPopUp::Go waits, so the menu
// does not change underneath it.
class MenuLayout {
public:
    // The frame drawn around the rows.
    static constexpr int32 kBorder = MenuViewport::kBorder;

    struct Row {
        UIMenuItem* item; // not owned
        PRect frame;      // in the menu's own pixels, border included
        PString label;    // mnemonic markers removed, "&&" shown as "&"
        PString shortcut; // the text after the tab, or empty
    };

    explicit MenuLayout(UIPopUp* menu);

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    int32 CountRows() const { return int32(fRows.size()); }
    const Row& RowAt(int32 index) const { return fRows[size_t(index)]; }
    // The row under a point of the menu, or -1 (also on the border).
    int32 RowAtPoint(PPoint point) const;
    // Rows the user can choose or open: enabled and not separators.
    bool IsSelectable(int32 index) const;

    // Paints the part of the level the viewport shows, with its scroll arrows, into a
    // bitmap of Width() x view.Height() at (0, 0); highlighted is a row index or -1.
    void Draw(PBitmap& bitmap, int32 highlighted, const MenuViewport& view) const;

    // The label and shortcut a display label shows.
    static void SplitDisplayLabel(const char* displayLabel, PString* label, PString* shortcut);

private:
    std::vector<Row> fRows;
    int32 fWidth = 0;
    int32 fHeight = 0;
};
