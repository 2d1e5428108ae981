// The Content column in a real SDL window on a private Xvfb server, inside a started
// application (its audio engine on SDL's disk driver): a folder with a mono, a stereo and a
// long WAV (sox), a PNG and a JPEG thumbnail (convert) and a text file, their records made
// by the extractors, the column's overlay on. xdotool clicks PLAY of one row and then of
// another, and the first switches itself off; a screenshot is written for a person to look
// at (content_previews.png beside the test program: waveforms in their colours, the
// envelope, thumbnails, text, overlay boxes, PLAY states).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppStartup.h"
#include "app/PlimoApp.h"
#include "browser/ContentPreviews.h"
#include "browser/FileListCells.h"
#include "browser/UIAudioContents.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/PString.h"
#include "draw/FontManager.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSettings.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/browser/FileListX11Support.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Scene = FileListScene;

void makeFiles(const std::string& root)
{
    using audio_fixtures::Sox;
    // The three sounds differ in what the waveform has to show: a tenth of a second in one
    // channel, two channels that fade out, and 20 seconds of swelling noise. The long one is
    // clicked first and has to be still playing when the stereo one is clicked.
    Sox({"-n", "-r", "48000", "-c", "1", "-b", "16", root + "/mono.wav", "synth", "0.1", "sine", "300", "vol", "0.8"});
    Sox({"-n", "-r", "48000", "-c", "2", "-b", "16", root + "/stereo.wav", "synth", "3", "sine", "440", "sine", "660",
        "fade", "0", "3", "2.5"});
    Sox({"-n", "-r", "48000", "-c", "1", "-b", "16", root + "/long.wav", "synth", "20", "pinknoise", "tremolo", "0.5",
        "90"});
    int status = 0;
    testing_support::RunCommand({"convert", "-size", "240x120", "gradient:orange-purple", root + "/picture.png"},
        &status);
    // A failed command is reported without leaving the function, so the remaining files are still
    // made.
    EXPECT_EQ(status, 0);
    testing_support::RunCommand({"convert", "-size", "240x120", "plasma:green-blue", "-seed", "3", root + "/photo.jpg"},
        &status);
    EXPECT_EQ(status, 0);
    // The first line stands in brackets, so the screenshot also shows whether the text preview
    // keeps them as text.
    testing_support::WriteFile(root + "/notes.txt", "[Session notes]\nTempo 120, key of A minor\nTake 3 is the keeper.\n"
                                                    "Bass to be re-amped.\nPad fades at 2:40.\nVocals: comp 1+3.\n");
}

// The entry's "Content" tag, and its "Format" from its extension.
void extractContent(const std::string& root, FileInfo& entry)
{
    StoreExtractedContent(root, entry);
    // Without a cache entry there is nowhere to put a Format, so such a file is left as it is.
    if (entry.file_cache == nullptr)
        return;
    // "photo.jpg" gives "JPG". For a name without a dot, rfind returns npos, adding 1 wraps it to
    // 0, and the whole name is taken.
    const std::string name = entry.name.String();
    PString format(name.substr(name.rfind('.') + 1).c_str());
    entry.file_cache->SetStringTag("Format", 0, format.ToUpper().String());
}

// Fills the scene from the files on disk up to the header and the rows. The previews are
// registered and the tags stored before the rows are made, since the rows choose their views from
// both.
void buildList(Scene& scene)
{
    RegisterContentPreviews();
    const std::string root = scene.temp / "Previews";
    std::filesystem::create_directories(root);
    makeFiles(root);
    ASSERT_EQ(ReadFolderNative(PString(root.c_str()), scene.entries, nullptr, true), 0);
    scene.folder = new FolderCache(root.c_str(), nullptr);
    for (FileInfo& entry : scene.entries) {
        // Set before the extraction, so that the entry already knows the folder cache it belongs
        // to. The scene keeps its reference to that cache until showPreviews releases it.
        entry.folder_cache = scene.folder;
        extractContent(root, entry);
    }
    // The order of the two calls matters: Name becomes column 0 and Content column 1, and
    // audioView reads the cell by that number.
    scene.settings.headers.AddHeader(FileHeaders::kName, nullptr, 0, false)->width = 140;
    FileHeaders::FileHeader* content = scene.settings.headers.AddHeader(FileHeaders::kContent, nullptr, 0, false);
    content->width = 480;
    content->visualization = 1;
    content->infoTemplate = "{Format}";
    // The box is black with an alpha of B0, 176 of 255, so the preview shows through it. The text
    // is opaque white.
    content->intValue1 = 0xB0000000;
    content->intValue2 = 0xFFFFFFFF;
    content->realValue1 = 8;
    scene.header = NewFileListHeader(scene.settings);
    scene.list = NewFileListRows(&scene, scene.entries, scene.header);
    for (int32 i = 0; i < scene.list->CountItems(); i++)
        static_cast<UIFileListItem*>(scene.list->ItemAt(i))->SetVerticalZoom(56);
}

