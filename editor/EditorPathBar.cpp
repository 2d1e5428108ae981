// The elements of a tab's path bar and its selection summary.
#include "editor/EditorPathBar.h"

#include "browser/BrowserPreferences.h"
#include "browser/UIFileListCell.h"
#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorPathBarParts.h"
#include "editor/PlimoEditor.h"
#include "files/DisplayFormats.h"
#include "files/DisplayPreferences.h"
#include "files/FolderReader.h"
#include "files/TextClipboard.h"
#include "ui/UIElement.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds a tab's row of path buttons and keeps its selection summary current. BuildPathBar empties
// the bar except for Back and Parent, then adds the buttons in display order, with the folder's
// components in the middle. The buttons reach the editor through the copied PathBarActions and
// read the tab through a captured pointer, so the tab must outlive them. The summary label is
// found through tab.selectionSummary, which lets FillSelectionSummary run on its own when the
// selection changes.
constexpr uint32 kHoverToken = 0xa30000;
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kSelectionToken = 0xf10000;
constexpr int32 kLeftMouseButton = 1;

// The fixed look of one icon button. The scale sizes the icon within a button of one line's
// height, and the token colours it when colour icons are switched on; otherwise iconButton passes
// 0.
struct IconLook {
    const char* label;
    int32 icon;
    const char* help;
    float scale;
    uint32 token;
};
constexpr IconLook kBack{"<", '<lft', "Back to previous folder", 1.0f, 0x370000};
constexpr IconLook kParent{"^", '^up!', "Open parent folder (Ctrl-Up)", 1.0f, 0x380000};
constexpr IconLook kCopy{"Copy path", 'copy', "Copy full path to clipboard", 0.7f, 0x400000};
constexpr IconLook kRefresh{"X", 'refr', "Refresh file list", 0.6f, 0x340000};
constexpr IconLook kHide{"X", 'clos', "Hide path selector\nShow it again in the 'columns presets' menu.", 1.0f,
    0x350000};

int32 lineHeight()
{
    return int32(FontManager::Get()->LineHeight(nullptr, nullptr));
}

UIButton* iconButton(const IconLook& look, std::function<void(UIButton*)> click)
{
    const int32 size = lineHeight();
    auto* button = new UIButton(look.label, std::move(click));
    const uint32 colour = GetDisplayPreferences().useColorIcons.load() != 0 ? look.token : 0;
    button->SetIconButton(look.icon, look.icon, true, look.help, size, look.scale, colour, 0);
    button->SetRoundHighlight(kHoverToken, size / 2, false);
    button->SetSizeLimits(-1, -1, -1, -1, 0, -1);
    return button;
}

bool isNetworkPath(const PString& path)
{
    return path.StartsWith("//");
}

PString parentOf(const PString& folder)
{
    return folder.ParentPath();
}

// Parent is offered unless the folder is "/", or a network path whose parent lists nothing.
bool parentIsOpenable(const PString& folder)
{
    if (folder.IsTopLevelPath() || folder.IsEmpty())
        return false;
    // The folder check runs for network paths alone, so a local path is accepted without looking
    // at the disk.
    return !isNetworkPath(folder) || FolderExists(parentOf(folder)) == 0;
}

// The drives, or the sibling folders of the button's folder; chosen folders open.
void openComponentMenu(UIButton* button, const PString& path, const PathBarActions& actions)
{
    UIWindowBase* window = button->Window();
    if (window == nullptr)
        return;
    const bool root = path.IsTopLevelPath();
    const PString parent = parentOf(path);
    std::vector<PathBarMenuItem> items;
    // The root button has no siblings, so it offers drives instead. Their values are complete
    // paths, while sibling values are bare names that are joined to the parent below.
    if (root) {
        items = DriveMenuItems();
    } else if (SiblingFolderItems(parent, items) != 0) {
        UIWindowBase::ShowInfoMessage(window, "Error getting folder list!");
        return;
    }
    UIPopUp menu;
    for (const PathBarMenuItem& item : items) {
        if (item.separatorBefore)
            menu.AddSeparator();
        menu.AddItem(new UIMenuItem(item.label.String(), DataItem(item.value)));
    }
    // Go returns the chosen item, or null when the menu was left without a choice, in which case
    // the tab stays as it is.
    UIMenuItem* chosen = menu.Go(button->Frame().LeftTop(), window, button);
    if (chosen == nullptr)
        return;
    const PString value = chosen->Value().StringValue();
    if (root) {
        actions.changeFolder(value, true);
        return;
    }
    PString folder(parent);
    // A parent of "/" already ends in a slash: "/" and "usr" give "/usr", while "/home" and "me"
    // need one added to give "/home/me".
    if (!folder.EndsWith("/"))
        folder.Append("/");
    folder.AppendString(value);
    actions.changeFolder(folder, true);
}

