// Themes in the settings message and in theme files: where they are found, how they are
// stored, and what a failed read or write reports.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PMessage.h"
#include "tests/draw/ColorSetBlobs.h"

namespace {

// Checks how a theme travels between a UIColorManager, the settings message and a theme file. In a
// message the colour set is a data item named "colormgr" inside a "theme" message; in a file the
// same blob stands alone. The message tests build settings by hand and mostly tell from the window
// background, 0xF00000, which theme was applied. The file tests share a fixture that gives each
// test its own temporary folder. The test that calls Create() ends with SaveCurrentTheme(),
// because that manager is shared by the whole process.
constexpr const char* kNoPreset = "built-in defaults";
constexpr uint32 kDataType = 'DATA';

// Makes the smallest useful theme, a single pair in 12 bytes. Giving each theme its own colour
// lets a test see which of several was picked.
PMessage themeWith(uint32 windowBackground)
{
    const std::vector<uint8> blob = colorSet({{0xF00000, windowBackground}});
    PMessage theme;
    theme.AddData("colormgr", kDataType, -1, int32(blob.size()), blob.data());
    return theme;
}

TEST(ColorTheme, FoundInThreePlaces)
{
    PMessage top;
    top.AddMessage("theme", themeWith(0xFF000001));

    PMessage underColorManager;
    PMessage colorManager;
    colorManager.AddMessage("theme", themeWith(0xFF000002));
    underColorManager.AddMessage("ColorManager", colorManager);

    PMessage editorColorManager;
    editorColorManager.AddMessage("theme", themeWith(0xFF000003));
    PMessage editor;
    editor.AddMessage("ColorManager", editorColorManager);
    PMessage underEditor;
    underEditor.AddMessage("Editor", editor);

    // The top level wins over the nested places.
    PMessage both = underColorManager;
    both.AddMessage("theme", themeWith(0xFF000004));

    // A theme that holds its theme one level further down.
    PMessage nested;
    PMessage outer;
    outer.AddMessage("theme", themeWith(0xFF000005));
    nested.AddMessage("theme", outer);

    // "theme" that is not a message, and an empty "Editor".
    PMessage without;
    without.AddInt32("theme", 5);
    without.AddMessage("Editor", PMessage());

    const struct {
        const PMessage* settings;
        status_t status;
        uint32 color;
        const char* what;
    } cases[] = {
        {&top, P_OK, 0xFF000001, "top level"},
        {&underColorManager, P_OK, 0xFF000002, "ColorManager -> theme"},
        {&underEditor, P_OK, 0xFF000003, "Editor -> ColorManager -> theme"},
        {&both, P_OK, 0xFF000004, "top level first"},
        {&nested, P_OK, 0xFF000005, "theme inside theme"},
        {nullptr, P_ERROR, 0xFF1F1F1F, "no settings"},
        {&without, P_ERROR, 0xFF1F1F1F, "no theme at any of the three places"},
    };
    for (const auto& c : cases) {
        // A fresh manager for each case keeps an earlier theme from showing through. Where loading
        // fails, the built-in 0xFF1F1F1F must remain.
        UIColorManager manager(nullptr, kNoPreset);
        EXPECT_EQ(manager.LoadTheme(c.settings), c.status) << c.what;
        EXPECT_EQ(manager.GetColor(0xF00000), c.color) << c.what;
    }
}

TEST(ColorTheme, NestingIsLimited)
{
    PMessage theme = themeWith(0xFF000001);
    // One extra level is followed, as "theme inside theme" shows, but 100 are too many. The search
    // gives up and the blob at the bottom is never applied.
    for (int depth = 0; depth < 100; ++depth) {
        PMessage outer;
        outer.AddMessage("theme", theme);
        theme = outer;
    }
    UIColorManager manager(nullptr, kNoPreset);
    manager.ApplyThemeMessage(theme);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF1F1F1Fu);
}

