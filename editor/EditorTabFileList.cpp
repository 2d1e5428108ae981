// PlimoEditor: the element tree of one tab's list (path bar, column header, rows in a
// scroll group), the folder cache and listing it is built from, and the header's hooks.
#include "editor/PlimoEditor.h"

#include <mutex>
#include <set>
#include <string>

#include "browser/UIFileListHeader.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorSpecialLists.h"
#include "files/ContentCache.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kWindowBackground = 0xf00000;
// Clicks on empty space clear the selection, right clicks select, drags carry the
// selection, dropped files and row drags are taken.
constexpr uint32 kFileListOptions = 0x1C026E;
constexpr uint32 kListEvents = 0x19F;
// How long closing a tab waits for its folder-size reader's running job.
constexpr int64 kReaderStopWait = 8000000;

// The folder settings of a tab, the item kind of its special list written over them.
void takeFolderSettings(ContentCache& contentCache, TabSet::TabInfo& tab, FolderCache& folderCache,
    const SpecialListKind* special)
{
    // Tabs can share a folder cache, and storeFolderSettings writes its settings under this same
    // lock, so the copy is never taken halfway through a write.
    std::lock_guard<std::recursive_mutex> locker(contentCache.Lock());
    tab.folderSettings.Assign(folderCache.settings);
    // Comes after Assign, which would overwrite it, and changes the tab's copy, not the cache's
    // settings.
    if (special != nullptr)
        tab.folderSettings.listingKind = special->itemKind;
}

bool readsFolderSizes(const FolderSettings& settings)
{
    return settings.headers.ReadFolderSizesOption() != 0;
}

// Every tag name on the files of the tab's folder caches, once each, but "Content" and the
// names beginning with '_'.
void collectFolderTags(const TabSet::TabInfo& tab, std::vector<UIFileListHeader::FolderTag>& tags)
{
    // Seeded with the tags the caller already has, so those are not added a second time.
    std::set<std::string> seen;
    for (const UIFileListHeader::FolderTag& tag : tags)
        seen.insert(tag.name.String());
    // Held for the whole walk, because the tag names are read as plain pointers inside the files'
    // records.
    PMutexLocker locker(FileCache::TagMutex());
    for (FolderCache* folderCache : tab.folderCaches) {
        for (int32 f = 0; f < folderCache->CountFiles(); f++) {
            const FileCache* file = folderCache->FileAt(f);
            for (int32 t = 0; t < file->CountTags(); t++) {
                const FileCache::FileTagInfo* tag = file->TagAt(t);
                const char* name = tag->name;
                // The null test must come first: both name[0] and building a std::string need a
                // real string.
                if (name == nullptr || name[0] == '_' || std::string(name) == "Content")
                    continue;
                // insert reports true only the first time a name is seen. A tag found on three
                // files is added once, with the type the first of them gives it.
                if (seen.insert(name).second)
                    tags.push_back({PString(name), tag->type});
            }
        }
    }
}

} // namespace

ContentCache* PlimoEditor::Cache() const
{
    return Services().GetContentCache();
}

