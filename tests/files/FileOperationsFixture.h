// A real tree in a temporary folder, a handler logging into it with a fixed clock, a
// scripted prompt and a private trash.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/ManualClock.h"
#include "core/SystemTime.h"
#include "core/TObjectList.h"
#include "files/DataRoot.h"
#include "files/FileOperationsHandler.h"
#include "tests/files/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

// 2023-11-14 22:13:20 UTC.
constexpr int64 kFixedSeconds = 1700000000;

class FileOperationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        fHandler = std::make_unique<FileOperationsHandler>();
        fHandler->SetPrompt(&fPrompt);
        fHandler->SetClock(&fClock);
        mkdir((fTemp / "a").c_str(), 0755);
        mkdir((fTemp / "b").c_str(), 0755);
    }
    void TearDown() override
    {
        fHandler.reset();
        SetDataRoot(nullptr);
    }

    std::string Path(const std::string& relative) const { return fTemp / relative; }
    void Make(const std::string& relative, const std::string& contents = "data")
    {
        testing_support::WriteFile(Path(relative), contents);
    }
    bool Exists(const std::string& relative) const { return testing_support::PathExists(Path(relative)); }
    std::string Read(const std::string& relative) const { return testing_support::ReadFile(Path(relative)); }
    std::string LogText() const { return testing_support::ReadFile(Path("PlimoLog.txt")); }

    // Runs Execute on full paths of the relative ones.
    status_t Run(int32 kind, const std::vector<std::string>& sources, const std::string& target, int32 mode = FileOperationsHandler::RUN_NEW)
    {
        TObjectList<PString*> paths;
        for (const std::string& source : sources)
            paths.Add(new PString(Path(source).c_str()));
        return fHandler->ExecuteForPaths(kind, paths, target.c_str(), mode);
    }
    status_t Undo()
    {
        fMessage = "";
        return fHandler->Undo(fMessage, nullptr);
    }
    status_t Redo()
    {
        fMessage = "";
        return fHandler->Redo(fMessage, nullptr);
    }
    std::string Message() const { return fMessage.String(); }

    testing_support::TempFolder fTemp;
    testing_support::ScopedEnv fZone{"TZ", "UTC"};
    testing_support::ScopedEnv fLocale{"LC_ALL", "C"};
    testing_support::ScopedEnv fHome{"HOME", fTemp / "home"};
    testing_support::ScopedEnv fDataHome{"XDG_DATA_HOME", fTemp / "home/.local/share"};
    ManualClock fClock{kUnixEpochInSystemTime + kFixedSeconds * 1000000};
    ScriptedPrompt fPrompt;
    std::unique_ptr<FileOperationsHandler> fHandler;
    PString fMessage;
};

inline void FillPaths(TObjectList<PString*>& list, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        list.Add(new PString(path.c_str()));
}

inline uint32 ModeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? uint32(info.st_mode) : 0;
}
