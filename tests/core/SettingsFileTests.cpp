// The settings file: a 'Sett' block written safely and read back in a fresh process, a
// plain flattened message accepted, and bad files that leave the live settings whole.
#include "core/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

// Writes settings messages to a temporary folder and reads them back, whole, damaged or missing,
// comparing flattened bytes rather than single values where the full content matters. One sample
// message feeds most tests, and blockOf wraps its bytes as a file without going through the
// writer, so that a test can damage them first. The round trip crosses a process boundary: the
// first test puts the file's path in this environment variable and starts the same program again
// with a filter for the second test, which reads the path from there.
constexpr const char* kFreshProcessVariable = "PLIMO_SETTINGS_FILE_TO_CHECK";

// A settings message with a field of every stored type and nested sections.
PMessage settingsWithEveryType()
{
    // Built from constants alone, so two processes get the same bytes. The order of the fields
    // matters as well: the tests of damaged files rely on "i8" coming first, "blob" last and
    // "app_context" before "custom".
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
    // 9 counts the letters of the text without its terminator, so the stored size has to travel
    // with the field.
    settings.SetRaw("blob", "raw bytes", 9);
    return settings;
}

std::vector<uint8> flattened(const PMessage& message)
{
    // The size is asked for first because Flatten fills a buffer of a given length and does not
    // grow it.
    std::vector<uint8> form(size_t(message.FlattenedSize()));
    message.Flatten(form.data(), int32(form.size()));
    return form;
}

TEST(SettingsFile, WrittenAsASettBlockAndReadInAFreshProcess)
{
    TempFolder folder;
    // The test creates neither Plimo nor Settings, so the writer has to make the missing folders
    // itself.
    const std::string path = folder / "Plimo/Settings/settings";
    PMessage settings = settingsWithEveryType();
    int marker = 0;
    // An address means nothing in another process; the reader started below expects this field to
    // be gone.
    settings.AddPointer("in_process_only", &marker);
    ASSERT_EQ(WriteSettingsFile(path.c_str(), settings), P_OK);

    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 12u);
    // The tag is a 32-bit number stored lowest byte first, so 'Sett' shows up in the file as
    // "tteS".
    EXPECT_EQ(bytes.substr(0, 4), "tteS");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Plimo/Settings"),
                            std::filesystem::directory_iterator()),
              1);

    // Set before the command runs, because the new process takes over the environment as it is at
    // its start.
    ScopedEnv variable(kFreshProcessVariable, path);
    int status = -1;
    const std::string output =
        RunCommand({"/proc/self/exe", "--gtest_filter=SettingsFile.FreshProcessReadsWhatWasWritten"}, &status);
    // A zero status is not enough: a run whose filter matches nothing, or whose test is skipped,
    // can end with 0 too. The output therefore has to name one passed test and no skipped one.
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
    // Comparing the flattened bytes covers the message's code, the order of the fields and all
    // their values at once, including a double such as 0.3 that has no exact binary form.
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
    // The bytes go to disk with no tag or compression around them, so the reader has to tell the
    // two kinds of file apart by their content.
    WriteFile(folder / "settings", std::string(form.begin(), form.end()));
    PMessage loaded;
    ASSERT_EQ(ReadSettingsFile((folder / "settings").c_str(), loaded), P_OK);
    EXPECT_EQ(flattened(loaded), form);
}

std::string blockOf(const std::vector<uint8>& form)
{
    PBuffer content;
    content.AddData(form.data(), int32(form.size()));
    PBuffer block;
    content.Compress(block, kSettingsBlockTag);
    // Position, not the buffer's capacity, gives the length: there may be room past the last byte
    // written.
    return std::string(reinterpret_cast<const char*>(block.Data()), size_t(block.Position()));
}