UIElement* PlimoEditor::PrepareFileListUI(TabSet::TabInfo* tab, UIElement* tabElement)
{
    ContentCache* cache = Cache();
    UIElement* element = tabElement;
    // ChangeTabFolder passes the tab's existing element, which is emptied and filled again, so its
    // place among the tab contents is kept. A new tab passes null and gets a fresh element.
    if (element != nullptr) {
        element->RemoveAllChildren(false, true);
    } else {
        element = new UIColorBox(kWindowBackground, 0);
        element->SetGroupType(2);
        element->SetPreferredSize(200, 200);
    }
    element->SetSpacing(0);
    // Set before the cache test, so a tab without a cache still has an element that can be shown
    // and later removed.
    tab->contentElement = element;
    if (cache == nullptr)
        return element;

    const SpecialListKind* special = FindSpecialList(tab->folder);
    FolderCache* folderCache =
        special != nullptr ? (cache->*special->acquire)() : cache->AcquireFolderCache(tab->folder.String());
    // The list is empty at this point, since ChangeTabFolder clears it first. The cache added here
    // is thus the First() that storing settings, sorting and refreshing rely on.
    tab->folderCaches.Add(folderCache);
    // Needed before the listing, because readsFolderSizes looks at the tab's copy. It is taken
    // again afterwards, so the tab ends up with the settings as the listing left them.
    takeFolderSettings(*cache, *tab, *folderCache, special);
    // stopTabWork drops the reader on a change of folder, so one is made again here; it has to
    // exist before ListFolder is given it.
    if (tab->folderSizeReader == nullptr)
        tab->folderSizeReader = std::make_unique<FolderSizeReader>(kReaderStopWait, false);
    if (special != nullptr)
        ListSpecialEntries(*cache, *special, folderCache, tab->listing);
    else
        cache->ListFolder(tab->folderSizeReader.get(), folderCache, tab->listing, readsFolderSizes(tab->folderSettings));
    takeFolderSettings(*cache, *tab, *folderCache, special);
    cache->ResolveFileTypes(tab->listing);
    // From here on the sorted list and the rows refer to entries inside tab->listing, so the
    // listing must not grow or move while they exist.
    tab->UpdateSortedFileInfos(folderCache);

    if (special == nullptr) {
        auto* pathBar = new UIElement(1, "pathbar", 1, 0);
        pathBar->SetSpacing(0);
        pathBar->SetFlags(pathBar->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
        tab->pathBar = pathBar;
        UpdatePathBar(tab);
        element->AddChild(pathBar);
        // The bar is built even when bit 1 of displayFlags is off and only hidden, where it takes
        // no space in the layout.
        if ((tab->folderSettings.displayFlags & 1) == 0)
            pathBar->Hide();
    }

    // The header works directly on the tab's settings through this pointer, so folderSettings must
    // stay in place as long as the header lives.
    auto* header = new UIFileListHeader(&tab->folderSettings);
    auto* list = new UIList(kFileListOptions);
    tab->columnHeader = header;
    tab->fileList = list;
    list->SetSpacing(0, -1, 0);
    installHeaderHooks(tab, header, special != nullptr);
    for (FileHeaders::FileHeader* column : tab->folderSettings.headers)
        header->AddHead(column->GetName().String(), column, -1);
    element->AddChild(header);
    // Read only after all heads have been added, since the rows take their width from the columns.
    list->SetRowWidth(header->GetWidthPixels(-1));
    // Columns wider than the view scroll sideways, the header with them.
    auto* scroller = new UIScrollGroup(2, "filescroller", 2, 2, list);
    scroller->ShowCorner();
    scroller->SetBackgroundColor(kWindowBackground);
    element->AddChild(scroller);
    installListHooks(tab, list, header);

    SetupFileList(tab, folderCache, tab->sortedList);
    RequestOrderingTags(tab);
    tab->listBuilt = true;
    // Network drives are fetched on a reader thread, so the tab appears with its local drives at
    // once and gains the others later.
    if (special != nullptr && tab->folder.Equals("#drives"))
        queueShareJob(tab);
    // Started last: by now the list and rows that measured sizes will update are in place.
    if (special == nullptr)
        StartFolderSizeReader(*tab->folderSizeReader);
    return element;
}

// The hooks keep tab as a plain pointer, so the header must not call them once the record is
// deleted. CloseTabAt takes the element out of the window before it releases the tab.
void PlimoEditor::installHeaderHooks(TabSet::TabInfo* tab, UIFileListHeader* header, bool special)
{
    header->getFolderSettings = [tab](UIFileListHeader*) { return &tab->folderSettings; };
    // Answers for the tab that is current at the time of the call, not the one the header was
    // built for. A special tab gives null, and isSpecial, when passed, tells why.
    header->getTabInfo = [this](UIFileListHeader*, bool* isSpecial) -> TabSet::TabInfo* {
        TabSet::TabInfo* current = CurrentTabInfo();
        if (isSpecial != nullptr)
            *isSpecial = IsSpecialTab(current);
        return IsSpecialTab(current) ? nullptr : current;
    };
    header->onColumnResized = [this, tab](UIFileListHeader*, int32) {
        markFolderCacheChanged(tab);
        fitListToHeader(tab);
    };
    // A new order or filter, or a new column, may need tags extracted.
    header->onSortChanged = [this, tab](UIFileListHeader*, int32) {
        // The refresh runs before the window is locked here; the lock covers just the tag request
        // that follows.
        RefreshTabList(tab, false, false);
        UIWindowLocker locker(Window(), false);
        RequestOrderingTags(tab);
    };
    header->onFilterChanged = [this, tab](UIFileListHeader*) {
        RefreshTabList(tab, false, false);
        UIWindowLocker locker(Window(), false);
        RequestOrderingTags(tab);
    };
    header->onColumnsChanged = [this, tab](UIFileListHeader*) {
        {
            // The inner block ends the lock before the folder cache is marked. Width comes first,
            // then the cells for the new set of columns, then the tags those cells show.
            UIWindowLocker locker(Window());
            fitListToHeader(tab);
            SyncRowCells(tab);
            RequestShownTags(tab);
        }
        markFolderCacheChanged(tab);
    };
    header->collectFolderTags = [tab](UIFileListHeader*, std::vector<UIFileListHeader::FolderTag>& tags) {
        collectFolderTags(*tab, tags);
    };
    header->onAddColumnsPanel = [this, tab](UIFileListHeader*) { RequestMetadataOfShownRows(tab); };
    header->onVerticalZoom = [this, tab](UIFileListHeader*, float zoom) {
        tab->folderSettings.verticalZoom = zoom < 0 ? 0 : zoom;
        // The middle row and its fraction are noted before the refresh, while the old row heights
        // still apply, so the view can return to the same place.
        if (tab->fileList != nullptr)
            tab->topVisibleRow = tab->fileList->CenterRow(&tab->topVisibleFraction);
        RefreshTabList(tab, false, false);
    };
    if (!special)
        header->onFileRenamed = [](UIFileListHeader*, const PString&, const PString&) {};
}

void PlimoEditor::fitListToHeader(TabSet::TabInfo* tab)
{
    if (tab->fileList == nullptr || tab->columnHeader == nullptr)
        return;
    // The width has to be set before Relayout, which lays the rows out with it.
    tab->fileList->SetRowWidth(tab->columnHeader->GetWidthPixels(-1));
    tab->fileList->Relayout(true);
    if (tab->contentElement != nullptr)
        tab->contentElement->Invalidate();
}

void PlimoEditor::markFolderCacheChanged(TabSet::TabInfo* tab)
{
    // Null while the tab has no cache, for example when it was built without a content cache.
    FolderCache* folderCache = tab->folderCaches.First();
    if (folderCache == nullptr)
        return;
    // Only counts the change and marks the cache dirty; the settings themselves are copied into it
    // by storeFolderSettings.
    folderCache->changeCounter.fetch_add(1);
    folderCache->MarkDirty();
}

