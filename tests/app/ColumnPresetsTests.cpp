// Column presets over application runs: the seven sections written at the first run,
// presets stored, found, removed and loaded again, damaged files, and the rules of
// "AutoColumns.txt" as a listing applies them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "app/FolderSections.h"
#include "app/PlimoApp.h"
#include "core/PBuffer.h"
#include "files/ContentCache.h"
#include "files/FileListDefaults.h"
#include "files/FolderCache.h"
#include "tests/app/AppRuns.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Keeps the order and any duplicates, so comparing two results also checks the columns' order.
// Widths and tag names are not compared.
std::vector<int> kindsOf(const FileHeaders& headers)
{
    std::vector<int> kinds;
    for (const FileHeaders::FileHeader* header : headers)
        kinds.push_back(header->kind);
    return kinds;
}

// Builds a preset that belongs to the caller and is unknown to the program until it is stored.
// Only the custom tag column needs a tag name; the other kinds pass null.
FolderSettings withColumns(const char* name, std::vector<uint8> kinds)
{
    FolderSettings settings(name);
    for (uint8 kind : kinds)
        settings.headers.AddHeader(kind, kind == FileHeaders::kCustomTag ? "Rating" : nullptr, 0, false);
    return settings;
}

class ColumnPresets : public AppRuns {
protected:
    std::string presetsFolder() const { return documents() + "/Plimo/ColumnsPresets"; }
};

TEST_F(ColumnPresets, FirstRunWritesTheSectionsWithTheirDefaultColumns)
{
    // An empty run is enough: starting and ending the program has to write the section files.
    run();
    for (const FolderSectionInfo& section : FolderSections()) {
        const std::string path = presetsFolder() + "/" + section.name + ".columns";
        PBuffer buffer;
        ASSERT_EQ(buffer.ReadFromFile(path.c_str()), P_OK) << path;
        FolderSettings stored;
        ASSERT_EQ(stored.Read(buffer), P_OK) << path;
        // The expected columns come from the section table's own pointer to a member function,
        // called on empty headers, so no second list of defaults has to be kept in step here.
        FolderSettings defaults;
        (defaults.headers.*section.addDefaultColumns)();
        // Two empty lists would compare equal, so the defaults are first shown to hold at least
        // one column.
        EXPECT_FALSE(defaults.headers.CountHeaders() == 0) << section.name;
        EXPECT_EQ(kindsOf(stored.headers), kindsOf(defaults.headers)) << section.name;
    }
    // A default-made directory iterator marks the end, so this counts the entries. The loop above
    // proves that each section has its file; the count proves that nothing else was written beside
    // them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(presetsFolder()), std::filesystem::directory_iterator()), 7);
}

TEST_F(ColumnPresets, PresetsAreFoundStoredRemovedAndLoadedAgain)
{
    run([](PlimoApp& app, PApplication&) {
        {
            // An unknown name: the scratch object (no columns) or "General items".
            std::lock_guard<std::recursive_mutex> locker(app.ColumnPresetsLock());
            FolderSettings* scratch = app.GetFolderSettings("Unknown", true);
            EXPECT_STREQ(scratch->name.String(), "Unknown");
            EXPECT_EQ(scratch->headers.CountHeaders(), 0);
            EXPECT_STREQ(app.GetFolderSettings("Unknown", false)->name.String(), "General items");
        }
        // Asking for the scratch object above must not have stored a preset under that name.
        EXPECT_EQ(FindFolderSettings("Unknown"), nullptr);

        app.StoreFolderSettings("Drums", withColumns("Drums", {FileHeaders::kName, FileHeaders::kCustomTag}));
        std::unique_ptr<FolderSettings> found = FindFolderSettings("Drums");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(kindsOf(found->headers), (std::vector<int>{FileHeaders::kName, FileHeaders::kCustomTag}));
        {
            // The addresses differ because FindFolderSettings hands out a copy owned by the
            // caller. It can therefore be read without the lock, as was done just above, while the
            // program's own object needs it.
            std::lock_guard<std::recursive_mutex> locker(app.ColumnPresetsLock());
            EXPECT_NE(found.get(), app.GetFolderSettings("Drums", false));
        }

        // Storing a section's name changes the section every list uses.
        app.StoreFolderSettings("Folders", withColumns("Folders", {FileHeaders::kName, FileHeaders::kFiles}));
        {
            // The sections' settings are guarded by a lock of their own, not by the presets' lock.
            PMutexLocker locker(FileListDefaultsLock());
            EXPECT_EQ(kindsOf(SectionSettings(kSectionFolders).headers),
                (std::vector<int>{FileHeaders::kName, FileHeaders::kFiles}));
        }
        // "Old" is stored here but removed only in the second run, so that the removal works on a
        // preset loaded from its file. The two removals below must change nothing: one names a
        // section, the other a preset that does not exist.
        app.StoreFolderSettings("Old", withColumns("Old", {FileHeaders::kSize}));
        app.RemoveColumnPreset("Folders");
        app.RemoveColumnPreset("Nothing");
    });
    EXPECT_TRUE(std::filesystem::exists(presetsFolder() + "/Drums.columns"));
    EXPECT_TRUE(std::filesystem::exists(presetsFolder() + "/Old.columns"));

    // A damaged file is skipped; a file loads under its own name whatever the record says.
    WriteFile(presetsFolder() + "/Damaged.columns", "Fset and nothing else");
    // The copied record was stored as "Drums", so finding it as "Percussion" in the next run shows
    // that the file's name decides.
    std::filesystem::copy_file(presetsFolder() + "/Drums.columns", presetsFolder() + "/Percussion.columns");
    run([](PlimoApp& app, PApplication&) {
        // Held for the whole body because percussion points into the program's presets. The mutex
        // is recursive, so calls made here on the same thread may take it again.
        std::lock_guard<std::recursive_mutex> locker(app.ColumnPresetsLock());
        EXPECT_STREQ(app.GetFolderSettings("Damaged", false)->name.String(), "General items");
        FolderSettings* percussion = app.GetFolderSettings("Percussion", false);
        EXPECT_STREQ(percussion->name.String(), "Percussion");
        EXPECT_EQ(kindsOf(percussion->headers), (std::vector<int>{FileHeaders::kName, FileHeaders::kCustomTag}));
        // The stored "Folders" section came back; it was not removable.
        EXPECT_EQ(kindsOf(app.GetFolderSettings("Folders", false)->headers),
            (std::vector<int>{FileHeaders::kName, FileHeaders::kFiles}));
        // Removal has to reach both places: the lookup falls back to "General items" at once, and
        // the file is gone when checked after the run.
        app.RemoveColumnPreset("Old");
        EXPECT_STREQ(app.GetFolderSettings("Old", false)->name.String(), "General items");
    });
    EXPECT_FALSE(std::filesystem::exists(presetsFolder() + "/Old.columns"));
}

