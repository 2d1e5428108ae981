// The check box of on/off tags.
#include "browser/UICheckTag.h"

// Shows an on/off value as one of three icons and flips it on a click or a wheel step. Presses and
// wheel steps both go through toggle, which reports through changed().
UICheckTag::UICheckTag(int64* value, bool editable, bool mixed, ChangeFunction change)
    : UIIconValueEditor(value, 0, editable, mixed, std::move(change))
{
    const uint32 onColor = editable ? kIconEditorSelectionActive : kIconEditorSelectionInactive;
    fIcons[kOffIcon] = GetIcon('ch0O', kIconEditorLabelColor, fSide, 0);
    fIcons[kOnIcon] = GetIcon('ch1O', onColor, fSide, 0);
    // The same icon as the on state, told apart by the inactive colour.
    fIcons[kMixedIcon] = GetIcon('ch1O', kIconEditorSelectionInactive, fSide, 0);
    ResetPreferredSize();
}

UICheckTag::UICheckTag(int64 ownValue, bool editable) : UICheckTag(nullptr, editable, false, nullptr)
{
    fOwnValue = ownValue;
}

void UICheckTag::SetValue(int64 value)
{
    fMixed = false;
    UIIconValueEditor::SetValue(value);
}

void UICheckTag::ResetPreferredSize()
{
    setPreferredSides(1);
}

void UICheckTag::Draw(PBitmap& bitmap, PRect)
{
    // The mixed look takes precedence over the value.
    drawIcon(bitmap, fMixed ? kMixedIcon : (*fValue != 0 ? kOnIcon : kOffIcon), Frame().left, Frame().top);
}

// Flips only the lowest bit: 0 becomes 1 and 1 becomes 0.
void UICheckTag::toggle()
{
    if (!fEditable)
        return;
    *fValue ^= 1;
    changed();
}

void UICheckTag::MouseDown(PPoint, uint32, int32, uint32)
{
    toggle();
}

// Each wheel event flips the value once, whatever its direction or size.
void UICheckTag::MouseWheel(PPoint, float, uint32)
{
    toggle();
}
