// DatabaseUI: the list's row events: expansion kept in the group tree, records chosen and
// their properties asked for (messages to the owner's context), a group's records selected
// by a context click, and a group renamed in place.
#include <cstring>

#include "core/PMessage.h"
#include "draw/RichText.h"
#include "music/databases/Database2.h"
#include "music/databases/DatabaseUI.h"
#include "ui/values/FlyingTextEntry.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Turns list events into changes of record marks, messages and group renames. The list calls
// databaseui_item_hook_function, which finds the view in the list's user data and passes the event
// to HandleRowEvent. An expansion event only writes the rows' state into the group tree; the
// others first copy row selection into the records' marks and then act on the row at the index.
// Renaming runs in two stages: renameGroupRow opens the text field, and finishGroupRename later
// changes the database and rebuilds the rows.
enum : int32 {
    kRowInvoked = 1,
    kRowSelected = 2,
    kRowDeselected = 3,
    kRowContext = 4,
    kRowClickedAgain = 5,
    kRowsExpanded = 6,
};

// Shift, Ctrl or Alt.
constexpr uint32 kSelectionModifiers = 0x7;

// Groups whose rows belong to the phrase generators; they are never renamed.
bool isGeneratorGroup(const char* path)
{
    return std::strcmp(path, "Generators") == 0 || std::strcmp(path, "Generator Presets") == 0
        || std::strcmp(path, "\\Generators") == 0 || std::strcmp(path, "\\Generator Presets") == 0;
}

PRect rowFrame(UIListItem* row)
{
    PRect frame;
    // A row without a visible frame is located by the frame of its placed element.
    if (!row->VisibleFrame(&frame))
        frame = row->PlacedElement()->Frame();
    return frame;
}

} // namespace

void databaseui_item_hook_function(UIList* list, int32 event, int32 index)
{
    if (list == nullptr)
        return;
    if (auto* view = static_cast<DatabaseUI*>(list->UserData()))
        view->HandleRowEvent(event, index);
}

void DatabaseUI::HandleRowEvent(int32 event, int32 index)
{
    if (event == kRowsExpanded) {
        for (int32 i = 0; i < fList->CountItems(); ++i) {
            UIListItem* row = fList->ItemAt(i);
            // Record rows carry data and group rows do not; a negative id has no entry in the
            // group tree to write to.
            if (row->Data() != nullptr || row->GroupId() < 0)
                continue;
            if (Database2::GroupTreeEntry* entry = fDatabase->GetGroupTreeEntry(row->GroupId()))
                entry->shown = row->IsExpanded();
        }
        return;
    }
    // The records' marks follow their rows.
    int32 marked = 0;
    // Done before any message goes out, so a receiver that reads the marks sees the new selection.
    // The count tells the deselection case whether anything is still selected.
    for (int32 i = 0; i < fList->CountItems(); ++i) {
        UIListItem* row = fList->ItemAt(i);
        if (auto* record = static_cast<Record2*>(row->Data())) {
            record->marked = row->IsSelected();
            marked += record->marked ? 1 : 0;
        }
    }
    UIListItem* row = fList->ItemAt(index);
    auto* record = row != nullptr ? static_cast<Record2*>(row->Data()) : nullptr;
    const bool groupRow = row != nullptr && record == nullptr && row->GroupPath() != nullptr;
    switch (event) {
    case kRowInvoked:
        if (groupRow) {
            // Under another group template the row's path is not simply the records' group, so it
            // could not be handed to RenameGroup.
            if (!isGeneratorGroup(row->GroupPath()) && fGroupTemplate.Equals("{group}"))
                renameGroupRow(row);
            return;
        }
        [[fallthrough]];
    case kRowSelected:
    case kRowClickedAgain: {
        // Group rows end here too, as they have no record.
        if (fWhat == 0 || record == nullptr)
            return;
        PMessage message(fWhat);
        message.AddPointer("record", record);
        if ((fFlags & VIEW_SELECTED_FIELD) != 0)
            message.AddBool("selected", event != kRowInvoked);
        message.AddBool("invoked", event == kRowInvoked);
        send(&message);
        return;
    }
    case kRowDeselected:
        // A message without a record reports that the selection is now empty; nothing is sent
        // while other records stay selected.
        if (fWhat != 0 && marked == 0) {
            PMessage message(fWhat);
            send(&message);
        }
        return;
    case kRowContext:
        if (groupRow) {
            UIListItem* next = fList->ItemAt(index + 1);
            // The row below the group decides the direction: unselected means select the group's
            // records, selected means deselect them. It must be read before DeselectAll, which
            // would make the answer always select.
            const bool select = next != nullptr && !next->IsSelected();
            UIWindowBase* window = fList->Window();
            if (window == nullptr || (window->ModifierKeysNow() & kSelectionModifiers) == 0) {
                UnmarkAllItems();
                fList->DeselectAll();
            }
            selectGroupRecords(row->GroupPath(), select);
        } else if (record != nullptr) {
            requestProperties(row);
        }
        return;
    default:
        return;
    }
}

void DatabaseUI::requestProperties(UIListItem* row)
{
    UIWindowBase* window = fList->Window();
    const PRect frame = rowFrame(row);
    const float windowWidth = window != nullptr ? window->Bounds().Width() : frame.right;
    // Opens on the side with more room.
    const bool openLeft = windowWidth - frame.right < frame.left;
    PMessage message(kPropertiesWhat);
    message.AddPointer("record", row->Data());
    message.AddBool("openleft", openLeft);
    message.AddPoint("pos", PPoint(openLeft ? frame.left : frame.right, frame.top + float(int32(frame.Height() / 2))));
    send(&message);
}

void DatabaseUI::renameGroupRow(UIListItem* row)
{
    UIWindowBase* window = fList->Window();
    if (window == nullptr)
        return;
    // Copied because the callback runs later, when the row may have been deleted by a rebuild.
    const PString path(row->GroupPath());
    const char* lastLevel = std::strrchr(path.String(), '\\');
    const PString level(lastLevel != nullptr ? lastLevel + 1 : path.String());
    fRenameEntry->Open(window, rowFrame(row), level,
        [this, path](const FlyingTextEntry::Session& session, const PString& text, bool accepted) {
            if (accepted && !text.IsEmpty())
                session.IfPresent([&] { finishGroupRename(path, text); });
        });
}

void DatabaseUI::finishGroupRename(const PString& oldPath, const PString& newName)
{
    if (fDatabase->RenameGroup(oldPath.String(), newName.String()) != P_OK) {
        UIWindowBase::ShowErrorMessage(fList->Window(),
            PString::Format("The group cannot be renamed to \"%s\".", RichText::Escape(newName.String()).String())
                .String());
        return;
    }
    // Sorted whatever the last rebuild did, since the new name can move the group.
    RebuildItems(nullptr, true);
    RegenerateList();
    const char* lastLevel = std::strrchr(oldPath.String(), '\\');
    // Only the last level changes: "Drums\Kits" renamed to "Sets" keeps "Drums\" and becomes
    // "Drums\Sets".
    const PString newPath = lastLevel != nullptr
        ? PString(oldPath.String(), int32(lastLevel - oldPath.String() + 1)).Plus(newName.String())
        : newName;
    int32 exact = 0;
    // An inexact match is good enough here: the list then scrolls to the nearest ancestor that has
    // a row.
    if (UIListItem* row = FindGroupRow(newPath.String(), &exact))
        fList->ScrollToItem(row, 0);
}
