// The application object in process: start-ups and shut-downs over temporary data roots,
// what the first and later runs store, the stored columns and last closed folders, the
// folders it derives from its preferences, favourites, and the shut-down sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppStartup.h"
#include "app/PlimoApp.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "extract/FfmpegFolder.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/DisplayPreferences.h"
#include "files/FileHeaders.h"
#include "files/FileListDefaults.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/ScaleDB.h"
#include "tests/app/AppRuns.h"
#include "tests/support/TempFolder.h"
#include "ui/PApplication.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Starts and shuts down the application object many times in one process and checks what each run
// leaves in the stored context, on disk and in process-wide state. Most tests go through the
// fixture's run(): its callback works on the live application, and the message it returns is read
// as the stored context. Between two runs editStoredContext() changes that context, so an edited
// value has to pass through a whole start-up before it is checked. The shared lists are read under
// their own locks inside the callbacks. The last two tests build a PApplication themselves,
// because they call the start and the clean-up by hand or through messages.
TEST_F(AppRuns, FirstRunStoresDefaultsOnceAndLaterRunsKeepThem)
{
    std::vector<std::string> progress;
    PMessage first = run({}, &progress);
    // The next lines index the first two texts, so a shorter list has to end the test here.
    ASSERT_GE(progress.size(), 2u);
    // A search from position 0 that returns 0 means "begins with"; whatever follows the opening
    // bracket is not compared.
    EXPECT_EQ(progress[0].rfind("Initializing Plimo Version 1.2.3 (", 0), 0u) << progress[0];
    EXPECT_EQ(progress[1], "Loading preferences");
    EXPECT_EQ(DataRoot(), PString(documents().c_str()));

    // Every preference is stored, with its default where start-up did not derive one.
    struct Stored {
        const char* key;
        int32 value;
    };
    for (Stored s : {Stored{"max_tab_width", 320}, Stored{"number_of_last_closed_tabs", 30},
             Stored{"pref_enable_help", 1}, Stored{"auto_set_font_size", 0},
             Stored{"content_font_size", 12}, Stored{"change_tab_folder_for_clicks", 1}}) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(first.GetInt32(s.key), s.value);
    }
    // This and the two variables below start with values that differ from the expected ones (-1, 1
    // and 0 against 2, 0 and 500000), so a find that leaves them untouched cannot pass.
    float delta = -1;
    EXPECT_EQ(first.FindFloat("font_size_delta", &delta), P_OK);
    EXPECT_EQ(delta, 2.0f) << "a 1920-pixel display";
    int8 reset = 1;
    EXPECT_EQ(first.FindInt8("v1_1_reset_ui_scheme", &reset), P_OK);
    EXPECT_EQ(reset, 0);
    int64 wait = 0;
    EXPECT_EQ(first.FindInt64("drag_over_menus_wait", &wait), P_OK);
    // The wait is stored in microseconds: 500000 is half a second.
    EXPECT_EQ(wait, 500000);
    EXPECT_STREQ(first.GetString("ffmpeg_location"), "bin");
    EXPECT_STREQ(first.GetString("composite_info_for_folders"), "{Folders} folders, {Files} files");
    EXPECT_STREQ(first.GetString("default_new_tab_folder"), documents().c_str());
    EXPECT_STREQ(first.GetString("default_central_cache_folder"),
        (documents() + "/Plimo/FolderCache").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(documents() + "/Plimo/FolderCache"));
    // The colours before the reset are kept in a theme file: "V4cs" and pairs of id and value.
    std::string backup = ReadFile(settingsFolder() + "/Backup.PlTheme");
    // The 4-byte tag and at least one 8-byte pair make 12. The check also keeps substr and the
    // subtraction below within the data.
    ASSERT_GE(backup.size(), 12u);
    EXPECT_EQ(backup.substr(0, 4), "V4cs");
    EXPECT_EQ((backup.size() - 4) % 8, 0u);

    // The next run neither measures the display nor resets the colours again.
    std::filesystem::remove(settingsFolder() + "/Backup.PlTheme");
    // 3 differs from the 2 that the first run derived, so a second measurement would show up as 2
    // again.
    editStoredContext([](PMessage& context) { context.ReplaceFloat("font_size_delta", 3.0f); });
    PMessage second = run();
    EXPECT_FALSE(std::filesystem::exists(settingsFolder() + "/Backup.PlTheme"));
    EXPECT_EQ(second.FindFloat("font_size_delta", &delta), P_OK);
    EXPECT_EQ(delta, 3.0f);
    // The stored size stays at 12 although the delta changed: the later run does not work it out
    // afresh.
    EXPECT_EQ(second.GetInt32("content_font_size"), 12);
}

