// The File Types page: building it, its list handler and its buttons.
#include "app/FileTypesPage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "app/FileTypeRows.h"
#include "app/PlimoApp.h"
#include "core/PFile.h"
#include "draw/FontManager.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Shows the file types with their verbs as child rows and lets the user add, edit, reorder,
// remove, import and export them. The cache holds the types, each type owns its verbs, and the
// rows carry bare pointers to both, so rows and objects have to change together. Rows are made and
// looked up through the app, which is told which list is the page's. Editors write into the
// objects directly, and a callback refreshes the row once the editor closes. The shared fAlive
// flag, cleared on detaching and on destruction, stops such callbacks from touching a page that is
// gone.
constexpr uint32 kPageToken = 0xf00000;
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kHoverToken = 0xa30000;
// Deselecting on an empty click, dragging, drops and reordering; several rows can be
// selected for "Remove".
constexpr uint32 kListOptions = LIST_DESELECT_ON_EMPTY_CLICK | LIST_DRAGGABLE | LIST_DROPS | LIST_REORDER;
// Selection changes, clicks and empty clicks.
constexpr uint32 kListEvents = 0x19F;
// The events above without the lowest bit, 0x19F less 0x1, so an event of that bit alone does not
// refresh the buttons.
constexpr uint32 kButtonEvents = 0x19E;
constexpr const char* kDefinitionFiles = "Plimo File Type Files (*.txt):*.txt:All Files:*.*";
constexpr float kAnchorWidth = 64;

UIElement* newRow()
{
    auto* row = new UIElement(1, "row", 0, 0);
    row->SetSpacing(UIScale(0.5f));
    return row;
}

// Minimum and maximum width are both the given width, so the layout can neither stretch nor shrink
// the gap.
UIElement* newGap(float width)
{
    return new UIElement(PRect(0, 0, width, 1), "gap", 0, width, width, 1, 1, 0, 0);
}

UIButton* newPushButton(const char* label, const char* help, UIButtonHandler handler)
{
    auto* button = new UIButton(label, std::move(handler));
    button->SetHelpText(help);
    return button;
}

UIButton* newIconButton(const char* name, int32 icon, const char* help, UIButtonHandler handler)
{
    const float size = FontManager::Get()->LineHeight(nullptr, nullptr) * 0.75f;
    auto* button = new UIButton("", std::move(handler));
    button->SetName(name);
    button->SetIconButton(icon, icon, true, help, int32(size), 0.8f, 0, 0);
    button->SetRoundHighlight(kHoverToken, int32(size / 2), false);
    button->SetFaceColor(0);
    return button;
}

// The range check also catches 0, which strchr would otherwise find as the string's terminator.
// Bytes from 0x80 up pass, so UTF-8 letters are not replaced.
bool isUnsafeInFileName(unsigned char c)
{
    return c < 0x20 || c == 0x7f || std::strchr("\"*/:<>?\\`|", c) != nullptr;
}

} // namespace

FileTypesPage::FileTypesPage(PlimoApp& app)
    : UIColorBox(kPageToken, 0), fApp(app), fCache(app.GetContentCache())
{
    SetName("file_types_page");
    SetGroupType(2);
    SetMargins(8, 8, 8, 8);
    fSizeGrip = true;
    // Built before the list exists, which works because the button handlers read fList only when
    // pressed.
    buildTopRow();

    fList = new UIList(kListOptions);
    fList->SetSizeLimits(400, 64000, 200, 64000, 1, 1);
    auto* scroller = new UIScrollGroup(0, "prefscroller", 0, 2, fList);
    AddChild(scroller);
    // Has to come before fillRows, whose rows are added through the app without naming a list.
    fApp.SetFileTypesList(fList);
    fList->Subscribe(this, kListEvents, [this](Publisher*, uint32 events, void*, int32 index) {
        if ((events & kButtonEvents) != 0)
            updateButtons();
        // The buttons follow a wider set of events than the editor, which opens on these three
        // only.
        if ((events & (LIST_EVENT_CHANGED | LIST_EVENT_SELECTED | LIST_EVENT_RECLICKED)) == 0)
            return;
        UIListItem* row = fList->ItemAt(index);
        // A row that the click has just deselected opens nothing; a change event opens its row
        // whether selected or not.
        if (row != nullptr && (row->IsSelected() || (events & LIST_EVENT_CHANGED) != 0))
            openRow(row, rowAnchor(row));
    });
    fList->SetReorderHandler([this](TList<UIListItem*>* rows, int32) {
        // One dragged row is enough, because reorderVerbs puts all verbs of its type in the order
        // of the rows.
        if (rows != nullptr && rows->Count() > 0)
            reorderVerbs(rows->ItemAt(0));
    });

    // Rows are added in the cache's order, so the types are sorted before the list is filled.
    fCache->SortFileTypesByMasks();
    fillRows(false);
    buildButtonRow();
    // Needs the list and all three buttons, hence its place at the end.
    updateButtons();
}

