// The program-wide lists the file-list sections start from: the seven section settings,
// the automatic column rules, the favourite and last closed folders, and the hook through
// which the application hands out its stored column presets.
//
// Locking: every list here is guarded by FileListDefaultsLock; the application fills
// them at start-up, and users copy what they need under the lock.
#pragma once

#include <memory>
#include <vector>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/Types.h"
#include "files/FolderSettings.h"

enum FolderSection : int32 {
    kSectionGeneralItems = 0,   // "General items": the default of ordinary folders
    kSectionFolders = 1,        // "Folders"
    kSectionMountedDrives = 2,  // "Mounted drives"
    kSectionRecycleBin = 3,     // "Recycle bin items"
    kSectionSpecialFolders = 4, // "Windows special folders"
    kSectionFavourites = 5,     // "Favourite folders"
    kSectionLastClosed = 6,     // "Last closed folders"
    kFolderSectionCount = 7,
};

// One rule of "AutoColumns.txt": when at least percentage per cent of a folder's entries
// match the masks, the folder gets the preset's columns.
struct AutoColumnRule {
    PString maskText;
    PString presetName;
    int32 percentage = 0;
    std::vector<PString> masks;
};

PMutex& FileListDefaultsLock();
// Created empty: no columns, displayFlags 1, listingKind 0.
FolderSettings& SectionSettings(int32 section);
std::vector<AutoColumnRule>& AutoColumnRules();
std::vector<PString>& FavouriteFolders();
std::vector<PString>& LastClosedFolders();

// A copy of the application's stored settings of a preset name when they have columns,
// else null. Folder-cache threads call it, so it answers a copy of its own, never an
// object the application keeps. Installed by the application; without it there are none.
using FindFolderSettingsFunction = std::unique_ptr<FolderSettings> (*)(const char* name);
void SetFindFolderSettingsHook(FindFolderSettingsFunction function);
std::unique_ptr<FolderSettings> FindFolderSettings(const char* name);

// The preset of the rule with the largest count (the first of equal counts) when that
// count is at least its percentage of the entries; null otherwise and for no entries.
std::unique_ptr<FolderSettings> ChooseAutoColumnsPreset(int32 entryCount, const std::vector<int32>& countsPerRule);
