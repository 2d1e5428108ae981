// The user's display preferences that size, date and information texts and the file
// lists follow everywhere ("date_format", "size_format", "hidden_files_option", ...), as
// process-wide values: their defaults until the application publishes the variables its
// settings are bound to, then those variables themselves.
#pragma once

#include <atomic>
#include <mutex>

#include "core/PString.h"
#include "core/Types.h"

// One published preference. Any thread reads it while a settings page writes it: both go
// through relaxed atomic access to the variable (values are independent; nothing else is
// ordered by them). The pointer is swapped only while no file list exists (start-up and
// shut-down), with release and acquire order.
template <typename T>
class PublishedPreference {
public:
    explicit PublishedPreference(T defaultValue) : fOwn(defaultValue) {}
    PublishedPreference(const PublishedPreference&) = delete;
    PublishedPreference& operator=(const PublishedPreference&) = delete;

    T load() const
    {
        return std::atomic_ref<T>(*fVariable.load(std::memory_order_acquire))
            .load(std::memory_order_relaxed);
    }
    void store(T value)
    {
        std::atomic_ref<T>(*fVariable.load(std::memory_order_acquire))
            .store(value, std::memory_order_relaxed);
    }
    PublishedPreference& operator=(T value)
    {
        store(value);
        return *this;
    }
    // The variable (not owned) must stay until it is withdrawn with null, which returns
    // to the own value.
    void Publish(T* variable)
    {
        fVariable.store(variable != nullptr ? variable : &fOwn, std::memory_order_release);
    }

private:
    alignas(std::atomic_ref<T>::required_alignment) T fOwn;
    std::atomic<T*> fVariable{&fOwn};
};

// Thread-safe as told above; the folder information template is guarded by its own lock.
struct DisplayPreferences {
    PublishedPreference<int32> useSIForSizes{0};             // "use_SI_for_sizes"
    PublishedPreference<int8> readFoldersSizes{1};           // "read_folders_sizes"
    PublishedPreference<int8> sortFoldersAmongFiles{0};      // "sort_folders_among_files"
    PublishedPreference<int8> sortNonTaggedAmongTagged{0};   // "sort_non_tagged_files_among_tagged_files"
    PublishedPreference<int8> sortCaseSensitive{0};          // "sort_case_sensitive"
    PublishedPreference<int8> hiddenFilesOption{0};          // "hidden_files_option"
    PublishedPreference<int8> systemFilesOption{0};          // "system_files_option"
    PublishedPreference<int8> displayIcons{1};               // "display_icons"
    PublishedPreference<int8> sizeUseCommas{1};              // "size_use_commas"
    PublishedPreference<int8> sizeUseBForBytes{1};           // "size_use_b_for_bytes"
    PublishedPreference<int8> dateFormat{1};                 // "date_format"
    PublishedPreference<int8> sizeFormat{1};                 // "size_format"
    PublishedPreference<int32> useColorIcons{1};             // "use_color_icons"
    PublishedPreference<int32> verticalZoomAllEqually{0};    // "vertical_zoom_all_equally"

    // "composite_info_for_folders": the information template of folders.
    PString CompositeInfoForFolders() const;
    void SetCompositeInfoForFolders(const char* text);

private:
    mutable std::mutex fCompositeInfoLock;
    PString fCompositeInfo{"{Folders} folders, {Files} files"}; // guarded by fCompositeInfoLock
};

DisplayPreferences& GetDisplayPreferences();
