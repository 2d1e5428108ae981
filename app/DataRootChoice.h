// Which folder holds the data folder "Plimo": the program folder for a portable
// installation, a folder named by "RESOURCES.TXT", or the user's Documents folder, into
// which a copy left in the Public Documents folder is merged.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/Types.h"

struct DataRootFolders {
    PString program;
    PString documents;
    PString publicDocuments; // empty when the system has none
};

struct DataRootChoice {
    PString root;
    bool migrated = false;        // the Public copy was merged into Documents
    bool migrationFailed = false; // the merge answered -1
};

// migrate moves "Plimo" from Public Documents into Documents (0, or -1 on failure).
DataRootChoice ChooseDataRoot(const DataRootFolders& folders,
    const std::function<status_t()>& migrate);