TEST(ColorTheme, SavedAtTheTopLevel)
{
    PMessage colorManager;
    colorManager.AddMessage("theme", themeWith(0xFF000002));
    PMessage editor;
    editor.AddMessage("ColorManager", colorManager);
    PMessage settings;
    settings.AddMessage("Editor", editor);
    // Settings now hold two items named "theme", a number and a message. Saving must replace both,
    // which is why the count below is 1.
    settings.AddInt32("theme", 7);
    settings.AddMessage("theme", themeWith(0xFF000001));

    UIColorManager manager(nullptr, kNoPreset);
    // Differs from both old themes and from the preset used below, so finding it again proves that
    // it came from this save.
    manager.SetColor(0xF00000, 0xFF0000AA);
    manager.SaveTheme(&settings);
    EXPECT_EQ(settings.CountName("theme"), 1);
    EXPECT_NE(settings.GetMessage("Editor")->GetMessage("ColorManager")->GetMessage("theme"), nullptr)
        << "the old nested theme stays where it was";

    const void* data = nullptr;
    int32 size = 0;
    ASSERT_EQ(settings.GetMessage("theme")->FindData("colormgr", kDataType, &data, &size), P_OK);
    EXPECT_EQ(size, manager.ColorSetSize());

    // The preset first sets the background to 0xFF2F2F2F and the scrollbar width to 16. The saved
    // theme holds all 67 built-in tokens and then overwrites both, giving 0xFF0000AA and 0.
    UIColorManager restored(&settings, "Plimo.Default");
    EXPECT_EQ(restored.GetColor(0xF00000), 0xFF0000AAu) << "the theme applies after the preset";
    EXPECT_EQ(restored.GetColor(0x840000), 0u) << "the theme holds the built-in scrollbar width";

    // Storing again replaces the blob rather than adding a second one.
    PMessage theme;
    manager.StoreColorSet(theme);
    manager.StoreColorSet(theme);
    EXPECT_EQ(theme.CountName("colormgr"), 1);
}

TEST(ColorTheme, SaveCurrentThemeAtShutDown)
{
    PMessage settings;
    UIColorManager* manager = UIColorManager::Create(&settings, "Plimo.Default");
    manager->SetColor(0xF10000, 0xFFFF8E00);
    // This also ends the shared manager, so the pointer must not be used afterwards and Create()
    // can make the next one.
    SaveCurrentTheme(&settings);
    ASSERT_NE(settings.GetMessage("theme"), nullptr);

    UIColorManager* next = UIColorManager::Create(&settings, "Plimo.Default");
    EXPECT_EQ(next->GetColor(0xF10000), 0xFFFF8E00u);
    // The theme saved 0xF70000 as a link, so it follows the new colour: 255 becomes (255 * 178) >>
    // 8 = 177 and 142 becomes 98, or B1 62 00.
    EXPECT_EQ(next->GetColor(0xF70000), 0xFFB16200u) << "the preset's link darkens the saved colour";
    // With no settings nothing is stored, but the shared manager still goes away. Other tests in
    // the same program, such as the one for ContrastingTextColor(), expect to start without one.
    SaveCurrentTheme(nullptr);
}

class ColorThemeFile : public testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, not a pointer to a literal, because mkdtemp() replaces the X
        // characters in place with the name it chose.
        char pattern[] = "/tmp/plimo-theme-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    std::string path(const char* name) const { return fFolder + "/" + name; }

    void writeFile(const std::string& target, const std::vector<uint8>& bytes)
    {
        // The stream closes when the function returns, so the bytes are in the file before a test
        // loads it.
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string fFolder;
};

