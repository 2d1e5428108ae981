// Reading, ordering and labelling the recents panel's entries.
#include "ui/window/RecentsPanelEntries.h"

#include <algorithm>

#include "core/DateFormat.h"
#include "core/PMessage.h"

// Each field is looked up by the same index under its own name. A writer must therefore add every
// field for every entry, even an empty one: a value left out in the middle moves the later ones to
// earlier entries.
std::vector<std::unique_ptr<recent_item>> ReadRecentItems(const PMessage& entries,
    int32 maxCount)
{
    std::vector<std::unique_ptr<recent_item>> items;
    PString info;
    for (int32 i = 0; entries.FindString("info", &info, i) == P_OK; i++) {
        auto item = std::make_unique<recent_item>();
        item->info = info;
        if (entries.FindInt64("date", &item->date, i) != P_OK)
            item->date = 0;
        if (entries.FindString("info2", &item->info2, i) != P_OK)
            item->info2.SetTo("");
        if (entries.FindString("info3", &item->info3, i) != P_OK)
            item->info3.SetTo("");
        if (entries.FindString("path", &item->path, i) != P_OK)
            item->path.SetTo("");
        items.push_back(std::move(item));
    }
    // Dates compare as unsigned values, as they were stored.
    std::stable_sort(items.begin(), items.end(),
        [](const std::unique_ptr<recent_item>& a, const std::unique_ptr<recent_item>& b) {
            // A negative date becomes a huge unsigned number and sorts first, while a missing
            // date, read as 0, sorts last. Equal dates keep the message's order.
            return uint64(a->date) > uint64(b->date);
        });
    // Cut only after sorting, so the newest entries stay: of 5 with maxCount 3, the two oldest go.
    // A negative maxCount counts as 0.
    if (int32(items.size()) > std::max(maxCount, 0))
        items.resize(size_t(std::max(maxCount, 0)));
    return items;
}

PString RecentItemLabel(const recent_item& item)
{
    PString label(item.info);
    if (!item.info2.IsEmpty()) {
        label.Append("  (");
        label.Append(item.info2.String());
        label.Append(")");
    }
    return label;
}

PString RecentItemDateLine(const recent_item& item)
{
    PString line("Last opened ");
    line.Append(FormatDateTime(item.date).String());
    return line;
}
