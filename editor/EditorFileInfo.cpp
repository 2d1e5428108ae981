// PlimoEditor: the information panel ("Properties") of a tab's selection: its page
// "General" for one item (name, type, sizes, counts, cache), several items (totals and the
// batch rename tool) or none, and the pages the installed builder adds after it.
#include "editor/EditorFileInfo.h"

#include "browser/BatchRenameTool.h"
#include "browser/UIFileListItem.h"
#include "app/PlimoApp.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorFileInfoActions.h"
#include "editor/EditorFolderMeasure.h"
#include "editor/EditorPathBarParts.h"
#include "files/FolderSizeReader.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Builds the element tree of an information panel and the state behind it. PrepareFileInfoElement
// creates one shared InfoPanelState, hands it to the root, and picks one of three contents by the
// selection's count: one resolved item, several items, or none. For one item, resolveOneItem first
// fills the state's entry and caches, and the row builders then read only that copy and leave
// their value labels in the state for later updates. The folder measurement and the installed
// pages builder come last, because both work on what the earlier steps stored.
constexpr uint32 kTabViewOptions = TABVIEW_ONE_PAGE_SIZE | TABVIEW_RESIZE_ON_CHANGE;
constexpr uint32 kNameFieldOptions = 195;
constexpr FileFlags kFolderOrDrive = kFileFolder | kFileDrive;
// Folder, device, link or drive: no cache row of a file.
constexpr FileFlags kNoFileCacheRow = 0x1141;

// One builder serves all editors. While it is null, a panel has only the page "General".
PlimoEditor::InfoPagesBuilder sPagesBuilder = nullptr;

// Zero takes the plural too: 0 gives "0 files", 1 gives "1 file", 2 gives "2 files".
PString plural(int64 count)
{
    return PString(count == 1 ? "" : "s");
}

// The pages' common frame: a column with margins 16 on all sides.
UIElement* newPage(const char* name)
{
    auto* page = new UIElement(2, name, 1, 0);
    page->SetMargins(16, 16, 16, 16);
    return page;
}

// Searches only the caches the tab already lists and adds no reference. Null entries in the list
// are skipped. The result is null when no cache has exactly this path.
FolderCache* findTabCache(TabSet::TabInfo* tab, const PString& path)
{
    for (FolderCache* cache : tab->folderCaches) {
        if (cache != nullptr && cache->Path().EqualsString(path))
            return cache;
    }
    return nullptr;
}

// The listing entry of a selected item, looked up again by the text the list knows it by.
FileInfo* listEntryOf(TabSet::TabInfo* tab, const PString& path, bool byFullPath)
{
    // Lists that mix items of several folders are searched by full path, an ordinary folder
    // listing by leaf name: "/docs/a.txt" is looked up there as "a.txt". A path without a leaf
    // name is looked up whole.
    if (byFullPath)
        return tab->FindFileInfo(path.String());
    const PString leaf = path.LeafName();
    return tab->FindFileInfo(leaf.IsEmpty() ? path.String() : leaf.String());
}

// Copies the entry by value, so that the panel can change its sizes and counts without touching
// the listing. Setting hasEntry is what later makes PrepareFileInfoElement choose the one-item
// page.
void copyEntry(InfoPanelState& state, const FileInfo& source)
{
    state.entry = source;
    // The copy keeps no pointer to the source's element, so it does not depend on how long that
    // object lives.
    state.entry.element = nullptr;
    // Cached numbers may carry a marker bit. It is removed here, once, so that the rows can format
    // the four values directly.
    state.entry.size = InfoKnownValue(source.size);
    state.entry.size_on_disk = InfoKnownValue(source.size_on_disk);
    state.entry.file_count = InfoKnownValue(source.file_count);
    state.entry.folder_count = InfoKnownValue(source.folder_count);
    state.hasEntry = true;
}

// The bare entry of a top-level folder the tab has no entry for: a drive of unknown sizes.
void bareDriveEntry(InfoPanelState& state, const PString& path)
{
    FileInfo entry{};
    entry.SetNameAndRoot(path.String(), path.String());
    entry.SetType("Local Disk");
    entry.flags = kFileDrive;
    entry.size = entry.size_on_disk = entry.file_count = entry.folder_count = kSizeUnknown;
    copyEntry(state, entry);
}

