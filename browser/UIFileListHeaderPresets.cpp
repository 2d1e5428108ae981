// The column presets panel: the application's presets to apply (the user's own with a
// Remove button, then the folder sections), "Save columns as..." with "New columns
// preset...", and the tab's "Display path selector"; and applying a preset to the header.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/DataFileName.h"
#include "app/FolderSections.h"
#include "app/PlimoApp.h"
#include "app/TabSet.h"
#include "browser/ColumnPanelParts.h"
#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/FolderSettings.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using Preset = std::shared_ptr<FolderSettings>;

// Builds the presets panel and makes the header's columns match a chosen preset.
// PrepareColumnsMenu lists the presets as buttons that run ApplyPreset and then the owner's
// callbacks, and adds a menu for saving that is refilled whenever it opens. Both ways of saving,
// under an existing name and under a new one, end in storeTabColumns. The handlers share ownership
// of their preset, but hold the header, the tab and the panel's elements by plain pointer, so
// those must still exist when a handler runs.
constexpr uint32 kEditable = 195;
constexpr uint32 kLabelToken = 0xff0000;
constexpr int32 kListedDirectly = 10;
constexpr float kListWidth = 240;
// The fallback height of the list, used when it has no tenth row to measure.
constexpr float kListHeightWithoutRows = 232;
constexpr int32 kBeside = 0;
constexpr int32 kWarning = 1;
constexpr size_t kLongestFileName = 255;

// Tells whether two records stand for the same column, whatever their width, order or display
// options. The kind decides; custom tags must also have the same tag name.
bool matches(const FileHeader& a, const FileHeader& b)
{
    return a.kind == b.kind && (a.kind != FileHeaders::kCustomTag || std::strcmp(a.tagName, b.tagName) == 0);
}

// Returns the first match, which still belongs to the list, or null.
const FileHeader* findMatch(const FileHeaders& list, const FileHeader& column)
{
    for (const FileHeader* candidate : list) {
        if (matches(*candidate, column))
            return candidate;
    }
    return nullptr;
}

// Sections whose columns belong to lists of folders, never applied to a tab.
bool isAppliedOnlyBySaving(const PString& name)
{
    return name == "Last closed folders" || name == "Favourite folders";
}

std::vector<Preset> listedPresets()
{
    std::vector<Preset> presets;
    if (PlimoApp* application = PlimoApp::Current()) {
        // Ownership moves from the unique pointer to a shared one, because the button that applies
        // a preset and the one that removes it both hold on to it. Without a running application
        // the list stays empty.
        for (std::unique_ptr<FolderSettings>& preset : application->CopyColumnPresets())
            presets.push_back(Preset(preset.release()));
    }
    return presets;
}

UIButton* newPresetButton(UIFileListHeader* header, const Preset& preset)
{
    const PString name = RichText::Escape(ShownPresetName(preset->name.String()));
    auto* button = new UIButton(name.String(), [header, preset](UIButton* clicked) {
        UIWindowLocker locker(clicked->Window(), false);
        header->ApplyPreset(preset.get());
        if (header->onColumnsChanged)
            header->onColumnsChanged(header);
        // ApplyPreset has stored the preset's zoom in the settings by now; this call tells the
        // owner about it.
        if (header->onVerticalZoom && header->Settings() != nullptr)
            header->onVerticalZoom(header, header->Settings()->verticalZoom);
    });
    const PString columns = RichText::Escape(preset->headers.GetColumnNamesText().String());
    // The name and the column names are escaped beforehand, so that brackets in them are not taken
    // for the markup used here.
    button->SetFlatStyle(PString::Format("[b]%s[/b]\n    %s", name.String(), columns.String()).String());
    return button;
}

// Where the rows of the panel go: straight into the panel, or into a list of rows.
struct PresetRows {
    UIElement* panel;
    // Null means that the rows go straight into the panel.
    UIList* list = nullptr;

    void add(UIElement* row, const std::shared_ptr<UIListItem*>& listRow) const
    {
        // The new list item is written into a slot shared with the row's handler, which was
        // created before the item existed.
        if (list != nullptr)
            *listRow = list->AddElementItem(row);
        else
            panel->AddChild(row);
    }
};

