// ZenityFileDialog: "zenity --file-selection" started with posix_spawnp, its stdout read
// through a pipe and its exit status mapped to chosen, cancelled or failed.
#include "platform/linux/ZenityFileDialog.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

bool hasExited(pid_t child)
{
    siginfo_t info = {};
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == child;
}

// Reads the child's output until the pipe ends or the child has ended: a helper that the
// dialog started may keep the pipe open long after.
std::string readUntilExit(int pipe, pid_t child)
{
    std::string output;
    char buffer[4096];
    bool exited = false;
    for (;;) {
        pollfd entry = {pipe, POLLIN, 0};
        const int ready = poll(&entry, 1, exited ? 0 : 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t count = read(pipe, buffer, sizeof(buffer));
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
        exited = hasExited(child);
    }
    return output;
}

int waitForExit(pid_t child)
{
    siginfo_t info = {};
    while (waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR)
            return -1;
    }
    return info.si_code == CLD_EXITED ? info.si_status : -1;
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
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    // GTK talks on stderr about every transient window it maps; none of it is for the user.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A group of its own, so that a cancel also ends the helpers the dialog started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    int error = 0;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fCancelled) {
            error = ECANCELED;
        } else {
            // posix_spawnp reports a program that cannot be run as its result.
            error = posix_spawnp(&fChild, "zenity", &actions, &attributes, argv.data(),
                environ);
            if (error != 0)
                fChild = -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[1]);
    if (error == ECANCELED) {
        close(pipeEnds[0]);
        return 1;
    }
    if (error != 0) {
        close(pipeEnds[0]);
        return -error;
    }

    const std::string output = readUntilExit(pipeEnds[0], fChild);
    close(pipeEnds[0]);

    // The child is reaped under the lock, so Cancel never signals a reused process id.
    const int exitStatus = waitForExit(fChild);
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        int status = 0;
        while (waitpid(fChild, &status, 0) < 0 && errno == EINTR) {
        }
        fChild = -1;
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
    if (fChild > 0)
        kill(-fChild, SIGTERM);
}

std::unique_ptr<FileDialog> CreateZenityFileDialog()
{
    return std::make_unique<ZenityFileDialog>();
}

} // namespace platform
