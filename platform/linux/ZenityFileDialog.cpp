// ZenityFileDialog: "zenity --file-selection" started by the process launcher, its stdout read
// through a pipe and its exit status mapped to chosen, cancelled or failed.
#include "platform/linux/ZenityFileDialog.h"

#include <cctype>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows matches file patterns without regard to case; the desktop's dialog does not,
// so every letter becomes a bracket of both cases ("*.svg" -> "*.[sS][vV][gG]").
std::string caseFreePattern(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string result;
    for (const char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u) != 0 && u < 0x80) {
            result += '[';
            result += char(std::tolower(u));
            result += char(std::toupper(u));
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

std::string zenityPatterns(const std::string& patterns)
{
    std::string result;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        size_t first = patterns.find_first_not_of(' ', start);
        size_t last = patterns.find_last_not_of(' ', end == 0 ? 0 : end - 1);
        if (first != std::string::npos && first < end && last != std::string::npos
            && last >= first) {
            if (!result.empty())
                result += ' ';
            result += caseFreePattern(patterns.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return result;
}

std::string withSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Reads the child's output until the pipe ends or the child has ended: a helper that the
// dialog started may keep the pipe open long after.
std::string readUntilExit(SpawnedProcess& child)
{
    std::string output;
    char buffer[4096];
    bool exited = false;
    for (;;) {
        pollfd entry = {child.OutputPipe(), POLLIN, 0};
        const int ready = poll(&entry, 1, exited ? 0 : 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t count = read(entry.fd, buffer, sizeof(buffer));
            if (count > 0) {
                output.append(buffer, size_t(count));
                continue;
            }
            if (count == 0 || errno != EINTR)
                break;
            continue;
        }
        // Nothing left to read from a child that has ended: its output is complete.
        if (exited)
            break;
        exited = child.WaitForExit(0);
    }
    return output;
}

} // namespace

std::vector<std::string> ZenityArguments(const FileDialogRequest& request)
{
    std::vector<std::string> arguments = {"--file-selection"};
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    if (request.kind == FileDialogKind::Folder)
        arguments.push_back("--directory");
    if (request.kind == FileDialogKind::Save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
        if (!request.fileName.empty() || !request.folder.empty()) {
            const std::string folder = request.folder.empty() ? "" : withSlash(request.folder);
            arguments.push_back("--filename=" + folder + request.fileName);
        }
    } else if (!request.folder.empty()) {
        arguments.push_back("--filename=" + withSlash(request.folder));
    }
    if (request.kind != FileDialogKind::Folder) {
        for (const FileDialogFilter& filter : request.filters) {
            const std::string patterns = zenityPatterns(filter.patterns);
            if (!patterns.empty())
                arguments.push_back("--file-filter=" + filter.name + " | " + patterns);
        }
    }
    if (request.ownerWindow != 0) {
        arguments.push_back("--modal");
        arguments.push_back("--attach=" + std::to_string(request.ownerWindow));
    }
    return arguments;
}

int ZenityFileDialog::Run(const FileDialogRequest& request, std::string& path)
{
    path.clear();
    std::vector<std::string> arguments = ZenityArguments(request);
    arguments.insert(arguments.begin(), "zenity");
    SpawnRequest spawn;
    spawn.program = "zenity";
    spawn.arguments = std::move(arguments);
    // GTK talks on stderr about every transient window it maps; none of it is for the user.
    // The child's own group lets a cancel also end the helpers the dialog started.
    spawn.output = SpawnOutput::PipeOutputOnly;

    SpawnedProcess* child = nullptr;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fCancelled)
            return 1;
        if (const int error = SpawnProcess(spawn, &fChild); error != 0)
            return error;
        child = fChild.get();
    }

    // Only Run releases the child, so it stays valid outside the lock.
    const std::string output = readUntilExit(*child);
    child->WaitForExit(-1);
    const int exitStatus = child->ExitStatus();
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fChild.reset();
        cancelled = fCancelled;
    }
    if (cancelled || exitStatus == 1)
        return 1;
    if (exitStatus != 0)
        return -EIO;
    // One path and the newline zenity ends it with; a newline inside the name stays.
    path = output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path.empty() ? 1 : 0;
}

void ZenityFileDialog::Cancel()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fCancelled = true;
    if (fChild)
        fChild->TerminateGroup();
}

std::unique_ptr<FileDialog> CreateZenityFileDialog()
{
    return std::make_unique<ZenityFileDialog>();
}

} // namespace platform