TEST(SettingsFile, FilesThatGiveNothingLeaveTheLiveSettingsWhole)
{
    TempFolder folder;
    PBuffer content;
    content.AddCString("not a flattened message");
    // Wrapped by blockOf, these bytes make a block that unpacks well but holds no message, so the
    // failure comes only after decompression.
    const std::vector<uint8> notAForm(content.Data(), content.Data() + content.Position());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"garbage", std::string("garbage bytes of some kind")},
        {"block of something else", blockOf(notAForm)},
        {"block cut in its header", blockOf(flattened(settingsWithEveryType())).substr(0, 10)},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "settings", c.bytes);
        // The message starts with its own code and one field, so a reader that cleared or half
        // filled it before failing would show up in the checks below.
        PMessage live('LIVE');
        live.AddString("keep", "me");
        // Starts as the opposite of the expected answer, so a reader that never sets the flag
        // fails the check.
        bool damaged = false;
        EXPECT_EQ(ReadSettingsFile((folder / "settings").c_str(), live, &damaged), P_ERROR) << c.name;
        EXPECT_TRUE(damaged) << c.name;
        EXPECT_EQ(live.what, uint32('LIVE')) << c.name;
        EXPECT_STREQ(live.GetString("keep"), "me") << c.name;
        EXPECT_EQ(live.CountFields(), 1) << c.name;
    }
    PMessage live;
    live.AddInt32("keep", 1);
    // Starts as true here: a missing file is an error but not damage, and the reader has to clear
    // the flag itself.
    bool damaged = true;
    EXPECT_EQ(ReadSettingsFile((folder / "missing").c_str(), live, &damaged), P_ERROR);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(live.GetInt32("keep"), 1);
}

