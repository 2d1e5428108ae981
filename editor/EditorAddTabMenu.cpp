// PlimoEditor: the new-tab panel of the tab strip: the user's Documents folder and the
// special lists, each opened in a new tab by a click or by a drag resting on it, and the
// path prompt.
#include "editor/PlimoEditor.h"

#include "app/KnownFolders.h"
#include "browser/ColumnPanelParts.h"
#include "editor/EditorDragOverMenus.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

struct NewTabEntry {
    const char* icon;   // the label's icon markup
    const char* folder; // null: the user's Documents folder
    const char* help;
};

const NewTabEntry kNewTabEntries[] = {
    {"['docu'] ", nullptr, "Open user documents folder"},
    {"['hdsk'] ", "#drives", "Open the list of mounted local and network drives"},
    {"['dele'] ", "#trash", "Open the Trash"},
    {"['hear'] ", "#favourite", "Open list of your favourite folders"},
    {"['hist'] ", "#lastclosed", "Open list of last closed tabs"},
    {"['Wind'] ", "#system", "Open list of standard folders, like 'Documents', 'Music' or 'Downloads'"},
};

} // namespace

UIElement* PlimoEditor::CreateAddTabMenu()
{
    UIElement* panel = NewPanelGroup(2, "new_tab_menu");
    const int64 hoverDelay = MenuDragHoverDelay(*this);
    for (const NewTabEntry& entry : kNewTabEntries) {
        const PString title = entry.folder != nullptr ? SpecialFolderTitle(entry.folder) : PString("User Documents");
        UIButton* button = NewMenuEntry(PString(entry.icon).Plus(title.String()).String(), entry.help);
        const char* folder = entry.folder;
        button->SetHandler([this, folder](UIButton* clicked) {
            UIWindowBase* window = clicked->Window();
            OpenNewTab(folder != nullptr ? folder : GetDocumentsFolder().String(), true);
            // Closing deletes this button and the function running now: nothing after it.
            if (window != nullptr)
                window->CloseTopTransientLayer();
        });
        button->SetDragHoverHandler(hoverDelay, [this, folder](UIButton*) {
            OpenNewTab(folder != nullptr ? folder : GetDocumentsFolder().String(), true);
            CloseMenuAfterDragHover(*this);
        });
        panel->AddChild(button);
    }
    panel->AddChild(NewPanelSeparator());
    UIButton* enterPath = NewMenuEntry("Enter path...", "Enter a path name from the keyboard");
    enterPath->SetSideText(PString("Ctrl-P"));
    enterPath->SetHandler([this](UIButton* clicked) {
        UIWindowBase* window = clicked->Window();
        if (window == nullptr)
            return;
        const layer_id layer = window->LayerIdContaining(clicked);
        window->HideLayer(layer);
        HandleEnterPath(0);
        // Closing deletes this button and the function running now: nothing after it.
        window->CloseLayer(layer, true, true);
    });
    panel->AddChild(enterPath);
    return panel;
}