UIElement* newUserPresetRow(UIFileListHeader* header, const Preset& preset, const PresetRows& rows)
{
    UIElement* row = NewPanelGroup(1, "preset_row");
    row->AddChild(newPresetButton(header, preset));
    // An empty slot that the remove handler captures now and that rows.add fills further down. It
    // stays null when the rows are not in a list.
    auto listRow = std::make_shared<UIListItem*>(nullptr);
    const auto size = int32(std::floor(0.7f * FontManager::Get()->LineHeight(nullptr, nullptr)));
    UIButton* remove = NewPanelIconButton('clea', "Remove columns preset", size,
        UIColorManager::Get()->GetColor(kLabelToken), [preset, row, rows, listRow](UIButton* button) {
            UIWindowBase* window = button->Window();
            if (window == nullptr)
                return;
            const PString question = PString::Format("Really delete columns preset \"%s\"? ", preset->name.String());
            // Just the answer 0 goes on to delete; any other result leaves the preset alone.
            if (window->AskYesNo("Delete preset?", question.String()) != 0)
                return;
            if (PlimoApp* application = PlimoApp::Current())
                application->RemoveColumnPreset(preset->name.String());
            // The lock is taken after the question, so it is not held while waiting for the
            // answer.
            UIWindowLocker locker(window, false);
            // A row in a list is removed through its item, followed by a new layout of the list; a
            // row placed directly is removed from its parent.
            if (rows.list != nullptr && *listRow != nullptr) {
                rows.list->RemoveItem(*listRow, false);
                rows.list->Relayout(true);
            } else {
                UIElement* parent = row->Parent();
                // Removing deletes this button and the function running now: nothing after it.
                if (parent != nullptr)
                    parent->RemoveChild(row, true);
            }
        });
    remove->SetLabel(PString("Remove"), false);
    row->AddChild(remove);
    rows.add(row, listRow);
    return row;
}

void addPresetRows(UIFileListHeader* header, UIElement* panel, const std::vector<Preset>& presets)
{
    PresetRows rows{panel};
    // Ten presets still go straight into the panel, eleven go into a scrolling list. The count
    // includes the sections that get no row, so the list may end up with fewer rows than that.
    if (presets.size() > kListedDirectly) {
        rows.list = new UIList(0);
        rows.list->SetSpacing(0, 12, 2);
    }
    bool anyUserPreset = false;
    // Two passes over the same presets put the user's own first and the folder sections after
    // them, with a separator just when there is something above it.
    for (const Preset& preset : presets) {
        if (IsFolderSectionName(preset->name.String()))
            continue;
        newUserPresetRow(header, preset, rows);
        anyUserPreset = true;
    }
    if (anyUserPreset)
        rows.add(NewPanelSeparator(), std::make_shared<UIListItem*>(nullptr));
    for (const Preset& preset : presets) {
        if (IsFolderSectionName(preset->name.String()) && !isAppliedOnlyBySaving(preset->name))
            rows.add(newPresetButton(header, preset), std::make_shared<UIListItem*>(nullptr));
    }
    if (rows.list == nullptr)
        return;
    // The layout must be done before the frame of the tenth row is read below.
    rows.list->Relayout(true);
    float height = kListHeightWithoutRows;
    // The visible height reaches from the list's top to the bottom of the tenth row: a list at 0
    // whose tenth row ends at 380 becomes 380 high, and further rows are reached by scrolling.
    if (UIListItem* tenth = rows.list->ItemAt(kListedDirectly - 1))
        height = tenth->Frame().bottom - rows.list->Frame().top;
    rows.list->SetPreferredSize(kListWidth, height);
    rows.list->SetSizeLimits(kListWidth, kListWidth, height, height, 0, 0);
    panel->AddChild(new UIScrollGroup(2, "tabscroller", 0, 2, rows.list));
}

// Stores the tab's columns under the name; false when the owner gave no settings.
bool storeTabColumns(UIFileListHeader* header, const PString& name)
{
    if (!header->getFolderSettings)
        return false;
    FolderSettings* settings = header->getFolderSettings(header);
    PlimoApp* application = PlimoApp::Current();
    if (settings == nullptr || application == nullptr)
        return false;
    // The name is written into the tab's own settings too, not just into what is stored.
    settings->name.Assign(name);
    application->StoreFolderSettings(name.String(), *settings);
    return true;
}