// Repeats what detaching does, for a page destroyed without having been in a window.
FileTypesPage::~FileTypesPage()
{
    unregister();
}

void FileTypesPage::AttachedToWindow()
{
    UIColorBox::AttachedToWindow();
    // Undoes an earlier detaching: the same page can return to a window and has to accept
    // callbacks and be the app's list again.
    fAlive->store(true);
    fApp.SetFileTypesList(fList);
}

void FileTypesPage::DetachedFromWindow()
{
    // Runs before the base class detaches, so callbacks are already shut off by then.
    unregister();
    UIColorBox::DetachedFromWindow();
}

void FileTypesPage::unregister()
{
    fAlive->store(false);
    // The app may by now hold the list of another page, which must stay registered.
    if (fApp.FileTypesList() == fList)
        fApp.SetFileTypesList(nullptr);
}

void FileTypesPage::buildTopRow()
{
    UIElement* row = newRow();
    auto* showAllBox = new UIButton("Show all", [this](UIButton* box) { showAll(box->Value() != 0); }, false);
    showAllBox->SetHelpText("Show all file types, even the ones without verbs");
    UIElement::AddChildren5(row,
        newIconButton("collapse_all_button_", 'lsv^', "Collapse All", [this](UIButton*) { fList->CollapseAll(); }),
        newIconButton("expand_all_button_", 'ls^v', "Expand All", [this](UIButton*) { fList->ExpandAll(); }),
        showAllBox, newGap(UIScale(1) * 3),
        new UILabel("['info'] Note: [m]Plimo[/m] uses its own file associations and verbs that are easy to set up.",
            nullptr, kLabelToken, false));
    AddChild(row);
}

void FileTypesPage::buildButtonRow()
{
    UIElement* row = newRow();
    row->AddChild(newPushButton("Add file type",
        "Click to add a new file type\n\nAdd verbs to a specific file by including the file or folder name,\n"
        "without wildcards, e.g. 'reaper.exe'[b]",
        [this](UIButton*) { addFileType(); }));
    fAddVerbButton = newPushButton("Add verb", "Click to add a new verb to a file type", [this](UIButton*) { addVerb(); });
    fRemoveButton = newPushButton("Remove", "Click to remove a file type or verb", [this](UIButton*) { removeSelected(); });
    fExportButton = newPushButton("Export all as text",
        "Export file types as a text file, or just the currently selected file.", [this](UIButton*) { exportText(); });
    UIElement::AddChildren5(row, fAddVerbButton, fRemoveButton, newGap(UIScale(1) * 2),
        newPushButton("Import text",
            "Import file types from a text file\nexported earlier or edited in a text editor.",
            [this](UIButton*) { importText(); }),
        fExportButton);
    AddChild(row);
}