// Finds the one item's entry and file cache (the first step of the one-item page). An
// item whose entry has left the listing gets the panel of no item.
void resolveOneItem(InfoPanelState& state, const FilenameAndInfo& item)
{
    TabSet::TabInfo* tab = state.tab;
    const PString& path = item.path;
    // A top-level path has no parent listing to read an entry from, so the selection's own info is
    // used when there is one. The driveRoot flag then makes the name field read-only.
    if (state.folderItself && path.IsTopLevelPath()) {
        if (item.info != nullptr)
            copyEntry(state, *item.info);
        else
            bareDriveEntry(state, path);
        state.driveRoot = true;
        return;
    }
    if (state.folderItself) {
        // The entry of the folder itself lives in its parent: for "/docs/work" the parent "/docs"
        // is asked for the leaf "work".
        const PString parent = path.ParentPath();
        FolderCache* parentCache = findTabCache(tab, parent);
        if (parentCache == nullptr && state.contentCache != nullptr) {
            parentCache = state.contentCache->AcquireFolderCache(parent.String());
            // The acquired cache joins the tab's list, where findTabCache can find it the next
            // time instead of acquiring it again.
            tab->folderCaches.Add(parentCache);
        }
        // The reference is taken before a file cache is looked up in the parent cache, because
        // state.fileCache is a bare pointer that stays valid only while its folder cache is held.
        state.HoldFolderCache(parentCache);
        const PString leaf = path.LeafName();
        FileInfo entry{};
        bool local = true;
        // Without a content cache, or when the lookup fails, the item is still shown: as a plain
        // folder with its name and unknown sizes.
        if (state.contentCache == nullptr
            || state.contentCache->GetFileInfo(parent.String(), leaf.String(), entry, local) != P_OK) {
            entry.name.Set(leaf.String());
            entry.flags = kFileFolder;
            entry.size = entry.size_on_disk = entry.file_count = entry.folder_count = kSizeUnknown;
        }
        state.fileCache = parentCache != nullptr ? parentCache->FindFileCache(leaf.String()) : nullptr;
        entry.file_cache = state.fileCache;
        entry.folder_cache = parentCache;
        copyEntry(state, entry);
        // Sizes found in the cache are dropped for a folder or drive. The rows start with
        // "(Calculating)" and the measurement supplies the numbers.
        if ((state.entry.flags & kFolderOrDrive) != 0)
            state.entry.size = state.entry.size_on_disk = state.entry.file_count = state.entry.folder_count
                = kSizeUnknown;
        return;
    }
    const bool network = IsNetworkPath(path.String());
    // On a network path only the "#drives" list is searched by full path, on a local path only the
    // favourites and the last closed items.
    const bool byFullPath = network ? tab->folder.Equals("#drives")
                                    : (tab->folder.Equals("#favourite") || tab->folder.Equals("#lastclosed"));
    FileInfo* listed = listEntryOf(tab, path, byFullPath);
    // Returning with hasEntry still false leads the caller to the panel of no item.
    if (listed == nullptr)
        return;
    copyEntry(state, *listed);
    state.fileCache = listed->file_cache;
    // A listing entry may not be linked to its file cache yet, so the tab's own folder cache is
    // asked by name as well.
    if (state.fileCache == nullptr && state.tabCache != nullptr)
        state.fileCache = state.tabCache->FindFileCache(listed->name);
    state.networkShare = network && (listed->flags & kFolderOrDrive) != 0;
}

// Read-only fields get the rename handler too, which does nothing as long as the text equals the
// entry's name. Folders get the favourite button below the field. A drive entry without the folder
// flag gets the name row alone.
UIElement* nameRow(PlimoEditor& editor, const std::shared_ptr<InfoPanelState>& state, float labelWidth)
{
    uint32 options = kNameFieldOptions;
    const bool readOnly = state->IsSpecialEntry() || state->driveRoot || state->networkShare;
    if (readOnly)
        options |= TEXTFIELD_READ_ONLY;
    auto* field = new UITextControl(300, options);
    field->SetText(state->entry.name);
    field->SetLayoutRule(UI_SET_MINW, 300);
    field->FixHeightToPreferred();
    field->SetHelpText(readOnly ? "File name (not editable)" : "File name (editable)");
    InstallInfoRenameHandler(field, state);
    UIElement* row = InfoRow("Name:", field, labelWidth);
    if ((state->entry.flags & kFileFolder) == 0)
        return row;
    auto* group = new UIElement(1, "name and favourite", 1, 0);
    group->AddChild(row);
    group->AddChild(InfoFavouriteButton(editor, *state));
    return group;
}

