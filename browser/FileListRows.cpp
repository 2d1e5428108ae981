// The target rows of Alt-clicks on cells.
#include "browser/FileListRows.h"

#include "browser/UIFileListItem.h"
#include "ui/widgets/UIList.h"

// Collects rows in list order, with one selected item enough to narrow the result from all rows to
// the selected ones.
std::vector<UIFileListItem*> RowsOfAChangeForAll(const UIFileListItem* row)
{
    std::vector<UIFileListItem*> rows;
    UIList* list = row != nullptr ? row->List() : nullptr;
    if (list == nullptr)
        return rows;
    const bool selectedOnly = list->NthSelectedItem(0) != nullptr;
    for (int32 i = 0; i < list->CountItems(); i++) {
        auto* item = dynamic_cast<UIFileListItem*>(list->ItemAt(i));
        // A selected item of another kind still narrows the choice, though it is left out itself.
        if (item != nullptr && (!selectedOnly || item->IsSelected()))
            rows.push_back(item);
    }
    return rows;
}
