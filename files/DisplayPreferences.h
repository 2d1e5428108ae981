// The user's display preferences that size, date and information texts follow
// everywhere ("date_format", "size_format", ...), as process-wide values with their
// defaults until the application binds its settings to them.
#pragma once

#include <atomic>
#include <mutex>

#include "core/PString.h"
#include "core/Types.h"

// Thread-safe: the numbers are atomics that any thread reads while the settings page
// writes them; the folder information template is guarded by its own lock inside.
struct DisplayPreferences {
    std::atomic<int32> dateFormat{1};        // "date_format"
    std::atomic<int32> sizeFormat{1};        // "size_format"
    std::atomic<int32> sizeUseCommas{1};     // "size_use_commas"
    std::atomic<int32> sizeUseBForBytes{1};  // "size_use_b_for_bytes"
    std::atomic<int32> useSIForSizes{0};     // "use_SI_for_sizes"
    std::atomic<int32> readFoldersSizes{1};  // "read_folders_sizes"

    // "composite_info_for_folders": the information template of folders.
    PString CompositeInfoForFolders() const;
    void SetCompositeInfoForFolders(const char* text);

private:
    mutable std::mutex fCompositeInfoLock;
    PString fCompositeInfo{"{Folders} folders, {Files} files"}; // guarded by fCompositeInfoLock
};

DisplayPreferences& GetDisplayPreferences();
