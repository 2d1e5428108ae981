// The seven folder sections: the column sets of the built-in kinds of lists, kept as
// process-wide settings (SectionSettings) and as column presets of the same names.
#pragma once

#include <array>

#include "core/Types.h"
#include "files/FileHeaders.h"

struct FolderSectionInfo {
    // The stored name: the preset's name and its file's ("Windows special folders.columns"),
    // kept as every earlier version wrote it.
    const char* name;
    // What the column presets panel shows.
    const char* shownName;
    int32 section; // the FolderSection of SectionSettings
    void (FileHeaders::*addDefaultColumns)();
    // The first custom column named "Path" becomes a Path column.
    bool convertsPathColumn;
};

// In the order they are set up at start and stored at the end.
const std::array<FolderSectionInfo, 7>& FolderSections();
// True for the seven names (exact comparison).
bool IsFolderSectionName(const char* name);
// The section of that name, or null.
const FolderSectionInfo* FindFolderSection(const char* name);
// The text shown for a column preset of that name: a section's shown name, else the name.
const char* ShownPresetName(const char* name);
