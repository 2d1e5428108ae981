// Five stars for an integer rating.
#include "browser/UIRating.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows and edits a whole-number rating from 0 to 5, where 0 means unrated. Draw lights each star
// whose number the value reaches, a press picks the star under the mouse, and the wheel moves by
// one. Both edits write through fValue and then call changed().
constexpr int32 kStars = 5;
constexpr uint32 kStarColors[3] = {kIconEditorLabelColor, kIconEditorSelectionActive, kIconEditorSelectionInactive};

} // namespace

// Also used by UIMultiRating, which passes its rating as a whole number.
PString RatingHelpText(int64 stars)
{
    return stars == 0 ? PString("Unrated") : PString::Format("%d-start rating", int32(stars));
}

UIRating::UIRating(int64* value, bool editable, bool mixed, ChangeFunction change)
    : UIIconValueEditor(value, 0, editable, mixed, std::move(change))
{
    fetchIcons('star', kStarColors);
    ResetPreferredSize();
}

UIRating::UIRating(int64 ownValue, bool editable) : UIRating(nullptr, editable, false, nullptr)
{
    fOwnValue = ownValue;
}

void UIRating::ResetPreferredSize()
{
    setPreferredSides(kStars);
}

void UIRating::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    for (int32 star = 1; star <= kStars; star++) {
        const IconIndex icon = fMixed ? kMixedIcon : (*fValue >= star ? kOnIcon : kOffIcon);
        drawIcon(bitmap, icon, frame.left + float((star - 1) * fSide), frame.top);
    }
}

void UIRating::MouseDown(PPoint point, uint32 buttons, int32, uint32)
{
    if (!fEditable)
        return;
    // Stars count from 1: with a side of 16, a press 40 pixels in gives floor(2.5) + 1 = 3. The
    // clamp below keeps a press at the edge within 1 to 5, so only another button combination sets
    // 0.
    const int64 star = int64(std::floor((point.x - Frame().left) / float(fSide))) + 1;
    *fValue = buttons == 1 ? std::clamp<int64>(star, 1, kStars) : 0;
    changed();
}

void UIRating::MouseWheel(PPoint, float delta, uint32)
{
    if (!fEditable)
        return;
    fMixed = false;
    // At the end of the range nothing is changed or reported. Only the limit in the wheel's
    // direction is tested, so a stored 7 can still step down to 6.
    if (delta >= 0 ? *fValue >= kStars : *fValue <= 0)
        return;
    *fValue += delta >= 0 ? 1 : -1;
    changed();
}

void UIRating::HelpTextAt(PPoint)
{
    SetHelpText(fEditable ? PString("Edit rating") : RatingHelpText(*fValue));
}
