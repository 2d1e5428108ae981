// The part of a drawn menu level its window shows. A level no taller than the screen
// allows shows whole, as laid out. A taller one gets a window of the highest size allowed
// with a scroll arrow at its top and at its bottom, and shows a window-high band of its
// rows that the arrows, the wheel and the keys move.
//
// Window layout of a scrolling level, top to bottom: the border, the up arrow, the band
// of rows, the down arrow, the border. Content points are the level layout's own.
#pragma once
#include "core/PRect.h"

class MenuViewport {
public:
    static constexpr int32 kBorder = 1;
    static constexpr int32 kArrowHeight = 16;

    enum class Part { kRows, kUpArrow, kDownArrow };

    MenuViewport() = default;
    // contentHeight: the laid-out level, borders included; maxHeight: the most its window
    // may take (never less than room for the arrows and one row).
    MenuViewport(int32 contentHeight, int32 maxHeight);

    bool Scrolls() const { return fScrolls; }
    // The window's height.
    int32 Height() const { return fHeight; }
    int32 Offset() const { return fOffset; }
    int32 MaxOffset() const;
    bool CanScrollUp() const { return fOffset > 0; }
    bool CanScrollDown() const { return fOffset < MaxOffset(); }

    // Moves the band (kept within 0 to MaxOffset); true when it moved.
    bool ScrollTo(int32 offset);
    bool ScrollBy(int32 delta) { return ScrollTo(fOffset + delta); }
    // Scrolls the least that shows the content span [top, bottom) whole (its top when
    // the band is lower); true when it moved.
    bool Reveal(float top, float bottom);

    // Between window and content y.
    float ToWindow(float contentY) const;
    float ToContent(float windowY) const;
    // The window rows of the band: [BandTop, BandBottom).
    int32 BandTop() const;
    int32 BandBottom() const;
    // What a window y of the level shows.
    Part PartAt(float windowY) const;
    // The arrows' places in a window of that width (empty when the level does not scroll).
    PRect UpArrowFrame(int32 width) const;
    PRect DownArrowFrame(int32 width) const;

private:
    int32 fContentHeight = 0;
    int32 fHeight = 0;
    int32 fOffset = 0;
    bool fScrolls = false;
};
