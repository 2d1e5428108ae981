// The table of the seven folder sections.
#include "app/FolderSections.h"

#include <cstring>

#include "files/FileListDefaults.h"

const std::array<FolderSectionInfo, 7>& FolderSections()
{
    static const std::array<FolderSectionInfo, 7> sections = {{
        {"General items", kSectionGeneralItems, &FileHeaders::AddDefaultGeneralColumns, false},
        {"Folders", kSectionFolders, &FileHeaders::AddDefaultFolderColumns, false},
        {"Windows special folders", kSectionSpecialFolders, &FileHeaders::AddDefaultSystemFolderColumns, true},
        {"Last closed folders", kSectionLastClosed, &FileHeaders::AddDefaultLastClosedColumns, true},
        {"Mounted drives", kSectionMountedDrives, &FileHeaders::AddDefaultDriveColumns, true},
        {"Recycle bin items", kSectionRecycleBin, &FileHeaders::AddDefaultRecycleBinColumns, false},
        {"Favourite folders", kSectionFavourites, &FileHeaders::AddDefaultFavouriteColumns, true},
    }};
    return sections;
}

const FolderSectionInfo* FindFolderSection(const char* name)
{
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
