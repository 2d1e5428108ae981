// XvfbServer: a private X server for tests, and programs run against it.
#include "tests/support/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

// Starts Xvfb on a randomly drawn display number, keeps it for the object's lifetime and runs
// client programs against it. The constructor sets the process id and the ":N" name together, once
// a server is up; with neither set, the object stands for a failed start. Run puts that name into
// the environment it builds for a child, and the xdotool and screenshot helpers go through Run.
// Children that overstay their time are killed and then reaped.
extern char** environ;

namespace testing_support {

namespace {

// The list must not be empty, as its first entry is also the program looked up on PATH. The argv
// pointers borrow the strings, which therefore have to outlive the call.
pid_t spawn(const std::vector<std::string>& arguments, char** environment,
    posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environment) != 0)
        return -1;
    return pid;
}

// The process id an X server wrote into its lock file, or -1.
pid_t lockOwner(const std::string& path)
{
    std::ifstream file(path);
    long pid = -1;
    if (!(file >> pid))
        return -1;
    return pid_t(pid);
}

} // namespace

// Display numbers are tried at random from a high range, as other test runs on the machine
// start servers too; a number is ours once the server's lock file names its process.
XvfbServer::XvfbServer(const std::string& screen)
{
    // Mixing in the process id gives runs started within the same second different seeds.
    std::srand(unsigned(getpid()) ^ unsigned(std::time(nullptr)));
    for (int attempt = 0; attempt < 8 && fName.empty(); ++attempt) {
        const int display = 200 + std::rand() % 700;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0",
                                    screen, "-nolisten", "tcp"},
            environ, &actions);
        posix_spawn_file_actions_destroy(&actions);
        // A failed spawn does not depend on the display number, so no other one is tried and the
        // name stays empty.
        if (pid <= 0)
            return;
        const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        bool gaveUp = false; // on this number
        // The wait ends early if the server exits, as it does when the number is taken. Comparing
        // the lock's process id keeps another server's lock and socket from passing for ours.
        const bool ready = WaitUntil([&] {
            gaveUp = WaitForExit(pid, 0) >= 0;
            return gaveUp || (lockOwner(lock) == pid && access(socket.c_str(), F_OK) == 0);
        });
        if (ready && !gaveUp) {
            fPid = pid;
            fName = ":" + std::to_string(display);
        }
        if (fName.empty() && kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            WaitForExit(pid, 5000);
        }
    }
}

XvfbServer::~XvfbServer()
{
    // The id is still -1 when no server came up, and kill with -1 would signal every process this
    // user may signal.
    if (fPid <= 0)
        return;
    // SIGTERM lets the server remove its lock file and socket; SIGKILL would leave them behind.
    kill(fPid, SIGTERM);
    if (WaitForExit(fPid, 5000) < 0) {
        kill(fPid, SIGKILL);
        WaitForExit(fPid, 5000);
    }
}

int XvfbServer::Run(const std::vector<std::string>& arguments, int timeoutMilliseconds) const
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Matching at position 0 drops the inherited DISPLAY but keeps names that merely end that
        // way, such as WAYLAND_DISPLAY.
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    }
    environment.push_back("DISPLAY=" + fName);
    std::vector<char*> envp;
    // These pointers go into the strings, so the environment list must not change from here on.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t pid = spawn(arguments, envp.data(), nullptr);
    if (pid <= 0)
        return -1;
    const int status = WaitForExit(pid, timeoutMilliseconds);
    if (status < 0) {
        kill(pid, SIGKILL);
        WaitForExit(pid, 5000);
    }
    return status;
}

int XvfbServer::Xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command);
}

bool XvfbServer::SaveScreenshot(unsigned long window, const std::string& png, const std::string& scratchFolder) const
{
    // For "out/shot.png" the dump is "shot.xwd" in the scratch folder, so pictures with the same
    // stem share one dump.
    const std::string dump = scratchFolder + "/" + std::filesystem::path(png).stem().string() + ".xwd";
    std::vector<std::string> command = {"xwd"};
    if (window != 0)
        command.insert(command.end(), {"-id", std::to_string(window)});
    else
        command.emplace_back("-root");
    command.insert(command.end(), {"-silent", "-out", dump});
    return Run(command) == 0 && Run({"convert", dump, png}) == 0;
}

} // namespace testing_support
