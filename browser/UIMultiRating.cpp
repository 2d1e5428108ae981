// Five stars for a rating stored as a real number: a fraction fills part of a star.
#include "browser/UIRating.h"

#include <algorithm>
#include <cmath>

#include "core/Saturate.h"

namespace {

// Shows and edits a rating from 0 to 5 that may have a fraction. Draw paints five empty stars and
// then the full ones over them, cut off at the value. A press sets the rating from the mouse
// position, the wheel moves it by one star, and both report through changed(). Values outside the
// range are limited for display but stay stored until an edit.
constexpr double kStars = 5;
constexpr uint32 kStarColors[3] = {kIconEditorLabelColor, kIconEditorSelectionActive, kIconEditorSelectionInactive};

// NaN needs its own case because std::clamp would hand it back unchanged.
double shownStars(double value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, kStars);
}

} // namespace

UIMultiRating::UIMultiRating(double* value, bool editable, bool mixed, ChangeFunction change)
    : UIIconValueEditor(value, 0, editable, mixed, std::move(change))
{
    fetchIcons('star', kStarColors);
    ResetPreferredSize();
}

// Uses no outside variable and no change function; the rating is kept in fOwnValue.
UIMultiRating::UIMultiRating(double ownValue, bool editable) : UIMultiRating(nullptr, editable, false, nullptr)
{
    fOwnValue = ownValue;
}

void UIMultiRating::ResetPreferredSize()
{
    setPreferredSides(int32(kStars));
}

void UIMultiRating::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    for (int32 star = 0; star < int32(kStars); star++)
        drawIcon(bitmap, kOffIcon, frame.left + float(star * fSide), frame.top);

    // The full stars are cut at the value; the cut stays inside the clip in force.
    const PRect clip = bitmap.clip;
    const double filled = fMixed ? kStars : shownStars(*fValue);
    // With a side of 16 and a rating of 3.5 the cut is 56 pixels from the left, in the middle of
    // the fourth star. A mixed value fills all five.
    bitmap.clip.right = std::min(clip.right, frame.left + std::floor(float(fSide) * float(filled)));
    for (int32 star = 0; star < int32(kStars); star++)
        drawIcon(bitmap, fMixed ? kMixedIcon : kOnIcon, frame.left + float(star * fSide), frame.top);
    bitmap.clip = clip;
}

void UIMultiRating::MouseDown(PPoint point, uint32 buttons, int32, uint32)
{
    if (!fEditable)
        return;
    *fValue = buttons == 1 ? std::clamp(double(point.x - Frame().left) / fSide, 0.0, kStars) : 0;
    changed();
}

void UIMultiRating::MouseWheel(PPoint, float delta, uint32)
{
    if (!fEditable)
        return;
    fMixed = false;
    const double before = *fValue;
    double after = before;
    if (delta >= 0 && !(before >= kStars))
        after = before + 1;
    else if (delta < 0 && before > 0)
        after = before - 1;
    // Limits the step: 4.5 goes up to 5 and 0.5 goes down to 0. NaN becomes 0, and as NaN equals
    // nothing the test below lets that be stored.
    after = shownStars(after);
    if (after == before)
        return;
    *fValue = after;
    changed();
}

void UIMultiRating::HelpTextAt(PPoint)
{
    if (fEditable)
        SetHelpText(fMixed ? "Edit rating for multiple selection" : "Edit rating");
    else
        SetHelpText(RatingHelpText(TruncateToInt64(*fValue)));
}
