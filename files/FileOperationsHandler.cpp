// The handler's life, its log and the application's one instance.
#include "files/FileOperationsHandler.h"

#include <mutex>

#include "core/DateFormat.h"
#include "core/PClock.h"
#include "core/PThread.h"
#include "core/SystemTime.h"
#include "files/FileOperationPrompt.h"
#include "files/LogFile.h"
#include "platform/FileIO.h"

// Sets up a handler with an emptied log and the current prompt, writes its log lines, and keeps
// the application's single instance, created on first request under a mutex.
FileOperationsHandler::FileOperationsHandler()
    : fLogPath(LogFilePath()), fPrompt(&CurrentFileOperationPrompt())
{
    platform::RemoveFile(fLogPath.String());
}

FileOperationsHandler::~FileOperationsHandler()
{
    BindMutexToCurrentThread();
}

void FileOperationsHandler::SetPrompt(FileOperationPrompt* prompt)
{
    // The pointer is kept, not owned, so a prompt installed later does not reach this handler
    // until SetPrompt is called with null.
    fPrompt = prompt != nullptr ? prompt : &CurrentFileOperationPrompt();
}

void FileOperationsHandler::BindMutexToCurrentThread()
{
    fMutex.SetBoundThread(CurrentThreadId());
}

void FileOperationsHandler::Log(const char* text, bool withStamp)
{
    PString piece;
    if (withStamp) {
        PClock& clock = fClock != nullptr ? *fClock : SystemClock();
        piece = FormatDateTime((clock.Now() - kUnixEpochInSystemTime) / 1000000);
        piece.Append(": ");
    }
    // Without a stamp the text is appended as it is; callers supply their own line breaks.
    piece.Append(text);
    AppendToLogFile(fLogPath.String(), piece.String(), false);
}

namespace {

std::mutex gInstanceMutex;
FileOperationsHandler* gInstance = nullptr;  // owned

} // namespace

FileOperationsHandler* GetFileOperationsHandler()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance == nullptr)
        gInstance = new FileOperationsHandler();
    return gInstance;
}

void DeleteFileOperationsHandler()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gInstance;
    // Reset so that the next request builds a new handler; pointers handed out earlier are
    // dangling from here on.
    gInstance = nullptr;
}
