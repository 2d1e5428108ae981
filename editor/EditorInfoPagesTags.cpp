// The Tags page of the information panel: the user's tags of one file, or the tags any of
// several selected files has (one row per name, marked mixed where the files differ), with
// editors that spread an edit to every selected file, "Add tag..." and "Remove".
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "editor/EditorInfoPages.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using FileTagInfo = FileCache::FileTagInfo;

constexpr uint32 kListEventsOfSelection = 398;

// What the page's handlers share; they run only while the page's elements exist.
struct TagsPage {
    std::weak_ptr<EditorLiveness> liveness;
    TabSet::TabInfo* tab = nullptr;                        // not owned
    const TList<FilenameAndInfo*>* selection = nullptr;    // not owned
    FileCache* single = nullptr;       // the one item's file cache; null for several items
    FolderCache* folderCache = nullptr; // the tab's own; not owned
    UIList* list = nullptr;
    UIButton* remove = nullptr;
    uint8 dateFormat = 0;
    uint8 sizeFormat = 0;

    // The file caches of the selected items; items without one are left out.
    std::vector<FileCache*> selectedFiles() const
    {
        std::vector<FileCache*> files;
        if (single != nullptr) {
            files.push_back(single);
            return files;
        }
        if (folderCache == nullptr || selection == nullptr)
            return files;
        for (FilenameAndInfo* item : *selection) {
            if (FileCache* file = folderCache->FindFileCache(item->path.LeafName().String()))
                files.push_back(file);
        }
        return files;
    }
    // The folder cache that holds the selected files.
    FolderCache* holder() const { return single != nullptr ? single->Folder() : folderCache; }
};

// The edited value goes to the same-named tag of every other selected file that has one.
void spreadValue(const TagsPage& page, FileTagInfo* edited)
{
    const PString name(edited->name);
    for (FileCache* file : page.selectedFiles()) {
        if (file == edited->owner)
            continue;
        if (FileTagInfo* tag = file->FindTag(name.String()))
            tag->CopyValue(*edited, false);
    }
}

// shown: whether the tab's header has the tag's column.
void appendRow(const std::shared_ptr<TagsPage>& page, FileTagInfo* tag, bool mixed, float labelWidth, bool shown)
{
    std::weak_ptr<TagsPage> weak = page;
    auto changed = [weak](FileTagInfo* edited) {
        std::shared_ptr<TagsPage> shared = weak.lock();
        if (!shared)
            return;
        if (shared->single == nullptr)
            spreadValue(*shared, edited);
        RedrawPageAndRows(shared->list, shared->liveness, shared->tab);
    };
    UIElement* value = PlimoEditor::PrepareTagEditor(tag, true, page->dateFormat, page->sizeFormat, mixed, changed);
    value->SetUserData(tag);

    float listSpacing = 0;
    page->list->GetSpacing(nullptr, nullptr, &listSpacing);
    auto* group = new UIElement(1, "tagrow", 0, 0);
    group->SetSpacing(0);
    group->AddChild(new UIElement(PRect(0, 0, listSpacing, 1), nullptr, 0, listSpacing, listSpacing, 1, 1, -2, 0));
    group->AddChild(
        NewHeaderEyeButton(page->liveness, page->tab, tag, "Press to show/hide tag in the header.\n", shown));
    // The row is sized when the list takes it: the group is whole by then.
    auto* row = new UIListItem(page->list, group);
    row->SetUserData(tag);
    const float rowSpacing = row->Spacing();
    group->AddChild(new UIElement(PRect(0, 0, rowSpacing, 1), nullptr, 0, rowSpacing, rowSpacing, 1, 1, -2, 0));
    group->AddChild(new UILabelGroup(TagRowLabel(tag->name).String(), labelWidth, value, 0, nullptr,
        UILabelGroup::kLabelColor));
    page->list->AddItem(row);
}

// Rows added or removed while the page is shown.
void relayout(TagsPage& page)
{
    UIWindowLocker locker(page.list->Window());
    page.list->Relayout(true);
    page.list->Invalidate();
}

// The widest user-tag name of the file, for the label column of a row added later.
float widestUserTagName(const FileCache& file)
{
    PMutexLocker locker(FileCache::TagMutex());
    float widest = 0;
    for (int32 i = 0; i < file.CountUserTags(); i++)
        widest = std::max(widest, TagNameWidth(file.UserTagAt(i)->name));
    return widest;
}

void tagAdded(const std::shared_ptr<TagsPage>& page, FileTagInfo* tag)
{
    if (tag == nullptr)
        return;
    // A name added again has one row, showing the new value.
    const PString name(tag->name);
    for (int32 i = page->list->CountItems() - 1; i >= 0; i--) {
        auto* shown = static_cast<FileTagInfo*>(page->list->ItemAt(i)->UserData());
        if (shown != nullptr && name.Equals(shown->name))
            page->list->RemoveItem(page->list->ItemAt(i), true);
    }
    // Rows added later are made on the panel's thread: the editor is asked while it lives.
    bool shown = false;
    TabSet::TabInfo* tab = page->tab;
    WithLiveEditor(page->liveness, [tab, &name, &shown](PlimoEditor& editor) {
        shown = editor.HasTab(tab) && HeaderShows(tab, name.String());
    });
    appendRow(page, tag, false, TagLabelWidth(widestUserTagName(*tag->owner)), shown);
}

