// What the file operations engine asks of and shows to the user: error boxes, the
// Abort/Retry/Ignore question, the overwrite questions and the progress of long copies.
// The program answers through its message boxes; tests through a scripted prompt.
#pragma once

#include "core/Types.h"

class FileOperationPrompt {
public:
    enum Icon { kWarning, kError };
    enum Choice { kClosed = -1, kAbort = 3, kRetry = 4, kIgnore = 5 };
    enum Overwrite { kOverwriteNo, kOverwriteYes, kOverwriteCancel };

    virtual ~FileOperationPrompt() = default;

    virtual void ShowMessage(Icon icon, const char* title, const char* text) = 0;
    // Abort, Retry or Ignore; kClosed when the box was closed otherwise.
    virtual Choice AskAbortRetryIgnore(const char* title, const char* text) = 0;
    // Whether the item at path may be replaced by the one at sourcePath.
    virtual Overwrite AskOverwrite(const char* path, const char* sourcePath) = 0;
    // Asked after a yes when no trash can keep the item at path: whether it may be replaced
    // for good, so that undo cannot bring it back. A prompt that cannot ask keeps it.
    virtual Overwrite AskReplaceForGood(const char* /*path*/, const char* /*sourcePath*/) { return kOverwriteNo; }
    // Called often during a move or copy with the bytes copied so far and the item being
    // worked on; the implementation decides when an operation counts as long and shows
    // it then. False cancels the operation.
    virtual bool Progress(uint64 /*bytesCopied*/, const char* /*itemPath*/) { return true; }
};

// The prompt used until the program installs one: nothing can be asked, so it answers
// Abort and No and writes each message to the standard error output.
FileOperationPrompt& DefaultFileOperationPrompt();

// The prompt of new handlers: the one the program installed (not owned; null removes
// it), else the default. Installed at start-up, before any handler exists.
void SetFileOperationPrompt(FileOperationPrompt* prompt);
FileOperationPrompt& CurrentFileOperationPrompt();