void oneItemRows(PlimoEditor& editor, const std::shared_ptr<InfoPanelState>& state, UIElement* page,
    float labelWidth)
{
    InfoPanelState& s = *state;
    page->AddChild(nameRow(editor, state, labelWidth));
    page->AddChild(InfoRow("Type:", InfoValueLabel(RichText::Escape(s.entry.type).String()), labelWidth));
    // A network share ends here with name and type only. Its size labels stay null in the state,
    // and the caller installs no measurement for it.
    if (s.networkShare)
        return;
    // The labels are kept in the state because the measurement rewrites their text while the panel
    // is open.
    s.sizeLabel = InfoValueLabel(InfoSizeText(s.entry.size).String());
    s.sizeOnDiskLabel = InfoValueLabel(InfoSizeText(s.entry.size_on_disk).String());
    page->AddChild(InfoRow("Size:", s.sizeLabel, labelWidth));
    page->AddChild(InfoRow("Size on disk:", s.sizeOnDiskLabel, labelWidth));
    if ((s.entry.flags & kFolderOrDrive) != 0) {
        s.filesLabel = InfoValueLabel(InfoCountText(s.entry.file_count).String());
        s.foldersLabel = InfoValueLabel(InfoCountText(s.entry.folder_count).String());
        page->AddChild(InfoRow("Files:", s.filesLabel, labelWidth));
        page->AddChild(InfoRow("Folders:", s.foldersLabel, labelWidth));
        // A folder or drive gets its cache row even when the cache is empty, unlike a file, whose
        // row needs a cache with a size above zero.
        page->AddChild(InfoCacheRow(s, InfoPanelCacheSize(s), InfoCacheTarget::Folder, labelWidth));
        return;
    }
    if ((s.entry.flags & kNoFileCacheRow) == 0 && s.fileCache != nullptr && s.fileCache->FlattenedSize() > 0)
        page->AddChild(InfoCacheRow(s, uint64(s.fileCache->FlattenedSize()), InfoCacheTarget::File, labelWidth));
}

// Reads the rows selected in the list at this moment, not state->selection, which only decided
// that this page is shown. Totals, title and selectedCaches therefore all describe the same set of
// rows. A tab without a list gives zero totals and no rename tool.
void severalItemRows(InfoPanelState& s, UIElement* page, PString& title, bool autoUpdate, float labelWidth)
{
    // Added up as the path bar's summary adds a selection up.
    EntryTotals totals;
    UIList* list = s.tab->fileList;
    if (list != nullptr) {
        for (UIListItem* item : list->GetSelectedItems()) {
            auto* row = dynamic_cast<UIFileListItem*>(item);
            const FileInfo* entry = row != nullptr ? row->Entry() : nullptr;
            // Rows of another type, or without an entry, count neither as files nor as folders.
            if (entry == nullptr)
                continue;
            totals.Add(*entry);
            // These are the caches that the Update and Clear buttons of the selection's cache row
            // act on.
            if (entry->file_cache != nullptr)
                s.selectedCaches.Add(entry->file_cache);
        }
    }
    // The title names only the kinds that are present: 3 folders and no file give "Properties of 3
    // selected folders", 2 folders and 1 file give "Properties of 2 folders and 1 file". With
    // automatic updating it names no counts at all.
    const int64 folders = totals.folders, files = totals.files;
    if (autoUpdate)
        title = "Selection properties";
    else if (folders == 0 && files == 0)
        title = "Properties";
    else if (files == 0)
        title = PString::Format("Properties of %d selected folder%s", int32(folders), plural(folders).String());
    else if (folders == 0)
        title = PString::Format("Properties of %d selected file%s", int32(files), plural(files).String());
    else
        title = PString::Format("Properties of %d folder%s and %d file%s", int32(folders), plural(folders).String(),
            int32(files), plural(files).String());

    page->AddChild(InfoValueLabel(PString::Format("%d folder%s and %d file%s selected in\n", int32(folders),
        plural(folders).String(), int32(files), plural(files).String()).String()));
    const PString folder = s.tabCache != nullptr ? s.tabCache->Path() : s.tab->folder;
    // The label's text is markup, so a path containing markup characters must be escaped to appear
    // as it is.
    auto* where = new UILabel(RichText::Escape(folder.String()).String(), FontManager::Get()->MediumFont(), 0xf30000,
        true);
    page->AddChild(where);
    const float lineHeight = FontManager::Get()->LineHeight(nullptr, nullptr);
    auto* spacer = new UIElement(0, 1, 1, int32(lineHeight / 2), int32(lineHeight / 2), -2, 0);
    page->AddChild(spacer);
    if (list != nullptr)
        page->AddChild(PrepareRenameMultipleFiles(list, false, nullptr, "Batch rename files to", false));

    auto* totalRows = new UIElement(1, "totals", 1, 0);
    UIElement* sizeRow = InfoRow("Size:", InfoValueLabel(InfoTotalText(totals.size).String()), labelWidth);
    UIElement* diskRow = InfoRow("On disk:", InfoValueLabel(InfoTotalText(totals.sizeOnDisk).String()), labelWidth);
    sizeRow->FixWidthToPreferred();
    diskRow->FixWidthToPreferred();
    totalRows->AddChild(sizeRow);
    totalRows->AddChild(diskRow);
    page->AddChild(totalRows);
    if (totals.recordBytes > 0)
        page->AddChild(InfoCacheRow(s, totals.recordBytes, InfoCacheTarget::Selection, labelWidth));
}

} // namespace

