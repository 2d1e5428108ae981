// The rows a change made with Alt applies to: the selected rows of the row's list, or
// every row when nothing is selected.
#pragma once

#include <vector>

class UIFileListItem;

// The rows of the list in list order (file list rows only); empty outside a list. The
// caller holds the window lock.
std::vector<UIFileListItem*> RowsOfAChangeForAll(const UIFileListItem* row);