// Cut short or garbled, a file gives every field before the damage, each as it was.
TEST(SettingsFile, ADamagedFileGivesWhatItHeldUpToTheDamage)
{
    TempFolder folder;
    const PMessage whole = settingsWithEveryType();
    const std::vector<uint8> form = flattened(whole);
    // Where a field (its header, 12 bytes before its name) begins in the form.
    const auto fieldAt = [&form](const char* name) {
        const std::string bytes(form.begin(), form.end());
        // The terminating zero is part of the search, so a longer name that merely begins with
        // this one does not match.
        const size_t at = bytes.find(std::string(name) + std::string(1, '\0'));
        EXPECT_NE(at, std::string::npos) << name;
        // Steps back over the 12 header bytes. Adding 14 to the result, as the "scale" case does,
        // therefore cuts two letters into the name; adding 3 cuts inside the header.
        return at - 12;
    };
    const auto cutForm = [&form](size_t at) { return std::vector<uint8>(form.begin(), form.begin() + long(at)); };
    const std::string block = blockOf(form);
    std::string garbledChecksum = block;
    // Flipping bits with a nonzero mask is sure to change the byte, whatever it was. The case
    // expects "blob", the last field, to survive, so this damage must cost no data.
    garbledChecksum[garbledChecksum.size() - 2] ^= 0x5A;

    struct Case {
        const char* name;
        std::string bytes;
        // Read as they were, and missing.
        std::vector<std::string> kept;
        // Fields at or after the damage; a field that was only partly read has to be absent, not
        // present with a shortened value.
        std::vector<std::string> lost;
    };
    const Case cases[] = {
        {"a plain form cut inside a field", std::string(form.begin(), form.begin() + long(fieldAt("scale") + 14)),
            {"i8", "color"}, {"scale", "ffmpeg_location", "app_context"}},
        {"a block of a form cut", blockOf(cutForm(fieldAt("ffmpeg_location") + 3)),
            {"i8", "window_frame"}, {"ffmpeg_location", "custom"}},
        {"a block whose stream is cut", block.substr(0, 12 + (block.size() - 12) / 2), {"i8"}, {"blob"}},
        {"a block with a garbled checksum", garbledChecksum,
            {"i8", "ffmpeg_location", "columns", "custom", "blob"}, {}},
    };
    for (const Case& c : cases) {
        // Names the case in each failure below, since the checks themselves print only a field's
        // name or nothing.
        SCOPED_TRACE(c.name);
        WriteFile(folder / "settings", c.bytes);
        PMessage read;
        bool damaged = false;
        // Recovered fields count as success, so P_OK alone does not mean a whole file; the damage
        // is told through the flag.
        ASSERT_EQ(ReadSettingsFile((folder / "settings").c_str(), read, &damaged), P_OK);
        EXPECT_TRUE(damaged);
        EXPECT_EQ(read.what, whole.what);
        for (const std::string& name : c.kept) {
            const PMessage::Field* field = read.FindField(name.c_str(), P_ANY_TYPE);
            const PMessage::Field* original = whole.FindField(name.c_str(), P_ANY_TYPE);
            ASSERT_NE(field, nullptr) << name;
            // Must stop the test on a mismatch: the comparison after it reads field->size bytes
            // from both fields.
            ASSERT_EQ(field->size, original->size) << name;
            EXPECT_EQ(std::memcmp(field->Data(), original->Data(), field->size), 0) << name;
        }
        for (const std::string& name : c.lost)
            EXPECT_EQ(read.FindField(name.c_str(), P_ANY_TYPE), nullptr) << name;
    }

    // Cut inside a nested section, the section keeps the fields it read.
    // After the value of max_tab_width, inside the section's end mark.
    const size_t nestedCut = fieldAt("max_tab_width") + 12 + 16 + 4 + 2;
    // In the sum above, 12 is the header, 16 the room for the name (13 letters and a zero make 14,
    // filled up to 16) and 4 the value; the last 2 bytes reach into the end mark.
    WriteFile(folder / "settings", blockOf(cutForm(nestedCut)));
    PMessage read;
    bool damaged = false;
    ASSERT_EQ(ReadSettingsFile((folder / "settings").c_str(), read, &damaged), P_OK);
    EXPECT_TRUE(damaged);
    PMessage* context = read.GetMessage("app_context");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetInt32("max_tab_width"), 240);
    // The theme was added before max_tab_width, so it lies ahead of the cut and is complete, while
    // "custom" follows the whole section and is lost.
    ASSERT_NE(context->GetMessage("theme"), nullptr);
    EXPECT_STREQ(context->GetMessage("theme")->GetString("name"), "Dark with a name longer than sixteen");
    EXPECT_EQ(read.FindField("custom", P_ANY_TYPE), nullptr);
}

TEST(SettingsFile, ANameOf255BytesTakesAWrite)
{
    TempFolder folder;
    // 255 bytes is the usual limit for a file name on Linux, so a temporary file named after the
    // target with a suffix could not be created.
    const std::string path = folder / std::string(255, 's');
    // The first round creates the file and the second replaces it; both need a temporary name that
    // fits.
    for (const char* version : {"first", "second"}) {
        PMessage settings('Sett');
        settings.AddString("version", version);
        ASSERT_EQ(WriteSettingsFile(path.c_str(), settings), P_OK) << version;
        PMessage read;
        ASSERT_EQ(ReadSettingsFile(path.c_str(), read), P_OK) << version;
        EXPECT_STREQ(read.GetString("version"), version);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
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
        // Without write permission on the folder no new file can be made in it. Root is not held
        // back by the mode, which is why this part is left out for root.
        chmod(folder.Path().c_str(), 0555);
        PMessage second('Sett');
        second.AddString("version", "second");
        EXPECT_EQ(WriteSettingsFile(path.c_str(), second), P_ERROR);
        // Restored at once, because the folder created further down, and the removal of files at
        // the end, need write permission again.
        chmod(folder.Path().c_str(), 0755);
        EXPECT_EQ(ReadFile(path), before);
    }
    // A path that is a folder cannot be replaced.
    std::filesystem::create_directory(folder / "taken");
    EXPECT_EQ(WriteSettingsFile((folder / "taken").c_str(), first), P_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
}

} // namespace