// A preset changed under the presets' lock while a folder-cache thread copies it: every
// copy holds one whole state of the columns, never a mix.
TEST_F(ColumnPresets, APresetChangedUnderTheLockIsCopiedWholeByOtherThreads)
{
    run([](PlimoApp& app, PApplication&) {
        // These are the only two states the preset ever has once the reader starts. Any other
        // list, such as name and size without the date, can only come from a copy made halfway
        // through a change.
        const std::vector<int> one = {FileHeaders::kName};
        const std::vector<int> three = {FileHeaders::kName, FileHeaders::kSize, FileHeaders::kModified};
        app.StoreFolderSettings("Drums", withColumns("Drums", {FileHeaders::kName}));
        std::atomic<bool> stop{false};
        // The reading thread only counts; the result is checked on the main thread after the join.
        std::atomic<int> torn{0};
        std::thread folderCacheThread([&] {
            while (!stop.load()) {
                std::unique_ptr<FolderSettings> copy = FindFolderSettings("Drums");
                // The preset is never removed while the loop runs, so a null result counts as an
                // error too.
                if (copy == nullptr || (kindsOf(copy->headers) != one && kindsOf(copy->headers) != three))
                    torn.fetch_add(1);
            }
        });
        for (int i = 0; i < 300; i++) {
            // Even rounds write three columns and odd rounds one, so each round really changes the
            // preset. The new value is built before the lock is taken, which leaves only the
            // assignment under it.
            const FolderSettings next = i % 2 == 0
                ? withColumns("Drums", {FileHeaders::kName, FileHeaders::kSize, FileHeaders::kModified})
                : withColumns("Drums", {FileHeaders::kName});
            std::lock_guard<std::recursive_mutex> locker(app.ColumnPresetsLock());
            // Changes the stored object in place. This is why the lock is needed: without it the
            // reader could copy the headers while they are being replaced.
            app.GetFolderSettings("Drums", false)->Assign(next);
        }
        // The flag has to be set before the join, or the reader would loop for ever. The join in
        // turn has to come before the count is read and before the locals that the thread refers
        // to go away.
        stop.store(true);
        folderCacheThread.join();
        EXPECT_EQ(torn.load(), 0);
    });
}

