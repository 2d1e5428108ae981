// The entries of the recents panel: read from the caller's message, newest first, and the
// texts of their rows.
#pragma once

#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class PMessage;

struct recent_item {
    int64 date = 0; // seconds since 1970, shown in local time
    PString info;
    PString path;
    PString info2;
    PString info3;
};

// Entry i is the i-th "info", "date", "info2", "info3" and "path" of the message; the
// entries end at the first index without "info". Sorted by date, newest first, and cut to
// maxCount.
std::vector<std::unique_ptr<recent_item>> ReadRecentItems(const PMessage& entries,
    int32 maxCount);
// The title, with "  (remark)" after it when the entry has a remark.
PString RecentItemLabel(const recent_item& item);
// "Last opened 2026-12-16 21:05:09" in local time.
PString RecentItemDateLine(const recent_item& item);
