// The entry message the recents panel reads, made from a table of entries.
#pragma once

#include <vector>

#include "core/PMessage.h"

struct RecentEntry {
    const char* info;
    int64 date;
    const char* info2;
    const char* info3;
    const char* path;
};

inline PMessage RecentEntriesMessage(const std::vector<RecentEntry>& entries)
{
    PMessage message('RcNt');
    for (const RecentEntry& entry : entries) {
        message.AddString("info", entry.info);
        message.AddInt64("date", entry.date);
        message.AddString("info2", entry.info2);
        message.AddString("info3", entry.info3);
        message.AddString("path", entry.path);
    }
    return message;
}
