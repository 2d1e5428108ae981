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
constexpr int32 kBesideBelow = 3;

// What the page's handlers share; they run only while the page's elements exist.
struct TagsPage {
    PlimoEditor* editor = nullptr;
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

// The panel's window redraws now; the tab's rows show the new value at their next drawing.
void redraw(const TagsPage& page)
{
    if (UIWindowBase* window = page.list->Window())
        window->Update();
    TabSet::TabInfo* tab = page.tab;
    page.editor->PostToWindow([tab](PlimoEditor& editor) {
        if (editor.HasTab(tab) && tab->fileList != nullptr)
            tab->fileList->Invalidate();
    });
}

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

void appendRow(const std::shared_ptr<TagsPage>& page, FileTagInfo* tag, bool mixed, float labelWidth)
{
    std::weak_ptr<TagsPage> weak = page;
    auto changed = [weak](FileTagInfo* edited) {
        std::shared_ptr<TagsPage> shared = weak.lock();
        if (!shared)
            return;
        if (shared->single == nullptr)
            spreadValue(*shared, edited);
        redraw(*shared);
    };
    UIElement* value = PlimoEditor::PrepareTagEditor(tag, true, page->dateFormat, page->sizeFormat, mixed, changed);
    value->SetUserData(tag);

    float listSpacing = 0;
    page->list->GetSpacing(nullptr, nullptr, &listSpacing);
    auto* group = new UIElement(1, "tagrow", 0, 0);
    group->SetSpacing(0);
    group->AddChild(new UIElement(PRect(0, 0, listSpacing, 1), nullptr, 0, listSpacing, listSpacing, 1, 1, -2, 0));
    group->AddChild(NewHeaderEyeButton(*page->editor, page->tab, tag, "Press to show/hide tag in the header.\n"));
    UIListItem* row = page->list->AddElementItem(group);
    row->SetUserData(tag);
    const float rowSpacing = row->Spacing();
    group->AddChild(new UIElement(PRect(0, 0, rowSpacing, 1), nullptr, 0, rowSpacing, rowSpacing, 1, 1, -2, 0));
    group->AddChild(new UILabelGroup(TagRowLabel(tag->name).String(), labelWidth, value, 0, nullptr,
        UILabelGroup::kLabelColor));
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
    appendRow(page, tag, false, TagLabelWidth(widestUserTagName(*tag->owner)));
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
    window->OpenStandardModalLayer(button->Frame(), kBesideBelow, content, "Add tag", 0, 0, nullptr);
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
    redraw(page);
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

UIElement* PrepareTagsPage(PlimoEditor& editor, const InfoPagesSource& source)
{
    const int32 count = source.selection != nullptr ? source.selection->Count() : 0;
    if (count < 1 || source.networkShare || (count == 1 && source.specialEntry))
        return nullptr;
    auto page = std::make_shared<TagsPage>();
    page->editor = &editor;
    page->tab = source.tab;
    page->selection = source.selection;
    page->single = count == 1 ? source.fileCache : nullptr;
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
        if (FileCache* file = source.fileCache) {
            std::vector<FileTagInfo*> tags;
            {
                PMutexLocker locker(FileCache::TagMutex());
                for (int32 i = 0; i < file->CountUserTags(); i++)
                    tags.push_back(file->UserTagAt(i));
            }
            const float labelWidth = TagLabelWidth(widestUserTagName(*file));
            for (FileTagInfo* tag : tags)
                appendRow(page, tag, false, labelWidth);
        }
    } else {
        const MergedTags merged = mergeTags(page->selectedFiles());
        const float labelWidth = TagLabelWidth(merged.widest);
        for (size_t i = 0; i < merged.tags.size(); i++)
            appendRow(page, merged.tags[i], merged.mixed[i] != 0, labelWidth);
    }

    auto* add = new UIButton("Add tag...", [page](UIButton* button) { openAddTagLayer(page, button); });
    add->SetHelpText("Add new tag to selected files");
    auto* buttons = new UIElement(1, "tagbuttons", 0, 0);
    buttons->AddChild(add);
    buttons->AddChild(page->remove);
    frame->AddChild(buttons);
    return frame;
}
