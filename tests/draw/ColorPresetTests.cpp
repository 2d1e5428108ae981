// The built-in presets: sizes, names, their characteristic stored values, and that every
// colour they set resolves to a colour.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/ColorPresets.h"
#include "draw/UIColorManager.h"
#include "tests/draw/ColorSetBlobs.h"

namespace {

// Checks the preset tables at two levels: the raw blob that BuildColorPreset() makes, and the
// tokens a UIColorManager holds after ApplyPreset(). A blob is a four-byte tag followed by
// little-endian pairs of id and value, so it is walked from offset 4 in steps of 8. Stored values
// are read through storedValues(), where links stay links, while the last two tests ask GetColor()
// for resolved colours. Managers made with kNoPreset start from the 67 built-in tokens, because
// that name matches no preset.
constexpr const char* kNoPreset = "built-in defaults";

// The stored values after applying the preset to a manager that knows the built-in tokens.
std::map<uint32, uint32> storedValues(const char* preset)
{
    UIColorManager manager(nullptr, kNoPreset);
    // With false, ids the manager lacks are added, so values that only the preset has also reach
    // the map.
    manager.ApplyPreset(preset, false);
    // The written set holds stored values, not resolved ones. GetColor() would follow a link such
    // as 0xF1014E and hide it from the comparison.
    const std::vector<uint8> blob = blobOf(manager);
    std::map<uint32, uint32> values;
    for (size_t at = 4; at + 8 <= blob.size(); at += 8)
        values[wordAt(blob, at)] = wordAt(blob, at + 4);
    return values;
}

struct PresetSize {
    const char* name;
    // Both sizes are stated so that they check each other: bytes is 4 + 8 * pairs, for example 4 +
    // 8 * 158 = 1268.
    size_t pairs;
    size_t bytes;
};

const PresetSize kPresetSizes[] = {
    {"Dark V5", 158, 1268},
    {"Dark", 152, 1220},
    {"Dark V4", 152, 1220},
    {"Dark With Orange", 152, 1220},
    {"Plimo.Default", 106, 852},
    {"Dorv.Default", 103, 828},
    {"Desert", 152, 1220},
    {"Umbrine Dark", 152, 1220},
    {"Windy 10", 152, 1220},
    {"OS Y Light", 152, 1220},
};

TEST(ColorPreset, SizesAndNames)
{
    for (const PresetSize& preset : kPresetSizes) {
        std::vector<uint8> blob;
        ASSERT_TRUE(BuildColorPreset(preset.name, blob)) << preset.name;
        EXPECT_EQ(blob.size(), preset.bytes) << preset.name;
        EXPECT_EQ(std::string(blob.begin(), blob.begin() + 4), "V4cs");
        EXPECT_EQ((blob.size() - 4) / 8, preset.pairs);
        // Every pair is read: no token number 0 and no id twice.
        std::map<uint32, int> seen;
        for (size_t at = 4; at < blob.size(); at += 8) {
            const uint32 id = wordAt(blob, at);
            // A pair with token number 0 ends the set when it is applied, so every pair after it
            // would be lost without an error.
            EXPECT_NE(id & 0xFF0000, 0u) << preset.name;
            // A new map entry counts from 0, so the first sight of an id gives 1 and a repeat
            // gives 2.
            EXPECT_EQ(++seen[id], 1) << preset.name << " repeats " << std::hex << id;
        }
    }

    std::vector<uint8> dark, darkV4, blob;
    BuildColorPreset("Dark", dark);
    BuildColorPreset("Dark V4", darkV4);
    EXPECT_EQ(dark, darkV4);
    // Names match exactly: a different case or a trailing space makes them unknown. ApplyPreset()
    // then leaves the built-in tokens as they were, hence 67 tokens and the window background
    // 0xFF1F1F1F.
    for (const char* unknown : {"dark", "DARK V4", "Plimo.default", "Dark ", ""}) {
        EXPECT_FALSE(BuildColorPreset(unknown, blob)) << unknown;
        EXPECT_TRUE(blob.empty());
        UIColorManager manager(nullptr, kNoPreset);
        manager.ApplyPreset(unknown, false);
        EXPECT_EQ(manager.CountTokens(), 67);
        EXPECT_EQ(manager.GetColor(0xF00000), 0xFF1F1F1Fu);
    }
    EXPECT_FALSE(BuildColorPreset(nullptr, blob));
}

// Stored values as the presets keep them: links written as 0xNNKAAA.
TEST(ColorPreset, CharacteristicValues)
{
    // The order here sets the columns of every row below, through row.values[p], and differs from
    // kPresetSizes. "Dark" has no column because SizesAndNames shows its blob equal to that of
    // "Dark V4".
    const char* const presets[] = {"Plimo.Default", "Dorv.Default", "Dark V5", "Dark V4", "Dark With Orange", "Desert",
        "Umbrine Dark", "Windy 10", "OS Y Light"};
    struct Row {
        uint32 id;
        uint32 values[9];
    };
    // A zero top byte marks a link in the colour rows: 0xF1014E is token 0xF10000 with kind 1
    // (lighten) and amount 0x4E, which is 78. Rows whose id ends in FFFF hold plain numbers
    // instead.
    const Row rows[] = {
        {0xF00000, {0xFF2F2F2F, 0xFF2F2F2F, 0xFF2F2F2F, 0xFF3A3A3A, 0xFF3A3A3A, 0xFFE7E4D8, 0xFF2E3032, 0xFFF0F0F0,
                       0xFFEBEBEB}},
        {0xF10000, {0xFF089EFD, 0xFF089EFD, 0xFF089EFD, 0xFF089EFD, 0xFFFF8E00, 0xFF0B95FF, 0xFF3CBE27, 0xFF0B95FF,
                       0xFF1181FF}},
        {0xF30000, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                       0xFF000000}},
        {0xF40000, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                       0xFFFFFFFF}},
        {0xFD0000, {0xFF104372, 0xFF104372, 0xFF104372, 0xFF076AFF, 0xFF076AFF, 0xFF91CCEA, 0xFF076AFF, 0xFF91CCEA,
                       0xFF91CCEA}},
        {0xFF0000, {0xFFCCCCCC, 0xFFCCCCCC, 0xFFCCCCCC, 0xFFCCCCCC, 0xFFCCCCCC, 0xFF474747, 0xFFE1E1E1, 0xFF474747,
                       0xFF474747}},
        {0xE40000,
            {0xFF404040, 0xFF404040, 0xFF404040, 0xF00000, 0xF00000, 0xF00000, 0xF00000, 0xF00000, 0xFFFFFFFF}},
        {0xE50000,
            {0xFF0070C0, 0xFF0070C0, 0xFF0070C0, 0xFF0070C0, 0xF10000, 0xF1014E, 0xF10000, 0xF1014E, 0xF10182}},
        {0xB00000, {0xFF606060, 0xFF606060, 0xFF606060, 0xF00000, 0xF00000, 0xFFF9F9F9, 0xFF636566, 0xFFE1E1E1,
                       0xFFFFFFFF}},
        {0xB20000, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                       0xFF000000}},
        {0xB5FFFF, {0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {0xB6FFFF, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
        {0x84FFFF, {16, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0xEFFFFF, {3, 3, 3, 3, 3, 3, 3, 3, 2}},
    };
    for (size_t p = 0; p < std::size(presets); ++p) {
        const std::map<uint32, uint32> values = storedValues(presets[p]);
        for (const Row& row : rows) {
            // This must stop the test on a missing id, since at() on the next line would throw.
            ASSERT_EQ(values.count(row.id), 1u);
            EXPECT_EQ(values.at(row.id), row.values[p]) << presets[p] << " token " << std::hex << row.id;
        }
    }
}

TEST(ColorPreset, DarkWithOrangeChangesThreePairsOfDarkV4)
{
    std::vector<uint8> darkV4, orange;
    BuildColorPreset("Dark V4", darkV4);
    BuildColorPreset("Dark With Orange", orange);
    // The loop reads both blobs at the same offset but is bounded by the first one only, so
    // unequal sizes must stop the test here.
    ASSERT_EQ(darkV4.size(), orange.size());
    std::vector<uint32> changed;
    for (size_t at = 4; at < darkV4.size(); at += 8) {
        EXPECT_EQ(wordAt(darkV4, at), wordAt(orange, at));
        if (wordAt(darkV4, at + 4) != wordAt(orange, at + 4))
            changed.push_back(wordAt(darkV4, at));
    }
    // The comparison includes the order, so the ids are listed as they come in the blob, not
    // sorted.
    EXPECT_EQ(changed, (std::vector<uint32>{0xF10000, 0xE50000, 0xE10000}));
}

// The application's start-up: its preset and then its own token definitions, which keep
// every value the preset set.
TEST(ColorPreset, PlimoDefaultAtStartUp)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    // The constructor has already applied the preset: 41 of its 106 pairs became new entries
    // beside the 67 built-in ones.
    EXPECT_EQ(manager.CountTokens(), 67 + 41);
    manager.DefineToken(0x3F0000, 0xFF7FC5FF, "Folder tree button");
    // Black is only the value for a token not yet defined. The preset has set 0x080000, so
    // 0xFF30C1FF is still expected below.
    manager.DefineToken(0x080000, 0xFF000000, "Waveform Envelope");
    // The value is stored under 0x84FFFF but found through 0x840000, because lookup goes by the
    // token number alone.
    EXPECT_EQ(manager.GetColor(0x840000), 16u);
    EXPECT_EQ(manager.GetColor(0xAE0000), 0xFFED4B4Bu);
    EXPECT_EQ(manager.GetColor(0xAF0000), 0xFF0070D3u);
    EXPECT_EQ(manager.GetColor(0x080000), 0xFF30C1FFu);
    EXPECT_EQ(manager.GetColor(0x3F0000), 0xFF7FC5FFu);
    // The link darkens 0xFF089EFD, each channel becoming (ch * 178) >> 8: 8 gives 5, 158 gives 109
    // and 253 gives 175, or 05 6D AF.
    EXPECT_EQ(manager.GetColor(0xF70000), 0xFF056DAFu) << "selection darkened by 78";
    EXPECT_EQ(manager.GetColor(0x210000), 0xFF595959u) << "MIDI grid: window background lightened by 52";

    // A reset applies the preset to known tokens only: nothing is added.
    manager.SetColor(0xF00000, 0xFF000000);
    manager.RemoveToken(0x010000);
    // Counted after the removal, so a reset that brought 0x010000 back would raise the number.
    const int32 count = manager.CountTokens();
    manager.ApplyPreset("Plimo.Default", true);
    EXPECT_EQ(manager.CountTokens(), count);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF2F2F2Fu);
}

// Hand-written tables are easy to get wrong: every colour token of every preset must resolve
// to a colour, not to a dangling or circular link.
TEST(ColorPreset, EveryTokenResolves)
{
    for (const PresetSize& preset : kPresetSizes) {
        UIColorManager manager(nullptr, kNoPreset);
        manager.ApplyPreset(preset.name, false);
        for (int32 i = 0; i < manager.CountTokens(); ++i) {
            char name[64];
            uint32 id = 0;
            manager.GetTokenAt(i, name, &id);
            // Number tokens may rightly be 0, as 0x84FFFF is in most presets, and would fail the
            // check for a zero colour.
            if (IsNumberTokenId(id))
                continue;
            const uint32 color = manager.GetColor(id);
            // The two checks catch different mistakes: a link to an undefined token resolves to
            // that reference, such as 0x00F10000, while a circular link resolves to 0.
            EXPECT_FALSE(IsColorTokenReference(color)) << preset.name << " " << std::hex << id;
            EXPECT_NE(color, 0u) << preset.name << " " << std::hex << id;
        }
    }
}

} // namespace
