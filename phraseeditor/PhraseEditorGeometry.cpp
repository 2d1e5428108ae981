// PhraseEditorElement2: pixels to ticks, notes and strings and back, and the row layout.
#include <cmath>

#include "core/TickGrid.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/OptionalWindowLock.h"

namespace {

constexpr float kTicksPerQuarter = 256;
constexpr float kRhythmRowHeight = 19;
constexpr float kRhythmKeyColumnWidth = 14;
constexpr float kWideInset = 6;

} // namespace

// The key column and the wide inset come off the left side, so the right edge stays put. A frame
// at 10 that is 400 wide, with margin 4 and the 14 pixel column, gives left 28 and width 378.
// Either pointer may be null.
void PhraseEditorElement2::GetNoteAreaSpan(float* left, float* width) const
{
    const PRect bounds = Frame();
    float x = bounds.left + margin;
    float w = bounds.Width() - 2 * margin;
    if ((options & kOptionKeyColumn) != 0) {
        const float column = (options & kOptionRhythmView) != 0 ? kRhythmKeyColumnWidth : keyboardWidth;
        x += column;
        w -= column;
    }
    if ((options & kOptionWideInset) != 0) {
        x += kWideInset;
        w -= kWideInset;
    }
    if (left != nullptr)
        *left = x;
    if (width != nullptr)
        *width = w;
}

PRect PhraseEditorElement2::NoteAreaRect() const
{
    PRect rect = Frame();
    float left = 0;
    float width = 0;
    GetNoteAreaSpan(&left, &width);
    rect.top += margin;
    rect.bottom -= margin;
    rect.left = left;
    rect.right = left + width;
    return rect;
}

// The distance is rounded before the left edge is added, so spacing does not depend on a
// fractional edge. At zoom 40, 100 ticks past the start are 15.6 pixels, drawn at 16.
int32 PhraseEditorElement2::TickToX(int32 tick) const
{
    float left = 0;
    GetNoteAreaSpan(&left, nullptr);
    const float x = std::floor(float(tick - startTick) * zoom / kTicksPerQuarter + 0.5f);
    return int32(std::floor(x + left));
}

// The margin comes off twice here while TickToX adds only the left edge: a tick taken to x
// and back lands a pixel's worth early, as the drawing and the hit tests have always agreed.
int32 PhraseEditorElement2::XToTick(float x, int32 grid, bool floorToGrid, bool* clamped) const
{
    float left = 0;
    {
        // A mouse gesture on the job thread asks while the main thread lays the element out.
        OptionalWindowLock lock(EffectiveWindow());
        GetNoteAreaSpan(&left, nullptr);
    }
    // Left of the area the start tick is returned as it stands, without snapping to the grid.
    if (x < left + margin) {
        if (clamped != nullptr)
            *clamped = true;
        return startTick;
    }
    // With left 28, margin 4 and zoom 40, x = 72 is 40 pixels in, hence 10240 / 40 = 256 ticks
    // after the start.
    const int32 pixelTicks = int32((x - left - margin) * kTicksPerQuarter);
    int32 tick = int32(float(pixelTicks) / zoom + float(startTick));
    if (grid > 0)
        tick = floorToGrid ? FloorTickToGrid(tick, grid) : RoundTickToGrid(tick, grid);
    // Tested after snapping, since rounding can carry a tick past the end. The end tick itself
    // need not lie on the grid.
    const bool beyond = tick > endTick;
    if (beyond)
        tick = endTick;
    if (clamped != nullptr)
        *clamped = beyond;
    return tick;
}

int16 PhraseEditorElement2::YToNote(float y, bool strict) const
{
    return YToNoteWithLayout(y, strict, bottomNote, rowHeight, rowPixelOffset);
}

float PhraseEditorElement2::YToNoteExact(float y, bool strict) const
{
    const PRect bounds = Frame();
    if (strict && (y < bounds.top + margin || y > bounds.bottom - margin))
        return -1;
    // The fraction tells the height within the row: 25 pixels above the bottom line, with rows of
    // 10 and bottomNote 60, gives 62.5, where YToNote gives 62.
    return float(bottomNote) + (bounds.bottom - margin - float(rowPixelOffset) - y) / rowHeight;
}

