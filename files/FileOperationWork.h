// The state of one Execute call, shared by the files that carry out its kinds.
#pragma once

#include <sys/stat.h>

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
    void Made(const char* path, const platform::FileIdentity& identity) override
    {
        FileOperationsHandler::MadeItem item;
        item.path = path;
        item.device = identity.device;
        item.inode = identity.inode;
        item.birthTime = identity.birthTime;
        item.contentStamp = identity.contentStamp;
        item.folder = S_ISDIR(identity.mode);
        made.Add(std::move(item));
    }
    // A tree copy that adds its bytes to the operation's progress and notes what it made.
    int CopyTree(const PString& from, const PString& to)
    {
        copyBytes = 0;
        made = TArray<FileOperationsHandler::MadeItem>();
        const int status = platform::CopyTree(from.String(), to.String(), this);
        bytesDone += copyBytes;
        copyBytes = 0;
        return status;
    }
    // Questions are never asked while undoing or redoing: a replay meets a taken name as
    // an error, so it replaces only what redo repeats of a replacement the user agreed to.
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
    // What the current copy made (Made), for the record of that copy.
    TArray<FileOperationsHandler::MadeItem> made;
    // Shown after the error's text: what an operation that stopped part way left where.
    PString detail;
};

namespace fileops {
// Appends "/" + the last component of source to folder.
PString PathInFolder(const PString& folder, const PString& source);
// Whether the item at path is still the one an operation made or moved: the same device,
// inode and birth time and, but for folders, the same content stamp.
bool IsSameItem(const char* path, uint64 device, uint64 inode, int64 birthTime, uint64 contentStamp);
// The files a folder holds, one per line after a line break (the first ten, then how many
// more); the folder itself when it holds none.
PString ListedFiles(const PString& folder);
} // namespace fileops
