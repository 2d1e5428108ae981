// RevealInExplorer: gdbus started by the process launcher, with xdg-open on the parent
// folder when the file manager cannot be reached.
#include "platform/RevealInExplorer.h"

#include <cerrno>
#include <memory>

#include "platform/DesktopOpener.h"
#include "platform/ProcessSpawn.h"
#include "platform/TrashInfo.h"

namespace platform {

namespace {

// Asks the file manager over D-Bus to show the absolute paths, and opens the first one's parent
// folder when gdbus fails to start or exits nonzero. RevealInExplorer returns 0 once it has a
// usable path; the outcome comes through finished. That is true only after gdbus exits with 0, and
// false on the fallback route even if the folder opens.
std::vector<std::string> absolutePaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> absolute;
    for (const std::string& path : paths) {
        if (!path.empty() && path[0] == '/')
            absolute.push_back(path);
    }
    return absolute;
}

std::string parentFolder(const std::string& path)
{
    // Trailing slashes go first, so "/home/a/b/" gives "/home/a"; "/b" and "/" both give "/".
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

void openParentFolder(const std::string& folder, const RevealFinished& finished)
{
    const int started = OpenWithDesktop(folder.c_str(), [finished](int) {
        if (finished)
            finished(false);
    });
    if (started != 0 && finished)
        finished(false);
}

} // namespace

std::string FileManagerItemList(const std::vector<std::string>& paths)
{
    std::string list = "[";
    for (const std::string& path : absolutePaths(paths)) {
        if (list.size() > 1)
            list += ", ";
        list += "'file://" + PercentEncodePath(path) + "'";
    }
    return list + "]";
}

int RevealInExplorer(const std::vector<std::string>& paths, RevealFinished finished)
{
    const std::vector<std::string> absolute = absolutePaths(paths);
    if (absolute.empty())
        return -EINVAL;
    const std::string folder = parentFolder(absolute.front());

    SpawnRequest request;
    request.program = "gdbus";
    request.arguments = {"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
        "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
        FileManagerItemList(absolute), ""};
    // Destroyed on return, which marks the child released. The watching thread waits for that
    // before it calls the lambda, so a handle kept longer would hold back the result.
    std::unique_ptr<SpawnedProcess> process;
    const int started = SpawnProcess(request, &process, [folder, finished](int exitStatus) {
        if (exitStatus == 0) {
            if (finished)
                finished(true);
            return;
        }
        openParentFolder(folder, finished);
    });
    if (started != 0)
        openParentFolder(folder, finished);
    return 0;
}

} // namespace platform