// Finds the row by file name, as the order of the rows depends on how the folder was read. The
// result is null when no row has the name or when its Content cell holds something other than an
// audio view.
UIAudioContents* audioView(Scene& scene, const char* name)
{
    UIWindowLocker locker(scene.window, false);
    for (int32 i = 0; i < scene.list->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(scene.list->ItemAt(i));
        if (std::string(row->Entry()->name) == name)
            return dynamic_cast<UIAudioContents*>(row->CellAt(1).element);
    }
    return nullptr;
}

// The point is read under the lock and then given to xdotool with the lock free again, so the
// window can handle the click.
PPoint playButton(Scene& scene, UIAudioContents* view)
{
    UIWindowLocker locker(scene.window, false);
    return view->PlayButton()->Frame().Center();
}

// 1 while PLAY is on and 0 when it is off. The lock is held for the one reading only, because the
// caller polls this while the window goes on working.
int32 playValue(Scene& scene, UIAudioContents* view)
{
    UIWindowLocker locker(scene.window, false);
    return view->PlayButton()->Value();
}

void showPreviews(X11Application& app, Scene& scene, const std::string& home)
{
    // The application object with its engine, as the program starts it.
    PApplication* application = PApplication::Current();
    // The folders and the program's path have to be known before StartApplication, which builds on
    // them.
    application->SetFolders((home + "/Documents").c_str(), (home + "/Public").c_str(), "/tmp");
    PString program((home + "/program/plimo").c_str());
    application->SetProgram(program, program.ParentPath(), PString());
    StartApplication([](const char*, int32) {});
    PlimoApp* plimo = PlimoApp::Current();
    ASSERT_NE(plimo, nullptr);

    FontManager::Get()->LoadBuiltinFont();
    buildList(scene);
    scene.window = ShowFileListWindow(app, PRect(20, 20, 660, 560), "Content previews", scene.header, scene.list);
    ASSERT_NE(scene.window, nullptr);

    UIAudioContents* longer = audioView(scene, "long.wav");
    UIAudioContents* stereo = audioView(scene, "stereo.wav");
    ASSERT_NE(longer, nullptr);
    ASSERT_NE(stereo, nullptr);
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, playButton(scene, longer)), {"click", "1"}}), 0);
    // The click travels through the X server and the window before playback starts, so the test
    // waits for the state instead of checking it at once.
    ASSERT_TRUE(WaitUntil([&] { return longer->IsPlaying(); }, 10000));
    EXPECT_TRUE(plimo->IsAudioEngineRunning());
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, playButton(scene, stereo)), {"click", "1"}}), 0);
    ASSERT_TRUE(WaitUntil([&] { return stereo->IsPlaying(); }, 10000));
    // Nobody clicks the first row again. Its button must go back to 0 because another row started,
    // and that may happen a little after the second one begins to play.
    ASSERT_TRUE(WaitUntil([&] { return playValue(scene, longer) == 0; }));
    EXPECT_EQ(playValue(scene, stereo), 1);
    // Takes the pointer off the PLAY button, so the screenshot shows the buttons in their plain
    // states.
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.window, PPoint(600, 540))}), 0);
    Snooze(400000);
    EXPECT_TRUE(app.Screenshot("Content previews", "content_previews"));
    // The window with its rows goes first, then the folder cache whose files the rows show, and
    // the application last.
    EXPECT_TRUE(CloseProgramWindow(scene.window));
    scene.folder->Release();
    delete plimo;
}

// The environment is set before the X11Application is made and put back after it is gone, since
// locals are destroyed in reverse order. Home, settings and sound output all lie in the temporary
// folder, so the run neither reads nor changes the user's own.
TEST(ContentPreviewsOnX11, RowsShowPreviewsAndPlayOneAtATime)
{
    testing_support::TempFolder home;
    std::filesystem::create_directories(home / "program");
    std::filesystem::create_directories(home / "Public");
    testing_support::ScopedEnv homeVariable("HOME", home.Path());
    testing_support::ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    testing_support::ScopedEnv publicDocuments("PLIMO_PUBLIC_DOCUMENTS", home / "Public");
    // SDL's disk driver writes the sound to the file named below, so the engine runs on machines
    // without a sound device.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv output("SDL_DISKAUDIOFILE", home / "out.raw");
    X11Application app;
    // A machine without Xvfb skips the test instead of failing it.
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { showPreviews(app, scene, home.Path()); });
}

} // namespace