// Makes a file name from the first mask: "*.jpg;*.png" is cut to "*.jpg", loses "*." and becomes
// "JPG.txt". A path such as "/opt/a" becomes "_OPT_A.txt", and a bare "*" becomes "_.txt".
PString FileTypesPage::ExportFileName(const char* masks)
{
    std::string name(masks);
    name = name.substr(0, name.find(';'));
    if (name.rfind("*.", 0) == 0) {
        // The search resumes at the same index because the erase moves the following text there;
        // "*.tar.*.gz" ends up as "tar.gz".
        for (size_t at = name.find("*."); at != std::string::npos; at = name.find("*.", at))
            name.erase(at, 2);
    }
    for (char& c : name) {
        if (isUnsafeInFileName(static_cast<unsigned char>(c)))
            c = '_';
        else
            c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return PString((name + ".txt").c_str());
}

void FileTypesPage::fillRows(bool all)
{
    // Held over the whole loop, so that the count and the indices stay valid while rows are added.
    std::lock_guard<std::recursive_mutex> locker(fCache->FileTypesLock());
    for (int32 i = 0; i < fCache->CountFileTypes(); i++) {
        FileActionsAndIcon* type = fCache->FileTypeAt(i);
        if (all || type->enabled)
            fApp.AddFileTypesListRow(type);
    }
}

// Fits the three buttons to the first selected row: none, a type or a verb. "Add verb" turns into
// "Duplicate verb" on a verb row, matching the branch addVerb takes.
void FileTypesPage::updateButtons()
{
    UIListItem* selected = fList->NthSelectedItem(0);
    fAddVerbButton->SetEnabled(selected != nullptr);
    fRemoveButton->SetEnabled(selected != nullptr);
    const bool verbRow = selected != nullptr && RowFileAction(selected) != nullptr;
    fExportButton->SetLabel(selected != nullptr ? "Export selected file type as text" : "Export all as text");
    fAddVerbButton->SetLabel(verbRow ? "Duplicate verb" : "Add verb");
    fRemoveButton->SetLabel(selected == nullptr ? "Remove" : verbRow ? "Remove verb" : "Remove file type");
    // The new labels differ in width, so the old preferred sizes are dropped before the row is
    // laid out again.
    for (UIButton* button : {fAddVerbButton, fRemoveButton, fExportButton})
        button->ResetPreferredSize();
    // The constructor calls this before the page is in a window, when there is nothing to lay out
    // yet.
    if (Window() != nullptr && fExportButton->Parent() != nullptr)
        fExportButton->Parent()->RequestLayout(0, PPoint());
}

// Uses a strip 64 wide at the row's left end instead of the full width, so the editor opens near
// the start of the text.
PRect FileTypesPage::rowAnchor(UIListItem* row) const
{
    const PRect frame = row->PlacedElement()->Frame();
    return PRect(frame.left, frame.top, frame.left + kAnchorWidth, frame.bottom);
}

// Takes over the editor: it goes to the window's modal layer, or is deleted when the page has no
// window. In the second case closed is never called.
void FileTypesPage::openEditor(UIElement* editor, PRect anchor, std::function<void()> closed)
{
    UIWindowBase* window = Window();
    if (window == nullptr) {
        delete editor;
        return;
    }
    const layer_id layer = window->OpenStandardModalLayer(anchor, SIDE_BELOW, editor, nullptr, MODAL_NO_BUTTONS, 0,
        nullptr, true);
    // The callback holds its own copy of the shared flag, since it may run after the page and its
    // fAlive member are gone; closed uses the page and may run only while the flag is true.
    ElementAlive alive = fAlive;
    window->SetLayerCallback(layer, [alive, closed](layer_id) {
        if (alive->load())
            closed();
    });
}

void FileTypesPage::openRow(UIListItem* row, PRect anchor)
{
    FileActionsAndIcon* type = RowFileType(row);
    FileAction* action = RowFileAction(row);
    UIElement* editor = action != nullptr ? fApp.PrepareEditActionElement(action) : fApp.PrepareEditFileTypeElement(type);
    openEditor(editor, anchor, [this, type, action] {
        // The row is looked up afresh by type and verb instead of being captured, as the list may
        // have been refilled meanwhile; without a match the cast gives null and no text is set.
        if (auto* row = dynamic_cast<UITextListItem*>(fApp.FindFileTypesListRow(type, action)))
            row->SetText(action != nullptr ? action->GetListText().String() : type->GetListText().String());
        // An edited type counts as enabled, so it stays listed when "Show all" is off.
        type->enabled = true;
    });
}

void FileTypesPage::sortRows()
{
    fList->SortItems(FileTypesRowOrder);
}

void FileTypesPage::selectAlone(UIListItem* row)
{
    fList->DeselectAll();
    fList->SelectItemAt(fList->IndexOf(row), false);
    fList->ScrollToItem(row, 0);
    updateButtons();
}

void FileTypesPage::addFileType()
{
    auto made = std::make_unique<FileActionsAndIcon>();
    // Taken before the move below, which leaves made empty; the row, the editor and the callback
    // all use this pointer.
    FileActionsAndIcon* type = made.get();
    type->SetMasks(PString("*"));
    type->description = "New file type";
    type->enabled = true;
    type->icon = IconRepresentation(IconRepresentation::kShellIcon, 0, "*", 0);
    fCache->AddFileType(std::move(made));
    UIListItem* row = fApp.AddFileTypesListRow(type);
    // Sorting comes before selecting and anchoring, so the scroll and the editor go to the row's
    // final place.
    sortRows();
    selectAlone(row);
    UIElement* editor = fApp.PrepareEditFileTypeElement(type);
    openEditor(editor, rowAnchor(row), [this, type] {
        fCache->FileTypesChanged();
        fApp.UpdateFileTypesListRow(type);
        type->enabled = true;
        // The masks, which decide the order, may have been edited from "*" to something else, so
        // the row can have a new place and is scrolled to again.
        sortRows();
        if (UIListItem* row = fApp.FindFileTypesListRow(type, nullptr))
            fList->ScrollToItem(row, 0);
    });
}

// Does one of two things: on a verb row it duplicates that verb right below it, on a type row it
// appends a new verb and opens its editor.
void FileTypesPage::addVerb()
{
    UIListItem* selected = fList->NthSelectedItem(0);
    if (selected == nullptr || RowFileType(selected) == nullptr)
        return;
    FileActionsAndIcon* type = RowFileType(selected);
    FileAction* original = RowFileAction(selected);
    auto& actions = type->actions;
    if (original != nullptr) {
        auto at = std::find_if(actions.begin(), actions.end(),
            [original](const std::unique_ptr<FileAction>& held) { return held.get() == original; });
        if (at == actions.end())
            return;
        auto copy = std::make_unique<FileAction>(*original);
        copy->label.Append(" copy");
        FileAction* duplicate = copy.get();
        // Inserting may move the vector's pointers but not the verbs themselves, so the verb
        // pointers in the other rows stay valid.
        actions.insert(at + 1, std::move(copy));
        UIListItem* typeRow = selected->ParentItem();
        // One past the original among the type's child rows, the same place the copy took in the
        // vector.
        fApp.AddFileTypesActionRow(duplicate, type, typeRow, fList->ChildIndex(selected, typeRow) + 1);
        fApp.UpdateFileTypesListRow(type);
        return;
    }
    auto made = std::make_unique<FileAction>();
    made->label = "New verb";
    made->arguments = "{file}";
    FileAction* action = made.get();
    actions.push_back(std::move(made));
    // A type that has just gained a verb is enabled, so a later refill without "Show all" still
    // lists it.
    type->enabled = true;
    UIListItem* row = fApp.AddFileTypesActionRow(action, type, selected, -1);
    selectAlone(row);
    openEditor(fApp.PrepareEditActionElement(action), rowAnchor(row), [this, type, action] {
        if (auto* row = dynamic_cast<UITextListItem*>(fApp.FindFileTypesListRow(type, action)))
            row->SetText(action->GetListText().String());
        fApp.UpdateFileTypesListRow(type);
        type->enabled = true;
    });
}

void FileTypesPage::removeSelected()
{
    // What each selected row stands for is read before any goes: a type's row takes its verb
    // rows with it.
    std::vector<std::pair<FileActionsAndIcon*, FileAction*>> chosen;
    for (UIListItem* row : fList->GetSelectedItems())
        chosen.emplace_back(RowFileType(row), RowFileAction(row));
    // These pointers are only compared from here on, never followed, because the types behind them
    // are already removed.
    std::vector<FileActionsAndIcon*> removedTypes;
    for (const auto& [type, action] : chosen) {
        // A verb whose type went earlier in this pass went with it.
        if (std::find(removedTypes.begin(), removedTypes.end(), type) != removedTypes.end())
            continue;
        if (action == nullptr) {
            // The row goes first, while the type it points to still exists.
            fApp.RemoveFileTypeRow(type);
            removedTypes.push_back(type);
            fCache->RemoveFileType(type);
            continue;
        }
        fApp.RemoveFileTypesListRow(action, type);
        // This destroys the verb, so its row had to be removed above and action must not be used
        // afterwards.
        std::erase_if(type->actions, [removed = action](const std::unique_ptr<FileAction>& held) { return held.get() == removed; });
        fApp.UpdateFileTypesListRow(type);
    }
    fList->Publisher::Notify(LIST_EVENT_EMPTY_CLICK, -1);
}

void FileTypesPage::showAll(bool all)
{
    fApp.SetShowAllFileTypes(all ? 1 : 0);
    UIWindowLocker locker(Window());
    // Layout stays off while the rows are replaced, so it is not worked out again for each one.
    fList->EnableLayout(false);
    fList->DeleteAllItems();
    fillRows(all);
    fList->EnableLayout(true);
    // Deleting the rows also ended the selection the buttons were showing.
    updateButtons();
}

// Carries the new row order over to the type's verbs. With verbs A, B, C and rows C, A, B, C moves
// from 2 to 0, after which A at 1 and B at 2 are already in place.
void FileTypesPage::reorderVerbs(UIListItem* dragged)
{
    UIListItem* typeRow = dragged->ParentItem();
    if (typeRow == nullptr)
        return;
    FileActionsAndIcon* type = RowFileType(typeRow);
    auto& actions = type->actions;
    size_t position = 0;
    // The list is flat: a type's verb rows follow its own row directly, and the first row of
    // another type ends them.
    for (int32 i = fList->IndexOf(typeRow) + 1; i < fList->CountItems(); i++) {
        UIListItem* row = fList->ItemAt(i);
        if (RowFileType(row) != type)
            break;
        FileAction* action = RowFileAction(row);
        auto at = std::find_if(actions.begin(), actions.end(),
            [action](const std::unique_ptr<FileAction>& held) { return held.get() == action; });
        // A row whose verb the type does not hold is passed over without using up a position.
        if (at == actions.end() || position >= actions.size())
            continue;
        const size_t from = size_t(at - actions.begin());
        if (from != position) {
            // The verb is moved out first, so the erase removes an empty pointer and not the verb.
            // position is below the old size, so it is still a valid place to insert after the
            // erase.
            std::unique_ptr<FileAction> moved = std::move(actions[from]);
            actions.erase(actions.begin() + long(from));
            actions.insert(actions.begin() + long(position), std::move(moved));
        }
        position++;
    }
}

void FileTypesPage::importText()
{
    const PString folder = ContentCache::FileTypesFolder();
    // Done before the dialog opens, which is to start in this folder.
    CreateDirectoryPath(folder.String());
    SettingsFileDialog dialog;
    dialog.folder = folder;
    dialog.title = "Import file type definitions";
    dialog.fileTypes = kDefinitionFiles;
    OpenSettingsFileDialog(dialog, Window(), fAlive, [this](const PString& path) {
        fCache->ImportFileActions_ReplaceMode(path.String());
        fList->EnableLayout(false);
        // The rows hold bare pointers to types, so after an import all of them are rebuilt from
        // the cache.
        fList->DeleteAllItems();
        fCache->SortFileTypesByMasks();
        // Lists the types that are not enabled too, whatever "Show all" says.
        fillRows(true);
        fList->EnableLayout(true);
        updateButtons();
    });
}

void FileTypesPage::exportText()
{
    const PString folder = ContentCache::FileTypesFolder();
    CreateDirectoryPath(folder.String());
    UIListItem* selected = fList->NthSelectedItem(0);
    // A verb row also carries its type, so selecting a verb exports the whole type; null stands
    // for no selection and exports all types.
    FileActionsAndIcon* type = selected != nullptr ? RowFileType(selected) : nullptr;
    SettingsFileDialog dialog;
    dialog.mode = UIFilePanel::MODE_SAVE;
    dialog.folder = folder;
    dialog.fileName = type != nullptr ? ExportFileName(type->masks.String()) : PString("FileTypesExported.txt");
    dialog.title = "Export file type definitions";
    dialog.fileTypes = kDefinitionFiles;
    // The type is fixed when the dialog opens, so a later change of selection does not alter what
    // is exported.
    OpenSettingsFileDialog(dialog, Window(), fAlive, [this, type](const PString& chosen) {
        PString path(chosen);
        // The dialog also offers "All Files", so the chosen name may lack the extension: "jpg" is
        // saved as "jpg.txt".
        if (!path.EndsWith(".txt"))
            path.Append(".txt");
        fCache->ExportFileActions(path.String(), type);
    });
}
