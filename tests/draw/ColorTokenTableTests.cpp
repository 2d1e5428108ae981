// The token table: built-in tokens, defining, setting, listing and removing tokens, and the
// singleton's reference count.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "draw/ColorOKLab.h"
#include "draw/UIColorManager.h"

namespace {

// Checks how a UIColorManager stores tokens by id, name and value. Four of the five tests build
// their own manager, either with this name, which gives the 67 built-in tokens, or with a preset
// that brings values and further tokens. Inside a test the calls build on one another, so each
// expected count depends on the steps before it. The last test works on the shared instance
// instead and has to release what it creates.
constexpr const char* kNoPreset = "built-in defaults";

std::string nameAt(const UIColorManager& manager, int32 index, uint32* id = nullptr)
{
    char name[64];
    // The filler makes a missing write visible: an empty result proves that GetTokenAt stored a
    // terminator even for a bad index, and a cut name proves that it ended the text inside the 64
    // bytes.
    std::memset(name, 'x', sizeof(name));
    manager.GetTokenAt(index, name, id);
    return name;
}

TEST(ColorTokenTable, BuiltinTokens)
{
    UIColorManager manager(nullptr, kNoPreset);
    ASSERT_EQ(manager.CountTokens(), 67);

    uint32 id = 0;
    EXPECT_EQ(nameAt(manager, 0, &id), "Window background");
    EXPECT_EQ(id, 0xF00000u);
    EXPECT_EQ(nameAt(manager, 13, &id), "Pop-up help background ");
    EXPECT_EQ(id, 0xFD0000u);
    EXPECT_EQ(nameAt(manager, 66, &id), "Modal pop-up corner rounding");
    EXPECT_EQ(id, 0x3DFFFFu);

    // Ids are unique and every one is reachable by its token number.
    for (int32 i = 0; i < manager.CountTokens(); ++i) {
        uint32 first = 0;
        nameAt(manager, i, &first);
        for (int32 j = i + 1; j < manager.CountTokens(); ++j) {
            uint32 second = 0;
            nameAt(manager, j, &second);
            // Comparing the ids without their low 16 bits is stricter than comparing whole ids:
            // 0xF00000 and 0xF00001 would count as a clash, because both have token number 0xF0.
            EXPECT_NE(first >> 16, second >> 16) << i << " and " << j;
        }
    }

    // The valid indices are 0 to 66, so -1 and 67 lie just outside at either end. The id still
    // holds 0x3DFFFF here, so reading 0 shows that it is reset and not left alone.
    EXPECT_EQ(nameAt(manager, -1, &id), "");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(nameAt(manager, 67, &id), "");
    EXPECT_EQ(id, 0u);
}

TEST(ColorTokenTable, DefineTokenKeepsAValueThatIsAlreadySet)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF2F2F2Fu);
    // The offered black is dropped because the preset has already set this token, yet the name is
    // still replaced. Definition therefore serves as a default and cannot undo a theme.
    manager.DefineToken(0xF00000, 0xFF000000, "Background");
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF2F2F2Fu);
    EXPECT_EQ(nameAt(manager, 0), "Background");

    // The preset brought the application's tokens in unnamed; defining names them.
    const int32 count = manager.CountTokens();
    manager.DefineToken(0x080000, 0xFF000000, "Waveform Envelope");
    EXPECT_EQ(manager.CountTokens(), count);
    EXPECT_EQ(manager.GetColor(0x080000), 0xFF30C1FFu);

    // Number 0x45 is new, so the token goes to the end, at the old count, and takes the offered
    // colour. Its 100 letters come back as 63, which with the terminator fill the 64-byte buffer.
    manager.DefineToken(0x450000, 0xFF445566, std::string(100, 'n').c_str());
    EXPECT_EQ(manager.CountTokens(), count + 1);
    EXPECT_EQ(nameAt(manager, count), std::string(63, 'n'));
    EXPECT_EQ(manager.GetColor(0x450000), 0xFF445566u);
}

