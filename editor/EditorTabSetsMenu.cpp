// PlimoEditor: the tab-sets panel of the top bar: the application's saved tab sets (opened
// in this window by a click or a drag resting on them, removed after a question), saving
// the window's tabs under a set's name or a new one, and "Display folder name only".
#include "editor/PlimoEditor.h"

#include <cmath>
#include <memory>
#include <vector>

#include "browser/ColumnPanelParts.h"
#include "browser/UIModernTabs.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorDragOverMenus.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using SavedSet = std::shared_ptr<TabSet>;

constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kEditable = 195;
constexpr size_t kListedDirectly = 10;
constexpr float kListWidth = 240;
constexpr float kListHeight = 232;
constexpr int32 kBeside = 0;

// "[b]name[/b]" and one indented line per tab; the texts escaped.
PString setHelpText(const TabSet& set)
{
    PString text = PString::Format("[b]%s[/b]\n", RichText::Escape(set.name.String()).String());
    for (const TabSet::TabInfo* tab : set.tabs) {
        text.Append("   ");
        text.Append(RichText::Escape(SpecialFolderTitle(tab->folder.String()).String()).String());
        text.Append("\n");
    }
    return text;
}

// Saves the window's tabs under the name: the window's set takes the name and a copy of
// it goes to the application, replacing a set of that name.
void saveTabsAs(PlimoEditor& editor, const PString& name)
{
    editor.tabs.name = name;
    editor.Services().AddTabSet(editor.tabs.Clone());
}

// Where the rows go: straight into the panel, or into a list in a scroll group.
struct SetRows {
    UIElement* panel;
    UIList* list = nullptr;
};

void addSetRow(PlimoEditor* editor, const SavedSet& set, const SetRows& rows)
{
    UIElement* row = NewPanelGroup(1, "tab_set_row");
    UIButton* open = NewMenuEntry(RichText::Escape(set->name.String()).String(), "Open saved tabs");
    open->SetHelpText(setHelpText(*set));
    // Opening the set closes the window's layers, with this button and its function.
    open->SetHandler([editor, set](UIButton*) {
        const SavedSet kept = set;
        editor->OpenTabSet(*kept);
    });
    open->SetDragHoverHandler(MenuDragHoverDelay(*editor), [editor, set](UIButton*) {
        const SavedSet kept = set;
        PlimoEditor* owner = editor;
        owner->OpenTabSet(*kept);
        CloseMenuAfterDragHover(*owner);
    });
    row->AddChild(open);

    const auto size = int32(std::floor(0.7f * FontManager::Get()->LineHeight(nullptr, nullptr)));
    auto listRow = std::make_shared<UIListItem*>(nullptr);
    UIButton* remove = NewPanelIconButton('clea', "Remove tab set", size, 0, [editor, set, row, rows, listRow](UIButton* button) {
            UIWindowBase* window = button->Window();
            if (window == nullptr)
                return;
            const PString question = PString::Format("Really delete tab set \"%s\"? ", set->name.String());
            if (window->AskYesNo("Delete tab set?", question.String()) != 0)
                return;
            editor->Services().DeleteTabSet(set->name.String());
            UIList* list = rows.list;
            UIElement* panel = rows.panel;
            UIListItem* listed = *listRow;
            UIElement* gone = row;
            UIWindowLocker locker(window, false);
            // Removing the row deletes this button and the function running now: locals only.
            if (list != nullptr) {
                list->RemoveItem(listed, false);
                list->Relayout(true);
            } else {
                panel->RequestLayout(0, PPoint());
                panel->RemoveChild(gone, true);
            }
        });
    remove->SetLabel(PString("Remove"), false);
    row->AddChild(remove);
    if (rows.list != nullptr)
        *listRow = rows.list->AddElementItem(row);
    else
        rows.panel->AddChild(row);
}

void addSetRows(PlimoEditor* editor, UIElement* panel, const std::vector<SavedSet>& sets)
{
    SetRows rows{panel};
    if (sets.size() > kListedDirectly) {
        rows.list = new UIList(0);
        rows.list->SetSpacing(0, 12, 2);
    }
    for (const SavedSet& set : sets)
        addSetRow(editor, set, rows);
    if (rows.list == nullptr)
        return;
    // The rows' own sizes would size the list again: its size is kept.
    rows.list->SetPreferredSize(kListWidth, kListHeight);
    rows.list->SetSizeLimits(kListWidth, kListWidth, kListHeight, kListHeight, 0, 0);
    panel->AddChild(new UIScrollGroup(2, "tabscroller", 0, 2, rows.list));
}

