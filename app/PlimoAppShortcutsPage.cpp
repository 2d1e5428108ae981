// The "Keyboard Shortcuts" page: a read-only list of the windows' key combinations and
// mouse gestures, each meaning on the left and its keys in bold on the right.
#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"

namespace {

// Builds the page from one fixed table of text. PrepareKeyboardShortcutsSettings makes the page
// and an empty list, FillKeyboardShortcutsList walks the table, and addShortcutRow turns each
// entry into one row. Changing the table changes only what the page shows: no key is bound or read
// here.
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kNormalText = 0xf30000;

struct Shortcut {
    const char* meaning;
    const char* keys;
};

// The page shows the entries in this order. Several combinations for one meaning share a single
// keys string, parted by commas, because an entry makes exactly one row.
const Shortcut kShortcuts[] = {
    {"Open new window", "Ctrl-O"},
    {"Open current tab in new window", "Ctrl-Shift-O, Ctrl-Down"},
    {"Close tab", "Ctrl-W"},
    {"Close window", "Ctrl-Shift-W"},
    {"Quit Plimo", "Ctrl-Q, Alt-(close window)"},
    {"Jump to next tab", "Tab, Alt-Right"},
    {"Jump to previous tab", "Shift-Tab, Alt-Left"},
    {"Open parent folder", "Ctrl-Up"},
    {"Open previous folder (back)", "Ctrl-Left"},
    {"Open/close folder tree", "Ctrl-F"},
    {"Enter path and open it in a new tab", "Ctrl-P"},
    {"Quick-find files in list", "(type filename)"},
    {"Quick-select files in list", "Left shift+(type filename or file mask)"},
    {"Quick-filter files in list", "Right shift+(type filename or file mask)"},
    {"New folder", "Ctrl-N"},
    {"Copy selection", "Ctrl-C"},
    {"Cut selection", "Ctrl-X"},
    {"Paste", "Ctrl-V"},
    {"Undo", "Ctrl-Z"},
    {"Redo", "Ctrl-Y"},
    {"Open selection", "Return"},
    {"Delete selection", "Delete"},
    {"Open selected folders in tabs", "Ctrl-T"},
    {"Open selected folders in windows", "Ctrl-Shift-T"},
    {"Locate selected folder in folder tree", "Ctrl-L"},
    {"Select all", "Ctrl-A"},
    {"Deselect all", "Ctrl-D"},
    {"Select previous file", "Up"},
    {"Select next file", "Down"},
    {"Show file properties and metadata", "Ctrl-I"},
    {"Open desktop menu", "Shift-right click on file"},
    {"Set tag/metadata for multiple selection", "Alt-click on tag/metadata"},
    {"Enable/disable filtering", "Ctrl-click on header"},
    {"Add/remove headers", "Alt-right click on header"},
};

void addShortcutRow(UIList* list, const char* meaning, const char* keys)
{
    auto* row = new UIElement(1, "shortcut", 0, 0);
    row->SetSpacing(0);
    auto* meaningLabel = new UILabel(meaning, nullptr, kLabelToken, false);
    // The width comes from a fixed sample text and not from the row's own meaning, so it is the
    // same for each row and the keys line up in one column.
    const float width = FontManager::Get()->TextWidth("Toggle Between Composition View And Last Part");
    meaningLabel->SetLayoutRule(0x400, width);
    meaningLabel->SetLayoutRule(0x800, width);
    row->AddChild(meaningLabel);
    // Blending needs the colour itself, so the token is looked up first. The result is worked out
    // once, when the row is built.
    const uint32 keysColor = BlendColors(UIColorManager::Get()->GetColor(kNormalText), 0x800080FF);
    row->AddChild(new UILabel(PString::Format("[b]%s[/b]", keys).String(), nullptr, keysColor, false));
    list->AddElementItem(row)->SetSelectable(false);
}

} // namespace

void PlimoApp::FillKeyboardShortcutsList(UIList* list)
{
    for (const Shortcut& shortcut : kShortcuts)
        addShortcutRow(list, shortcut.meaning, shortcut.keys);
}

UIElement* PlimoApp::PrepareKeyboardShortcutsSettings()
{
    UIColorBox* root = NewSettingsPageRoot(8);
    UIElement* scroller = nullptr;
    // The helper returns the list for filling and hands out the scroller through its last
    // argument; the scroller is what goes into the page.
    UIList* list = NewSettingsList(0, 400, 440, &scroller);
    FillKeyboardShortcutsList(list);
    root->AddChild(scroller);
    return root;
}
