// The program-wide section settings and the choice of column presets by the rules.
#include "files/FileListDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::unique_ptr<FolderSettings> presetNamed(const char* name)
{
    if (std::strcmp(name, "Audio") == 0 || std::strcmp(name, "MIDI") == 0)
        return std::make_unique<FolderSettings>(name);
    return nullptr;
}

class AutoColumnsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lock covers the change of the shared rules and is released when SetUp ends, so the
        // tests call ChooseAutoColumnsPreset without holding it.
        PMutexLocker locker(FileListDefaultsLock());
        AutoColumnRules() = {{"*.wav;*.aif", "Audio", 50, {"*.wav", "*.aif"}}, {"*.mid", "MIDI", 30, {"*.mid"}},
            {"*.txt", "Missing", 1, {"*.txt"}}};
        SetFindFolderSettingsHook(presetNamed);
    }
    void TearDown() override
    {
        PMutexLocker locker(FileListDefaultsLock());
        AutoColumnRules().clear();
        SetFindFolderSettingsHook(nullptr);
    }
};

TEST_F(AutoColumnsTest, TheLargestCountWinsWhenItIsEnough)
{
    const struct {
        int32 entries;
        std::vector<int32> counts;
        const char* preset; // null: none
    } cases[] = {
        {10, {5, 3, 0}, "Audio"},
        {10, {4, 4, 0}, nullptr}, // the first of equal counts, and 40 % is not enough
        {10, {2, 6, 0}, "MIDI"},
        {10, {0, 3, 0}, "MIDI"},
        {10, {0, 2, 0}, nullptr},
        {3, {0, 0, 1}, nullptr}, // a rule whose preset the application does not have
        {7, {3, 3, 0}, nullptr}, // 300 / 7 is 42 in whole per cent
        {0, {0, 0, 0}, nullptr},
        {-1, {5, 0, 0}, nullptr},
        {10, {}, nullptr},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<FolderSettings> chosen = ChooseAutoColumnsPreset(c.entries, c.counts);
        if (c.preset == nullptr)
            EXPECT_EQ(chosen, nullptr) << c.entries;
        else
            EXPECT_STREQ(chosen != nullptr ? chosen->name.String() : "(none)", c.preset) << c.entries;
    }
    SetFindFolderSettingsHook(nullptr);
    EXPECT_EQ(ChooseAutoColumnsPreset(10, {5, 3, 0}), nullptr);
}

TEST(FileListDefaults, SevenEmptySections)
{
    const char* names[] = {"General items", "Folders", "Mounted drives", "Recycle bin items",
        "Windows special folders", "Favourite folders", "Last closed folders"};
    PMutexLocker locker(FileListDefaultsLock());
    // The index is the section's fixed position, so the names must stay in this order, one for
    // each section.
    for (int32 i = 0; i < kFolderSectionCount; ++i) {
        const FolderSettings& section = SectionSettings(i);
        EXPECT_STREQ(section.name.String(), names[i]);
        EXPECT_EQ(section.headers.CountHeaders(), 0);
        EXPECT_EQ(section.displayFlags, 1);
        EXPECT_EQ(section.listingKind, 0);
    }
    EXPECT_TRUE(FavouriteFolders().empty());
    EXPECT_TRUE(LastClosedFolders().empty());
}

} // namespace
