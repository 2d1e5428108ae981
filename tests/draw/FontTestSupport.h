// Shared set-up of the font tests: a fresh font manager with the built-in faces and
// "system" registered for Roboto, as the application sets it up, and reference faces
// opened directly with FreeType from the same embedded files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/FontManager.h"
#include "draw/fonts/EmbeddedFonts.h"

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fManager = std::make_unique<FontManager>();
        fManager->LoadBuiltinFont();
        fManager->RegisterFont("system", "Roboto");
        ASSERT_EQ(FT_Init_FreeType(&fReferenceLibrary), 0);
    }

    void TearDown() override
    {
        fHeld.clear();
        for (FT_Face face : fReferenceFaces)
            FT_Done_Face(face);
        FT_Done_FreeType(fReferenceLibrary);
        fManager.reset();
    }

    // The embedded face opened on its own, sized as the manager sizes fonts.
    FT_Face ReferenceFace(EmbeddedFace which, float width, float size)
    {
        const EmbeddedFontData data = EmbeddedFontFile(which);
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Memory_Face(fReferenceLibrary, data.bytes, FT_Long(data.size), 0, &face), 0);
        fReferenceFaces.push_back(face);
        FT_Set_Char_Size(face, FT_F26Dot6(width * 64), FT_F26Dot6(size * 64), 72, 72);
        return face;
    }

    // A font request whose reference is released at the end of the test.
    PFont* Font(const char* name, uint32 style, float size)
    {
        PFont* font = fManager->GetFont(name, style, size, 0);
        if (font != nullptr)
            fHeld.push_back(std::unique_ptr<PFont, void (*)(PFont*)>(font, [](PFont* f) { f->Release(); }));
        return font;
    }

    std::unique_ptr<FontManager> fManager;
    FT_Library fReferenceLibrary = nullptr;
    std::vector<FT_Face> fReferenceFaces;
    std::vector<std::unique_ptr<PFont, void (*)(PFont*)>> fHeld;
};
