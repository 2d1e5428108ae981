// The previews in the Content cells of a tab's rows, made only in or near view: a row's
// cells are filled without them (each Content cell holding the height its preview will
// take, so that rows keep their heights and a zoomed row knows its height before its cells
// are made); a row gets its previews as it comes into view, or as its content arrives
// while it is near the view, and gives them back as it leaves (LiveContentViews).
#pragma once

#include "files/FileHeaders.h"

class UIFileListItem;
class UIList;
struct FileInfo;

// Runs on the list's window thread with the window lock held, like the rows' code.

// The rows' cell filler: every cell of the header's columns, a Content cell without its
// preview.
void FillRowLeavingPreviews(UIFileListItem* row);
// The largest height the previews of the row's Content cells will take, from its content,
// without making its cells.
float PreviewCeilingOf(const UIFileListItem* row);
// The cell of the column at the position, as the filler adds it.
void AddRowCellLeavingPreview(UIFileListItem* row, FileHeaders::FileHeader* column, int32 position);

// The row came into view: its Content cells get their previews; one whose content its
// folder cache evicted has it extracted again (the wanted-content hook). Then the rows
// away from view give theirs back.
void ShowRowPreviews(UIList* list, UIFileListItem* row);
// The row's content arrived (or changed): an empty Content cell gets its preview when the
// row is near the view, else it holds the preview's height and the list reports the row
// again when it comes into view; then the row takes the zoom again. Redraws the row.
void RefreshRowPreviews(UIFileListItem* row, float verticalZoom);

// Called, with the rows' owner, for a row coming into view whose preview lacks its
// content: the owner has the content extracted again, which refreshes the row when done.
using PreviewContentHook = void (*)(void* owner, UIList* list, FileInfo& entry);
void SetPreviewContentHook(PreviewContentHook hook);