// The layout comes in as arguments, so a caller can convert with a bottom note, row height and
// offset other than the current ones.
int16 PhraseEditorElement2::YToNoteWithLayout(float y, bool strict, int16 bottom, float height,
    int32 offset) const
{
    const PRect bounds = Frame();
    if (strict && (y < bounds.top + margin || y > bounds.bottom - margin))
        return -1;
    return int16(bottom + int32((bounds.bottom - margin - float(offset) - y) / height));
}

// A whole note number gives the lower edge of its row, as y grows downwards.
int32 PhraseEditorElement2::NoteToY(float note) const
{
    const PRect bounds = Frame();
    return int32(std::floor(bounds.bottom - margin - float(rowPixelOffset)
        - (note - float(bottomNote)) * rowHeight + 0.5f));
}

int32 PhraseEditorElement2::YToString(float y, bool clamp) const
{
    const int32 strings = TuningInForce().stringCount;
    const float firstLine = Frame().top + tabTopOffset;
    for (int32 i = 0; i < strings; ++i) {
        // String 0 lies on the lowest line: with six strings 12 pixels apart, string 5 is at
        // firstLine and string 0 is 60 below it. Halfway between two lines the lower index wins,
        // being tested first.
        const float line = firstLine + float(strings - i - 1) * stringSpacing;
        if (std::fabs(y - line) <= stringSpacing / 2)
            return i;
    }
    if (!clamp)
        return -1;
    return y <= firstLine ? strings - 1 : 0;
}

bool PhraseEditorElement2::HasReadableRows() const
{
    if (rowHeight <= 2 || (options & (kOptionRhythmView | kOptionLockedNotes)) != 0)
        return false;
    return displayKind != 100 && displayKind != 101;
}

void PhraseEditorElement2::ComputeRowLayout(float h)
{
    if ((options & kOptionRhythmView) != 0) {
        rowHeight = kRhythmRowHeight;
        return;
    }
    // Heights of a pixel or more become whole and smaller ones drop to fixed fractions: 7.8 gives
    // 7, 0.7 gives 0.5, and 0.1 is raised to 0.2.
    if (h >= 1)
        h = std::floor(h);
    else
        h = h >= 0.5f ? 0.5f : h >= 0.25f ? 0.25f : 0.2f;
    // Starting from the fitted range each time keeps the widening below from adding up over
    // repeated calls.
    topNote = fitTopNote;
    bottomNote = fitBottomNote;
    int32 rows = topNote - bottomNote + 1;
    rowHeight = std::min(float(maxRowHeight), h);
    const int32 height = int32(noteAreaHeight);
    if (rows < minimumRows && float(height) / rowHeight < float(minimumRows))
        rows = minimumRows;
    if ((options & kOptionCentreRows) != 0) {
        const int32 offset = int32(float(height) - float(rows) * rowHeight) >> 1;
        rowPixelOffset = offset;
        const int32 whole = int32(rowHeight);
        // The height test comes first in effect for the division: below one pixel whole is 0. For
        // 10 rows of 12 in 200 pixels the offset is 40, so three rows are added at each side and 4
        // pixels remain.
        if (rowHeight >= 1 && offset >= whole) {
            const int32 extra = offset / whole;
            bottomNote = int16(bottomNote - extra);
            topNote = int16(topNote + extra);
            rowPixelOffset = offset % whole;
        }
        return;
    }
    // Without centring, bottomNote alone moves, by half the spare rows: 200 pixels hold 16 rows of
    // 12, so 10 rows leave 6 and it drops by 3.
    if (rows > 0 && rowHeight != std::floor(float(height) / float(rows)))
        bottomNote = int16(bottomNote - ((int32(float(height) / rowHeight) - rows) >> 1));
}
