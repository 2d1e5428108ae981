// The information panel's actions: renaming the item, the favourite heart, and the cache
// buttons Update and Clear with their questions. They run on the panel window's threads and
// hand the editor's part (its tab and rows, the favourites) to the editor's looper.
#include "editor/EditorFileInfoActions.h"

#include "app/PlimoApp.h"
#include <unordered_set>

#include "browser/UIFileListItem.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/FileOperationKind.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Carries out what the user does in an information panel and passes the results back to the
// editor. Handlers hold the panel's state weakly, so an action that arrives after the panel has
// gone does nothing. Work on the editor goes through WithLiveEditor, which checks under a lock
// that the editor still exists; PostToEditor builds on it to run work on the editor's looper, and
// PostToPanelEditor adds a check that the tab is still open. Renaming and cache resets first
// change the files or caches, and only then the panel's own copy or label.
constexpr uint32 kRefreshButtonToken = 0x340000;
constexpr uint32 kClearButtonToken = 0x350000;
constexpr int64 kBubbleTime = 1000000;

// The title and text form the confirmation question; help is the tooltip of the button that leads
// to it.
struct CacheQuestion {
    const char* title;
    const char* text;
    const char* help;
};

// Index: target * 2 + (clear ? 1 : 0).
constexpr CacheQuestion kCacheQuestions[] = {
    {"Update folder cache?",
        "This will rescan files for metadata and cached content. Your custom tags are not lost. Are you sure you "
        "want to do this?",
        "This will rescan files for metadata and cached content. Your custom tags are not lost."},
    {"Clear folder cache?",
        "This will remove all metadata, cached content and custom tags from files. Metadata and cached content "
        "will be extracted again from all files. Are you sure you want to do this?",
        "This will remove all metadata, cached content and custom tags from files.\nMetadata and cached content "
        "will be extracted again from all files."},
    {"Update file cache?",
        "This will rescan this file for metadata and cached content. Your custom tags are not lost. Are you sure "
        "you want to do this?",
        "This will rescan this file for metadata and cached content. Your custom tags are not lost."},
    {"Clear file cache?",
        "This will remove all metadata, cached content and custom tags from this file. Metadata and cached "
        "content will be extracted again. Are you sure you want to do this?",
        "This will remove all metadata, cached content and custom tags from this file.\nMetadata and cached "
        "content will be extracted again."},
    {"Update file caches?",
        "This will rescan all selected file for metadata and cached content. Your custom tags are not lost. Are "
        "you sure you want to do this?",
        "This will rescan selected files for metadata and cached content. Your custom tags are not lost."},
    {"Clear file caches?",
        "This will remove all metadata, cached content and custom tags from all selected files. Metadata and "
        "cached content will be extracted again. Are you sure you want to do this?",
        "This will remove all metadata, cached content and custom tags from all selected files.\nMetadata and "
        "cached content will be extracted again."},
};

// The table must follow the order of InfoCacheTarget, with Update before Clear. File is 1, so
// clearing it gives 1 * 2 + 1 = 3, "Clear file cache?". A new target needs two more rows, or the
// index runs past the end.
const CacheQuestion& questionOf(InfoCacheTarget target, bool clear)
{
    return kCacheQuestions[int32(target) * 2 + (clear ? 1 : 0)];
}

// Adds a slash only where one is missing: "/docs" and "a.txt" give "/docs/a.txt", while "/" and
// "a.txt" give "/a.txt".
PString joinPath(const PString& folder, const PString& name)
{
    PString path(folder);
    if (!path.EndsWith("/"))
        path.Append("/");
    path.AppendString(name);
    return path;
}

// Returns null when the editor has gone. The liveness lock is held only for the lookup, not during
// the operation that follows, which may wait for the user.
FileOperationsHandler* operationsOf(const InfoPanelState& state)
{
    FileOperationsHandler* operations = nullptr;
    WithLiveEditor(state.liveness,
        [&operations](PlimoEditor& editor) { operations = editor.Services().GetFileOperationsHandler(); });
    return operations;
}

// Runs on the panel window's looper, without its lock: the handler may ask the user.
void renameItem(const std::shared_ptr<InfoPanelState>& state, UIWindowBase* window, const PString& text,
    PRect fieldFrame)
{
    // The field can report a change without a new name, so unchanged or empty text ends here
    // without a message. The count check keeps ItemAt(0) valid.
    if (!state->hasEntry || state->selection->Count() != 1 || text.Equals(state->entry.name)
        || text.IsEmpty())
        return;
    PString found;
    // The call also fills found with the refused characters, which the bubble shows to the user.
    if (text.HasIllegalFileNameChars(&found)) {
        ShowRefusedNameBubble(window, fieldFrame, "File names cannot contain ", found, 1);
        return;
    }
    FileOperationsHandler* operations = operationsOf(*state);
    if (operations == nullptr)
        return;
    FilenameAndInfo* item = state->selection->ItemAt(0);
    // A copy of the old path, needed again below to find the parent folder of the new one.
    PString source(item->path);
    TList<PString*> paths;
    paths.Add(&source);
    if (operations->ExecuteForPaths(RENAME_FILES, paths, text.String(), FileOperationsHandler::RUN_NEW) != P_OK)
        return;
    // Reached only when the operation reports success. Path and name change together, so that the
    // next rename starts from the new file: "/docs/a.txt" renamed to "b.txt" becomes
    // "/docs/b.txt", and typing "b.txt" again counts as no change.
    item->path = joinPath(source.ParentPath(), text);
    state->entry.name.Set(text.String());
}