// Panels that already exist are not changed; the builder is read each time a panel is prepared.
// Passing null turns the additional pages off.
void PlimoEditor::SetInfoPagesBuilder(InfoPagesBuilder builder)
{
    sPagesBuilder = builder;
}

// Returns the root, which owns the state, and writes the window title to the title parameter. The
// tab must not be null. A null selection is replaced by an empty one, so later code can call
// Count() without a check.
UIElement* PlimoEditor::PrepareFileInfoElement(TabSet::TabInfo* tab, std::unique_ptr<InfoSelection> selection,
    PString& title, bool folderItself)
{
    // The state must be created as a shared pointer: InfoCacheRow calls shared_from_this on it.
    auto state = std::make_shared<InfoPanelState>();
    state->liveness = fLiveness;
    state->tab = tab;
    state->selection = selection != nullptr ? std::move(selection) : std::make_unique<InfoSelection>(true);
    state->folderItself = folderItself;
    state->contentCache = Cache();
    // The first folder cache of a tab is that of its own folder. It may be null, which the code
    // below checks for and HoldFolderCache ignores.
    state->tabCache = tab->folderCaches.ItemAt(0);
    state->HoldFolderCache(state->tabCache);

    auto* root = new InfoPanelRoot(state);
    tab->infoPanel = root;
    title = "Properties";
    auto* tabView = new UITabView(kTabViewOptions);
    UIElement* general = newPage("General");
    tabView->AddTab("General", general);
    root->AddChild(tabView);

    const bool autoUpdate = fServices.Preferences().autoUpdateGetInfo != 0;
    const float labelWidth = InfoLabelWidth();
    const int32 count = state->selection->Count();
    bool oneItem = false;
    // The panel shows one entry's extracted tags and content: they are asked for first
    // (UpdateSizeCell brings the panel up to date when they arrive).
    if (count == 1 && !folderItself && tab->folderSizeReader != nullptr) {
        if (FileInfo* listed = state->selection->ItemAt(0)->info)
            RequestEntryTags(*tab->folderSizeReader, *listed, true, true, false);
    }
    if (count == 1) {
        resolveOneItem(*state, *state->selection->ItemAt(0));
        oneItem = state->hasEntry;
    }
    if (oneItem) {
        title = autoUpdate ? PString("Selection properties")
                           : PString::Format("'%s' properties", state->entry.name.String());
        oneItemRows(*this, state, general, labelWidth);
        // Installed after oneItemRows, when the labels the measurement writes to are already in
        // the state.
        if ((state->entry.flags & kFolderOrDrive) != 0 && !state->networkShare)
            InstallFolderMeasurement(root, *state);
    } else if (count > 1) {
        severalItemRows(*state, general, title, autoUpdate, labelWidth);
    } else {
        // This branch also serves a single item whose entry was not found, not only an empty
        // selection.
        const PString folder = state->tabCache != nullptr ? state->tabCache->Path() : tab->folder;
        title = folder;
        title.Append(" properties");
        general->AddChild(InfoValueLabel("No files selected"));
    }
    general->AddChild(new UIElement(0, 1, 1, 20, 20, -2, 0));

    // Runs after "General" is complete, so that page stays first. The pointers handed over lead
    // into the state and are valid only as long as the panel. The entry is null for several items
    // and for one that was not resolved, so a builder has to check it.
    if (sPagesBuilder != nullptr && count > 0) {
        InfoPanelPages pages;
        pages.tab = tab;
        pages.panel = root;
        pages.tabView = tabView;
        pages.selection = state->selection.get();
        pages.entry = oneItem ? &state->entry : nullptr;
        pages.fileCache = state->fileCache;
        pages.folderCache = state->tabCache;
        pages.folderItself = folderItself;
        pages.networkShare = state->networkShare;
        pages.specialEntry = state->IsSpecialEntry();
        sPagesBuilder(this, pages);
    }
    return root;
}