TEST_F(ColorThemeFile, SavedAndLoaded)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    const std::string theme = path("Mine.PlTheme");
    ASSERT_EQ(manager.SaveThemeFile(theme.c_str()), P_OK);
    // The file is the bare colour set: 108 tokens make 4 + 8 * 108 = 868 bytes.
    EXPECT_EQ(std::filesystem::file_size(theme), uintmax_t(manager.ColorSetSize()));

    // Loading adds the file's unknown tokens and sets the known ones.
    UIColorManager other(nullptr, kNoPreset);
    EXPECT_EQ(other.LoadThemeFile(theme.c_str()), P_OK);
    // The 67 built-in tokens are set and the other 41 are added, which gives 108 on both sides.
    EXPECT_EQ(other.CountTokens(), manager.CountTokens());
    EXPECT_EQ(other.GetColor(0xF00000), 0xFF2F2F2Fu);
    EXPECT_EQ(other.GetColor(0x080000), 0xFF30C1FFu);

    // Saving over an existing theme replaces it.
    other.SetColor(0xF00000, 0xFF123456);
    ASSERT_EQ(other.SaveThemeFile(theme.c_str()), P_OK);
    EXPECT_EQ(manager.LoadThemeFile(theme.c_str()), P_OK);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF123456u);
}

TEST_F(ColorThemeFile, FailuresAreReported)
{
    UIColorManager manager(nullptr, kNoPreset);
    // A backup that cannot be written must not look like success.
    EXPECT_EQ(manager.SaveThemeFile(path("missing folder/Backup.PlTheme").c_str()), P_ERROR);
    EXPECT_EQ(manager.SaveThemeFile(fFolder.c_str()), P_ERROR) << "a folder is in the way";
    EXPECT_TRUE(std::filesystem::is_directory(fFolder));

    EXPECT_EQ(manager.LoadThemeFile(path("none.PlTheme").c_str()), P_ERROR);

    // Larger than 4 MiB: refused whole, nothing applied.
    std::vector<uint8> huge = colorSet({{0xF00000, 0xFF000001}});
    // The valid pair at the front would turn the background into 0xFF000001 if even the beginning
    // of an oversized file were applied.
    huge.resize((4u << 20) + 1, 0xEE);
    writeFile(path("huge.PlTheme"), huge);
    EXPECT_EQ(manager.LoadThemeFile(path("huge.PlTheme").c_str()), P_ERROR);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF1F1F1Fu);

    // Exactly 4 MiB is read.
    huge.resize(4u << 20);
    writeFile(path("largest.PlTheme"), huge);
    EXPECT_EQ(manager.LoadThemeFile(path("largest.PlTheme").c_str()), P_OK);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF000001u);
    // The filler has token number 0xEE, so it does not end the set, but its non-zero top byte
    // keeps it from becoming an entry.
    EXPECT_EQ(manager.CountTokens(), 67) << "0xEEEEEEEE pairs have no well-formed id";

    writeFile(path("empty.PlTheme"), {});
    EXPECT_EQ(manager.LoadThemeFile(path("empty.PlTheme").c_str()), P_OK);
    // An empty file counts as a successful load that changes nothing, so the colour from the 4 MiB
    // file is still there.
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF000001u);
}

TEST_F(ColorThemeFile, LinkCycleLoadsAndResolves)
{
    // The first pair closes a ring, because the built-in list background already links to the
    // window background.
    writeFile(path("cycle.PlTheme"), colorSet({
                                         {0xF00000, 0xF60000}, // window background -> list background
                                         {0x450000, 0x450134}, // linked to itself
                                         {0xF10000, 0xFF00AA00},
                                     }));
    UIColorManager manager(nullptr, kNoPreset);
    // Cycles are accepted on loading and dealt with only when a colour is resolved.
    ASSERT_EQ(manager.LoadThemeFile(path("cycle.PlTheme").c_str()), P_OK);
    EXPECT_EQ(manager.GetColor(0xF00000), 0u);
    EXPECT_EQ(manager.GetColor(0xF60000), 0u);
    // Lightening 0 by 52 would give (255 * 52) >> 8 = 51 in each channel, or 0x00333333. Getting 0
    // shows that transformations are not applied to a cycle's result.
    EXPECT_EQ(manager.GetColor(0xEC0000), 0u) << "the border lightens a cycle: still the cycle's colour";
    EXPECT_EQ(manager.GetColor(0x450000), 0u);
    EXPECT_EQ(manager.GetColor(0xF70000), 0xFF00AA00u) << "tokens outside the cycle are unaffected";
}

} // namespace
