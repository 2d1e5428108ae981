// The state of one Execute call, shared by the files that carry out its kinds.
#pragma once

#include "core/PString.h"
#include "core/TList.h"
#include "files/FileOperationPrompt.h"
#include "files/FileOperationsHandler.h"
#include "platform/TreeCopy.h"

struct FileOperationsHandler::Work final : platform::CopyObserver {
    Work(FileOperationsHandler& handler, int32 kind, const TList<const char*>& sources, const char* target, int32 runMode)
        : handler(handler), kind(kind), sources(sources), target(target), runMode(runMode)
    {
    }

    void WillOpen(const char* sourcePath) override
    {
        if (handler.fBeforeOpen)
            handler.fBeforeOpen(sourcePath);
    }
    bool Progress(uint64_t bytesCopied) override
    {
        copyBytes = bytesCopied;
        return handler.fPrompt->Progress(bytesDone + bytesCopied, currentItem.String());
    }
    // Questions are never asked while undoing or redoing: a replay meets a taken name as
    // an error, so it cannot replace anything.
    bool MayAsk() const { return runMode != RUN_REPLAY; }

    FileOperationsHandler& handler;
    int32 kind;
    const TList<const char*>& sources;
    PString target;
    int32 runMode;
    PString currentItem;
    uint64 bytesDone = 0;  // by the items before the current copy
    uint64 copyBytes = 0;  // by the current copy
    bool recorded = false;  // at least one record was made
};

namespace fileops {
// Appends "/" + the last component of source to folder.
PString PathInFolder(const PString& folder, const PString& source);
} // namespace fileops
