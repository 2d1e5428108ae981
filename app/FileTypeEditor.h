// The file type editor's pieces that do not need a window: the attribute conditions menu
// and what a choice in it does.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class FileActionsAndIcon;
class UIPopUp;

// Empties the menu and adds, per attribute with a separator between two, its "Ignore",
// "When set" and "When cleared" items, marking the type's current state. Each item's value
// is the attribute's bit, plus 0x100000000 for "set" or 0x200000000 for "cleared".
void FillAttributeConditionsMenu(UIPopUp& menu, const FileActionsAndIcon& type);
// Applies a chosen item's value to the type's attribute mask and values.
void ApplyAttributeCondition(FileActionsAndIcon& type, uint64 value);
// The pop-up's label: the type's conditions, or "Select" without any.
PString AttributeConditionsLabel(const FileActionsAndIcon& type);