TEST_F(AppRuns, LastClosedFoldersAndDerivedValuesComeBack)
{
    run([](PlimoApp&, PApplication&) {
        PMutexLocker locker(FileListDefaultsLock());
        // 30 is also the number_of_last_closed_tabs that a first run stores, so the list is filled
        // exactly to that number.
        for (int i = 0; i < 30; ++i)
            LastClosedFolders().emplace_back(PString::Format("/music/take %02d", i));
    });
    PString publicCache = PString::Format("%s/Plimo/Cache", (fTemp / "Public").c_str());
    // The first two values are ones the next start-up replaces: size 5 comes back as 8, and the
    // cache folder under Public comes back as the one under the documents folder. The new-tab
    // folder is the control, a changed value that has to survive as it is.
    editStoredContext([&](PMessage& context) {
        context.ReplaceInt32("content_font_size", 5);
        context.ReplaceString("default_central_cache_folder", publicCache.String());
        context.ReplaceString("default_new_tab_folder", "/srv/samples");
    });
    PMessage context = run([&](PlimoApp& app, PApplication&) {
        PMutexLocker locker(FileListDefaultsLock());
        // Stops the callback if the count is wrong, as the loop below indexes all 30 entries.
        ASSERT_EQ(LastClosedFolders().size(), 30u);
        for (int i = 0; i < 30; ++i)
            EXPECT_STREQ(LastClosedFolders()[size_t(i)].String(),
                PString::Format("/music/take %02d", i).String());
        // The stored location is the relative "bin", which is resolved against the program's
        // folder.
        EXPECT_STREQ(FfmpegFolder().String(), (fTemp / "program/bin").c_str());
        EXPECT_EQ(app.Preferences().contentFontSize, 8);
        EXPECT_STREQ(app.Preferences().defaultNewTabFolder.String(), "/srv/samples");
        ASSERT_NE(app.GetContentCache(), nullptr);
        EXPECT_TRUE(app.GetContentCache()->IsCentral());
        EXPECT_STREQ(app.GetContentCache()->CacheFolder().String(),
            (documents() + "/Plimo/FolderCache").c_str());
    });
    // The corrected values are also written back, so the stored context no longer holds the 5 or
    // the Public path.
    EXPECT_EQ(context.GetInt32("content_font_size"), 8);
    EXPECT_STREQ(context.GetString("default_central_cache_folder"),
        (documents() + "/Plimo/FolderCache").c_str());
    for (int i = 0; i < 30; ++i)
        EXPECT_STREQ(context.GetString("lastclosed", i), PString::Format("/music/take %02d", i).String());
    // Indexes 0 to 29 are filled and 30 is empty: the second run replaced the stored list and did
    // not append its own 30 entries to it.
    EXPECT_EQ(context.GetString("lastclosed", 30), nullptr);

    // An absolute location is used unchanged, without the program's folder in front.
    editStoredContext([](PMessage& context) { context.ReplaceString("ffmpeg_location", "/opt/ffmpeg"); });
    run([](PlimoApp&, PApplication&) { EXPECT_STREQ(FfmpegFolder().String(), "/opt/ffmpeg"); });
}

