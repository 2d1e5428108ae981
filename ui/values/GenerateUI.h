// Settings controls made from descriptions: the integer value field of settings pages, and
// (through PreferenceCollectionItem::GenerateUI) the control each kind of setting gets.
#pragma once

#include "core/Types.h"
#include "ui/values/UIValueSelector.h"

// A button-style integer field of one line, its range, step, increment (default), format
// and unit set, with the help text, bound to the variable and showing its value.
UIValueSelector<int>* MakeIntValueSelector(int32* variable, int32 minimum, int32 maximum,
    int32 step, int32 increment, const char* format, const char* unit, const char* helpText);
