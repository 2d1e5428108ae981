// File dialogs of the desktop: open one file, pick a folder, or save, each shown modally by
// a program of the desktop while the calling thread waits for the user's choice.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class FileDialogKind { Open, Folder, Save };

// One entry of a dialog's type filter: a name shown to the user and the patterns of its
// files, separated by ';' ("*.wav;*.aif"); "*.*" stands for every file.
struct FileDialogFilter {
    std::string name;
    std::string patterns;
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    // The folder the dialog starts in; empty lets the desktop choose.
    std::string folder;
    // The proposed file name of a save dialog.
    std::string fileName;
    std::vector<FileDialogFilter> filters;
    // The X11 window the dialog belongs to; 0 for none.
    unsigned long ownerWindow = 0;
};

// Run blocks its thread until the user chose or cancelled; Cancel may be called from any
// other thread while Run waits and ends the dialog as if the user had cancelled it.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    // 0 with the chosen path; 1 when the user cancelled; -errno when no dialog could be
    // shown.
    virtual int Run(const FileDialogRequest& request, std::string& path) = 0;
    virtual void Cancel() = 0;
};

// The desktop's dialogs, shown by "zenity".
std::unique_ptr<FileDialog> CreateZenityFileDialog();

} // namespace platform
