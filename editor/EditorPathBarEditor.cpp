// The path bar of a tab wired to the editor: its buttons change the tab's folder and
// list it again.
#include "editor/EditorPathBar.h"
#include "editor/PlimoEditor.h"

void PlimoEditor::UpdatePathBar(TabSet::TabInfo* tab)
{
    if (tab == nullptr)
        return;
    PathBarActions actions;
    actions.changeFolder = [this, tab](const PString& folder, bool recordHistory) {
        ChangeTabFolder(tab, folder.String(), recordHistory);
    };
    actions.refresh = [this, tab] { RefreshTabList(tab, true, true); };
    BuildPathBar(*tab, actions);
}
