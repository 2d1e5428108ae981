// Phrase thumbnails and the state badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "draw/PBitmap.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "phraseeditor/PhraseThumbnails.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

std::unique_ptr<PhraseDef> plainDefinition(int32 length)
{
    auto definition = std::make_unique<PhraseDef>();
    definition->length = length;
    AddNote(definition->notes, 0, 128, 60);
    AddNote(definition->notes, 256, 128, 64);
    definition->notes.len = length;
    return definition;
}

// Opaque pixels of the gear's grey (0xAAAAAA, a step less where blended).
int32 countGearPixels(const PBitmap& bitmap)
{
    int32 count = 0;
    for (int32 y = 0; y < bitmap.Height(); ++y) {
        for (int32 x = 0; x < bitmap.Width(); ++x) {
            const uint32 pixel = bitmap.GetPixel(x, y);
            const uint32 red = (pixel >> 16) & 0xFF;
            const bool grey = red == ((pixel >> 8) & 0xFF) && red == (pixel & 0xFF);
            count += (pixel >> 24) == 0xFF && grey && red >= 0xA8 && red <= 0xAA ? 1 : 0;
        }
    }
    return count;
}

TEST(PhraseThumbnails, TheRangeIsTheLengthInWholeQuarters)
{
    SharedFonts();
    struct Case {
        int32 length;
        int32 storedAfter;
    };
    for (const Case& c : {Case{0, 1024}, Case{700, 700}, Case{1024, 1024}}) {
        SCOPED_TRACE(c.length);
        std::unique_ptr<PhraseDef> definition = plainDefinition(c.length);
        std::unique_ptr<PBitmap> thumbnail = RenderPhraseThumbnail(definition.get(), 120, 40);
        ASSERT_NE(thumbnail, nullptr);
        // The zoom fits the whole quarters (1024 for 0, 768 for 700) into the width: a
        // range of 700 ticks would be drawn half as wide again.
        EXPECT_EQ(thumbnail->Width(), 120);
        EXPECT_EQ(thumbnail->Height(), 40);
        EXPECT_EQ(definition->length, c.storedAfter);
        int32 ink = 0;
        for (int32 y = 0; y < thumbnail->Height(); ++y) {
            for (int32 x = 0; x < thumbnail->Width(); ++x)
                ink += (thumbnail->GetPixel(x, y) >> 24) != 0 ? 1 : 0;
        }
        EXPECT_GT(ink, 0) << "the notes";
    }
}

TEST(PhraseThumbnails, AMorpherGetsTheGear)
{
    SharedFonts();
    std::unique_ptr<PhraseDef> plain = plainDefinition(1024);
    std::unique_ptr<PBitmap> plainThumbnail = RenderPhraseThumbnail(plain.get(), 120, 60);
    EXPECT_EQ(countGearPixels(*plainThumbnail), 0);
    auto morpher = std::make_unique<PhraseDef>();
    morpher->flags = PhraseDefFlags::Generator;
    morpher->generator = std::make_unique<PhraseController>();
    morpher->name.SetTo("Phrase Morpher");
    std::unique_ptr<PBitmap> morpherThumbnail = RenderPhraseThumbnail(morpher.get(), 120, 60);
    EXPECT_GT(countGearPixels(*morpherThumbnail), 20);
    PhraseInstance instance(morpher.get());
    std::unique_ptr<PBitmap> instanceThumbnail = RenderPhraseInstanceThumbnail(&instance, 120, 60);
    EXPECT_GT(countGearPixels(*instanceThumbnail), 20);
    std::unique_ptr<PBitmap> rhythm = RenderRhythmThumbnail(plain.get(), 120, 20);
    ASSERT_NE(rhythm, nullptr);
    EXPECT_EQ(countGearPixels(*rhythm), 0);
}

// Pixels of the badge square at (0, 0) that are neither the fill nor left untouched.
std::vector<std::vector<bool>> glyphInk(const PBitmap& bitmap, int32 size, uint32 fill)
{
    std::vector<std::vector<bool>> ink(size_t(size), std::vector<bool>(size_t(size), false));
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x)
            ink[size_t(y)][size_t(x)] = bitmap.GetPixel(x, y) != fill && bitmap.GetPixel(x, y) != kPaper;
    }
    return ink;
}

