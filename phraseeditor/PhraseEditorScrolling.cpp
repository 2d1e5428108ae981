// PhraseEditorElement2: the user's vertical view (row zoom, scrolling by pixels or rows) and
// the wheel's smooth scrolling on the window's animation thread.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/PMutex.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

float rowHeightBelow(float h)
{
    if (h <= 0.25f)
        return 0.2f;
    if (h <= 0.5f)
        return 0.25f;
    if (h <= 1)
        return 0.5f;
    return h - 1;
}

float rowHeightAbove(float h)
{
    if (h <= 0.2f)
        return 0.25f;
    if (h <= 0.25f)
        return 0.5f;
    if (h <= 0.5f)
        return 1;
    return h + 1;
}

} // namespace

// Keeps the middle row in place: the rows move by half the change of visible rows.
void PhraseEditorElement2::ZoomRows(int32 steps)
{
    float h = userRowHeight >= 0 ? userRowHeight : rowHeight;
    for (int32 i = 0; i < std::abs(steps); ++i)
        h = steps < 0 ? rowHeightBelow(h) : rowHeightAbove(h);
    const float d = std::min(std::max(h, float(minRowHeight)), float(maxRowHeight));
    userRowHeight = d;
    const float height = Frame().Height();
    const float rowsAfter = height / d;
    const float rowsBefore = height / rowHeight;
    rowHeight = d;
    ScrollRowsByPixels(int32((rowsAfter - rowsBefore) * -0.5f * d));
}

void PhraseEditorElement2::ScrollRowsByPixels(int32 pixels)
{
    const float h = rowHeight;
    int32 rows = int32(float(pixels) / h);
    // Rows of less than a pixel keep no offset within a row.
    if (h >= 1) {
        const int32 whole = int32(h);
        const int32 rest = pixels - whole * rows;
        if (rest != 0) {
            rowPixelOffset -= rest;
            if (rest > 0) {
                while (rowPixelOffset < 0) {
                    rowPixelOffset += whole;
                    ++rows;
                }
            } else {
                rows -= rowPixelOffset / whole;
                rowPixelOffset %= whole;
            }
        }
    }
    const int32 before = userBottomRow;
    if (before == 0 || rows + before > kHighestBottomRow)
        rowPixelOffset = 0;
    const int16 bottom = int16(before < 0 ? rows + bottomNote : rows + before);
    if (bottom < 0) {
        userBottomRow = 0;
        rowPixelOffset = 0;
    } else {
        userBottomRow = std::min(bottom, kHighestBottomRow);
    }
    userRowHeight = h;
}

void PhraseEditorElement2::ScrollRows(int32 rows)
{
    const int16 bottom = int16((userBottomRow >= 0 ? userBottomRow : bottomNote) + rows);
    if (bottom < 0) {
        userBottomRow = 0;
        rowPixelOffset = 0;
    } else {
        userBottomRow = std::min(bottom, kHighestBottomRow);
    }
    userRowHeight = rowHeight;
}

// The wheel arrives on the main thread under the window lock and the animation thread runs
// its tasks under it too, so the animator's plain speed and carry are never raced.
void PhraseEditorElement2::StartScrollingAnimation(float direction)
{
    scrollAnimator.AddWheelImpulse(direction, Window(), [this](uint64) { return stepScrollAnimation(); });
}

bool PhraseEditorElement2::ApplyScrollSpeed()
{
    return scrollBySpeed(false);
}

bool PhraseEditorElement2::stepScrollAnimation()
{
    if (!scrollAnimator.Step())
        return false;
    return scrollBySpeed(true);
}

bool PhraseEditorElement2::scrollBySpeed(bool fromTask)
{
    UIWindowBase* window = Window();
    // A lock bound to another thread is skipped: the step goes on without it.
    PMutexLocker locker(window != nullptr ? window->WindowLock() : nullptr);
    const int32 offsetBefore = rowPixelOffset;
    const int16 bottomBefore = userBottomRow;
    const float wanted = scrollAnimator.Speed() + scrollAnimator.Carry();
    const float step = std::floor(wanted + 0.5f);
    scrollAnimator.SetCarry(wanted - step);
    ScrollRowsByPixels(int32(step));
    FitNoteRangeToPhrases();
    Invalidate();
    if (rowPixelOffset == offsetBefore && userBottomRow == bottomBefore) {
        // Outside its task a pending step is cancelled: it would outlive a deleted element.
        if (fromTask)
            scrollAnimator.Reset();
        else
            scrollAnimator.Stop();
        return false;
    }
    return true;
}