UIButton* componentButton(const PathBarComponent& component, const PathBarActions& actions)
{
    const PString path = component.path; // the button's own copy
    auto* button = new UIButton(RichText::Escape(component.label.String()).String(), [path, actions](UIButton* pressed) {
        // Any button other than the left one opens the menu, not just the right one.
        if (pressed->LastButtons() == kLeftMouseButton)
            actions.changeFolder(path, true);
        else
            openComponentMenu(pressed, path, actions);
    });
    button->ClearLayoutRules();
    button->FixHeightToPreferred();
    // The width may go from 1 up to the preferred width, so long paths can squeeze their buttons
    // instead of pushing the others out.
    button->SetLayoutRule(UI_SET_MAXW | UI_TO_PREFW, 0);
    button->SetLayoutRule(UI_SET_MINW, 1);
    button->SetSizeLimits(1, 64000, 1, 64000, 0, 0.5f);
    button->SetRoundHighlight(kHoverToken, 0, false);
    PString help("[b]");
    // The help text is markup, so a folder name has to be escaped or its brackets could be read as
    // tags.
    help.AppendString(RichText::Escape(component.label.String()))
        .Append("[/b]\n\n[b]Click[/b] to open folder.\n[b]Right-click[/b] for menu.");
    button->SetHelpText(help);
    // Holding a dragged item over the button opens the folder, so the user can reach a drop target
    // without letting go.
    button->SetDragHoverHandler(GetBrowserPreferences().dragOverMenusWait.load(),
        [path, actions](UIButton*) { actions.changeFolder(path, true); });
    return button;
}

UILabel* summaryLabel()
{
    auto* label = new UILabel("", false);
    label->SetColor(kLabelToken);
    // Without this flag the label's text does not raise its minimum width; the fixed minimum of 32
    // below applies instead.
    label->SetFlags(label->Flags() & ~uint32(UI_ADJUST_MINIMUM_WIDTH));
    label->SetSizeLimits(32, 6000, 1, 6000, -2, 0.5f);
    label->FixHeightToPreferred();
    label->SetLayoutRule(UI_SET_MINW, 32);
    return label;
}

} // namespace

