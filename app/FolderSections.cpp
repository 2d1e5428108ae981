// The table of the seven folder sections.
#include "app/FolderSections.h"

#include <cstring>

#include "files/FileListDefaults.h"

// Keeps one constant table that ties each section's stored name to its shown text, its section
// number and the FileHeaders method that adds its default columns. The lookups by name go through
// FindFolderSection, so a changed row reaches them all.
const std::array<FolderSectionInfo, 7>& FolderSections()
{
    static const std::array<FolderSectionInfo, 7> sections = {{
        {"General items", "General items", kSectionGeneralItems, &FileHeaders::AddDefaultGeneralColumns, false},
        {"Folders", "Folders", kSectionFolders, &FileHeaders::AddDefaultFolderColumns, false},
        {"Windows special folders", "Standard folders", kSectionSpecialFolders,
            &FileHeaders::AddDefaultSystemFolderColumns, true},
        {"Last closed folders", "Last closed folders", kSectionLastClosed, &FileHeaders::AddDefaultLastClosedColumns,
            true},
        {"Mounted drives", "Mounted drives", kSectionMountedDrives, &FileHeaders::AddDefaultDriveColumns, true},
        {"Recycle bin items", "Trash items", kSectionRecycleBin, &FileHeaders::AddDefaultRecycleBinColumns, false},
        {"Favourite folders", "Favourite folders", kSectionFavourites, &FileHeaders::AddDefaultFavouriteColumns, true},
    }};
    return sections;
}

const FolderSectionInfo* FindFolderSection(const char* name)
{
    // strcmp must not be given a null pointer, so null is answered here;
    // IsFolderSectionName(nullptr) is therefore false.
    if (name == nullptr)
        return nullptr;
    for (const FolderSectionInfo& info : FolderSections()) {
        if (std::strcmp(info.name, name) == 0)
            return &info;
    }
    return nullptr;
}

bool IsFolderSectionName(const char* name)
{
    return FindFolderSection(name) != nullptr;
}

const char* ShownPresetName(const char* name)
{
    const FolderSectionInfo* section = FindFolderSection(name);
    // "Recycle bin items" gives "Trash items". A name outside the table, null included, comes back
    // as the same pointer and lives only as long as the argument does.
    return section != nullptr ? section->shownName : name;
}