// Asks, resets the target's caches, shows their new size, then has the editor rebuild the tab's
// rows. Each target tolerates a missing cache and then resets nothing.
void resetCaches(const std::shared_ptr<InfoPanelState>& state, UIWindowBase* window, InfoCacheTarget target,
    bool clear)
{
    const CacheQuestion& question = questionOf(target, clear);
    // Only the answer 0 is OK; anything else leaves the caches as they are. Without a window there
    // is nobody to ask, so nothing is reset either.
    if (window == nullptr || window->AskOkCancel(question.title, question.text) != 0)
        return;
    // Clear also removes the user's custom tags, while Update keeps them. This flag is the only
    // difference between the two in the reset itself.
    const bool all = clear;
    switch (target) {
    case InfoCacheTarget::Folder:
        if (state->tabCache != nullptr)
            state->tabCache->ResetAllTags(all);
        break;
    case InfoCacheTarget::File:
        if (state->fileCache != nullptr)
            state->fileCache->ResetTags(all);
        break;
    case InfoCacheTarget::Selection:
        for (FileCache* cache : state->selectedCaches)
            cache->ResetTags(all);
        break;
    }
    // The size is read again after the reset, because the number in the label describes the caches
    // as they were before it.
    uint64 cacheSize = 0;
    if (target == InfoCacheTarget::Selection) {
        for (FileCache* cache : state->selectedCaches)
            cacheSize += uint64(cache->FlattenedSize());
    } else if (target == InfoCacheTarget::File) {
        cacheSize = state->fileCache != nullptr ? uint64(state->fileCache->FlattenedSize()) : 0;
    } else {
        cacheSize = InfoPanelCacheSize(*state);
    }
    if (state->cacheLabel != nullptr)
        state->cacheLabel->SetText(InfoSizeText(cacheSize, false).String());
    // The rows belong to the editor's window, so they are rebuilt on its looper and only if the
    // tab is still open.
    PostToPanelEditor(*state, [](PlimoEditor& editor, TabSet::TabInfo* tab) { RebuildRowsAnew(editor, tab); });
}

UIButton* cacheButton(const std::shared_ptr<InfoPanelState>& state, InfoCacheTarget target, bool clear)
{
    // Without coloured icons the colour token is 0 for both buttons.
    const bool colourIcons = GetDisplayPreferences().useColorIcons.load() != 0;
    const CacheQuestion& question = questionOf(target, clear);
    UIButton* button = clear ? InfoIconButton("Clear", 'clea', question.help, 1.0f,
                                   colourIcons ? kClearButtonToken : 0, true)
                             : InfoIconButton("Update", 'refr', question.help, 0.6f,
                                   colourIcons ? kRefreshButtonToken : 0, true);
    // A weak reference keeps the button from extending the life of the state and of the folder
    // caches it holds.
    std::weak_ptr<InfoPanelState> weak = state;
    button->SetHandler([weak, target, clear](UIButton* pressed) {
        if (std::shared_ptr<InfoPanelState> live = weak.lock())
            resetCaches(live, pressed->Window(), target, clear);
    });
    return button;
}

} // namespace

// Makes the list create its rows again instead of reusing them, and restores the selection
// afterwards. The selection is remembered by the address of each entry, so it survives as long as
// the refresh keeps the same FileInfo objects; the addresses are only compared, never followed.
void RebuildRowsAnew(PlimoEditor& editor, TabSet::TabInfo* tab)
{
    UIWindowLocker locker(editor.Window());
    std::unordered_set<const FileInfo*> selected;
    for (UIListItem* item : tab->fileList != nullptr ? tab->fileList->GetSelectedItems() : TList<UIListItem*>()) {
        if (auto* row = dynamic_cast<UIFileListItem*>(item))
            selected.insert(row->Entry());
    }
    // Reuse is switched off for this one refresh and must be on again afterwards, or later
    // refreshes would recreate their rows as well.
    tab->reuseRows = false;
    editor.RefreshTabList(tab, false, false);
    tab->reuseRows = true;
    // The new rows are not selected: the rows of the entries that were are selected again.
    for (int32 i = 0; tab->fileList != nullptr && i < tab->fileList->CountItems(); i++) {
        auto* row = dynamic_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (row != nullptr && selected.count(row->Entry()) != 0)
            tab->fileList->SelectItemAt(i, false);
    }
    // Comes after the selection is restored, so that the summary counts the selected rows again.
    editor.UpdateSelectionSummary(tab);
}

