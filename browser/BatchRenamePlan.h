// The safe form of a batch rename: every new name made safe and checked, and the renames
// put in an order in which each target is already free, before anything changes. A batch
// that cannot run whole is refused whole.
#pragma once

#include "core/PString.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class FileOperationsHandler;

struct BatchRenamePlan {
    // The renames to run, in that order (unchanged names left out).
    TObjectList<PString*> paths;
    TObjectList<PString*> newNames;
    // Markup naming the first file the batch could not rename; empty when it may run.
    PString error;
};

// paths are the selected files' full paths and newNames their new leaf names, in list
// order. A batch is refused when a new name is empty, ".", "..", longer than 255 bytes,
// the same as another file's new name in its folder, the name of something in the folder
// that is not renamed away in this batch, or when renames form a cycle (a to b, b to a).
// Fills an empty plan; P_ERROR when the batch is refused.
status_t PlanBatchRename(const TList<PString*>& paths, const TList<PString*>& newNames, BatchRenamePlan& plan);

// Plans the batch and, when it may run, renames it as one history entry described
// "Rename <selected> files to '<pattern>'" (also when nothing needs renaming, so that the
// user sees the request). A refused batch changes nothing, opens no history entry and
// answers its error. Failures of single renames are the handler's to report; the entry then
// holds the renames that happened.
status_t RunBatchRename(FileOperationsHandler& handler, const TList<PString*>& paths,
    const TList<PString*>& newNames, const PString& pattern, PString* error);
