// The application object: settings file, folder moves, main-thread tasks, and a start and
// quit of the main loop on SDL's dummy video driver.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "core/PBuffer.h"
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "ui/PApplication.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

class Application : public testing::Test {
protected:
    RecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(Application, SettingsRoundTrip)
{
    std::string path = folder / "config/Plimo/Settings";
    {
        PApplication application("application/x-vnd-app", false);
        ASSERT_EQ(application.LoadSettings(path.c_str(), true), P_ERROR);
        application.Settings().AddString("theme", "Dark").AddInt32("volume", 80);
        // The folder is made with its parents.
        ASSERT_EQ(application.SaveSettings(true), P_OK);
        EXPECT_TRUE(application.SettingsSaved());
    }
    PApplication application("application/x-vnd-app", false);
    ASSERT_EQ(application.LoadSettings(path.c_str(), true), P_OK);
    EXPECT_EQ(application.Settings().GetInt32("volume"), 80);
    PString theme;
    ASSERT_EQ(application.Settings().FindString("theme", &theme), P_OK);
    EXPECT_STREQ(theme.String(), "Dark");
    // The remembered path answers at once: a changed file is not read again.
    std::filesystem::remove(path);
    EXPECT_EQ(application.LoadSettings(path.c_str(), true), P_OK);
    application.SaveSettings(true);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Application, PlainFlattenedSettingsAreRead)
{
    PMessage settings;
    settings.AddInt32("plain", 7);
    int32 size = settings.FlattenedSize();
    std::vector<char> bytes(size_t(size), 0);
    ASSERT_EQ(settings.Flatten(bytes.data(), size), P_OK);
    std::string path = folder / "plain";
    std::ofstream(path, std::ios::binary).write(bytes.data(), size);
    PApplication application("application/x-vnd-app", false);
    ASSERT_EQ(application.LoadSettings(path.c_str(), true), P_OK);
    EXPECT_EQ(application.Settings().GetInt32("plain"), 7);
    application.SaveSettings(true);
}

TEST_F(Application, SaveFailureTellsTheUserOnce)
{
    {
        PApplication application("application/x-vnd-app", false);
        // Never saved: the destructor saves, and with no path that fails with a box.
    }
    std::vector<RecordingMessageBoxes::Box> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "File Write Error");
    EXPECT_EQ(shown[0].text, "Cannot save settings file into\n");
    EXPECT_EQ(shown[0].icon, MessageBoxIcon::Warning);
}

// The folder move function the test installs: it records its calls and answers as told.
struct FolderMoves {
    static inline std::vector<std::pair<std::string, std::string>> calls;
    static inline int answer = 0;

    static int move(const char* source, const char* target)
    {
        calls.emplace_back(source, target);
        return answer;
    }
};

TEST_F(Application, MoveFolderHandsThePublicAndDocumentsPathsToTheMoveFunction)
{
    PApplication application("application/x-vnd-app", false);
    application.SetFolders("/home/u/Documents", "/home/Public", "/tmp");
    FolderMoves::calls.clear();

    // Without a move function nothing can move the folder.
    EXPECT_EQ(application.MoveFolder("Plimo"), P_ERROR);

    application.SetFolderMoveFunction(&FolderMoves::move);
    FolderMoves::answer = 0;
    EXPECT_EQ(application.MoveFolder("Plimo"), P_OK);
    FolderMoves::answer = -1;
    EXPECT_EQ(application.MoveFolder("Plimo"), P_ERROR);
    const std::pair<std::string, std::string> expected{"/home/Public/Plimo", "/home/u/Documents/Plimo"};
    EXPECT_EQ(FolderMoves::calls, (std::vector{expected, expected}));

    // The same folder on both sides is left alone.
    application.SetFolders("/home/u/Documents", "/home/u/Documents", "/tmp");
    EXPECT_EQ(application.MoveFolder("Plimo"), P_OK);
    EXPECT_EQ(FolderMoves::calls.size(), 2u);
    application.SaveSettings(true);
}

TEST_F(Application, DrainRunsDueTasksAndKeepsLaterOnes)
{
    MainThreadTaskQueue queue;
    std::vector<int> ran;
    queue.AddTask(&ran, [](void* context, void* data) {
        static_cast<std::vector<int>*>(context)->push_back(int(intptr_t(data)));
    }, reinterpret_cast<void*>(1), nullptr, nullptr, 0);
    queue.AddTask(nullptr, nullptr, nullptr, [&] { ran.push_back(2); }, nullptr,
        SystemTime() + 60000000);
    queue.AddTask(nullptr, nullptr, nullptr, [&] { ran.push_back(3); }, nullptr, 0);
    queue.Drain(CurrentThreadId());
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(queue.CountTasks(), 1);
    // Bound to another thread, nothing runs.
    queue.BindToThread(CurrentThreadId() + 1);
    queue.Drain(CurrentThreadId());
    EXPECT_EQ(queue.CountTasks(), 1);
}

TEST_F(Application, DestroyedQueueReleasesWaitersWithoutRunning)
{
    auto queue = std::make_unique<MainThreadTaskQueue>();
    Semaphore waiter;
    bool ran = false;
    queue->AddTask(nullptr, nullptr, nullptr, [&] { ran = true; }, &waiter, 0);
    queue.reset();
    EXPECT_TRUE(waiter.TryAcquire());
    EXPECT_FALSE(ran);
}

struct SDLVideo {
    SDLVideo()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~SDLVideo() { SDL_Quit(); }
    bool ok;
};

TEST_F(Application, StartsAndQuitsOnTheDummyDriver)
{
    SDLVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    auto application = std::make_unique<PApplication>("application/x-vnd-app", true);
    std::atomic<bool> sawArguments{false};
    std::atomic<bool> ranOnMain{false};
    uint32 testThread = CurrentThreadId();
    PMessage arguments('_ARG');
    application->PostMessage(arguments);
    application->AddHandler('_ARG', [](void* flag, PMessage*) {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return true;
    }, &sawArguments);
    application->AddHandler('_RTR', [](void* data, PMessage*) {
        PApplication* app = PApplication::Current();
        // A task for the main thread, then the quit, both from the "APP" thread.
        app->RunOnMainThread([data] {
            static_cast<std::atomic<bool>*>(data)->store(true);
        }, true);
        app->Quit();
        return true;
    }, &ranOnMain);
    application->PostWhat('_RTR');
    EXPECT_EQ(application->Run(), 0u);
    EXPECT_TRUE(sawArguments.load());
    EXPECT_TRUE(ranOnMain.load());
    EXPECT_EQ(application->MainThread(), testThread);
    application->SaveSettings(true);
    application.reset();
    EXPECT_EQ(PApplication::Current(), nullptr);
}

} // namespace

// Elements measure text as soon as they exist, so the application object readies the
// fonts: the built-in faces, with "system" naming Roboto.
TEST_F(Application, FontsAreReadyOnceTheApplicationExists)
{
    PApplication application("application/x-vnd-app", false);
    FontManager* fonts = FontManager::Get();
    PFont* font = fonts->DefaultFont();
    ASSERT_NE(font, nullptr);
    font->Release();
    EXPECT_GT(fonts->LineHeight(nullptr, nullptr), 12.0f);
}