// Why a typed preset name cannot be stored, or null.
const char* refusalOf(const PString& name)
{
    if (name.IsEmpty())
        return "Enter a name for the columns preset.";
    // The length is measured after the name has been made fit for a file, and the ending takes 8
    // more: 247 is accepted, while 248 gives 256 and is refused.
    if (size_t(name.SafeFileName().Length()) + std::strlen(".columns") > kLongestFileName)
        return "The name is too long for a preset file.";
    return nullptr;
}

void openNewPresetPanel(UIFileListHeader* header, UIMenuField* saveAs, UIElement* presetsPanel)
{
    UIWindowBase* window = saveAs->Window();
    if (window == nullptr)
        return;
    UIElement* row = NewPanelGroup(1, "new_preset");
    auto* name = new UITextControl(200, kEditable);
    name->FixHeightToPreferred();
    row->AddChild(name);
    const auto size = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    row->AddChild(NewPanelIconButton('ch1O', "Save current columns as preset", size,
        UIColorManager::Get()->GetColor(kLabelToken), [header, name, presetsPanel](UIButton* button) {
            UIWindowBase* owner = button->Window();
            if (owner == nullptr || !header->getFolderSettings)
                return;
            const PString typed = name->Text();
            // A refused name leaves the row open with the typed text, so it can be corrected.
            if (const char* refusal = refusalOf(typed)) {
                const PRect frame = name->Frame();
                owner->ShowMessage(PPoint(frame.left, frame.bottom), 1, PString(refusal), kWarning, true);
                return;
            }
            if (!storeTabColumns(header, typed))
                return;
            // The layer is looked up before ClosePanelOf, which deletes this button and the
            // handler's captures with it. What follows uses local variables alone.
            const layer_id presets = owner->LayerIdContaining(presetsPanel);
            ClosePanelOf(button);
            // The presets panel may have gone together with the first one, so it is closed only if
            // its layer still exists.
            if (presets != 0 && owner->HasLayer(presets))
                owner->CloseLayer(presets, true, true);
        }));
    window->OpenStandardModalLayer(saveAs->Frame(), kBeside, row, nullptr, 0, 0, nullptr, true);
}

void fillSaveAs(UIFileListHeader* header, UIMenuField* saveAs, UIElement* panel, UIPopUp* menu)
{
    // The menu is filled again at each opening, so presets saved or removed since the last time
    // are shown correctly.
    menu->RemoveAllItems();
    const std::vector<Preset> presets = listedPresets();
    auto addItem = [header, saveAs, menu](const PString& name) {
        // The item shows the readable name but stores under the real one. The name is copied into
        // the handler because the list of presets ends with this function.
        menu->AddItem(new UIMenuItem(ShownPresetName(name.String()), [header, saveAs, name](UIMenuItem*) {
            if (storeTabColumns(header, name))
                ClosePanelOf(saveAs);
        }));
    };
    bool anyUserPreset = false;
    for (const Preset& preset : presets) {
        if (!IsFolderSectionName(preset->name.String())) {
            addItem(preset->name);
            anyUserPreset = true;
        }
    }
    if (anyUserPreset)
        menu->AddSeparator();
    for (const Preset& preset : presets) {
        // The sections that cannot be applied to a tab are offered here as well, since saving to
        // them is allowed.
        if (IsFolderSectionName(preset->name.String()))
            addItem(preset->name);
    }
    menu->AddSeparator();
    menu->AddItem(new UIMenuItem("New columns preset...",
        [header, saveAs, panel](UIMenuItem*) { openNewPresetPanel(header, saveAs, panel); }));
}

UIButton* newPathSelectorBox(TabSet::TabInfo* tab)
{
    auto* box = new UIButton("Display path selector",
        [tab](UIButton* button) {
            const bool shown = button->Value() != 0;
            // Changes one bit of the flags and keeps the others.
            if (shown)
                tab->folderSettings.displayFlags |= 1;
            else
                tab->folderSettings.displayFlags &= ~1;
            UIElement* selector = tab->pathBar;
            // Goes on only when the selector is not yet in the wanted state: it should be shown
            // and is hidden, or the reverse. The flag above is stored either way, even when the
            // tab has no selector.
            if (selector == nullptr || selector->IsHidden() != shown)
                return;
            if (shown)
                selector->Show();
            else
                selector->Hide();
            // Showing or hiding changes the room left for the neighbours, so the parent is asked
            // for a new layout.
            if (UIElement* parent = selector->Parent())
                parent->RequestLayout(0, PPoint());
        },
        false);
    box->SetValue((tab->folderSettings.displayFlags & 1) != 0 ? 1 : 0);
    return box;
}

} // namespace

