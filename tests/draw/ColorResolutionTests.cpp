// Colour resolution: literal colours, links between tokens, number tokens, every
// transformation kind, link cycles that must still resolve, and a token changed while
// another thread resolves it.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "draw/UIColorManager.h"

namespace {

// A preset name that matches nothing leaves the built-in defaults in place.
constexpr const char* kNoPreset = "built-in defaults";

struct Resolution {
    uint32 request;
    uint32 expected;
    const char* what;
};

TEST(ColorResolution, BuiltinDefaults)
{
    UIColorManager manager(nullptr, kNoPreset);
    const Resolution cases[] = {
        {0x000000FF, 0x000000FF, "a value below 0x100 is a literal"},
        {0x01000000, 0x01000000, "a non-zero top byte is a literal"},
        {0xF00000, 0xFF1F1F1F, "window background as defined"},
        {0xF60000, 0xFF1F1F1F, "list background links to window background"},
        {0xE00000, 0xFF151515, "tab unselected: window background darkened by 78"},
        {0xEC0000, 0xFF4C4C4C, "text field border: window background lightened by 52"},
        {0x810000, 0xFF727272, "two links deep, lighten 26 then lighten 78"},
        {0x820000, 0xFF727272, "three links deep"},
        {0x3D0000, 8, "number token"},
        {0x3D024E, 8, "number tokens ignore transformations"},
        {0x84FFFF, 0, "a number token asked for by its id"},
        {0x500000, 0x00500000, "an undefined token resolves to itself"},
        {0x50024E, 0x0050024E, "an undefined token keeps its transformation bits"},
        {0x860000, 0xFF1F1F1F, "link with a transformation: 0xFF353535 darkened by 104"},
        {0x86024E, 0xFF151515, "the request's own transformation applies after the link's"},
        {0xBF0000, 0xFFA4A4A4, "menu item disabled text: button text darkened by 78"},
        {0xF0034E, 0x4E1F1F1F, "set alpha on a requested token"},
    };
    for (const Resolution& c : cases)
        EXPECT_EQ(manager.GetColor(c.request), c.expected) << c.what;

    uint32 result = 0;
    EXPECT_EQ(manager.GetColor(0xE00000, &result), &result);
    EXPECT_EQ(result, 0xFF151515u);
}

// Every transformation kind on one colour (R 128, G 64, B 32, alpha 0xC0; luminance 79,
// HSV hue 14, saturation 191, value 128), both directly and through a token holding it.
TEST(ColorResolution, TransformationKinds)
{
    constexpr uint32 kColor = 0xC0804020;
    const Resolution cases[] = {
        {0x000, kColor, "kind 0 with no amount"},
        {0x055, kColor, "kind 0 ignores its amount"},
        {0x140, 0xC09F6F57, "lighten 64: (ch * 192 + 255 * 64) >> 8"},
        {0x240, 0xC0603018, "darken 64: (ch * 192) >> 8"},
        {0x380, 0x80804020, "set alpha"},
        {0x420, 0xC0803410, "saturate: S 191 + 32"},
        {0x520, 0xC0804A30, "desaturate: S 191 - 32"},
        {0x500 | 0xFF, 0xC0808080, "desaturate below 0 stops at grey"},
        {0x600, 0xC0808080, "set saturation 0 gives grey V"},
        {0x740, 0xC0806A5F, "limit saturation to 64"},
        {0x7FF, 0xC0803F20, "limit above the saturation: only the HSV round trip shows"},
        {0x84E, 0xFF000000, "black when luminance 79 is above 78"},
        {0x84F, 0xFFFFFFFF, "white when luminance 79 is not above 79"},
        {0x93C, 0xFF333333, "dark colour: high nibble repeated"},
        {0xA77, kColor, "kind 10 does nothing"},
        {0xB55, 0xC020803F, "rotate hue by 85"},
        {0xC00, 0xFFFFFFFF, "black or white: dark gives white"},
        {0xD80, 0x80FFFFFF, "black or white with alpha: dark gives white"},
        {0xE12, kColor, "kind 14 does nothing"},
        {0xF34, kColor, "kind 15 does nothing"},
    };
    UIColorManager manager(nullptr, kNoPreset);
    manager.DefineToken(0x500000, kColor, "test colour");
    for (const Resolution& c : cases) {
        EXPECT_EQ(UIColorManager::ApplyTransform(kColor, c.request), c.expected) << c.what;
        EXPECT_EQ(manager.GetColor(0x500000 | c.request), c.expected) << c.what << " (through a token)";
    }
}

TEST(ColorResolution, BrightnessThresholds)
{
    const Resolution cases[] = {
        {0xFFFFFFFF, 0xFFCCCCCC, "kind 9 on white: low nibble of 0x3C"},
        {0xFF8C8C8C, 0xFF333333, "kind 9 at luminance 140: not above"},
        {0xFF8D8D8D, 0xFFCCCCCC, "kind 9 at luminance 141"},
    };
    for (const Resolution& c : cases)
        EXPECT_EQ(UIColorManager::ApplyTransform(c.request, 0x93C), c.expected) << c.what;

    // Luminance 140 exactly: kind 12 asks for "above 140", the contrasting colour for "below".
    EXPECT_EQ(UIColorManager::ApplyTransform(0xFF8C8C8C, 0xC00), 0xFFFFFFFFu);
    EXPECT_EQ(UIColorManager::ApplyTransform(0xFF8D8D8D, 0xC00), 0xFF000000u);
    EXPECT_EQ(UIColorManager::ApplyTransform(0xFF8D8D8D, 0xD40), 0x40000000u);
    EXPECT_EQ(ContrastingTextColor(0xFF8C8C8C), 0xFF000000u);
    EXPECT_EQ(ContrastingTextColor(0xFF8B8B8B), 0xFFFFFFFFu);
}

TEST(ColorResolution, TableFollowsListChanges)
{
    UIColorManager manager(nullptr, kNoPreset);
    EXPECT_EQ(manager.GetColor(0xF70000), 0xFF089EFDu);

    // Changing a value keeps the table; the next resolution sees the new value.
    manager.SetColor(0xF10000, 0xFF123456);
    EXPECT_EQ(manager.GetColor(0xF70000), 0xFF123456u);

    // Removing the token leaves the links to it resolving to the transparent reference.
    manager.RemoveToken(0xF10000);
    EXPECT_EQ(manager.GetColor(0xF10000), 0x00F10000u);
    EXPECT_EQ(manager.GetColor(0xF70000), 0x00F10000u);
    EXPECT_EQ(manager.GetColor(0xFC0000), 0x00F10000u);

    // Many new entries move the item array; the table is rebuilt against the new one.
    for (uint32 number = 1; number <= 0x30; ++number)
        manager.DefineToken(number << 16, 0xFF000000 | number, "added");
    manager.DefineToken(0xF10000, 0xFF00FF00, "Global selection active");
    EXPECT_EQ(manager.GetColor(0xF70000), 0xFF00FF00u);
    EXPECT_EQ(manager.GetColor(0x300000), 0xFF000030u);
}

TEST(ColorResolution, OnlyTheFirstEntryOfATokenNumberIsReachable)
{
    UIColorManager manager(nullptr, kNoPreset);
    manager.DefineToken(0x39FFFF, 3, "older number token");
    manager.DefineToken(0x390000, 0xFF9BFFFF, "newer colour token");
    EXPECT_EQ(manager.GetColor(0x390000), 3u);
    manager.RemoveToken(0x39FFFF);
    EXPECT_EQ(manager.GetColor(0x390000), 0xFF9BFFFFu);
}

// A theme can hold links that lead back to themselves; resolution must end and give the
// same defined colour wherever the cycle is entered.
TEST(ColorResolution, LinkCyclesResolveToTransparent)
{
    UIColorManager manager(nullptr, kNoPreset);
    manager.DefineToken(0x400000, 0x400000, "linked to itself");
    manager.DefineToken(0x410000, 0x420134, "first of two");
    manager.DefineToken(0x420000, 0x41024E, "second of two");
    manager.DefineToken(0x430000, 0x410000, "leads into the cycle");
    manager.DefineToken(0x440000, 0x400000, "leads into the self link");

    for (uint32 request : {0x400000u, 0x410000u, 0x420000u, 0x430000u, 0x44024Eu, 0x410C00u})
        EXPECT_EQ(manager.GetColor(request), 0x00000000u) << std::hex << request;

    // A chain through all 255 usable token numbers is long but not a cycle.
    UIColorManager chain(nullptr, kNoPreset);
    chain.MakeEmpty();
    for (uint32 number = 1; number < 255; ++number)
        chain.DefineToken(number << 16, (number + 1) << 16, "link");
    chain.DefineToken(0xFF0000, 0xFF102030, "end");
    EXPECT_EQ(chain.GetColor(0x010000), 0xFF102030u);
    chain.SetColor(0xFF0000, 0x010000);
    EXPECT_EQ(chain.GetColor(0x010000), 0x00000000u);
}

// A settings page changes a token on its window's thread while other windows draw with it:
// every draw sees the old colour or the new one, never a mix (and the thread sanitizer sees
// the value read and written whole).
TEST(ColorResolution, ATokenChangedWhileAnotherThreadDrawsResolvesToOneOfItsValues)
{
    UIColorManager manager(nullptr, kNoPreset);
    manager.DefineToken(0x400000, 0xFF102030, "changed");
    manager.DefineToken(0x410000, 0x400000, "links to the changed one");
    std::atomic<bool> drawing{true};
    std::thread setter([&] {
        for (int i = 0; i < 20000; ++i)
            manager.SetColor(0x400000, (i & 1) != 0 ? 0xFF405060u : 0xFF102030u);
        drawing.store(false);
    });
    int32 mixed = 0;
    while (drawing.load()) {
        const uint32 color = manager.GetColor(0x410000);
        mixed += color != 0xFF102030u && color != 0xFF405060u ? 1 : 0;
    }
    setter.join();
    EXPECT_EQ(mixed, 0);
}

TEST(ColorResolution, ContrastingTextColorUsesTheSingletonWhenThereIsOne)
{
    // Without a manager the reference is read as the colour it is: transparent, dark.
    EXPECT_EQ(ContrastingTextColor(0xF30000), 0xFFFFFFFFu);
    UIColorManager::Create(nullptr, "Plimo.Default");
    EXPECT_EQ(ContrastingTextColor(0xF30000), 0xFF000000u);
    EXPECT_EQ(ContrastingTextColor(0xF00000), 0xFFFFFFFFu);
    SaveCurrentTheme(nullptr);
    EXPECT_EQ(ContrastingTextColor(0xF30000), 0xFFFFFFFFu);
}

} // namespace
