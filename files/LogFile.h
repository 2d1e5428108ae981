// The program's one log file, "PlimoLog.txt" in the data root. Every write opens, appends
// and closes, so the file is complete after each call; failures are ignored.
#pragma once

#include "core/PString.h"

// Data root + "/PlimoLog.txt", built anew on each call.
PString LogFilePath();
// Appends text (up to its zero, no line end added) to the file at path, after the local
// "%Y-%m-%d %X" time stamp and ": " when withStamp is set. Writers are not serialised.
void AppendToLogFile(const char* path, const char* text, bool withStamp);
// The same on LogFilePath().
void AppendLogLine(const char* text, bool withStamp);

// The process-wide logging switch: off at start, not saved. Writers that log only while it is
// on (the extractors) read it on any thread.
bool LoggingEnabled();
void SetLoggingEnabled(bool enabled);