void openAddTagLayer(const std::shared_ptr<TagsPage>& page, UIButton* button)
{
    UIWindowBase* window = button->Window();
    if (window == nullptr)
        return;
    std::weak_ptr<TagsPage> weak = page;
    UIElement* content = PlimoEditor::PrepareAddTagLayer(page->tab, page->selection, page->holder(),
        [weak](FileTagInfo* tag) {
            if (std::shared_ptr<TagsPage> shared = weak.lock())
                tagAdded(shared, tag);
        });
    window->OpenStandardModalLayer(button->Frame(), SIDE_ABOVE, content, "Add tag", MODAL_CANCEL, 0, nullptr, true);
}

void removeSelectedTags(TagsPage& page)
{
    std::vector<PString> names;
    for (int32 i = page.list->CountItems() - 1; i >= 0; i--) {
        UIListItem* row = page.list->ItemAt(i);
        if (!row->IsSelected())
            continue;
        if (auto* tag = static_cast<FileTagInfo*>(row->UserData()))
            names.emplace_back(tag->name);
        page.list->RemoveItem(row, true);
    }
    if (names.empty())
        return;
    for (FileCache* file : page.selectedFiles()) {
        for (const PString& name : names)
            file->RemoveTag(name.String());
    }
    page.remove->SetEnabled(false);
    relayout(page);
    RedrawPageAndRows(page.list, page.liveness, page.tab);
}

// The tags of several files: the first tag met under each name, and whether the files
// hold different values under it.
struct MergedTags {
    std::vector<FileTagInfo*> tags;
    std::vector<uint8> mixed;
    float widest = 0;
};

MergedTags mergeTags(const std::vector<FileCache*>& files)
{
    MergedTags merged;
    PMutexLocker locker(FileCache::TagMutex());
    for (FileCache* file : files) {
        for (int32 i = 0; i < file->CountUserTags(); i++) {
            FileTagInfo* tag = file->UserTagAt(i);
            auto found = std::find_if(merged.tags.begin(), merged.tags.end(),
                [tag](const FileTagInfo* seen) { return std::strcmp(seen->name, tag->name) == 0; });
            if (found == merged.tags.end()) {
                merged.tags.push_back(tag);
                merged.mixed.push_back(0);
                merged.widest = std::max(merged.widest, TagNameWidth(tag->name));
            } else if (!(*found)->SameValue(*tag)) {
                merged.mixed[size_t(found - merged.tags.begin())] = 1;
            }
        }
    }
    return merged;
}

} // namespace

UIElement* PrepareTagsPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source)
{
    const int32 count = source.selection != nullptr ? source.selection->Count() : 0;
    if (count < 1 || source.networkShare || (count == 1 && source.specialEntry))
        return nullptr;
    auto page = std::make_shared<TagsPage>();
    page->liveness = editor.Liveness();
    page->tab = source.tab;
    page->selection = source.selection;
    page->single = count == 1 ? OneItemFileCache(source) : nullptr;
    page->folderCache = source.folderCache;
    if (UIFileListHeader* header = source.tab->columnHeader) {
        page->dateFormat = header->DateFormat();
        page->sizeFormat = header->SizeFormat();
    }
    UIElement* frame = NewInfoListPage("tagscroller", &page->list);

    page->remove = new UIButton("Remove", [page](UIButton*) { removeSelectedTags(*page); });
    page->remove->SetHelpText("Remove tag from selected files");
    page->remove->SetEnabled(false);
    UIList* list = page->list;
    UIButton* remove = page->remove;
    list->Subscribe(page.get(), kListEventsOfSelection, [list, remove](Publisher*, uint32, void*, int32) {
        remove->SetEnabled(list->NthSelectedItem(0) != nullptr);
    });

    if (count == 1) {
        if (FileCache* file = page->single) {
            std::vector<FileTagInfo*> tags;
            {
                PMutexLocker locker(FileCache::TagMutex());
                for (int32 i = 0; i < file->CountUserTags(); i++)
                    tags.push_back(file->UserTagAt(i));
            }
            const float labelWidth = TagLabelWidth(widestUserTagName(*file));
            for (FileTagInfo* tag : tags)
                appendRow(page, tag, false, labelWidth, HeaderShows(source.tab, tag->name));
        }
    } else {
        const MergedTags merged = mergeTags(page->selectedFiles());
        const float labelWidth = TagLabelWidth(merged.widest);
        for (size_t i = 0; i < merged.tags.size(); i++) {
            FileTagInfo* tag = merged.tags[i];
            appendRow(page, tag, merged.mixed[i] != 0, labelWidth, HeaderShows(source.tab, tag->name));
        }
    }

    auto* add = new UIButton("Add tag...", [page](UIButton* button) { openAddTagLayer(page, button); });
    add->SetHelpText("Add new tag to selected files");
    auto* buttons = new UIElement(1, "tagbuttons", 0, 0);
    buttons->AddChild(add);
    buttons->AddChild(page->remove);
    frame->AddChild(buttons);
    return frame;
}
