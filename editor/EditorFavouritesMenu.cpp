// PlimoEditor: the favourites panel of the top bar: the favourite folders, each opened in a
// new tab (Ctrl: a new window) by a click or by a drag resting on it, each with a remove
// button, and adding or removing the current tab's folder.
#include "editor/PlimoEditor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "browser/ColumnPanelParts.h"
#include "app/NewWindowFrame.h"
#include "browser/UIModernTabs.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorDragOverMenus.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kLabelToken = 0xff0000;
constexpr int32 kCtrl = 2;
constexpr int32 kMostRowsShown = 15;
constexpr float kExtraRowHeight = 2;

void openFavourite(PlimoEditor& editor, const PString& folder, bool newWindow)
{
    if (newWindow)
        editor.Services().OpenFolderWindow(folder.String(), NewWindowFrame(editor.WindowFrame()));
    else
        editor.OpenNewTab(folder.String(), true);
}

// A favourite's row in the list: its folder button and its remove button.
void addFavouriteRow(PlimoEditor* editor, const PString& folder, UIList* list)
{
    UIElement* row = NewPanelGroup(1, "favourite_row");
    const PString escaped = RichText::Escape(folder.String());
    UIButton* open = NewMenuEntry(escaped.String(),
        PString::Format("[b]%s[/b]\n\nCtrl-click to open a new window", escaped.String()).String());
    open->SetHandler([editor, folder](UIButton* clicked) {
        UIWindowBase* window = clicked->Window();
        openFavourite(*editor, folder, (clicked->LastModifiers() & kCtrl) != 0);
        // Closing deletes this button and the function running now: nothing after it.
        if (window != nullptr)
            window->CloseTopTransientLayer();
    });
    open->SetDragHoverHandler(MenuDragHoverDelay(*editor), [editor, folder](UIButton* hovered) {
        UIWindowBase* window = hovered->Window();
        const bool ctrl = window != nullptr && (window->ModifierKeysNow() & kCtrl) != 0;
        openFavourite(*editor, folder, ctrl);
        CloseMenuAfterDragHover(*editor);
    });
    row->AddChild(open);

    const auto size = int32(std::floor(0.7f * FontManager::Get()->LineHeight(nullptr, nullptr)));
    auto listRow = std::make_shared<UIListItem*>(nullptr);
    UIButton* remove = NewPanelIconButton('clea', "Remove folder from favourites", size, 0, [editor, folder, list, listRow](UIButton* button) {
            UIList* rows = list;
            UIListItem* gone = *listRow;
            editor->Services().SetFavouriteFolder(folder.String(), false);
            UIWindowLocker locker(button->Window(), false);
            // Removing the row deletes this button and the function running now: locals only.
            rows->RemoveItem(gone, false);
            rows->Relayout(true);
        });
    row->AddChild(remove);
    *listRow = list->AddElementItem(row);
}

void addFavouriteList(PlimoEditor* editor, UIElement* panel, const std::vector<PString>& favourites)
{
    auto* list = new UIList(0);
    list->SetSpacing(0, 12, kExtraRowHeight);
    float widest = 64;
    float rowHeight = 0;
    for (const PString& folder : favourites) {
        addFavouriteRow(editor, folder, list);
        UIElement* row = list->ItemAt(list->CountItems() - 1)->Element();
        row->CalculateLimits();
        float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0, weight = 0, ortho = 0;
        row->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, &weight, &ortho);
        widest = std::max(widest, minWidth);
        if (rowHeight == 0) {
            float preferredWidth = 0;
            row->GetPreferredSize(&preferredWidth, &rowHeight);
        }
    }
    const auto rows = float(std::min<size_t>(favourites.size(), kMostRowsShown));
    // The rows' own sizes would size the list again: its size is kept.
    const float width = widest + 16;
    const float height = (rowHeight + kExtraRowHeight) * rows;
    list->SetPreferredSize(width, height);
    list->SetSizeLimits(width, width, height, height, 0, 0);
    panel->AddChild(new UIScrollGroup(2, "tabscroller", 0, 2, list));
}

} // namespace

UIElement* PlimoEditor::CreateFavouritesMenu()
{
    UIElement* panel = NewPanelGroup(2, "favourites_menu");
    panel->AddChild(NewPanelTitle("Favourites"));
    panel->AddChild(NewPanelGap(10));
    const std::vector<PString> favourites = fServices.FavouriteFolderList();
    if (favourites.empty())
        panel->AddChild(new UILabel("(No favourite folders found)", nullptr, kLabelToken, false));
    else
        addFavouriteList(this, panel, favourites);

    TabSet::TabInfo* current = tabStrip != nullptr ? CurrentTabInfo() : nullptr;
    if (current == nullptr || IsSpecialTab(current) || current->folder.StartsWith("#"))
        return panel;
    const PString folder = current->folder;
    const bool favourite = fServices.IsFavouriteFolder(folder.String());
    panel->AddChild(NewPanelSeparator());
    UIButton* change = NewMenuEntry(favourite ? "Remove current tab folder" : "Add current tab folder",
        favourite ? "Remove current tab folder from the list of favourite folders" : "Add current tab folder as favourite");
    change->SetHandler([this, folder, favourite](UIButton* clicked) {
        UIWindowBase* window = clicked->Window();
        fServices.SetFavouriteFolder(folder.String(), !favourite);
        // Closing deletes this button and the function running now: nothing after it.
        if (window != nullptr)
            window->CloseTopTransientLayer();
    });
    panel->AddChild(change);
    return panel;
}
