// The data root: the folder that holds the data folder "Plimo" and the log file. The
// application chooses it at start-up; until then it is the user's Documents folder.
#pragma once

#include "core/PString.h"

// Both are thread-safe (a process-wide mutex guards the stored path).
PString DataRoot();
void SetDataRoot(const char* path);
