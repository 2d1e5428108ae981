// The Icon page of the information panel: a custom icon for one file or folder, kept in
// its "_Ic" tag. Switching it on starts from the icon of the file's type, or from the icon
// last removed in this window, so off and on again gives the same icon back.
#include <memory>

#include "app/IconEditor.h"
#include "editor/EditorInfoPages.h"
#include "files/ContentCache.h"
#include "files/IconRepresentation.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr float kPageMargin = 16;

// What the page's handlers share. The icon editor edits the page's own record, which goes
// to the file after every change: rows read the file's under the content cache's icon lock
// while they draw on other threads.
struct IconPage {
    std::weak_ptr<EditorLiveness> liveness;
    TabSet::TabInfo* tab = nullptr; // not owned
    FileCache* file = nullptr;      // not owned
    ContentCache* cache = nullptr;  // not owned
    PString path;
    PString entryName;              // read by the icon editor
    FileFlags flags = 0;
    IconRepresentation edited;
    UIIconEditor* iconEditor = nullptr;
};

// The icon a new custom icon starts from.
IconRepresentation startingIcon(IconPage& page)
{
    if (IconRepresentation* typeIcon = page.cache->FindIconRepresentation(page.path.String(), page.flags)) {
        IconRepresentation icon = *typeIcon;
        if (icon.kind == IconRepresentation::kShellIcon && icon.name.IsEmpty())
            icon.name = page.path;
        return icon;
    }
    IconRepresentation lastRemoved;
    WithLiveEditor(page.liveness, [&lastRemoved](PlimoEditor& editor) { lastRemoved = editor.customIcon; });
    return lastRemoved;
}

void switchCustomIcon(IconPage& page, UIButton* button)
{
    UIIconEditor* iconEditor = page.iconEditor;
    if (button->Value() != 0) {
        page.edited = startingIcon(page);
        page.cache->SetCustomIcon(page.file, page.edited);
        iconEditor->SetIconRepresentation(&page.edited);
        if (iconEditor->IsHidden())
            iconEditor->Show();
    } else {
        IconRepresentation removed;
        const bool had = page.cache->GetCustomIcon(page.file, &removed);
        page.cache->RemoveCustomIcon(page.file, nullptr);
        if (had)
            WithLiveEditor(page.liveness, [&removed](PlimoEditor& editor) { editor.customIcon = removed; });
        if (!iconEditor->IsHidden())
            iconEditor->Hide();
    }
    RedrawPageAndRows(button, page.liveness, page.tab);
}

} // namespace

UIElement* PrepareIconPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source)
{
    const bool oneItem = source.selection != nullptr && source.selection->Count() == 1;
    FileCache* file = oneItem ? OneItemFileCache(source) : nullptr;
    if (file == nullptr || source.networkShare || source.specialEntry
        || editor.Cache() == nullptr)
        return nullptr;
    auto page = std::make_shared<IconPage>();
    page->liveness = editor.Liveness();
    page->tab = source.tab;
    page->file = file;
    page->cache = editor.Cache();
    page->path = source.selection->ItemAt(0)->path;
    if (source.entry != nullptr) {
        page->entryName.SetTo(source.entry->name);
        page->flags = source.entry->flags;
    } else {
        page->entryName = page->path.LeafName();
    }

    auto* frame = new UIElement(2, "iconpage", 1, 1);
    frame->SetMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    editor.customIcon.kind = IconRepresentation::kDefaultIcon;

    auto* useCustom = new UIButton("Use custom icon for this item         ",
        [page](UIButton* button) { switchCustomIcon(*page, button); }, false);
    const bool hasCustom = page->cache->GetCustomIcon(page->file, &page->edited);
    useCustom->SetValue(hasCustom ? 1 : 0);
    frame->AddChild(useCustom);

    page->iconEditor = new UIIconEditor(&page->edited, &page->entryName, page->flags, page->cache);
    page->iconEditor->onChange = [page](UIIconEditor* changed) {
        page->cache->SetCustomIcon(page->file, page->edited);
        RedrawPageAndRows(changed, page->liveness, page->tab);
    };
    page->iconEditor->SetFlags(page->iconEditor->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    frame->AddChild(page->iconEditor);
    if (!hasCustom)
        page->iconEditor->Hide();
    return frame;
}
