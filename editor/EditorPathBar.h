// A tab's path bar: Back and Parent, Copy path, one button per folder of the path with
// its menus, the selection summary, Refresh and Hide. The editor supplies what the
// buttons do to the tab.
#pragma once

#include <functional>

#include "app/TabSet.h"

class UIElement;

struct PathBarActions {
    // Points the tab at a folder; with the flag its current folder goes into its history.
    std::function<void(const PString& folder, bool recordHistory)> changeFolder;
    // Lists the tab's folder again.
    std::function<void()> refresh;
};

// Rebuilds the tab's path bar (tab.pathBar) for its folder under the bar's window lock:
// the Back and Parent buttons are kept, everything else is made anew, the summary label
// included (tab.selectionSummary), which is then filled.
void BuildPathBar(TabSet::TabInfo& tab, const PathBarActions& actions);

// Rewrites the tab's summary label from its selected rows, or from all its entries when
// none is selected; nothing without a label.
void FillSelectionSummary(TabSet::TabInfo& tab);
