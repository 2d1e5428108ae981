// UICheckTag: a check box for an on/off value, with a third, mixed look while it stands
// for several different values. It changes the value and calls its owner's change
// function; it writes nothing else.
#pragma once

#include "browser/UIIconValueEditor.h"

class UICheckTag : public UIIconValueEditor<int64> {
public:
    // value null: the element keeps its own.
    UICheckTag(int64* value, bool editable, bool mixed, ChangeFunction change);
    UICheckTag(int64 ownValue, bool editable);

    // Also ends the mixed look.
    void SetValue(int64 value);

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint) override {}

private:
    void toggle();
};
