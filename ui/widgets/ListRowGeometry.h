// ListRowGeometry: what the row kinds that draw themselves share: the strip a row draws in,
// the indent of its content, the font height its measures start from, placing its
// accessory, the text its filter reads, and the rule by which a row follows its text's
// size when the text changes.
#pragma once

#include "core/PString.h"
#include "core/PRect.h"

class PBitmap;
class PFont;
class UIListItem;

// Clips a row's drawing, while it lives, to the part of the row inside its list (and the
// bitmap's clip), then restores the clip.
class ListRowClip {
public:
    ListRowClip(PBitmap& bitmap, const UIListItem* row);
    ~ListRowClip();
    ListRowClip(const ListRowClip&) = delete;
    ListRowClip& operator=(const ListRowClip&) = delete;
    // Nothing of the row is visible: nothing is to be drawn.
    bool IsEmpty() const { return fEmpty; }

private:
    PBitmap& fBitmap;
    PRect fSaved;
    bool fEmpty;
};

// From the list's left edge to its right edge over the row's height; the row's own frame
// when it is in no list.
PRect ListRowStrip(const UIListItem* row);
// The colour (or colour token, resolved) of the row's background: the selected one when
// selected, else the normal one, shaded on odd rows.
uint32 ListRowBackground(const UIListItem* row, uint32 normal, uint32 selected);
// Depth x level indent + element indent of the row's list; 0 outside a list.
float ListRowIndent(const UIListItem* row);
// Ascent + descent + leading of the font (the default font when null).
float ListRowFontHeight(PFont* font);
// Sizes the row's accessory when it has not measured itself yet and moves it, without
// invalidating, to (left + offset x, top + offset y). Returns the accessory's right and
// bottom edge relative to the row's frame, (0, 0) without an accessory.
PPoint PlaceListRowAccessory(UIListItem* row, float left, float top);
// What the text filter reads of a row shown with the markup: escaped brackets are turned
// back into the '[' they show, so a name with brackets is found by what the user sees.
PString ListRowFilterText(const char* markup);
// When the row's flags hold UI_ALLOW_H_RESIZE or UI_ALLOW_V_RESIZE: measures the row,
// resizes it (invalidating) with the width or height replaced by the given text size, and
// lets its list compute its limits and lay out at its preferred size. Always invalidates
// the row.
void ResizeListRowToText(UIListItem* row, float textWidth, float textHeight);
