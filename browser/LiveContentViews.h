// LiveContentViews: the previews (content views) that the rows of file lists hold, bounded
// per list. A row's previews are made as it comes into view, or as its content arrives
// while it is near the view, and given back as it leaves the neighbourhood of the view (the
// rows within one list height above or below what is shown); its cells keep the previews'
// heights, so the row keeps its height, and the list reports the row again when it comes
// back into view. Past a bound the rows farthest from view give theirs back first. Rows in
// view and a preview that plays are kept, whatever the bounds.
#pragma once

#include <mutex>
#include <unordered_map>

#include "core/Types.h"

class UIFileListItem;
class UIList;
class UIListItem;

// Process-wide, guarded by its own lock. Every call names rows and lists of one window and
// is made under that window's lock; a row that leaves its window is forgotten, so no call
// reaches the rows of another window.
class LiveContentViews {
public:
    // About three pages of the tallest previews, and at most this many bytes of them as the
    // views count what they hold (a MIDI preview of a few thousand notes holds about 2 MB).
    static constexpr int32 kMaxRows = 48;
    static constexpr int64 kMaxBytes = int64(128) << 20;
    // The neighbourhood reaches this many list heights beyond each edge of the view.
    static constexpr float kNeighbourhoodPages = 1;

    static LiveContentViews& Shared();

    // The row's Content cells now hold the previews it shows (again): it is counted, with
    // what they hold, in its list.
    void Admit(UIFileListItem* row);
    // The row goes, or leaves its window.
    void Forget(const UIFileListItem* row);
    // The list's rows beyond the neighbourhood give their previews back; then, while the
    // list's rows pass a bound, the farthest from view (not in view, not playing) do.
    void GiveBackAwayFrom(UIList* list);

    int32 CountRows(const UIList* list) const;
    int64 Bytes(const UIList* list) const;

    // How far the row lies outside the shown part of its list: the pixels to scroll before
    // it shows one (0 in view); rows the list does not show are infinitely far.
    static float DistanceFromView(const UIList* list, UIListItem* row);
    static bool IsNearView(const UIList* list, UIListItem* row);

    // The bytes the previews of the row's Content cells hold; -1 when it holds none.
    static int64 PreviewBytes(const UIFileListItem* row);

private:
    struct Entry {
        UIList* list; // the row's list when admitted; not owned
        int64 bytes;
    };
    // Gives the previews of the row back (under its window's lock, not under fLock).
    static void giveBack(UIFileListItem* row);

    mutable std::mutex fLock;
    std::unordered_map<UIFileListItem*, Entry> fRows; // guarded by fLock
};
