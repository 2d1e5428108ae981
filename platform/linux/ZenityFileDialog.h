// The file dialogs of "zenity", started from an argument vector and read through a pipe.
#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/FileDialog.h"

namespace platform {

// The arguments after the program name. Every value travels as "--option=value", so a
// title or a file name beginning with '-' is never taken for an option.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);

// fMutex guards the running child's id and the cancel request; Run's thread reads the
// child's output.
class ZenityFileDialog : public FileDialog {
public:
    int Run(const FileDialogRequest& request, std::string& path) override;
    void Cancel() override;

private:
    std::mutex fMutex;
    pid_t fChild = -1;
    bool fCancelled = false;
};

} // namespace platform