// Counts the stored column records by asking for index 0, 1, 2 and so on until the message has no
// more; count is both the result and the next index. A record that cannot be read fails the test
// but is still counted, so the number returned is that of the records present.
int32 countDefaultColumns(const PMessage& context)
{
    const void* data = nullptr;
    int32 length = 0;
    int32 count = 0;
    while (context.FindData("defheads", 'RAWT', &data, &length, count) == P_OK) {
        PBuffer record;
        record.SetView(data, length);
        FileHeaders::FileHeader header;
        EXPECT_EQ(header.Read(record), P_OK);
        ++count;
    }
    return count;
}

// The first run stores the catalogue the content cache made; a stored column replaces the
// catalogue's of its kind, and records that cannot be read leave nothing behind.
TEST_F(AppRuns, StoredDefaultColumnsComeBackAndUnreadableOnesAreDropped)
{
    int32 stored = countDefaultColumns(run());
    // With a single column in the catalogue, the stored record alone would give the right count
    // below, and the test could not tell a replaced column from a replaced catalogue.
    ASSERT_GT(stored, 1);
    editStoredContext([](PMessage& context) {
        FileHeaders::FileHeader size(FileHeaders::kSize, 2, 77);
        PBuffer record;
        // After the write, Position() is the length of the record, which the AddData calls below
        // rely on.
        size.Write(record);
        context.RemoveName("defheads");
        // An unreadable record, a whole one and the first half of the whole one. The good record
        // sits between the bad ones, so reading has to go on after a failure to reach it.
        context.AddData("defheads", 'RAWT', -1, 7, "garbage");
        context.AddData("defheads", 'RAWT', -1, record.Position(), record.Data());
        context.AddData("defheads", 'RAWT', -1, record.Position() / 2, record.Data());
    });
    PMessage context = run([stored](PlimoApp&, PApplication&) {
        PMutexLocker locker(FileHeaders::DefaultHeadersLock());
        // The size column took the place of the catalogue's own. Had it been added beside it, or
        // had a bad record left an entry, the count would be above stored.
        EXPECT_EQ(FileHeaders::DefaultHeaders().CountHeaders(), stored);
        const FileHeaders::FileHeader* size = FileHeaders::FindDefaultHeader(FileHeaders::kSize, nullptr);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->width, 77);
        EXPECT_EQ(size->sortOrder, 2);
    });
    // The shut-down writes the full catalogue again, and countDefaultColumns reads every record,
    // so the two broken ones are gone from the store as well.
    EXPECT_EQ(countDefaultColumns(context), stored);
}

TEST_F(AppRuns, DefaultSoundfontIsTheFirstCandidateThatExists)
{
    const std::string v4 = documents() + "/TuneForgeV4/Soundfonts/GeneralUser GS-TF.sf2";
    const std::string v5 = fTemp / "Public/TuneForgeV5/Soundfonts/GeneralUser GS-TF.sf2";
    const std::string system = "/usr/share/sounds/sf2/default-GM.sf2";
    struct Case {
        bool v4, v5;
        std::string expected;
    };
    // In order of preference: the V4 file wins when both exist, V5 is next, and the system's file
    // is last. That one depends on the machine, so the expected value is looked up when the test
    // runs and is an empty string where the file is not installed.
    const Case cases[] = {
        {true, true, v4},
        {false, true, v5},
        {false, false, std::filesystem::exists(system) ? system : std::string()},
    };
    for (const Case& c : cases) {
        for (const auto& [present, path] : {std::pair{c.v4, v4}, std::pair{c.v5, v5}}) {
            // Both files are removed before each case, because a V4 file left from the first case
            // would win in the second. Removing a path that does not exist is no error.
            std::filesystem::remove(path);
            if (present) {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                WriteFile(path, "sfbk");
            }
        }
        PMessage context = run();
        // EXPECT_STREQ tells a null pointer from "", so in the case without any soundfont the
        // preference still has to be stored, as an empty string.
        EXPECT_STREQ(context.GetString("gm_soundfont"), c.expected.c_str());
        // A chosen soundfont stays chosen: start from nothing for the next case.
        std::filesystem::remove_all(documents() + "/Plimo");
    }
}