void BuildPathBar(TabSet::TabInfo& tab, const PathBarActions& actions)
{
    UIElement* bar = tab.pathBar;
    if (bar == nullptr)
        return;
    UIWindowLocker locker(bar->Window());
    TabSet::TabInfo* shown = &tab;
    auto* back = dynamic_cast<UIButton*>(bar->ChildAt(0));
    auto* parent = dynamic_cast<UIButton*>(bar->ChildAt(1));
    // The old buttons are reused only if the first two children are buttons and the first is named
    // "back". An empty or differently filled bar gets new ones.
    const bool keep = back != nullptr && parent != nullptr && back->Name() != nullptr
        && PString(back->Name()) == "back";
    if (keep) {
        // Both buttons are taken out before the bar is emptied, so that they survive it and can be
        // added again.
        bar->DetachChild(back, false);
        bar->DetachChild(parent, false);
    }
    bar->RemoveAllChildren(false, true);
    // The old label leaves with the other children, so the pointer is cleared until the new label
    // exists.
    tab.selectionSummary = nullptr;
    // Kept buttons go on using the handlers and the copy of the actions from the build that
    // created them; actions passed later reach just the new buttons.
    if (!keep) {
        back = iconButton(kBack, [shown, actions](UIButton*) {
            if (shown->history.IsEmpty())
                return;
            // The path is copied before its entry is removed. The folder is then opened without
            // recording it: with a history of "/a", "/b", Back opens "/b" and leaves "/a", where
            // recording would make Back swing between two folders.
            const PString previous(*shown->history.Last());
            shown->history.RemoveItemAt(shown->history.Count() - 1);
            actions.changeFolder(previous, false);
        });
        back->SetName("back");
        parent = iconButton(kParent, [shown, actions](UIButton*) {
            if (!shown->folder.IsTopLevelPath() && !shown->folder.IsEmpty())
                actions.changeFolder(parentOf(shown->folder), true);
        });
        // Hovering with a drag invokes the button, so it does the same as a click.
        for (UIButton* button : {back, parent})
            button->SetDragHoverHandler(GetBrowserPreferences().dragOverMenusWait.load(),
                [](UIButton* hovered) { hovered->Invoke(); });
    }
    back->SetEnabled(!tab.history.IsEmpty());
    parent->SetEnabled(parentIsOpenable(tab.folder));
    bar->AddChild(back);
    bar->AddChild(parent);
    bar->AddChild(iconButton(kCopy, [shown](UIButton*) { CopyTextToClipboard(shown->folder.String()); }));

    const std::vector<PathBarComponent> components = PathBarComponents(tab.folder);
    for (size_t i = 0; i < components.size(); i++) {
        bar->AddChild(componentButton(components[i], actions));
        // Arrows stand between components, so three components get two and the last gets none.
        if (i + 1 < components.size())
            bar->AddChild(new UILabel("['arr>']", nullptr, kLabelToken, false));
    }
    bar->AddChild(new UIElement(PRect(0, 0, 1, 1), "filler", 0, 1, 64000, 1, 1, 0, 0.5f));
    UILabel* summary = summaryLabel();
    bar->AddChild(summary);
    // The label must be stored before the call below, which looks it up in the tab.
    tab.selectionSummary = summary;
    FillSelectionSummary(tab);
    bar->AddChild(iconButton(kRefresh, [actions](UIButton*) { actions.refresh(); }));
    bar->AddChild(iconButton(kHide, [shown](UIButton*) {
        // Clears the lowest bit and keeps the others, so flags of 5 become 4. The tab's settings
        // thereby remember that the bar is hidden.
        shown->folderSettings.displayFlags &= ~1;
        if (UIElement* hidden = shown->pathBar) {
            hidden->Hide();
            if (hidden->Parent() != nullptr)
                hidden->Parent()->RequestLayout(0, PPoint());
        }
    }));
    bar->RequestLayout(0, PPoint());
}

void FillSelectionSummary(TabSet::TabInfo& tab)
{
    auto* label = dynamic_cast<UILabel*>(tab.selectionSummary);
    if (label == nullptr)
        return;
    // A tab without a file list counts as having nothing selected and shows the totals of its
    // listing.
    const int32 selected = tab.fileList != nullptr ? tab.fileList->CountSelectedItems() : 0;
    const EntryTotals totals = selected > 0 ? PlimoEditor::SelectionTotals(&tab) : PlimoEditor::ListingTotals(&tab);
    // The size format comes from the list's size header, so the total is written with that
    // column's options.
    const CellOptions options = ResolveCellOptions(tab.folderSettings.headers.SizeHeader());
    const PString total = FormatSize(totals.size, options.sizeFormat, options.commas, options.bytesUnit);
    // The colour tells the two cases apart: selected rows or the whole listing.
    label->SetColor(selected > 0 ? kSelectionToken : kLabelToken);
    label->SetText(SelectionSummaryText(totals.files, totals.folders, total).String());
    if (label->Parent() != nullptr)
        label->Parent()->RequestLayout(0, PPoint());
}

void PlimoEditor::UpdateSelectionSummary(TabSet::TabInfo* tab)
{
    if (tab != nullptr)
        FillSelectionSummary(*tab);
}
