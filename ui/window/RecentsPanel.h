// The recents panel's content: a heading, then one row per recent entry (its title as a
// button, an optional remove button, an optional extra line and the "Last opened" line),
// or "None".
#pragma once

#include <functional>

#include "core/Types.h"

class PMessage;
class UIElement;
class UIWindowBase;

using RecentPathFunction = std::function<void(const char* path)>;

// The column the window opens in its arrow panel. Choosing a row calls onOpen with the
// entry's path and closes the window's topmost layer; without onRemove the rows have no
// remove button, else it calls onRemove with the path and takes the row out of the column.
// Entries are read as ReadRecentItems reads them.
UIElement* BuildRecentsPanel(UIWindowBase* window, const PMessage& entries, int32 maxCount,
    const char* heading, RecentPathFunction onOpen, RecentPathFunction onRemove);
