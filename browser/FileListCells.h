// The cells of a file list row by column: the element a column's kind shows (size, date
// and count cells, and the kinds later cells add), or the text a row draws itself.
#pragma once

#include "core/PString.h"
#include "files/FileHeaders.h"

class UIElement;
class UIFileListItem;
struct FileInfo;

// A maker of one kind of cell element: a new element for the entry under the column, or
// null to leave the column to the next maker (and in the end to a text cell).
using FileListCellMaker = UIElement* (*)(FileInfo& entry, const FileHeaders::FileHeader& column);

// The first element a maker of the column's kind gives, or null for a text cell.
UIElement* CreateFileListCell(FileInfo& entry, const FileHeaders::FileHeader& column);
// The markup of a text cell (outside text escaped): the name for Name, the type text for
// Type, the link target for Path, else empty.
PString FileListCellText(const FileInfo& entry, const FileHeaders::FileHeader& column);
// Adds the cell of the column at the position (-1 or past the end: at the end): the
// column's element, or its text when it has none.
void AddFileListCell(UIFileListItem* row, FileHeaders::FileHeader* column, int32 position);
// Adds to the row one cell per head of its header, in the heads' order.
void FillFileListRow(UIFileListItem* row);
