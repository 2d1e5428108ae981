// FontManager faces and fonts: the built-in faces, the face search with its fallbacks,
// the name forms, sharing and releasing fonts, registrations, sizes and the cached fonts.
#include "FontTestSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A null record becomes "(none)", so a failed face search shows up as a readable mismatch in the
// test output instead of a crash.
std::string styleOf(const FaceRecord* record)
{
    if (record == nullptr)
        return "(none)";
    return std::string(record->family.String()) + " " + record->styleName.String();
}

TEST_F(FontManagerTest, BuiltinFacesOpenInOrderWithFreeTypesNames)
{
    const char* expected[] = {"Roboto Regular", "Roboto Italic", "Roboto Bold", "Roboto Bold Italic",
        "Roboto Medium", "Roboto Medium Italic", "Roboto Light", "Roboto Light Italic",
        "Comfortaa Bold"};
    ASSERT_EQ(fManager->CountFaces(), 9);
    // The entries pair up by index with the first eight expected names. 0x001 is bold, 0x002
    // italic, 0x100 medium and 0x200 light, so 0x102 asks for medium italic.
    const uint32 styles[] = {0, 0x002, 0x001, 0x003, 0x100, 0x102, 0x200, 0x202};
    for (int32 i = 0; i < 8; ++i)
        EXPECT_EQ(styleOf(fManager->FindFace("Roboto", styles[i])), expected[i]);
    // Loading the built-in faces a second time must add nothing, so the count stays at 9.
    fManager->LoadBuiltinFont();
    EXPECT_EQ(fManager->CountFaces(), 9);
}

