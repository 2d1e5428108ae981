// UIDuration: the duration editor: a text field showing a duration in seconds in a chosen
// unit (plain units, clock times, timecodes) and the pop-up of the ten units. It changes
// the bound value and calls its owner's change function; it writes nothing else.
#pragma once

#include <functional>

#include "ui/UIElement.h"

class UITextControl;
class UIUniversalController;

// Belongs to its window's threads like every element.
class UIDuration : public UIElement {
public:
    using ChangeFunction = std::function<void()>;

    // Edits *value (not owned; it must outlive the editor); with mixed the field reads
    // "<multiple values>" until the first edit.
    UIDuration(double* value, bool editable, bool mixed, ChangeFunction change);
    UIDuration(double ownValue, ChangeFunction change, bool editable);

    double Value() const { return *fValue; }
    int32 Unit() const { return fUnit; }
    bool IsMixed() const { return fMixed; }
    UITextControl* TextField() const { return fTextField; }
    UIUniversalController* UnitControl() const { return fUnitControl; }

    // Adds the text field and the unit pop-up; the unit becomes seconds when none was set.
    void PrepareDurationEditor(ChangeFunction change);

private:
    PString shownText() const;

    double* fValue; // not owned, or the own value
    bool fEditable;
    bool fMixed;
    double fOwnValue = 0;
    int32 fUnit = 0;
    UITextControl* fTextField = nullptr;          // owned by the group
    UIUniversalController* fUnitControl = nullptr; // owned by the group
    ChangeFunction fChange;
};
