// The filter kind of a column and the attribute filter's choices.
#include "browser/ColumnFilters.h"

#include "files/DisplayFormats.h"
#include "files/TagTypes.h"

// Decides which kind of filter a column gets and translates the attribute choices to and from the
// column's stored values. Built-in columns are settled by their kind alone. Custom tags leave the
// first switch and are settled by value type, where only integers also look at the subtype.
// IsIntegerFilter must agree with this choice, because it tells which pair of bounds a number
// filter uses.
ColumnFilterKind FilterKindOf(const FileHeaders::FileHeader& column)
{
    switch (column.kind) {
    case FileHeaders::kAttributes:
        return ColumnFilterKind::kAttributes;
    case FileHeaders::kSize:
    case FileHeaders::kSizeOnDisk:
        return ColumnFilterKind::kSize;
    case FileHeaders::kInfo:
    case FileHeaders::kName:
    case FileHeaders::kType:
    case FileHeaders::kPath:
        return ColumnFilterKind::kText;
    case FileHeaders::kCreated:
    case FileHeaders::kModified:
    case FileHeaders::kAccessed:
        return ColumnFilterKind::kDate;
    case FileHeaders::kFiles:
    case FileHeaders::kFolders:
        return ColumnFilterKind::kNumber;
    case FileHeaders::kCustomTag:
        break;
    default:
        return ColumnFilterKind::kNone;
    }
    // A floating-point tag is tested by its range, whatever its subtype.
    switch (column.TagValueType()) {
    case kTagInteger:
        switch (column.TagSubtype()) {
        case kTagSubtypeByteSize:
            return ColumnFilterKind::kSize;
        case kTagSubtypeDate:
            return ColumnFilterKind::kDate;
        case kTagSubtypeRating:
            return ColumnFilterKind::kRating;
        case kTagSubtypeOnOff:
            return ColumnFilterKind::kOnOff;
        default:
            return ColumnFilterKind::kNumber;
        }
    case kTagDouble:
        return ColumnFilterKind::kNumber;
    default:
        return ColumnFilterKind::kText;
    }
}

bool IsIntegerFilter(const FileHeaders::FileHeader& column)
{
    // Asks for the storage, not the editor: integer tags shown as dates, ratings or sizes count
    // too, while the built-in size columns answer false.
    return column.kind == FileHeaders::kFiles || column.kind == FileHeaders::kFolders
        || (column.IsCustomTag() && column.TagValueType() == kTagInteger);
}

PString AttributeFilterLabel(const FileHeaders::FileHeader& column)
{
    const PString conditions = FormatAttributeConditions(uint32(column.intValue1), uint32(column.intValue2), true);
    return conditions.IsEmpty() ? PString("Select") : conditions;
}

// intValue1 is the mask of flags to test and intValue2 the values wanted. For flag 4, choice 1
// sets the bit in both, choice 2 only in the mask, and choice 0 clears both.
void ApplyAttributeChoice(FileHeaders::FileHeader& column, uint32 flag, int32 choice)
{
    if (choice == 0) {
        // The flag is widened before it is inverted; inverting 32 bits first would also clear the
        // upper half of the value.
        column.intValue1 &= ~uint64(flag);
        column.intValue2 &= ~uint64(flag);
    } else {
        column.intValue1 |= flag;
        if (choice == 1)
            column.intValue2 |= flag;
        else
            column.intValue2 &= ~uint64(flag);
    }
}