// The badges keep their first glyphs for the run: this test draws the first badges of the
// process, each first at its own size.
TEST(Badges, FirstSizesAndStates)
{
    SharedFonts();
    auto paper = [](int32 size) {
        auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, float(size), float(size)), 4);
        PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, kPaper);
        return bitmap;
    };
    // Flash: made at 16, then drawn at 32 with the 16-pixel glyph centred.
    std::unique_ptr<PBitmap> small = paper(16);
    DrawFlashBadge(small.get(), PPoint(0, 0), true, 16);
    std::unique_ptr<PBitmap> large = paper(32);
    DrawFlashBadge(large.get(), PPoint(0, 0), true, 32);
    const auto smallInk = glyphInk(*small, 16, 0xFFFFB600);
    const auto largeInk = glyphInk(*large, 32, 0xFFFFB600);
    int32 inked = 0;
    for (int32 y = 0; y < 32; ++y) {
        for (int32 x = 0; x < 32; ++x) {
            const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            const bool corner = (x == 0 || x == 31) && (y == 0 || y == 31);
            if (corner)
                continue;
            EXPECT_EQ(largeInk[size_t(y)][size_t(x)], inside && smallInk[size_t(y - 8)][size_t(x - 8)]) << x << "," << y;
            inked += largeInk[size_t(y)][size_t(x)] ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(large->GetPixel(0, 0), kPaper) << "the corners stay untouched";
    EXPECT_EQ(large->GetPixel(1, 0), 0xFFFFB600u);

    // Magnet: state 2 turns the glyph a quarter clockwise on the green fill; state 0 is
    // upright in the token colours.
    std::unique_ptr<PBitmap> upright = paper(20);
    DrawMagnetBadge(upright.get(), PPoint(0, 0), 1, 20);
    std::unique_ptr<PBitmap> turned = paper(20);
    DrawMagnetBadge(turned.get(), PPoint(0, 0), 2, 20);
    EXPECT_EQ(turned->GetPixel(1, 1), 0xFF50FF50u);
    const auto uprightInk = glyphInk(*upright, 20, 0xFF50FF50);
    const auto turnedInk = glyphInk(*turned, 20, 0xFF50FF50);
    // The 18-pixel glyph sits at (1, 1).
    int32 magnetInk = 0;
    for (int32 y = 0; y < 18; ++y) {
        for (int32 x = 0; x < 18; ++x) {
            EXPECT_EQ(turnedInk[size_t(x + 1)][size_t(17 - y + 1)], uprightInk[size_t(y + 1)][size_t(x + 1)]);
            magnetInk += uprightInk[size_t(y + 1)][size_t(x + 1)] ? 1 : 0;
        }
    }
    EXPECT_GT(magnetInk, 10);
    std::unique_ptr<PBitmap> off = paper(20);
    DrawMagnetBadge(off.get(), PPoint(0, 0), 0, 20);
    const uint32 fill = Token(0x160000);
    EXPECT_EQ(off->GetPixel(1, 1), fill);
    // Where the glyph is opaque it shows the glyph token's colour (blending rounds by one).
    const uint32 glyphColor = Token(0x170000);
    auto near = [](uint32 a, uint32 b) {
        for (const int32 shift : {16, 8, 0}) {
            if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > 1)
                return false;
        }
        return true;
    };
    bool glyphInTokenColour = false;
    for (int32 y = 0; y < 20; ++y) {
        for (int32 x = 0; x < 20; ++x)
            glyphInTokenColour = glyphInTokenColour || (uprightInk[size_t(y)][size_t(x)] && near(off->GetPixel(x, y), glyphColor));
    }
    EXPECT_TRUE(glyphInTokenColour);

    // The "m" and lock badges, on and off; nothing without a target.
    for (const bool on : {true, false}) {
        std::unique_ptr<PBitmap> m = paper(18);
        DrawMBadge(m.get(), PPoint(0, 0), on, 18);
        EXPECT_EQ(m->GetPixel(1, 1), on ? 0xFFFF5050u : fill);
        int32 mInk = 0;
        for (const auto& row : glyphInk(*m, 18, m->GetPixel(1, 1)))
            mInk += int32(std::count(row.begin(), row.end(), true));
        EXPECT_GT(mInk, 8) << "the m";
        std::unique_ptr<PBitmap> lock = paper(18);
        DrawLockBadge(lock.get(), PPoint(0, 0), on, 18);
        EXPECT_EQ(lock->GetPixel(1, 1), on ? 0xFFFFFF50u : fill);
    }
    DrawFlashBadge(nullptr, PPoint(0, 0), true, 16);
    DrawMagnetBadge(nullptr, PPoint(0, 0), 2, 16);
}

} // namespace