void openNewSetLayer(PlimoEditor* editor, UIMenuField* saveAs, UIElement* setsPanel)
{
    UIWindowBase* window = saveAs->Window();
    if (window == nullptr)
        return;
    UIElement* row = NewPanelGroup(1, "new_tab_set");
    auto* name = new UITextControl(200, kEditable);
    name->FixHeightToPreferred();
    row->AddChild(name);
    const auto size = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    row->AddChild(NewPanelIconButton('ch1O', "Save current tabs as preset", size,
        UIColorManager::Get()->GetColor(kLabelToken), [editor, name, setsPanel](UIButton* button) {
            UIWindowBase* owner = button->Window();
            const PString typed = name->Text();
            // A set without a name could never be stored: the layer stays for one.
            if (owner == nullptr || typed.IsEmpty())
                return;
            saveTabsAs(*editor, typed);
            const layer_id sets = owner->LayerIdContaining(setsPanel);
            ClosePanelOf(button);
            if (sets != 0 && owner->HasLayer(sets))
                owner->CloseLayer(sets, true, true);
        }));
    window->OpenStandardModalLayer(saveAs->Frame(), kBeside, row, nullptr, 0, 0, nullptr, true);
}

void fillSaveAs(PlimoEditor* editor, UIMenuField* saveAs, UIElement* panel, UIPopUp* menu)
{
    menu->RemoveAllItems();
    for (const std::unique_ptr<TabSet>& set : editor->Services().CopyTabSets()) {
        const PString name = set->name;
        menu->AddItem(new UIMenuItem(name.String(), [editor, saveAs, name](UIMenuItem*) {
            saveTabsAs(*editor, name);
            ClosePanelOf(saveAs);
        }));
    }
    menu->AddSeparator();
    menu->AddItem(new UIMenuItem("New tabs preset...",
        [editor, saveAs, panel](UIMenuItem*) { openNewSetLayer(editor, saveAs, panel); }));
}

UIButton* newFolderNamesBox(PlimoEditor* editor)
{
    auto* box = new UIButton("Display folder name only",
        [editor](UIButton* button) {
            const bool namesOnly = button->Value() != 0;
            editor->tabs.value = (editor->tabs.value & ~1) | (namesOnly ? 1 : 0);
            if (UIModernTabs* strip = editor->tabStrip) {
                strip->ShowFullPaths(!namesOnly);
                strip->ResetScroll();
            }
        },
        false);
    box->SetValue((editor->tabs.value & 1) != 0 ? 1 : 0);
    box->SetHelpText("Select between displaying the full path or just a folder name in the tabs");
    return box;
}

} // namespace

UIElement* PlimoEditor::CreateTabsMenu()
{
    UIElement* panel = NewPanelGroup(2, "tab_sets_menu");
    panel->AddChild(NewPanelTitle("Tab Sets"));
    panel->AddChild(NewPanelGap(10));
    std::vector<SavedSet> sets;
    for (std::unique_ptr<TabSet>& set : fServices.CopyTabSets())
        sets.emplace_back(set.release());
    if (sets.empty())
        panel->AddChild(new UILabel("(No tab sets found)", nullptr, kLabelToken, false));
    else
        addSetRows(this, panel, sets);
    panel->AddChild(NewPanelSeparator());
    auto* saveAs = new UIMenuField(new UIPopUp(), UIMenuField::MENUFIELD_FULL_WIDTH_FACE);
    saveAs->SetLabel("Save tabs as...");
    saveAs->beforeOpenHandler = [this, saveAs, panel](UIPopUp* menu) { fillSaveAs(this, saveAs, panel, menu); };
    panel->AddChild(saveAs);
    panel->AddChild(NewPanelSeparator());
    panel->AddChild(newFolderNamesBox(this));
    return panel;
}

void PlimoEditor::InstallMenuBuilders()
{
    SetMenuBuilder(EditorMenu::TabSets, [](PlimoEditor* editor) { return editor->CreateTabsMenu(); });
    SetMenuBuilder(EditorMenu::NewTab, [](PlimoEditor* editor) { return editor->CreateAddTabMenu(); });
    SetMenuBuilder(EditorMenu::Favourites, [](PlimoEditor* editor) { return editor->CreateFavouritesMenu(); });
}
