// The File Types page's rows: what they stand for and their order.
#include "app/FileTypeRows.h"

#include <strings.h>

#include <algorithm>

#include "files/FileActionsAndIcon.h"
#include "ui/widgets/UIListItem.h"

namespace {

// Where the verb stands in its type's verbs; verbs a type does not hold go last.
size_t verbPosition(FileActionsAndIcon* type, FileAction* action)
{
    auto found = std::find_if(type->actions.begin(), type->actions.end(),
        [action](const std::unique_ptr<FileAction>& held) { return held.get() == action; });
    return size_t(found - type->actions.begin());
}

} // namespace

FileActionsAndIcon* RowFileType(UIListItem* row)
{
    return static_cast<FileActionsAndIcon*>(row->Data());
}

FileAction* RowFileAction(UIListItem* row)
{
    return static_cast<FileAction*>(row->UserData2());
}

void SetRowFileAction(UIListItem* row, FileAction* action)
{
    row->SetUserData2(action);
}

int FileTypesRowOrder(const void* first, const void* second)
{
    UIListItem* a = *static_cast<UIListItem* const*>(first);
    UIListItem* b = *static_cast<UIListItem* const*>(second);
    FileActionsAndIcon* typeA = RowFileType(a);
    FileActionsAndIcon* typeB = RowFileType(b);
    if (typeA != typeB) {
        const int order = strcasecmp(typeA->masks.String(), typeB->masks.String());
        if (order != 0)
            return order < 0 ? -1 : 1;
        // Two types of the same masks stay apart, each with its verbs.
        return typeA < typeB ? -1 : 1;
    }
    FileAction* actionA = RowFileAction(a);
    FileAction* actionB = RowFileAction(b);
    if (actionA == actionB)
        return 0;
    if (actionA == nullptr || actionB == nullptr)
        return actionA == nullptr ? -1 : 1;
    const size_t positionA = verbPosition(typeA, actionA);
    const size_t positionB = verbPosition(typeB, actionB);
    return positionA < positionB ? -1 : positionA > positionB ? 1 : 0;
}
