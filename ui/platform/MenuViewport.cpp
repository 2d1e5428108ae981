// The shown band of a drawn menu level and its scroll arrows.
#include "ui/platform/MenuViewport.h"
#include <algorithm>
#include "ui/widgets/MenuMetrics.h"

MenuViewport::MenuViewport(int32 contentHeight, int32 maxHeight)
    : fContentHeight(contentHeight), fHeight(contentHeight)
{
    if (contentHeight <= maxHeight)
        return;
    fScrolls = true;
    // The floor leaves room for both borders, both arrows and one row, so the window may come out
    // taller than maxHeight.
    fHeight = std::max(maxHeight, 2 * (kBorder + kArrowHeight) + MenuMetrics::kItemHeight);
    // The floor can exceed the content. With a floor of 56 and a content of 50 the height becomes
    // 50, and the next line turns scrolling off again.
    fHeight = std::min(fHeight, contentHeight);
    fScrolls = fHeight < contentHeight;
}

int32 MenuViewport::MaxOffset() const
{
    if (!fScrolls)
        return 0;
    // The arrows cover 32 of the window: a content of 500 in a window of 300 scrolls up to 232,
    // where the band ends at content y 283 + 232 - 16 = 499, just above the bottom border.
    return fContentHeight - fHeight + 2 * kArrowHeight;
}

bool MenuViewport::ScrollTo(int32 offset)
{
    const int32 clamped = std::clamp(offset, 0, MaxOffset());
    if (clamped == fOffset)
        return false;
    fOffset = clamped;
    return true;
}

bool MenuViewport::Reveal(float top, float bottom)
{
    if (!fScrolls)
        return false;
    const float bandTop = ToContent(float(BandTop()));
    const float bandBottom = ToContent(float(BandBottom()));
    if (top < bandTop)
        return ScrollBy(int32(top - bandTop));
    // The smaller distance keeps the top of a tall span in sight. With a band of 1 to 267, a row
    // from 260 to 280 scrolls by min(13, 259) = 13.
    if (bottom > bandBottom)
        return ScrollBy(int32(std::min(bottom - bandBottom, top - bandTop)));
    return false;
}

float MenuViewport::ToWindow(float contentY) const
{
    // At offset 0, content y 1, just below the border, lands at 17, which is BandTop.
    return fScrolls ? contentY - float(fOffset) + float(kArrowHeight) : contentY;
}

float MenuViewport::ToContent(float windowY) const
{
    return fScrolls ? windowY + float(fOffset) - float(kArrowHeight) : windowY;
}

int32 MenuViewport::BandTop() const
{
    return fScrolls ? kBorder + kArrowHeight : 0;
}

int32 MenuViewport::BandBottom() const
{
    return fScrolls ? fHeight - kBorder - kArrowHeight : fHeight;
}

MenuViewport::Part MenuViewport::PartAt(float windowY) const
{
    // The border counts as part of the arrow beside it, so the window's outermost pixels scroll
    // too.
    if (fScrolls && windowY < float(BandTop()))
        return Part::kUpArrow;
    if (fScrolls && windowY >= float(BandBottom()))
        return Part::kDownArrow;
    return Part::kRows;
}

PRect MenuViewport::UpArrowFrame(int32 width) const
{
    if (!fScrolls)
        return PRect();
    return PRect(float(kBorder), float(kBorder), float(width - kBorder), float(BandTop()));
}

PRect MenuViewport::DownArrowFrame(int32 width) const
{
    if (!fScrolls)
        return PRect();
    return PRect(float(kBorder), float(BandBottom()), float(width - kBorder),
        float(fHeight - kBorder));
}
