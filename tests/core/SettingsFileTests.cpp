// The settings file: a 'Sett' block written safely and read back in a fresh process, a
// plain flattened message accepted, and bad files that leave the live settings whole.
#include "core/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kFreshProcessVariable = "PLIMO_SETTINGS_FILE_TO_CHECK";

// A settings message with a field of every stored type and nested sections.
PMessage settingsWithEveryType()
{
    PMessage theme('Thme');
    theme.AddColor("accent", 0xff3366cc).AddString("name", "Dark with a name longer than sixteen");
    PMessage context('Ctxt');
    context.AddMessage("theme", theme).AddInt32("max_tab_width", 240);
    PBuffer columns;
    columns.AddUInt32('V4cs').AddUInt32(7).AddUInt32(0xff000000);
    PMessage settings('Sett');
    settings.AddInt8("i8", -3)
        .AddUInt8("u8", 200)
        .AddBool("drag_over_folder_wait", true)
        .AddInt16("i16", -300)
        .AddInt32("i32", 123456)
        .AddColor("color", 0x80112233)
        .AddFloat("scale", 1.25f)
        .AddInt64("bytes", int64(1) << 40)
        .AddDouble("ratio", 0.3)
        .AddPoint("window_origin", PPoint(10, 20))
        .AddRect("window_frame", PRect(10, 20, 810, 620))
        .AddString("ffmpeg_location", "/usr/bin/ffmpeg")
        .AddBuffer("columns", columns)
        .AddMessage("app_context", context)
        .AddField("custom", 'Cust', "\x01\x02\x03", 3);
    settings.SetRaw("blob", "raw bytes", 9);
    return settings;
}

std::vector<uint8> flattened(const PMessage& message)
{
    std::vector<uint8> form(size_t(message.FlattenedSize()));
    message.Flatten(form.data(), int32(form.size()));
    return form;
}

TEST(SettingsFile, WrittenAsASettBlockAndReadInAFreshProcess)
{
    TempFolder folder;
    const std::string path = folder / "Plimo/Settings/settings";
    PMessage settings = settingsWithEveryType();
    int marker = 0;
    settings.AddPointer("in_process_only", &marker);
    ASSERT_EQ(WriteSettingsFile(path.c_str(), settings), P_OK);

    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), "tteS");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Plimo/Settings"),
                            std::filesystem::directory_iterator()),
              1);

    ScopedEnv variable(kFreshProcessVariable, path);
    int status = -1;
    const std::string output =
        RunCommand({"/proc/self/exe", "--gtest_filter=SettingsFile.FreshProcessReadsWhatWasWritten"}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

// Run by the test above in a new process; skipped when run on its own.
TEST(SettingsFile, FreshProcessReadsWhatWasWritten)
{
    const char* path = std::getenv(kFreshProcessVariable);
    if (path == nullptr)
        GTEST_SKIP() << "run from WrittenAsASettBlockAndReadInAFreshProcess";
    PMessage settings;
    ASSERT_EQ(ReadSettingsFile(path, settings), P_OK);
    // The pointer of the writing process is dropped; everything else reads back equal.
    EXPECT_EQ(settings.CountName("in_process_only"), 0);
    EXPECT_EQ(flattened(settings), flattened(settingsWithEveryType()));
    EXPECT_EQ(settings.GetRect("window_frame"), PRect(10, 20, 810, 620));
    EXPECT_STREQ(settings.GetMessage("app_context")->GetMessage("theme")->GetString("name"),
                 "Dark with a name longer than sixteen");
}

TEST(SettingsFile, APlainFlattenedMessageIsAccepted)
{
    TempFolder folder;
    const PMessage settings = settingsWithEveryType();
    const std::vector<uint8> form = flattened(settings);
    WriteFile(folder / "settings", std::string(form.begin(), form.end()));
    PMessage loaded;
    ASSERT_EQ(ReadSettingsFile((folder / "settings").c_str(), loaded), P_OK);
    EXPECT_EQ(flattened(loaded), form);
}

TEST(SettingsFile, BadFilesLeaveTheLiveSettingsWhole)
{
    TempFolder folder;
    PBuffer content;
    content.AddCString("not a flattened message");
    PBuffer badBlock;
    content.Compress(badBlock, kSettingsBlockTag);
    PBuffer corrupt;
    const std::vector<uint8> form = flattened(settingsWithEveryType());
    PBuffer formBuffer;
    formBuffer.AddData(form.data(), int32(form.size()));
    formBuffer.Compress(corrupt, kSettingsBlockTag);
    corrupt.Data()[30] ^= 0xFF;

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"garbage", std::string("garbage bytes of some kind")},
        {"block of something else", std::string(reinterpret_cast<const char*>(badBlock.Data()), size_t(badBlock.Position()))},
        {"corrupt block", std::string(reinterpret_cast<const char*>(corrupt.Data()), size_t(corrupt.Position()))},
        {"cut form", std::string(form.begin(), form.begin() + long(form.size() / 2))},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "settings", c.bytes);
        PMessage live('LIVE');
        live.AddString("keep", "me");
        EXPECT_EQ(ReadSettingsFile((folder / "settings").c_str(), live), P_ERROR) << c.name;
        EXPECT_EQ(live.what, uint32('LIVE')) << c.name;
        EXPECT_STREQ(live.GetString("keep"), "me") << c.name;
        EXPECT_EQ(live.CountFields(), 1) << c.name;
    }
    PMessage live;
    live.AddInt32("keep", 1);
    EXPECT_EQ(ReadSettingsFile((folder / "missing").c_str(), live), P_ERROR);
    EXPECT_EQ(live.GetInt32("keep"), 1);
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "settings";
    PMessage first('Sett');
    first.AddString("version", "first");
    ASSERT_EQ(WriteSettingsFile(path.c_str(), first), P_OK);
    const std::string before = ReadFile(path);

    // A folder the writer cannot create its temporary file in.
    if (getuid() != 0) {
        chmod(folder.Path().c_str(), 0555);
        PMessage second('Sett');
        second.AddString("version", "second");
        EXPECT_EQ(WriteSettingsFile(path.c_str(), second), P_ERROR);
        chmod(folder.Path().c_str(), 0755);
        EXPECT_EQ(ReadFile(path), before);
    }
    // A path that is a folder cannot be replaced.
    std::filesystem::create_directory(folder / "taken");
    EXPECT_EQ(WriteSettingsFile((folder / "taken").c_str(), first), P_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
}

} // namespace