// The harmony analysis of the MIDI columns recognises chords through the chord-type library:
// the start-up installs it and the shut-down takes it out again.
TEST_F(AppRuns, TheStartInstallsTheChordTypesAndTheShutDownRemovesThem)
{
    run([](PlimoApp&, PApplication&) {
        ASSERT_NE(GetChordTypeLibrary(), nullptr);
        // A, C, E and G: the name is resolved to four notes only with the library in place.
        EXPECT_EQ(BasicChord("Am7").noteCount, 4);
        EXPECT_NE(GetScaleDB(), nullptr);
    });
    // run() has returned, so the shut-down is over and both pointers have to be cleared.
    EXPECT_EQ(GetChordTypeLibrary(), nullptr);
    EXPECT_EQ(GetScaleDB(), nullptr);
}

TEST_F(AppRuns, PreferencesArePublishedWhileTheApplicationExists)
{
    run([](PlimoApp& app, PApplication&) {
        // Refers to the application's own values while it runs: the checks write on one side and
        // read on the other, in both directions. After the run the function is called again, since
        // it then gives other values.
        DisplayPreferences& display = GetDisplayPreferences();
        app.Preferences().hiddenFilesOption = 1;
        app.Preferences().dateFormat = 10;
        EXPECT_EQ(display.hiddenFilesOption.load(), 1);
        EXPECT_EQ(display.dateFormat.load(), 10);
        display.sizeFormat = 4;
        EXPECT_EQ(app.Preferences().sizeFormat, 4);
    });
    // Withdrawn at shut-down: the defaults again.
    EXPECT_EQ(GetDisplayPreferences().hiddenFilesOption.load(), 0);
    // Neither default equals what was set above (10 here, 1 for the hidden files), so values left
    // over from the run would be noticed.
    EXPECT_EQ(GetDisplayPreferences().dateFormat.load(), 1);
}

TEST_F(AppRuns, FavouritesLoadSaveAndCompareExactly)
{
    std::filesystem::create_directories(settingsFolder());
    // Mixes CRLF and LF line ends and has an empty line in the middle; three folders have to come
    // out, without a trailing carriage return.
    WriteFile(settingsFolder() + "/favourites", "/music/Loops\r\n\r\n/music/One Shots\r\n/x\n");
    run([](PlimoApp& app, PApplication&) {
        {
            PMutexLocker locker(FileListDefaultsLock());
            ASSERT_EQ(FavouriteFolders().size(), 3u);
            EXPECT_STREQ(FavouriteFolders()[0].String(), "/music/Loops");
            EXPECT_STREQ(FavouriteFolders()[1].String(), "/music/One Shots");
            EXPECT_STREQ(FavouriteFolders()[2].String(), "/x");
        }
        app.AddToFavouriteFolders("/music/Drums");
        // Adding does not look for duplicates: 3 loaded folders and the same one twice make 5.
        app.AddToFavouriteFolders("/music/Drums");
        {
            PMutexLocker locker(FileListDefaultsLock());
            EXPECT_EQ(FavouriteFolders().size(), 5u);
        }
        EXPECT_TRUE(app.IsFavouriteFolder("/music/Drums"));
        EXPECT_FALSE(app.IsFavouriteFolder("/music/drums"));
        // One removal takes out both copies, or the folder would still be a favourite on the next
        // line.
        app.RemoveFromFavouriteFolders("/music/Drums");
        EXPECT_FALSE(app.IsFavouriteFolder("/music/Drums"));
        // Differs from "/x" only in case and therefore removes nothing.
        app.RemoveFromFavouriteFolders("/X");
        EXPECT_TRUE(app.IsFavouriteFolder("/x"));
        app.AddToFavouriteFolders("/music/Bass");
    });
    // Saved with plain LF ends and no empty line, the loaded folders in their old order and the
    // new one last.
    EXPECT_EQ(ReadFile(settingsFolder() + "/favourites"),
        "/music/Loops\n/music/One Shots\n/x\n/music/Bass\n");
}