// Points the bubble at the middle of the field's top edge: a field from 100 to 400 with its top at
// 50 gives (250, 50). Only found is escaped, so the what text has to be valid markup already.
void ShowRefusedNameBubble(UIWindowBase* window, PRect fieldFrame, const char* what, const PString& found,
    int32 kind)
{
    if (window == nullptr)
        return;
    PString message(what);
    message.AppendString(RichText::Escape(found.String()));
    const PPoint top((fieldFrame.left + fieldFrame.right) / 2, fieldFrame.top);
    window->ShowMessage(top, 3, message, kind, true, kBubbleTime);
}

// Delivers a changed name to edit through the window's message queue rather than inside the
// field's own callback. Text and frame are copied first, because the field may have changed or
// gone by the time the posted work runs.
void InstallNameEditHandler(UITextControl* field, const std::shared_ptr<InfoPanelState>& state, NameEdit edit)
{
    std::weak_ptr<InfoPanelState> weak = state;
    field->SetChangeHandler([weak, edit](UITextControl* control) {
        UIWindowBase* window = control->Window();
        if (window == nullptr)
            return;
        const PString text = control->Text();
        const PRect frame = control->Frame();
        window->PostLambda([weak, edit, window, text, frame] {
            if (std::shared_ptr<InfoPanelState> live = weak.lock())
                edit(live, window, text, frame);
        });
    });
}

void InstallInfoRenameHandler(UITextControl* field, const std::shared_ptr<InfoPanelState>& state)
{
    InstallNameEditHandler(field, state, renameItem);
}

// The selection must have a first item. The path is copied into the handler because the work runs
// later on the editor's looper, where the panel may no longer exist.
UIButton* InfoFavouriteButton(PlimoEditor& editor, const InfoPanelState& state)
{
    const PString path = state.selection->ItemAt(0)->path;
    UIButton* button = InfoIconButton("Favourite", 'hear', "Add to 'Favourite items'", 1.0f, 0, false);
    button->SetValueQuietly(editor.Services().IsFavouriteFolder(path.String()) ? 1 : 0);
    std::weak_ptr<EditorLiveness> liveness = state.liveness;
    button->SetHandler([liveness, path](UIButton*) {
        PostToEditor(liveness, [path](PlimoEditor& owner) {
            EditorAppServices& services = owner.Services();
            // Toggles what the services report at this moment, not the button's value, so a change
            // made elsewhere in between is taken into account.
            services.SetFavouriteFolder(path.String(), !services.IsFavouriteFolder(path.String()));
        });
    });
    return button;
}

// For the folder itself this is the cache of the tab's folder, for a listed item its own file
// cache. A missing cache counts as 0.
uint64 InfoPanelCacheSize(const InfoPanelState& state)
{
    if (state.folderItself)
        return state.tabCache != nullptr ? uint64(state.tabCache->FlattenedSize()) : 0;
    return state.fileCache != nullptr ? uint64(state.fileCache->FlattenedSize()) : 0;
}

// Returns false, without calling work, when the record or its editor has gone. The mutex is held
// while work runs, so work should be short and must not call WithLiveEditor or PostToEditor for
// the same editor: a std::mutex cannot be locked twice by one thread.
bool WithLiveEditor(const std::weak_ptr<EditorLiveness>& liveness, const std::function<void(PlimoEditor&)>& work)
{
    std::shared_ptr<EditorLiveness> live = liveness.lock();
    if (!live)
        return false;
    std::lock_guard<std::mutex> locker(live->lock);
    if (live->editor == nullptr)
        return false;
    work(*live->editor);
    return true;
}

void PostToEditor(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work)
{
    // Moving work out is fine because the lambda runs at most once. If the editor has gone, the
    // work is dropped without notice.
    WithLiveEditor(liveness, [&work](PlimoEditor& editor) { editor.PostToWindow(std::move(work)); });
}

void PostToPanelEditor(const InfoPanelState& state, std::function<void(PlimoEditor&, TabSet::TabInfo*)> work)
{
    // Only the pointer's value is captured. It is compared with the editor's open tabs before
    // anything reads through it, so it may belong to a tab that has closed meanwhile.
    TabSet::TabInfo* tab = state.tab;
    PostToEditor(state.liveness, [tab, work = std::move(work)](PlimoEditor& editor) {
        // The tab may have closed since the panel was built: only a tab the editor still
        // has is touched, under the window lock that tabs close under.
        UIWindowLocker locker(editor.Window(), false);
        if (editor.IndexOfTab(tab) >= 0)
            work(editor, tab);
    });
}

// The state must already be owned by a shared pointer, or shared_from_this fails. The label is
// stored in the state so that resetCaches can show the new size; a panel has one such label. An
// unknown size shows as empty text here, not as "(Calculating)".
UIElement* InfoCacheRow(InfoPanelState& state, uint64 cacheSize, InfoCacheTarget target, float labelWidth)
{
    auto* group = new UIElement(1, "cache", 1, 0);
    state.cacheLabel = InfoValueLabel(InfoSizeText(cacheSize, false).String());
    group->AddChild(InfoRow("Cache:", state.cacheLabel, labelWidth));
    std::shared_ptr<InfoPanelState> shared = state.shared_from_this();
    group->AddChild(cacheButton(shared, target, false));
    group->AddChild(cacheButton(shared, target, true));
    return group;
}
