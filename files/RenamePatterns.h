// Batch renaming by pattern: literal text mixed with "{filename}", "{name}", "{ext}",
// "{size}", a running number ("{01}"), "{del N}" and any tag of the file ("{Artist}").
// The new names are made unique against the folder's other entries and each other.
#pragma once

#include <string>
#include <unordered_set>

#include "core/PString.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"

struct FileInfo;

// The state of one ApplyRenameNumbering run, handed from file to file.
struct RenameNumbering {
    RenameNumbering(TObjectList<PString*>& names, const TList<PString*>& others, const PString& renamePattern);

    TObjectList<PString*>& newNames;
    std::unordered_set<std::string> otherNames;
    std::unordered_set<std::string> producedNames;
    PString pattern;
    int32 digits = 3;
    int64 counter = 1;
    int32 clashesWithOthers = 0;
    int32 clashesWithRenamed = 0;
};

// The new name of every selected file, in order, appended to newNames. The message
// counts the clashes that had to be resolved; it is empty when there were none.
PString ApplyRenameNumbering(const TList<FileInfo*>& files, TObjectList<PString*>& newNames,
    const TList<PString*>& otherNames, const PString& pattern);
// One file's step of a run.
void RenamePatternForFile(const FileInfo& file, RenameNumbering& state);