TEST_F(FontManagerTest, FindFaceFallsBackAlongTheStyleLadder)
{
    // The styles are raw bits rather than the named flags, so that combinations and bits without a
    // face can be asked for as well.
    struct Case {
        const char* name;
        uint32 style;
        const char* face;
    };
    // Bits that choose no face are dropped before the search. In 0x026 the bits 0x020 and 0x004 go
    // and 0x002 is left, which gives the italic face. In 0x082 the weight has no face of its own
    // and falls back to bold while the italic bit is kept, hence Bold Italic.
    const Case cases[] = {
        {"Roboto", 0x000, "Roboto Regular"},
        {"Roboto", 0x004, "Roboto Regular"},        // underline chooses nothing
        {"Roboto", 0x070, "Roboto Regular"},        // nor do no-AA, condensed, half width
        {"Roboto", 0x026, "Roboto Italic"},
        {"Roboto", 0x080, "Roboto Bold"},           // black falls back to bold
        {"Roboto", 0x082, "Roboto Bold Italic"},
        {"Roboto", 0x400, "Roboto Light"},          // thin falls back to light
        {"Roboto", 0x402, "Roboto Light Italic"},
        {"Roboto", 0x101, "Roboto Regular"},        // bold + medium: regular weight
        {"Roboto", 0x300, "Roboto Regular"},        // two weights: none of them
        {"Roboto", 0x1000, "Roboto Regular"},       // an unknown bit: style 0
        {"system", 0x001, "Roboto Bold"},           // through the registration
        {"Xolonium", 0, "Comfortaa Bold"},          // family alone, any style
        {"Xolonium", 0x003, "Comfortaa Bold"},
        {"Nonesuch", 0x002, "Roboto Italic"},       // unknown family: the "system" family
        {nullptr, 0x100, "Roboto Medium"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styleOf(fManager->FindFace(c.name, c.style)), c.face)
            << (c.name ? c.name : "null") << " " << std::hex << c.style;
}

TEST_F(FontManagerTest, WithoutASystemRegistrationAnUnknownFamilyGetsTheFirstFace)
{
    // The fixture's manager has "system" registered, so this test needs a second one without it.
    FontManager manager;
    manager.LoadBuiltinFont();
    // With no "system" family to turn to, the search gives the first opened face and ignores the
    // bold bit. The next check shows that the same bit does work for a known family.
    EXPECT_EQ(styleOf(manager.FindFace("Nonesuch", 0x001)), "Roboto Regular");
    EXPECT_EQ(styleOf(manager.FindFace("Roboto", 0x001)), "Roboto Bold");
}

TEST_F(FontManagerTest, NameFormsGiveSizesStylesAndFaces)
{
    // With a delta of 2 a plain "system" comes out at 12 + 2 = 14. The numbered forms count from
    // the fixed base 12 instead, so "system+0" stays at 12 and "system+8" is 20.
    fManager->SetFontSizeDelta(2, 1);
    // A wanted width of 0 means the natural width. The wanted style is what the font reports,
    // which can differ from the face: "systembold" uses the bold face but reports style 0.
    struct Case {
        const char* name;
        uint32 style;
        float size;
        float wantSize;
        float wantWidth;
        uint32 wantStyle;
        const char* face;
    };
    // A numbered name overrides the requested size, so "system-1" gives 11 although 30 is asked
    // for. Condensed widths are three quarters of the size, 16 giving 12 and 14 giving 10.5,
    // rounded up to 11. Half width turns 15 into 7.5, rounded up to 8.
    const Case cases[] = {
        {"system-6", 0, 0, 6, 0, 0, "Roboto Regular"},
        {"system-1", 0, 30, 11, 0, 0, "Roboto Regular"},
        {"system+0", 0, 0, 12, 0, 0, "Roboto Regular"},
        {"system+2", 0, 0, 14, 0, 0, "Roboto Regular"},
        {"system+8", 0x002, 0, 20, 0, 0x002, "Roboto Italic"},
        {"system+10", 0, 0, 22, 0, 0, "Roboto Regular"},
        {"system+36", 0, 0, 48, 0, 0, "Roboto Regular"},
        {"system", 0, 0, 14, 0, 0, "Roboto Regular"},
        {nullptr, 0, 9, 9, 0, 0, "Roboto Regular"},
        {"systembold", 0, 0, 14, 0, 0, "Roboto Bold"},
        {"systemmedium", 0x002, 0, 14, 0, 0x002, "Roboto Medium Italic"},
        {"systemnonaa", 0, 0, 14, 0, 0x010, "Roboto Regular"},
        {"systemcond", 0, 16, 16, 12, 0, "Roboto Regular"},
        {"systemfixed", 0, 0, 14, 0, 0, "Roboto Regular"},
        {"system", P_FONT_HALF_WIDTH, 15, 15, 8, P_FONT_HALF_WIDTH, "Roboto Regular"},
        {"Roboto", P_FONT_CONDENSED, 0, 14, 11, P_FONT_CONDENSED, "Roboto Regular"},
        {"System+2", 0, 0, 14, 0, 0, "Roboto Regular"}, // names compare exactly
        {"system", 0, -20, -20, 0, 0, "Roboto Regular"},
    };
    for (const Case& c : cases) {
        PFont* font = Font(c.name, c.style, c.size);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_FLOAT_EQ(font->Size(), c.wantSize) << (c.name ? c.name : "null");
        EXPECT_FLOAT_EQ(font->Width(), c.wantWidth) << (c.name ? c.name : "null");
        EXPECT_EQ(font->Style(), c.wantStyle) << (c.name ? c.name : "null");
        // The font keeps the name it was requested by, not the family that was found, and a null
        // name is stored as "system".
        EXPECT_STREQ(font->Name().String(), c.name ? c.name : "system");
        EXPECT_EQ(styleOf(fManager->FindFaceRecord(font->Face())), c.face) << (c.name ? c.name : "null");
    }
}

TEST_F(FontManagerTest, EqualRequestsShareOneFontUntilTheLastRelease)
{
    PFont* a = fManager->GetFont("system+2", 0, 0, 0);
    PFont* b = fManager->GetFont("system+2", 0, 0, 0);
    // The delta changes between the requests on purpose. It brings the plain "system" font to 14,
    // the size of "system+2", so that size alone cannot tell the two apart.
    fManager->SetFontSizeDelta(2, 1);
    PFont* plain = fManager->GetFont("system", 0, 0, 0);
    PFont* rotated = fManager->GetFont("system+2", 0, 0, 90);
    PFont* afterDelta = fManager->GetFont("system+2", 0, 0, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(plain->Size(), 14);
    EXPECT_NE(plain, a);           // same size, another name
    EXPECT_NE(rotated, a);
    EXPECT_NE(afterDelta, a);      // the size delta is part of the identity
    // Five requests made four fonts, because a and b are the same one.
    EXPECT_EQ(fManager->CountFonts(), 4);
    // The shared font is in this list twice, as a and as b, and needs both releases before it
    // leaves the manager.
    for (PFont* font : {a, b, plain, rotated, afterDelta})
        font->Release();
    EXPECT_EQ(fManager->CountFonts(), 0);
}

TEST_F(FontManagerTest, CachedFontsAreRemadeWhenTheDeltaChanges)
{
    PFont* first = fManager->DefaultFont();
    PFont* again = fManager->DefaultFont();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Size(), 12);
    EXPECT_EQ(first->RefCount(), 3); // the manager's and two callers'
    again->Release();

    // A changed delta does not resize the cached default font. The manager drops its own reference
    // and makes a new font on the next request, so a caller still holding the old one keeps a
    // valid font.
    fManager->SetFontSizeDelta(3, 1);
    PFont* remade = fManager->DefaultFont();
    EXPECT_NE(remade, first);
    EXPECT_EQ(remade->Size(), 15);
    EXPECT_EQ(first->RefCount(), 1); // only the caller's reference is left
    first->Release();
    remade->Release();

    PFont* bold = fManager->BoldFont();
    EXPECT_EQ(styleOf(fManager->FindFaceRecord(bold->Face())), "Roboto Bold");
    // The bold weight comes from the face chosen, not from the style bits, so the reported style
    // stays 0.
    EXPECT_EQ(bold->Style(), 0u);
    bold->Release();
    PFont* medium = fManager->MediumFont();
    EXPECT_EQ(styleOf(fManager->FindFaceRecord(medium->Face())), "Roboto Medium");
    medium->Release();
    PFont* reduced = fManager->ReducedFont();
    // The product is 12.9, and truncating rather than rounding makes it 12.
    EXPECT_EQ(reduced->Size(), 12); // trunc(15 × 0.86)
    reduced->Release();

    const float lineHeight = fManager->LineHeight(nullptr, nullptr);
    PFont* small = fManager->SmallFont();
    // The size is negative because it is a pixel extent: the line height less 4 pixels, with the
    // fraction cut off. A line height of 20 would give -16.
    EXPECT_EQ(small->Size(), -std::trunc(lineHeight - 4));
    PFont* smallBold = fManager->SmallBoldFont();
    EXPECT_EQ(smallBold->Size(), small->Size());
    // The small bold font uses the medium face, unlike BoldFont, which uses the bold one.
    EXPECT_EQ(styleOf(fManager->FindFaceRecord(smallBold->Face())), "Roboto Medium");
    small->Release();
    smallBold->Release();
}

TEST_F(FontManagerTest, SizeDeltaScaleAndUIScale)
{
    // Without a singleton UIScale works from the base size 12.
    ASSERT_EQ(FontManager::Exists(), nullptr);
    EXPECT_EQ(UIScale(1.0f), 12.0f);
    // The result is rounded, not truncated: 12 × 0.66 = 7.92 becomes 8.
    EXPECT_EQ(UIScale(0.66f), 8.0f);

    // The fixture's own manager is not the singleton, which is why Exists returned null above and
    // a shared one has to be created here.
    FontManager* shared = FontManager::Create();
    EXPECT_EQ(FontManager::Get(), shared);
    EXPECT_EQ(UIScale(1.0f), 12.0f);
    EXPECT_EQ(UIScale(0.66f), 8.0f);
    shared->SetFontSizeDelta(2, 1);
    // UIScale follows the current base size: (12 + 2) × 1.5 = 21.
    EXPECT_EQ(UIScale(1.5f), 21.0f);
    EXPECT_EQ(FontManager::UIScaleFactor(), 14.0f / 12.0f);
    // A delta of -100 leaves the present one in place, so it is still 2 afterwards.
    shared->SetFontSizeDelta(-100, 1);
    EXPECT_EQ(shared->SizeDelta(), 2);
    shared->SetFontSizeDelta(2, 2);
    // The delta is stored with the scale worked in: (12 + 2) × 2 = 28 is the base size, and 28 -
    // 12 = 16 is the delta.
    EXPECT_EQ(shared->SizeDelta(), 16);
    EXPECT_EQ(shared->BaseSize(), 28);
    // The singleton outlives the fixture unless it is destroyed here, and the null check at the
    // start of this test would fail on a repeated run in the same process.
    FontManager::Destroy();
    EXPECT_EQ(FontManager::Exists(), nullptr);
}

TEST_F(FontManagerTest, SetScaleRescalesLiveFonts)
{
    // Both fonts are requested before the scale changes, because the test is about fonts that are
    // already in use.
    PFont* font = Font("system", 0, 0);
    PFont* condensed = Font("systemcond", 0, 16);
    // Reading the ascent first makes the font compute its metrics at the old size, so the later
    // comparison proves that they are renewed.
    EXPECT_EQ(font->Ascent() > 0, true);
    // A delta of -100 keeps the present delta, here 0, so only the scale changes: 12 × 2 = 24,
    // which is a stored delta of 12. The condensed font's width doubles with it, from 12 to 24.
    fManager->SetScale(2, -100);
    EXPECT_EQ(fManager->SizeDelta(), 12);
    EXPECT_EQ(font->Size(), 24);
    EXPECT_EQ(condensed->Width(), 24);
    int32 ascent = 0;
    fManager->GetMetrics(font, &ascent, nullptr, nullptr);
    EXPECT_EQ(font->Ascent(), ascent); // metrics computed again at the new size
    // The new size is worked out from the unscaled base 12 and not from the 24 reached before, so
    // repeated calls do not add up.
    fManager->SetScale(2, 1);
    EXPECT_EQ(font->Size(), 26);       // (12 + 1) × 2
    EXPECT_EQ(fManager->SizeDelta(), 14);
}

TEST_F(FontManagerTest, RegisteringFamiliesAndFontFiles)
{
    EXPECT_STREQ(fManager->ChordFontFamily(), "Roboto"); // "system" until "chord" is registered
    // The second argument may be a family name that is already open or a path to a font file. Here
    // it is a family, so no file is needed.
    fManager->RegisterFont("chord", "Comfortaa");
    EXPECT_STREQ(fManager->ChordFontFamily(), "Comfortaa");
    EXPECT_EQ(styleOf(fManager->FindFace("chord", 0)), "Comfortaa Bold");

    // A file that opens nothing gives the registration the "system" family.
    fManager->RegisterFont("broken", "/nonexistent/Broken.ttf");
    const FontRegistration* broken = fManager->FindRegistration("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_STREQ(broken->family.String(), "Roboto");
    // The path is kept as given even though the family is a substitute.
    EXPECT_STREQ(broken->path.String(), "/nonexistent/Broken.ttf");
}

TEST_F(FontManagerTest, FontFilesReportStylesFromFreeTypeAndTheirStyleNames)
{
    const char* thin = PLIMO_TEST_ROBOTO_DIR "/Roboto-ThinItalic.ttf";
    const char* black = PLIMO_TEST_ROBOTO_DIR "/Roboto-Black.ttf";
    FaceRecord* thinRecord = fManager->LoadFontFile(thin);
    ASSERT_NE(thinRecord, nullptr);
    EXPECT_EQ(thinRecord->style, P_FONT_THIN | P_FONT_ITALIC);
    EXPECT_STREQ(thinRecord->path.String(), thin);
    FaceRecord* blackRecord = fManager->LoadFontFile(black);
    ASSERT_NE(blackRecord, nullptr);
    EXPECT_EQ(blackRecord->style, P_FONT_BLACK | P_FONT_BOLD); // FreeType calls it bold too
    EXPECT_EQ(fManager->LoadFontFile("/nonexistent.ttf"), nullptr);

    // Thin and black now have faces of their own.
    EXPECT_EQ(fManager->FindFace("Roboto", P_FONT_THIN | P_FONT_ITALIC), thinRecord);
    EXPECT_EQ(fManager->FindFace("Roboto", P_FONT_BLACK | P_FONT_BOLD), blackRecord);
    // The record found for the black file carries both bits, 0x081, so asking for black alone does
    // not match it and takes the fallback to bold.
    EXPECT_EQ(styleOf(fManager->FindFace("Roboto", P_FONT_BLACK)), "Roboto Bold");

    // Registering an opened file by path finds its record and opens nothing.
    const int32 faces = fManager->CountFaces();
    fManager->RegisterFont("display", black);
    EXPECT_EQ(fManager->CountFaces(), faces);
    EXPECT_STREQ(fManager->FindRegistration("display")->family.String(), "Roboto");
}

TEST_F(FontManagerTest, RegisteringAFilePatternOpensEveryMatchingFile)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const fs::path folder = fs::temp_directory_path() / ("plimo_fonts_" + std::to_string(::getpid()));
    // A folder left by an earlier run has to go first, because copy_file fails when the target
    // already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Roboto-Black is copied as the file that the pattern must not match.
    for (const char* name : {"Roboto-Thin.ttf", "Roboto-ThinItalic.ttf", "Roboto-Black.ttf"})
        fs::copy_file(fs::path(PLIMO_TEST_ROBOTO_DIR) / name, folder / name);
    const std::string pattern = (folder / "Roboto-Thin*.ttf").string();

    const int32 builtin = fManager->CountFaces();
    fManager->RegisterFont("thin", pattern.c_str());
    // Roboto-Thin and Roboto-ThinItalic match the pattern, which makes two new faces.
    EXPECT_EQ(fManager->CountFaces(), builtin + 2);
    EXPECT_STREQ(fManager->FindRegistration("thin")->family.String(), "Roboto");
    EXPECT_STREQ(fManager->FindRegistration("thin")->path.String(), pattern.c_str());
    // The registered name leads to the family Roboto as a whole, built-in faces included, and the
    // thin bit then picks the newly opened face.
    EXPECT_EQ(styleOf(fManager->FindFace("thin", P_FONT_THIN)), "Roboto Thin");

    // The pattern is no file name, so registering it again opens the files again.
    fManager->RegisterFont("thin", pattern.c_str());
    EXPECT_EQ(fManager->CountFaces(), builtin + 4);
    // One of the opened files, by its full path, finds its face record.
    fManager->RegisterFont("thin upright", (folder / "Roboto-Thin.ttf").c_str());
    EXPECT_EQ(fManager->CountFaces(), builtin + 4);
    EXPECT_STREQ(fManager->FindRegistration("thin upright")->family.String(), "Roboto");

    // A pattern that matches nothing takes the "system" family.
    fManager->RegisterFont("none", (folder / "*.otf").c_str());
    EXPECT_STREQ(fManager->FindRegistration("none")->family.String(), "Roboto");
    EXPECT_EQ(fManager->CountFaces(), builtin + 4);
    fs::remove_all(folder);
}

TEST(FontManagerWithoutFreeType, HandsOutNoFontsAndMeasuresNothing)
{
    // The manager takes its FreeType start-up function as an argument. This one returns an error
    // code other than 0, so the manager has to work without a library.
    FontManager manager([](FT_Library*) { return 1; });
    manager.LoadBuiltinFont();
    manager.RegisterFont("system", "Roboto");
    EXPECT_EQ(manager.CountFaces(), 0);
    EXPECT_EQ(manager.GetFont("system", 0, 0, 0), nullptr);
    EXPECT_EQ(manager.DefaultFont(), nullptr);
    EXPECT_EQ(manager.FindFace("Roboto", 0), nullptr);
    EXPECT_EQ(manager.LoadFontFile(PLIMO_TEST_ROBOTO_DIR "/Roboto-Black.ttf"), nullptr);
    // Starting from -1 shows that TextWidth really writes the zeros and does not just leave its
    // outputs alone.
    float width = -1, height = -1;
    EXPECT_EQ(manager.TextWidth("Kick.wav", &width, &height, nullptr), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(manager.LineHeight(nullptr, nullptr), 0);
    EXPECT_EQ(manager.FontForPixelSize("Kick", 100, 20, nullptr, 0), nullptr);
}

} // namespace
