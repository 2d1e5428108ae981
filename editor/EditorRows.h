// The rows of a tab's file list: rebuilding them from the tab's sorted entries (keeping the
// rows of entries still shown, their cells and the scroll position), bringing every row's
// cells in line with the header after columns were added, removed or moved, and filling a
// Content cell whose content arrived later.
#pragma once

#include "app/TabSet.h"

class UIFileListItem;

// Runs on the list's window thread (the window lock is taken; a caller on another thread
// posts to the window's looper instead). owner: the rows' owner (the editor). The entries
// are the tab's sorted list, pointing into its listing. Rows of entries no longer shown
// are deleted without touching their entries, which a new reading of the folder may have
// freed.
void SetupFileListRows(TabSet::TabInfo& tab, const TList<FileInfo*>& entries, void* owner);

// Every row's cells in the header's order: cells of removed columns go, cells of moved
// columns move (the elements are kept), new columns get new cells. The tab's column list
// takes the header's order too.
void SyncFileListCells(TabSet::TabInfo& tab);

// The row's first Content cell gets its view when it has none yet and the file's content
// now gives one; then the row takes the zoom again. Redraws the row.
void RefreshContentCell(UIFileListItem* row, float verticalZoom);
