// DebugLog: one shared line buffer, a base time, and the file placed by the name rule.
#include "core/DebugLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/SystemTime.h"
#include "platform/DebugOutput.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

namespace {

// Guards every field below.
std::mutex logLock;
std::string logFolder;
int64 baseTime = 0;
char logText[kDebugLogCapacity];

// The path for a name, or empty when a bare name has no folder to go to.
std::string logPath(const char* fileName)
{
    if (fileName == nullptr || fileName[0] == 0)
        return {};
    if (std::strchr(fileName, '/') != nullptr)
        return fileName;
    if (logFolder.empty())
        return {};
    return logFolder + "/" + fileName;
}

void appendToFile(const std::string& path, const char* text, size_t length)
{
    const int handle = platform::OpenRegularFileForAppend(path.c_str());
    if (handle < 0)
        return;
    platform::WriteFile(handle, text, int64_t(length));
    platform::CloseFile(handle);
}

} // namespace

void SetDebugLogFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(logLock);
    logFolder = folder != nullptr ? folder : "";
}

void DebugLog(int32 mode, const char* fileName, int32 timeMode, const char* format, ...)
{
    std::lock_guard<std::mutex> lock(logLock);
    // One byte stays free for the line break.
    constexpr size_t kTextRoom = sizeof(logText) - 1;
    size_t length = 0;
    logText[0] = 0;
    if (timeMode > 0) {
        const int64 now = SystemTime();
        if (baseTime == 0)
            baseTime = now;
        const int64 elapsed = now - baseTime;
        const int written = timeMode == 1
            ? std::snprintf(logText, kTextRoom, "%.4f ", double(elapsed) * 1e-6)
            : std::snprintf(logText, kTextRoom, "%llu ", static_cast<unsigned long long>(elapsed));
        length = written > 0 ? std::min(size_t(written), kTextRoom - 1) : 0;
    }
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(logText + length, kTextRoom - length, format, arguments);
        va_end(arguments);
        if (written > 0)
            length = std::min(length + size_t(written), kTextRoom - 1);
    }
    const size_t formatLength = format != nullptr ? std::strlen(format) : 0;
    const char last = formatLength > 0 ? format[formatLength - 1] : 0;
    if (last != '\n' && last != '\r') {
        logText[length++] = '\n';
        logText[length] = 0;
    }
    if (mode > 0) {
        const std::string path = logPath(fileName);
        if (!path.empty())
            appendToFile(path, logText, length);
    }
    if (mode != 1)
        platform::WriteDebugOutput(logText);
}

void DeleteDebugLog(const char* fileName)
{
    std::lock_guard<std::mutex> lock(logLock);
    const std::string path = logPath(fileName);
    if (!path.empty())
        platform::RemoveFile(path.c_str());
}
