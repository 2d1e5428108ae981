// The rows of a tab's file list: rebuilding them from the tab's sorted entries (keeping the
// rows of entries still shown, their cells and the scroll position), and bringing every
// row's cells in line with the header after columns were added, removed or moved. Their
// previews are made near the view only (RowPreviews).
#pragma once

#include <functional>
#include <vector>

#include "app/TabSet.h"

class UIFileListItem;
class UIList;

// Told of the rows whose cells were just made, as the list first shows them (with the rows
// around them): what they show may need extracting.
using RowsShownHook = std::function<void(UIList* list, const std::vector<UIFileListItem*>& rows)>;

// Runs on the list's window thread (the window lock is taken; a caller on another thread
// posts to the window's looper instead). owner: the rows' owner (the editor). The entries
// are the tab's sorted list, pointing into its listing. Rows of entries no longer shown
// are deleted without touching their entries, which a new reading of the folder may have
// freed.
void SetupFileListRows(TabSet::TabInfo& tab, const TList<FileInfo*>& entries, void* owner,
    RowsShownHook shown = {});

// Every row's cells in the header's order: cells of removed columns go, cells of moved
// columns move (the elements are kept), new columns get new cells. The tab's column list
// takes the header's order too.
void SyncFileListCells(TabSet::TabInfo& tab);