TEST_F(ColumnPresets, AutoColumnsRulesLoadFromTheirFile)
{
    // No run has made the folder yet, and the rules have to be in place before the program starts
    // and loads them.
    std::filesystem::create_directories(presetsFolder());
    WriteFile(presetsFolder() + "/AutoColumns.txt",
        "# masks, preset, percent\n"
        "masks=\"*.wav;*.aif\"; preset=\"Audio\";\n"
        "\n"
        "masks=\"*.mid,*.midi\"; preset=\"MIDI\"; percent=20;\n"
        "masks=\"*.txt\";\n"
        "masks=\"[folder]\"; preset=\"Folders view\"; percent=30;\n");
    run([](PlimoApp&, PApplication&) {
        // AutoColumnRules returns a reference, so the lock stays held until the last rule has been
        // read.
        PMutexLocker locker(FileListDefaultsLock());
        const std::vector<AutoColumnRule>& rules = AutoColumnRules();
        // Six lines give four rules: the comment and the blank line are skipped, but the line
        // without a preset keeps its place, so "[folder]" is at index 3.
        ASSERT_EQ(rules.size(), 4u);
        EXPECT_STREQ(rules[0].presetName.String(), "Audio");
        // The line names no percent, and 50 is what a rule gets then.
        EXPECT_EQ(rules[0].percentage, 50);
        ASSERT_EQ(rules[0].masks.size(), 2u);
        EXPECT_STREQ(rules[0].masks[0].String(), "*.wav");
        EXPECT_STREQ(rules[0].masks[1].String(), "*.aif");
        EXPECT_EQ(rules[1].percentage, 20);
        // A comma parts masks just as the semicolon does in the first rule.
        EXPECT_EQ(rules[1].masks.size(), 2u);
        // Without a preset the rule is empty and never matches.
        EXPECT_TRUE(rules[2].presetName.IsEmpty());
        EXPECT_TRUE(rules[2].masks.empty());
        EXPECT_STREQ(rules[3].maskText.String(), "[folder]");
    });
}

// The listing counts the entries each rule matches; the largest count wins (the first of
// equal counts) when count × 100 / entries reaches its percent.
TEST_F(ColumnPresets, ListingsChooseTheirColumnsByTheRules)
{
    std::filesystem::create_directories(presetsFolder());
    WriteFile(presetsFolder() + "/AutoColumns.txt",
        "masks=\"*.wav;*.aif\"; preset=\"Audio\"; percent=30;\n"
        "masks=\"[folder]\"; preset=\"Folders view\"; percent=30;\n"
        "masks=\"*.txt\"; preset=\"Missing\"; percent=10;\n");
    // A run of its own stores the two presets, so the listings below work with presets loaded from
    // their files. "Missing" is left out on purpose to have a rule without a preset.
    run([](PlimoApp& app, PApplication&) {
        app.StoreFolderSettings("Audio", withColumns("Audio", {FileHeaders::kName, FileHeaders::kSize}));
        app.StoreFolderSettings("Folders view", withColumns("Folders view", {FileHeaders::kName, FileHeaders::kFolders}));
    });
    struct Case {
        const char* name;
        int wavs, aifs, folders, others, texts;
        const char* chosen;
    };
    // In the first case 3 of 4 entries are audio, 75 per cent. In the tie both rules match 3 of
    // 10, which is exactly the 30 asked for and therefore enough. With 1 wav, 2 folders and 7
    // others the best rule reaches only 20. Five texts reach 100 per cent, but their preset is not
    // stored. The empty folder has no entries to take a share of.
    const Case cases[] = {
        {"three of four are audio", 2, 1, 1, 0, 0, "Audio"},
        {"a tie goes to the first rule", 3, 0, 3, 4, 0, "Audio"},
        {"folders at 40 per cent", 1, 0, 4, 5, 0, "Folders view"},
        {"20 per cent is not enough", 1, 0, 2, 7, 0, "General items"},
        {"a preset that is not stored", 0, 0, 0, 0, 5, "General items"},
        {"empty folder", 0, 0, 0, 0, 0, "General items"},
    };
    run([&](PlimoApp& app, PApplication&) {
        for (const Case& c : cases) {
            const std::string folder = fTemp / c.name;
            std::filesystem::create_directories(folder);
            // The numbering starts again at 0 for each kind; the extensions and the "f" before
            // folder names keep the entries apart, so the counts in the table are the counts on
            // disk.
            for (int i = 0; i < c.wavs; ++i)
                WriteFile(folder + "/" + std::to_string(i) + ".wav", "w");
            for (int i = 0; i < c.aifs; ++i)
                WriteFile(folder + "/" + std::to_string(i) + ".aif", "a");
            for (int i = 0; i < c.folders; ++i)
                std::filesystem::create_directories(folder + "/f" + std::to_string(i));
            for (int i = 0; i < c.others; ++i)
                WriteFile(folder + "/" + std::to_string(i) + ".bin", "b");
            for (int i = 0; i < c.texts; ++i)
                WriteFile(folder + "/" + std::to_string(i) + ".txt", "t");
            ContentCache* cache = app.GetContentCache();
            FolderCache* folderCache = cache->AcquireFolderCache(folder.c_str());
            TArray<FileInfo> listing;
            // The listing is what chooses the columns, so it has to come before the settings are
            // looked at.
            cache->ListTabEntries(nullptr, folderCache, listing, false, true);
            EXPECT_STREQ(folderCache->settings.name.String(), c.chosen) << c.name;
            // Gives back what AcquireFolderCache handed out. The settings are read before this,
            // and the check above is an EXPECT, so a wrong choice still gets here.
            cache->ReleaseFolderCache(folderCache);
        }
    });
}

} // namespace
