// DebugLog: a debug aid that appends free text to a log file and to the debugger output.
// Nothing in the program calls it. A bare file name lives in the folder the application
// sets (its data folder); without one, no file is written.
#pragma once

#include "core/Types.h"

// The folder for bare file names; null or empty forgets it. Copied.
void SetDebugLogFolder(const char* folder);

// Formats one line ("\n" added unless the format ends in a line break) of at most
// kDebugLogCapacity - 1 bytes. Time mode 1 puts the seconds since the first timed call
// in front ("%.4f "), any other positive mode the microseconds ("%llu "). Mode above 0
// appends it to the file (which is created, never followed through a link); any mode
// but 1 also sends it to the debugger output. Calls are serialised.
void DebugLog(int32 mode, const char* fileName, int32 timeMode, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Deletes the file DebugLog would write for the name.
void DeleteDebugLog(const char* fileName);

constexpr int32 kDebugLogCapacity = 163840;
