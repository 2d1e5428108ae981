// Appending to the log file.
#include "files/LogFile.h"

#include <atomic>
#include <cstring>

#include "core/DateFormat.h"
#include "files/DataRoot.h"
#include "platform/FileIO.h"

namespace {

// Appends text to a file that is opened and closed for each call, and keeps the logging switch.
// The append functions do not look at the switch; callers ask LoggingEnabled themselves. Relaxed
// access is enough because the flag guards no other data.
std::atomic<bool> sLoggingEnabled{false};

} // namespace

bool LoggingEnabled()
{
    return sLoggingEnabled.load(std::memory_order_relaxed);
}

void SetLoggingEnabled(bool enabled)
{
    sLoggingEnabled.store(enabled, std::memory_order_relaxed);
}

PString LogFilePath()
{
    PString path = DataRoot();
    path.Append("/PlimoLog.txt");
    return path;
}

void AppendToLogFile(const char* path, const char* text, bool withStamp)
{
    if (path == nullptr)
        return;
    int handle = platform::OpenFile(path, platform::kOpenReadWrite);
    // Creating is tried only after opening failed, so an existing log keeps its content.
    if (handle < 0)
        handle = platform::OpenFile(path, platform::kOpenCreate);
    if (handle < 0)
        return;
    // One write for stamp and text, so a concurrent writer cannot land between them.
    PString piece;
    if (withStamp) {
        piece = FormatCurrentTime();
        piece.Append(": ");
    }
    if (text != nullptr)
        piece.Append(text);
    // Moves to the end of the file (2 is SEEK_END); if that fails nothing is written, as the text
    // would land over older lines.
    if (platform::SeekFile(handle, 0, 2) >= 0)
        platform::WriteFile(handle, piece.String(), piece.Length());
    platform::CloseFile(handle);
}

void AppendLogLine(const char* text, bool withStamp)
{
    AppendToLogFile(LogFilePath().String(), text, withStamp);
}
