// What the filter of a column is, by its kind and tag type, and the attribute filter's
// choices and label.
#pragma once

#include "core/PString.h"
#include "files/FileHeaders.h"

enum class ColumnFilterKind { kNone, kAttributes, kSize, kText, kDate, kRating, kOnOff, kNumber };

// Content columns and tags of no known value type have no filter section.
ColumnFilterKind FilterKindOf(const FileHeaders::FileHeader& column);
// Files, Folders and integer tags keep their bounds in intValue1 and intValue2; other
// number filters in realValue1 and realValue2.
bool IsIntegerFilter(const FileHeaders::FileHeader& column);
// The conditions of the mask and values, or "Select" when they name no flag.
PString AttributeFilterLabel(const FileHeaders::FileHeader& column);
// Choice 0 ignores the flag, 1 asks it set, 2 asks it cleared.
void ApplyAttributeChoice(FileHeaders::FileHeader& column, uint32 flag, int32 choice);
