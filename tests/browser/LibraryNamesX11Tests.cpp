// A sample library's awkward names and contents in a real SDL window on a private Xvfb
// server: Japanese and Chinese names (drawn from the system's CJK face), a name with
// a line feed and one with bytes that are no UTF-8 (shown whole, with marks), the previews
// of a Latin-1 text and of a Japanese UTF-16 one, and the thumbnail of a photo stored sideways (turned upright). The
// screenshot, library_names.png beside the test program, is for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser/ContentPreviews.h"
#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSettings.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/browser/FileListX11Support.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIList.h"

namespace {

using Scene = FileListScene;

void run(const std::vector<std::string>& arguments)
{
    int status = -1;
    testing_support::RunCommand(arguments, &status);
    EXPECT_EQ(status, 0) << arguments.front();
}

void makeFiles(const std::string& root)
{
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", root + "/\u65E5\u672C\u8A9E\u306E\u30AD\u30C3\u30AF.wav",
        "synth", "0.5", "sine", "60", "fade", "0", "0.5", "0.4"});
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", root + "/\u4E2D\u6587\u540D\u5B57 \u6F22\u5B57.wav", "synth",
        "1", "pinknoise", "vol", "0.5"});
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", root + "/new\nline.wav", "synth", "0.3", "square",
        "220", "vol", "0.4"});
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", root + "/bad\xFF\xFE name.wav", "synth", "0.3",
        "sine", "880", "vol", "0.6"});
    testing_support::WriteFile(root + "/latin1.txt",
        "R\xE9pertoire du caf\xE9\nL'\xE9t\xE9 \xE0 No\xEBl, na\xEFve cr\xE8me br\xFBl\xE9" "e\n\xA9 2024 \xAB guillemets \xBB\n");
    // A Japanese note in UTF-16 with its byte-order mark: its preview in the system's CJK face.
    run({"sh", "-c", "printf '\\377\\376' > \"$1\"; printf '%s' \"$0\" | iconv -f UTF-8 -t UTF-16LE >> \"$1\"",
        "\u65E5\u672C\u8A9E\u306E\u30E1\u30E2\u3000\u30AD\u30C3\u30AF\u3068\u30B9\u30CD\u30A2\n"
        "\u97F3\u8272\uFF1A\u30C9\u30E9\u30E0 120 BPM\n",
        root + "/\u30E1\u30E2.txt"});
    run({"convert", "-size", "160x90", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 79,44", "-fill", "blue",
        "-draw", "rectangle 80,45 159,89", "-fill", "black", "-pointsize", "20", "-draw", "text 84,30 'TOP'",
        root + "/sideways-source.png"});
    // Stored turned a quarter anticlockwise, with Orientation 6 to turn it back.
    run({"convert", root + "/sideways-source.png", "-rotate", "-90", "-quality", "95", root + "/sideways.jpg"});
    run({"exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", root + "/sideways.jpg"});
    std::filesystem::remove(root + "/sideways-source.png");
}

void buildList(Scene& scene)
{
    RegisterContentPreviews();
    const std::string root = scene.temp / "Library";
    std::filesystem::create_directories(root);
    makeFiles(root);
    ASSERT_EQ(ReadFolderNative(PString(root.c_str()), scene.entries, nullptr, true), 0);
    ASSERT_EQ(scene.entries.Count(), 7);
    scene.folder = new FolderCache(root.c_str(), nullptr);
    for (FileInfo& entry : scene.entries) {
        entry.folder_cache = scene.folder;
        StoreExtractedContent(root, entry);
    }
    scene.settings.headers.AddHeader(FileHeaders::kName, nullptr, 0, false)->width = 250;
    FileHeaders::FileHeader* content = scene.settings.headers.AddHeader(FileHeaders::kContent, nullptr, 0, false);
    content->width = 380;
    scene.header = NewFileListHeader(scene.settings);
    scene.list = NewFileListRows(&scene, scene.entries, scene.header);
    for (int32 i = 0; i < scene.list->CountItems(); i++)
        static_cast<UIFileListItem*>(scene.list->ItemAt(i))->SetVerticalZoom(48);
}

TEST(LibraryNamesOnX11, NamesInEveryScriptAndTurnedPhotosAreReadable)
{
    testing_support::TempFolder home;
    testing_support::ScopedEnv homeVariable("HOME", home.Path());
    testing_support::ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    testing_support::ScopedEnv cache("XDG_CACHE_HOME", home / "cache");
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] {
        FontManager::Get()->LoadBuiltinFont();
        ASSERT_NE(FontManager::Get()->ScriptFallbackFace(), nullptr) << "no CJK font (scripts/install-deps)";
        buildList(scene);
        scene.window = ShowFileListWindow(app, PRect(20, 20, 680, 660), "Library names", scene.header, scene.list);
        ASSERT_NE(scene.window, nullptr);
        Snooze(400000);
        EXPECT_TRUE(app.Screenshot("Library names", "library_names"));
        EXPECT_TRUE(CloseProgramWindow(scene.window));
        scene.folder->Release();
    });
}

} // namespace
