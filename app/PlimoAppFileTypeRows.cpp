// PlimoApp: the rows of the open File Types page, which an editor window reaches too when
// it adds a verb. Without an open page every operation does nothing.
#include "app/FileTypeRows.h"
#include "app/PlimoApp.h"
#include "files/FileActionsAndIcon.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"

// Finds, adds, renames and removes the rows of file types and their actions in fFileTypesList. A
// row carries a type and an action, and that pair is its identity: a type's own row has a null
// action, an action's row has both. Adding a row must store both values, or a later lookup by
// FindFileTypesListRow would miss it.
UIListItem* PlimoApp::FindFileTypesListRow(FileActionsAndIcon* type, FileAction* action)
{
    if (fFileTypesList == nullptr)
        return nullptr;
    for (int32 i = 0; i < fFileTypesList->CountItems(); i++) {
        UIListItem* row = fFileTypesList->ItemAt(i);
        if (RowFileType(row) == type && RowFileAction(row) == action)
            return row;
    }
    return nullptr;
}

UIListItem* PlimoApp::AddFileTypesListRow(FileActionsAndIcon* type)
{
    if (fFileTypesList == nullptr)
        return nullptr;
    UIListItem* row = fFileTypesList->AddTextItem(type->GetListText().String());
    row->SetSelectable(true);
    row->SetData(type);
    // The null action tells the type's own row from its action rows, which hold the same type.
    SetRowFileAction(row, nullptr);
    row->SetGroupId(kFileTypeRowGroup);
    for (const std::unique_ptr<FileAction>& action : type->actions)
        AddFileTypesActionRow(action.get(), type, row, -1);
    return row;
}

UIListItem* PlimoApp::AddFileTypesActionRow(FileAction* action, FileActionsAndIcon* type, UIListItem* parent,
    int32 index)
{
    if (fFileTypesList == nullptr)
        return nullptr;
    UIListItem* row = fFileTypesList->AddTextItem(action->GetListText().String(), index, parent);
    row->SetData(type);
    SetRowFileAction(row, action);
    row->SetGroupId(kFileActionRowGroup);
    return row;
}

void PlimoApp::UpdateFileTypesListRow(FileActionsAndIcon* type)
{
    if (auto* row = dynamic_cast<UITextListItem*>(FindFileTypesListRow(type, nullptr)))
        row->SetText(type->GetListText().String());
}

void PlimoApp::RemoveFileTypesListRow(FileAction* action, FileActionsAndIcon* type)
{
    // A found row implies that the list exists, so the list needs no check of its own here.
    if (UIListItem* row = FindFileTypesListRow(type, action))
        fFileTypesList->RemoveItem(row, true);
}

void PlimoApp::RemoveFileTypeRow(FileActionsAndIcon* type)
{
    RemoveFileTypesListRow(nullptr, type);
}