TEST(ColorTokenTable, SettingValues)
{
    UIColorManager manager(nullptr, kNoPreset);
    // A value with a zero top byte that names another token is kept as a link to it.
    manager.SetColor(0xF30000, 0xF1014E);
    EXPECT_EQ(manager.GetTokenLink(0xF30000), 0xF1014Eu);
    EXPECT_EQ(manager.GetTokenLink(0xF30C3C), 0xF1014Eu) << "the low 12 bits are ignored";
    EXPECT_EQ(manager.GetTokenLink(0xF00000), 0u) << "a literal colour is no link";
    EXPECT_EQ(manager.GetTokenLink(0x3D0000), 0u) << "number tokens have another id";
    EXPECT_EQ(manager.GetTokenLink(0x500000), 0u) << "no such token";

    manager.SetColor(0x500000, 0xFF000000);
    EXPECT_EQ(manager.CountTokens(), 67) << "setting an unknown id adds nothing";

    // Packed HSV: hue 85 (green), full saturation and value, alpha from the top byte.
    manager.SetColorAsHSV(0xF00000, 0x8055FFFF);
    EXPECT_EQ(manager.GetColor(0xF00000), 0x8000FF00u);
    manager.SetColorAsHSV(0xF00000, 0xFF00007F);
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF7F7F7Fu);

    // OKLCH: lightness 0 is black; above 1 every channel clamps to white.
    manager.SetColorHCL(0xF00000, ui_hcl_color{0, 0, 0, 1});
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFF000000u);
    manager.SetColorHCL(0xF00000, ui_hcl_color{0, 0, 1.2f, 1});
    EXPECT_EQ(manager.GetColor(0xF00000), 0xFFFFFFFFu);
    manager.SetColorHCL(0x500000, ui_hcl_color{0, 0, 1.2f, 1});
    EXPECT_EQ(manager.CountTokens(), 67);
}

TEST(ColorTokenTable, Removing)
{
    UIColorManager manager(nullptr, kNoPreset);
    // The low 16 bits play no part in the match: 0xF1FFFF removes 0xF10000. Asking for the colour
    // of a removed token then returns the id itself, with alpha 0.
    manager.RemoveToken(0xF1FFFF);
    EXPECT_EQ(manager.CountTokens(), 66) << "removal goes by token number";
    EXPECT_EQ(manager.GetColor(0xF10000), 0x00F10000u);

    // Both ends belong to the range, so numbers 0xE0 to 0xE5 are six tokens and 66 falls to 60.
    manager.RemoveTokenRange(0xE00000, 0xE50000);
    EXPECT_EQ(manager.CountTokens(), 60);
    EXPECT_EQ(manager.GetColor(0xE40000), 0x00E40000u);
    EXPECT_EQ(manager.GetColor(0xE60000), 0xFFFFFFFFu);

    manager.RemoveTokenRange(0xFE0000, 0xFE0000);
    EXPECT_EQ(manager.CountTokens(), 59);
    // A last id at the top of the range must not wrap the walk round forever.
    manager.RemoveTokenRange(0xFFFF0000, 0xFFFFFFFF);
    EXPECT_EQ(manager.CountTokens(), 58);
    EXPECT_EQ(manager.GetColor(0xFF0000), 0x00FF0000u);

    manager.DefineToken(0x450000, 0xFF000000, "");
    manager.DefineToken(0x000100, 0xFF000000, "no token number");
    manager.DefineToken(0x01460000, 0xFF000000, "top byte set");
    manager.DefineToken(0x470000, 0xFF000000, "kept");
    EXPECT_EQ(manager.CountTokens(), 62);
    // Three of the four tokens just added go, for the reasons their names give or for having no
    // name, so 62 falls to 59 and the last one moves up to index 58.
    manager.RemoveInvalidColors();
    EXPECT_EQ(manager.CountTokens(), 59);
    EXPECT_EQ(nameAt(manager, 58), "kept");

    manager.MakeEmpty();
    EXPECT_EQ(manager.CountTokens(), 0);
    EXPECT_EQ(manager.GetColor(0xF00000), 0x00F00000u);
}

TEST(ColorTokenTable, SingletonReferenceCount)
{
    // Two calls to Create leave two references on one object, so two releases are needed before it
    // is gone.
    UIColorManager* first = UIColorManager::Create(nullptr, "Plimo.Default");
    UIColorManager* second = UIColorManager::Create(nullptr, "Dark");
    EXPECT_EQ(first, second);
    EXPECT_EQ(UIColorManager::Get(), first);
    EXPECT_EQ(first->GetColor(0xF00000), 0xFF2F2F2Fu) << "only the first Create constructs";

    SaveCurrentTheme(nullptr);
    EXPECT_EQ(UIColorManager::Get(), first) << "one reference is left";
    SaveCurrentTheme(nullptr);

    // Get makes one with the preset "Dark" without counting it; the next release ends it.
    UIColorManager* made = UIColorManager::Get();
    EXPECT_EQ(made->GetColor(0xF00000), 0xFF3A3A3Au);
    SaveCurrentTheme(nullptr);
    UIColorManager* created = UIColorManager::Create(nullptr, "Plimo.Default");
    EXPECT_EQ(created->GetColor(0xF00000), 0xFF2F2F2Fu);
    SaveCurrentTheme(nullptr);
}

} // namespace
