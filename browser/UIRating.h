// UIRating and UIMultiRating: five stars editing a rating from 0 ("unrated") to 5, as an
// integer or as a real number whose fraction fills part of a star. They change the value
// and call their owner's change function; they write nothing else.
#pragma once

#include "browser/UIIconValueEditor.h"

class UIRating : public UIIconValueEditor<int64> {
public:
    // value null: the element keeps its own.
    UIRating(int64* value, bool editable, bool mixed, ChangeFunction change);
    UIRating(int64 ownValue, bool editable);

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;
};

class UIMultiRating : public UIIconValueEditor<double> {
public:
    UIMultiRating(double* value, bool editable, bool mixed, ChangeFunction change);
    UIMultiRating(double ownValue, bool editable);

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;
};

// The help of a rating that cannot be edited: "Unrated" or "%d-start rating".
PString RatingHelpText(int64 stars);
