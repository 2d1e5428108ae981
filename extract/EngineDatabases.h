// The engine's libraries the file manager loads at start: the built-in chord types and scales,
// the instrument library (the program's lists in "DB/Instruments" beside the program, the
// user's in the data folder's "DB/Instruments"). Loading installs them as the process's
// libraries, with the borrowed-chord suggestions the scale harmony asks for; freeing takes
// them out again and deletes them.
#pragma once

#include <functional>

#include "core/Types.h"

// Reports a step of the loading: a text and a flag.
using EngineLoadProgress = std::function<void(const char* text, int32 flag)>;

// On the application's thread, once before FreeEngineDatabases. The progress may be null.
void LoadEngineDatabases(const char* programFolder, const char* dataFolder,
    const EngineLoadProgress* progress);
void FreeEngineDatabases();
