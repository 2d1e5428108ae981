// The single-instance socket: one instance binds, a second hands it a message, a stale
// socket is taken over, and a peer of another user is refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>
#include <mutex>
#include <condition_variable>
#include "platform/SingleInstance.h"
#include "tests/support/MessageInbox.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;


TEST(SingleInstance, SecondInstanceHandsOverItsMessage)
{
    TempFolder folder;
    std::string socketPath = folder / "mutex.Plimo";
    testing_support::MessageInbox inbox;
    platform::InstanceListener first;
    ASSERT_EQ(first.Bind(socketPath), 1);
    first.Start([&](std::string_view message) { inbox.Add(message); });

    platform::InstanceListener second;
    EXPECT_EQ(second.Bind(socketPath), 0);
    ASSERT_EQ(platform::SendToInstance(socketPath, "/home/me/Samples"), 0);
    ASSERT_TRUE(inbox.WaitFor(1));
    EXPECT_EQ(inbox.messages[0], "/home/me/Samples");

    std::string tooLong(platform::kMaxInstanceMessage + 1, 'x');
    EXPECT_LT(platform::SendToInstance(socketPath, tooLong), 0);
}

TEST(SingleInstance, StaleSocketIsTakenOver)
{
    TempFolder folder;
    std::string socketPath = folder / "mutex.Plimo";
    // A socket file that nobody listens on, as a crashed instance leaves it.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
    platform::InstanceListener listener;
    EXPECT_EQ(listener.Bind(socketPath), 1);
}

// One holder at a time, released with the object, and never handed to programs the
// holder starts (they would keep it after the holder ended).
TEST(SingleInstance, LockHasOneHolderAndStaysWithIt)
{
    TempFolder folder;
    std::string lockPath = folder / "mutex.Plimo.lock";
    {
        platform::InstanceLock first;
        ASSERT_EQ(first.Acquire(lockPath), 1);
        platform::InstanceLock second;
        EXPECT_EQ(second.Acquire(lockPath), 0);
        std::string descriptors = testing_support::RunCommand({"ls", "-l", "/proc/self/fd/"});
        EXPECT_EQ(descriptors.find("mutex.Plimo.lock"), std::string::npos) << descriptors;
        first.Release();
        EXPECT_EQ(second.Acquire(lockPath), 1);
    }
    platform::InstanceLock again;
    EXPECT_EQ(again.Acquire(lockPath), 1);
    EXPECT_LT(again.Acquire(folder / "missing/mutex.Plimo.lock"), 0);
}

TEST(SingleInstance, FolderIsPrivate)
{
    TempFolder folder;
    ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path());
    std::string instanceFolder = platform::InstanceFolder();
    ASSERT_EQ(instanceFolder, folder / "plimo");
    struct stat info;
    ASSERT_EQ(stat(instanceFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // A folder that others may enter is not used.
    chmod(instanceFolder.c_str(), 0755);
    EXPECT_EQ(platform::InstanceFolder(), "");
}

TEST(SingleInstance, PeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run a peer as another user here";
    TempFolder folder;
    // Open for the test so that the foreign peer reaches the socket at all; the instance
    // folder itself is 0700, which stops such peers before the socket's own check.
    chmod(folder.Path().c_str(), 0755);
    std::string socketPath = folder / "mutex.Plimo";
    testing_support::MessageInbox inbox;
    platform::InstanceListener listener;
    ASSERT_EQ(listener.Bind(socketPath), 1);
    chmod(socketPath.c_str(), 0777);
    listener.Start([&](std::string_view message) { inbox.Add(message); });

    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        // The instance may hang up before the message is through: only reaching it counts.
        int result = platform::SendToInstance(socketPath, "from nobody");
        _exit(result == -EACCES || result == -ENOENT || result == -ECONNREFUSED ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the foreign peer could not connect";
    ASSERT_EQ(platform::SendToInstance(socketPath, "from us"), 0);
    ASSERT_TRUE(inbox.WaitFor(1));
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"from us"});
    // The foreign peer was accepted before ours, so it is counted by now.
    EXPECT_EQ(listener.RefusedPeers(), 1);
}

} // namespace