TEST_F(AppRuns, ShutDownRunsOnceWithItsProgressTexts)
{
    PApplication application("application/x-vnd-app", false);
    application.SetFolders(documents().c_str(), "", "/tmp");
    StartApplication([](const char*, int32) {});
    ASSERT_NE(PlimoApp::Current(), nullptr);
    std::vector<std::pair<std::string, int32>> texts;
    // Records each text with its flag, so that order, number and flags are compared in one go.
    // Only "Done." carries a 1.
    StartupProgress progress = [&](const char* text, int32 flag) { texts.emplace_back(text, flag); };
    CleanUpApplication(&progress);
    EXPECT_EQ(PlimoApp::Current(), nullptr);
    const std::vector<std::pair<std::string, int32>> expected = {{"Cleaning up...", 0},
        {"Closing editor...", 0}, {"Posting Quit message...", 0}, {"Done.", 1},
        {"Clean up fininshed...", 0}};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(std::filesystem::exists(settingsFolder() + "/settings"));
    // The clean-up leaves the quit request waiting in the application's queue.
    EXPECT_TRUE(application.HasPendingMessage('_QRQ'));

    // A later 'QWIT' or a second clean-up does nothing: the settings are not written again.
    std::filesystem::remove(settingsFolder() + "/settings");
    texts.clear();
    CleanUpApplication(&progress);
    PMessage quit('QWIT');
    // The message counts as handled even though nothing is left to shut down.
    EXPECT_TRUE(AppMessageHandler(nullptr, &quit));
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFolder() + "/settings"));

    // A new start-up is shut down again, once.
    StartApplication([](const char*, int32) {});
    CleanUpApplication(&progress);
    CleanUpApplication(&progress);
    // The list was empty before this start, so two clean-ups giving exactly five texts means that
    // the second one added none.
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(PlimoApp::Current(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(settingsFolder() + "/settings"));
    application.SetNoSave(true);
}

TEST_F(AppRuns, QuitRequestsShutDownOnceAndArgumentsAreKept)
{
    PApplication application("application/x-vnd-app", false);
    application.SetFolders(documents().c_str(), "", "/tmp");
    struct Case {
        std::vector<const char*> argv;
        const char* kept;
    };
    // A lone "-v" is not kept as a path, and neither is the program's own name. In the last case
    // the first argument after the name is kept whole, with its space, and "b" is ignored.
    const Case cases[] = {
        {{"plimo", "-v"}, ""},
        {{"plimo"}, ""},
        {{"plimo", "/x/My Samples", "b"}, "/x/My Samples"},
    };
    for (const Case& c : cases) {
        PMessage arguments('_ARG');
        for (const char* argument : c.argv)
            arguments.AddString("argv", argument);
        EXPECT_TRUE(AppMessageHandler(nullptr, &arguments));
        EXPECT_STREQ(application.CommandLinePath().String(), c.kept);
    }
    // This message makes the handler start the application; before it, the argument messages were
    // handled without one.
    PMessage start('_RTR');
    EXPECT_TRUE(AppMessageHandler(nullptr, &start));
    ASSERT_NE(PlimoApp::Current(), nullptr);
    PMessage other('XXXX');
    // A code the handler does not know is reported as not handled.
    EXPECT_FALSE(AppMessageHandler(nullptr, &other));
    for (int i = 0; i < 2; ++i) {
        PMessage quit('QWIT');
        EXPECT_TRUE(AppMessageHandler(nullptr, &quit));
        EXPECT_EQ(PlimoApp::Current(), nullptr);
        // The first quit writes the settings and the file is then removed; the second is handled
        // too but must not write it again.
        EXPECT_EQ(std::filesystem::exists(settingsFolder() + "/settings"), i == 0);
        std::filesystem::remove(settingsFolder() + "/settings");
    }
    application.SetNoSave(true);
}

} // namespace
