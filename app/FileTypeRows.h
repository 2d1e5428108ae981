// The rows of the File Types page's list: a type row (the type as its data) with one child
// row per verb (the type as its data, the verb as its second user data), and their order.
#pragma once

#include "core/Types.h"

class FileAction;
class FileActionsAndIcon;
class UIListItem;

enum : int32 {
    kFileTypeRowGroup = 1,
    kFileActionRowGroup = 2,
};

FileActionsAndIcon* RowFileType(UIListItem* row);
// Null for a type row.
FileAction* RowFileAction(UIListItem* row);
void SetRowFileAction(UIListItem* row, FileAction* action);

// For UIList::SortItems: rows of different types by the types' masks without ASCII case,
// a type's own row before its verb rows, its verb rows in the type's verb order.
int FileTypesRowOrder(const void* first, const void* second);
