// The rows holding previews, their distance from view, and giving their previews back.
#include "browser/LiveContentViews.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "browser/UIContentView.h"
#include "browser/UIFileListItem.h"
#include "ui/widgets/UIList.h"

namespace {

// Keeps a process-wide table of the rows that hold previews, with each row's list and byte count,
// and trims it per list. Rows enter through Admit and go through Forget or GiveBackAwayFrom, which
// measures the list's rows afresh, takes out those beyond the neighbourhood, then the farthest
// while a bound is passed. The table is touched only under fLock; the cells are changed after it
// is released.
constexpr float kFar = std::numeric_limits<float>::max();

bool keepsPlaying(const UIFileListItem* row)
{
    for (int32 i = 0; i < row->CountCells(); i++) {
        const auto* view = dynamic_cast<const UIContentView*>(row->CellAt(i).element);
        if (view != nullptr && row->CellAt(i).kind == FileHeaders::kContent && view->KeepsPlaying())
            return true;
    }
    return false;
}

} // namespace

LiveContentViews& LiveContentViews::Shared()
{
    // Never destroyed: rows of windows closed at exit still forget themselves.
    static LiveContentViews* shared = new LiveContentViews();
    return *shared;
}

// The result starts at -1 so that a row without previews differs from one whose previews hold 0
// bytes. The first preview lifts it to 0 before adding: previews of 100 and 50 bytes give 100,
// then 150.
int64 LiveContentViews::PreviewBytes(const UIFileListItem* row)
{
    if (!row->CellsMade())
        return -1;
    int64 bytes = -1;
    for (int32 i = 0; i < row->CountCells(); i++) {
        const auto* view = dynamic_cast<const UIContentView*>(row->CellAt(i).element);
        if (view != nullptr && row->CellAt(i).kind == FileHeaders::kContent)
            bytes = std::max<int64>(bytes, 0) + view->HeldBytes();
    }
    return bytes;
}

// Replaces the row's entry instead of adding to it, so admitting a row twice does not count it
// twice. A row without previews or outside a list is taken out.
void LiveContentViews::Admit(UIFileListItem* row)
{
    const int64 bytes = PreviewBytes(row);
    std::lock_guard<std::mutex> locker(fLock);
    if (bytes < 0 || row->List() == nullptr)
        fRows.erase(row);
    else
        fRows[row] = Entry{row->List(), bytes};
}

void LiveContentViews::Forget(const UIFileListItem* row)
{
    std::lock_guard<std::mutex> locker(fLock);
    // The cast only matches the map's key type; the row is not dereferenced, and erasing an
    // unknown row does nothing.
    fRows.erase(const_cast<UIFileListItem*>(row));
}

int32 LiveContentViews::CountRows(const UIList* list) const
{
    std::lock_guard<std::mutex> locker(fLock);
    return int32(
        std::count_if(fRows.begin(), fRows.end(), [list](const auto& held) { return held.second.list == list; }));
}

int64 LiveContentViews::Bytes(const UIList* list) const
{
    std::lock_guard<std::mutex> locker(fLock);
    int64 bytes = 0;
    for (const auto& [row, entry] : fRows) {
        if (entry.list == list)
            bytes += entry.bytes;
    }
    return bytes;
}

// With a view from 100 to 500, a row from 20 to 60 is 41 away, and one starting at 500 is 1 away,
// because touching the edge shows no pixel yet.
float LiveContentViews::DistanceFromView(const UIList* list, UIListItem* row)
{
    if (list == nullptr || row->List() != list || !row->IsShown() || row->PlacedElement()->IsHidden())
        return kFar;
    const PRect frame = list->ItemFrame(row);
    const PRect view = list->Frame();
    // The pixels to scroll before the row shows one.
    if (frame.bottom <= view.top)
        return view.top - frame.bottom + 1;
    if (frame.top >= view.bottom)
        return frame.top - view.bottom + 1;
    return 0;
}

bool LiveContentViews::IsNearView(const UIList* list, UIListItem* row)
{
    return DistanceFromView(list, row) <= list->Frame().Height() * kNeighbourhoodPages;
}

void LiveContentViews::giveBack(UIFileListItem* row)
{
    for (int32 i = 0; i < row->CountCells(); i++) {
        if (row->CellAt(i).kind == FileHeaders::kContent && dynamic_cast<UIContentView*>(row->CellAt(i).element))
            row->GiveBackCellElement(i);
    }
    row->ReportWhenShownAgain();
}

void LiveContentViews::GiveBackAwayFrom(UIList* list)
{
    struct Candidate {
        UIFileListItem* row;
        float distance;
        int64 bytes;
    };
    std::vector<UIFileListItem*> leaving;
    {
        std::lock_guard<std::mutex> locker(fLock);
        std::vector<Candidate> held;
        int64 total = 0;
        for (auto it = fRows.begin(); it != fRows.end();) {
            UIFileListItem* row = it->first;
            Entry& entry = it->second;
            if (entry.list != list) {
                ++it;
                continue;
            }
            // A row moved to another list of the window is counted there from now on; one
            // out of its list while the list is built again stays counted in it.
            if (row->List() != list) {
                if (row->List() != nullptr)
                    entry.list = row->List();
                ++it;
                continue;
            }
            entry.bytes = PreviewBytes(row);
            if (entry.bytes < 0) {
                // erase returns the next entry, so this path must not advance the iterator again.
                it = fRows.erase(it);
                continue;
            }
            const float distance = DistanceFromView(list, row);
            // Tested before the distance, so a playing row stays however far it is scrolled. Its
            // bytes count towards the total, but it never becomes a candidate.
            if (keepsPlaying(row)) {
                total += entry.bytes;
            } else if (distance > list->Frame().Height() * kNeighbourhoodPages) {
                leaving.push_back(row);
            } else {
                total += entry.bytes;
                held.push_back({row, distance, entry.bytes});
            }
            ++it;
        }
        // The leaving rows are still in the map here, so they are subtracted; playing rows are
        // included.
        int32 count = int32(std::count_if(fRows.begin(), fRows.end(),
                          [list](const auto& other) { return other.second.list == list; }))
            - int32(leaving.size());
        std::sort(held.begin(), held.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
        // With 50 rows left and the bytes within bounds, the two farthest go and the loop stops at
        // 48.
        for (const Candidate& candidate : held) {
            if (count <= kMaxRows && total <= kMaxBytes)
                break;
            // The candidates run from farthest to nearest, so the first one in view means the rest
            // are in view too.
            if (candidate.distance <= 0)
                break;
            leaving.push_back(candidate.row);
            --count;
            total -= candidate.bytes;
        }
        for (UIFileListItem* row : leaving)
            fRows.erase(row);
    }
    // Done after fLock is released: the mutex is not recursive, so a call back into this class
    // while a cell gives up its element would deadlock.
    for (UIFileListItem* row : leaving)
        giveBack(row);
}
