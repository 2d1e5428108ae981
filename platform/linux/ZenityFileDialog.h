// The file dialogs of "zenity", started from an argument vector and read through a pipe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/ProcessSpawn.h"

namespace platform {

// The arguments after the program name. Every value travels as "--option=value", so a
// title or a file name beginning with '-' is never taken for an option.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);

// fMutex guards the running child and the cancel request; Run's thread reads the
// child's output.
class ZenityFileDialog : public FileDialog {
public:
    int Run(const FileDialogRequest& request, std::string& path) override;
    void Cancel() override;

private:
    std::mutex fMutex;
    std::unique_ptr<SpawnedProcess> fChild;
    bool fCancelled = false;
};

} // namespace platform
