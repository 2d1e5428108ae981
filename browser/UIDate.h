// UIDate: the date editor: six number fields (year, month, day, hours, minutes, seconds)
// laid out in the order of a date format, editing a PackedTime held in a 64-bit variable
// whose upper 32 bits stay 0. It changes the variable and calls its owner's change
// function; it writes nothing else.
#pragma once

#include <functional>

#include "files/PackedTime.h"
#include "ui/UIElement.h"

// Belongs to its window's threads like every element.
class UIDate : public UIElement {
public:
    using ChangeFunction = std::function<void()>;

    // Edits *value (not owned; it must outlive the editor). A value of 0 becomes now.
    UIDate(int64* value, uint8 dateFormat, bool editable, bool mixed, ChangeFunction change);
    UIDate(int64 ownValue, uint8 dateFormat, ChangeFunction change, bool editable);

    PackedTime Value() const { return PackedTime(*fValue); }
    bool IsMixed() const { return fMixed; }
    // Adds a second set of fields bound to the same value, with another change function.
    void Rebuild(ChangeFunction change);

    // A new row (not a UIDate) of fields editing *value (not owned).
    static UIElement* CreateDateEditor(int64* value, uint8 dateFormat, ChangeFunction change, bool editable);
    // Adds the fields and their separators to the parent, by the date format.
    static void PrepareDateEditor(int64* value, UIElement* parent, uint8 dateFormat, ChangeFunction change,
        bool editable);

private:
    int64* fValue; // not owned, or the own value
    bool fEditable;
    bool fMixed;
    int64 fOwnValue = 0;
    uint8 fDateFormat;
    ChangeFunction fChange;
};

// The days of a month (1 to 12) in a year; 29 for February of a leap year. Month 0
// counts as January.
int32 DaysInMonth(int32 month, int32 year);