UIElement* UIFileListHeader::PrepareColumnsMenu()
{
    UIElement* panel = NewPanelGroup(2, "columns_presets");
    panel->AddChild(NewPanelTitle("Columns Presets"));
    panel->AddChild(NewPanelGap(10));
    const std::vector<Preset> presets = listedPresets();
    if (presets.empty())
        panel->AddChild(new UILabel("(No preset found)", false));
    else
        addPresetRows(this, panel, presets);
    panel->AddChild(NewPanelSeparator());
    auto* saveAs = new UIMenuField(new UIPopUp(), UIMenuField::MENUFIELD_FULL_WIDTH_FACE);
    saveAs->SetLabel("Save columns as...");
    saveAs->SetHelpText("Save current columns as a preset.");
    // The handler belongs to the field it captures, so that pointer lasts as long as the handler
    // can run. The panel is passed along so that saving a new preset can close it.
    saveAs->beforeOpenHandler = [this, saveAs, panel](UIPopUp* menu) { fillSaveAs(this, saveAs, panel, menu); };
    panel->AddChild(saveAs);
    if (getTabInfo) {
        bool special = false;
        // A tab reported as special gets no path selector box, nor does a header without a tab.
        if (TabSet::TabInfo* tab = getTabInfo(this, &special); tab != nullptr && !special) {
            panel->AddChild(NewPanelSeparator());
            panel->AddChild(newPathSelectorBox(tab));
        }
    }
    return panel;
}

// Works in two passes. The first updates the columns that the preset also has and drops the rest;
// the second walks through the preset's columns, brings the heads into that order and adds the
// missing ones. Existing records are overwritten in place, so the heads that point to them stay
// valid. The reordering touches fHeads, not the order of the records in the settings.
void UIFileListHeader::ApplyPreset(FolderSettings* preset)
{
    if (preset == nullptr || fFolderSettings == nullptr)
        return;
    UIWindowLocker locker(Window(), false);
    FileHeaders& columns = fFolderSettings->headers;
    // The index moves on only past a column that is kept; after a removal the next column has
    // taken the same place.
    for (int32 i = 0; i < columns.CountHeaders();) {
        FileHeader* column = columns.HeaderAt(i);
        if (const FileHeader* match = findMatch(preset->headers, *column)) {
            *column = *match;
            i++;
            continue;
        }
        // The head is removed while the record it points to still exists.
        RemoveHead(column);
        columns.RemoveHeader(column);
    }
    // Heads before k already stand as in the preset.
    int32 k = 0;
    for (const FileHeader* wanted : preset->headers) {
        if (k < CountHeads() && matches(*fHeads[size_t(k)].header, *wanted)) {
            k++;
            continue;
        }
        // The search starts at k, so heads already in place are not moved again. With the heads
        // Name, Type and the preset Type, Name, the first step finds Type at 1 and swaps it to 0,
        // and Name then matches at 1.
        int32 last = -1;
        for (int32 i = k; i < CountHeads(); i++) {
            if (matches(*fHeads[size_t(i)].header, *wanted))
                last = i;
        }
        if (last >= 0) {
            std::swap(fHeads[size_t(k)], fHeads[size_t(last)]);
        } else {
            // The record is filled from the preset before the head is made, because the head takes
            // its name from it. With the heads Name, Size and the preset Name, Created, Size, the
            // new head for Created goes in at 1.
            FileHeader* added = columns.AddHeader(wanted->kind, wanted->tagName, wanted->tagType, false);
            *added = *wanted;
            AddHead(added->GetName().String(), added, k);
        }
        k++;
    }
    // The zoom is just stored here; telling the owner is left to the caller, as the preset button
    // does.
    fFolderSettings->verticalZoom = preset->verticalZoom;
}
