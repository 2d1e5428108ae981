// Metrics, measuring and drawing of the font manager, checked against values computed
// directly with FreeType on the same embedded faces; the symbol fallback, the glyph cache
// in use, clipping, line heights and fitting text to a size.
#include "FontTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "draw/FontUTF8.h"
#include "draw/GlyphCache.h"
#include "draw/PBitmap.h"

namespace {

// The values are whole pixels, and the descent is positive, while the font manager's GetHeight
// hands it out negated.
struct Metrics {
    int32 ascent, descent, leading;
};

Metrics referenceMetrics(FT_Face face)
{
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType's descender is negative, so this is the line height less the ascent and the depth
    // below the baseline. The values are in 1/64 pixel: with a height of 960, an ascender of 704
    // and a descender of -192 the gap is 64, one pixel.
    const FT_Pos gap = m.height + m.descender - m.ascender;
    const int32 leading = gap < 0 ? 0 : int32(gap >> 6);
    // The shift comes before the sign change, so a part of a pixel counts as a whole one: -200
    // shifts to -4 and gives a descent of 4. A leading under 2 is raised to 2, as GetHeight does.
    return {int32(m.ascender >> 6), int32(-(m.descender >> 6)), leading < 2 ? 2 : leading};
}

// The symbol face is loaded unhinted, every other face with the default flags.
int32 referenceAdvance(FT_Face face, const std::string& text, int32 loadFlags = FT_LOAD_DEFAULT)
{
    int32 width = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    // The text ends at its length or at the first zero byte, whichever comes first, which is the
    // rule MeasureText is tested for.
    while (p < end && *p != 0) {
        int32 code = DecodeUTF8(&p, end);
        // A tab is measured as a plain space.
        if (code == '\t')
            code = ' ';
        // The fraction is cut from each advance before it is added: two advances of 7.5 pixels
        // make 14, not 15. A character the face lacks has index 0, so the missing glyph's advance
        // is counted. A glyph that fails to load adds nothing.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(code)), loadFlags) == 0)
            width += int32(face->glyph->advance.x >> 6);
    }
    return width;
}

// The coverage FreeType gives for the text laid out as the manager lays it out: pen on
// the ascent line (of the font's own face), advances in whole pixels, overlapping glyphs
// combined as "over".
std::vector<int32> referenceCoverage(FT_Face face, const std::string& text, int32 width,
    int32 height, int32 x, int32 y, int32 ascent = -1, int32 loadFlags = FT_LOAD_DEFAULT)
{
    // One value from 0 to 255 for each pixel, row after row, so the pixel at x, y is at y × width
    // + x.
    std::vector<int32> coverage(size_t(width * height), 0);
    // A negative ascent means the face's own. Tests of the symbol face pass the text font's
    // ascent, because its glyphs have to stand on that font's baseline.
    if (ascent < 0)
        ascent = int32(face->size->metrics.ascender >> 6);
    int32 pen = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const int32 code = DecodeUTF8(&p, end);
        // FreeType keeps one glyph slot per face, which the next load overwrites, so the bitmap
        // and the advance must be used up within this round of the loop.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(code)), loadFlags);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& glyph = face->glyph->bitmap;
        for (int32 row = 0; row < int32(glyph.rows); ++row) {
            for (int32 column = 0; column < int32(glyph.width); ++column) {
                // The left bearing can be negative, so a glyph may reach back over the one before
                // it or past the left edge.
                const int32 px = x + pen + face->glyph->bitmap_left + column;
                // bitmap_top counts upwards from the baseline to the glyph's first row. With y =
                // 4, an ascent of 19 and a top of 14 the first row is 9.
                const int32 py = y + ascent - face->glyph->bitmap_top + row;
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                int32& value = coverage[size_t(py * width + px)];
                const int32 add = glyph.buffer[row * glyph.pitch + column];
                // Overlapping ink adds up without passing 255: 128 over an existing 100 gives 100
                // + 155 × 128 / 255 = 177 in whole numbers.
                value = value + (255 - value) * add / 255;
            }
        }
        pen += int32(face->glyph->advance.x >> 6);
    }
    return coverage;
}

// Differences of up to 3 are let through, because the bitmap's blending does not reach the exact
// coverage. The loop runs over want, so got must be at least as long.
int32 countDiffering(const std::vector<int32>& got, const std::vector<int32>& want)
{
    int32 differing = 0;
    for (size_t i = 0; i < want.size(); ++i)
        differing += std::abs(got[i] - want[i]) > 3;
    return differing;
}

// White text on a transparent bitmap: each pixel's red channel is the coverage.
std::vector<int32> drawnCoverage(const PBitmap& bitmap)
{
    // Reading the coverage from one channel works for white text only, which is the default colour
    // of the fixture's Draw.
    std::vector<int32> coverage;
    for (int32 row = 0; row < bitmap.Height(); ++row) {
        for (int32 column = 0; column < bitmap.Width(); ++column)
            coverage.push_back(int32((bitmap.GetPixel(column, row) >> 16) & 0xFF));
    }
    return coverage;
}

// This keeps all 32 bits of each pixel, so that two drawings can be compared exactly, without the
// tolerance used for coverage.
std::vector<uint32> pixelsOf(const PBitmap& bitmap)
{
    std::vector<uint32> pixels;
    for (int32 row = 0; row < bitmap.Height(); ++row) {
        for (int32 column = 0; column < bitmap.Width(); ++column)
            pixels.push_back(bitmap.GetPixel(column, row));
    }
    return pixels;
}

// The fixture adds a locked draw and a short way to measure. Both work on fManager from the base
// fixture.
class FontTextTest : public FontManagerTest {
protected:
    void Draw(const std::string& text, PFont* font, PBitmap& bitmap, float x, float y,
        uint32 colour = 0xFFFFFFFF)
    {
        // DrawText has to run between LockFaces and UnlockFaces. When the lock fails, ASSERT_TRUE
        // leaves this helper only, and the calling test goes on with an empty bitmap.
        ASSERT_TRUE(fManager->LockFaces());
        fManager->DrawText(text.c_str(), int32(text.size()), font, float(bitmap.Width()),
            float(bitmap.Height()), colour, &bitmap, x, y);
        fManager->UnlockFaces();
    }

    float Measure(const std::string& text, PFont* font, int32 length = -1, float* height = nullptr)
    {
        // Starting from -1 makes a width that was not written stand out from a measured 0.
        float width = -1;
        // A negative length stands for the whole string, zero bytes included. A length of 0 is
        // passed on as it is, since measuring nothing is a case of its own.
        fManager->MeasureText(text.c_str(), length < 0 ? int32(text.size()) : length, font, &width, height);
        return width;
    }
};

// The face is the embedded file that the name and style should lead to, and a reference opened
// from it supplies the expected values.
struct FontCase {
    const char* name;
    uint32 style;
    float size;
    EmbeddedFace face;
    float width; // the width the manager gives the font
};

// The table mixes plain, numbered, styled and condensed requests. The condensed one at 16 has a
// width of 12, and a reference without that width would measure too wide.
const FontCase kFontCases[] = {
    {"system", 0, 12, EmbeddedFace::RobotoRegular, 0},
    {"system+36", 0, 0, EmbeddedFace::RobotoRegular, 0},
    {"systembold", 0, 17, EmbeddedFace::RobotoBold, 0},
    {"system", P_FONT_ITALIC | P_FONT_LIGHT, 9, EmbeddedFace::RobotoLightItalic, 0},
    {"systemmedium", P_FONT_ITALIC, 23, EmbeddedFace::RobotoMediumItalic, 0},
    {"systemcond", 0, 16, EmbeddedFace::RobotoRegular, 12},
    {"Xolonium", 0, 20, EmbeddedFace::XoloniumBold, 0},
};

TEST_F(FontTextTest, MetricsMatchFreeType)
{
    for (const FontCase& c : kFontCases) {
        PFont* font = Font(c.name, c.style, c.size);
        ASSERT_NE(font, nullptr);
        // The reference takes its size from the font, because the name may set it: "system+36" is
        // requested with size 0 and comes out at 48.
        FT_Face reference = ReferenceFace(c.face, c.width, font->Size());
        const Metrics want = referenceMetrics(reference);
        int32 ascent, negativeDescent, leading;
        // GetHeight hands the descent out negated, but the height it returns counts it as
        // positive: ascent + descent + leading.
        const int32 height = font->GetHeight(&ascent, &negativeDescent, &leading);
        EXPECT_EQ(ascent, want.ascent) << c.name << " " << font->Size();
        EXPECT_EQ(-negativeDescent, want.descent) << c.name;
        EXPECT_EQ(leading, want.leading) << c.name;
        EXPECT_EQ(height, want.ascent + want.descent + want.leading);
        EXPECT_EQ(font->Ascent(), want.ascent);
        EXPECT_EQ(font->Descent(), want.descent);
    }
}

TEST_F(FontTextTest, RobotoHasNoLineGapSoItsLeadingIsRaisedToTwo)
{
    PFont* font = Font("system", 0, 12);
    int32 rawLeading = -1;
    // GetMetrics gives the face's plain gap, while GetHeight on the font raises it to at least 2.
    // Code that mixes the two gets different line heights.
    fManager->GetMetrics(font, nullptr, nullptr, &rawLeading);
    EXPECT_EQ(rawLeading, 0);
    int32 leading = 0;
    font->GetHeight(nullptr, nullptr, &leading);
    EXPECT_EQ(leading, 2);
}

TEST_F(FontTextTest, FullExtentSizesAskFreeTypeForRealDimensions)
{
    PFont* font = Font("system", 0, -20);
    FT_Face reference = ReferenceFace(EmbeddedFace::RobotoRegular, 0, 12);
    // REAL_DIM makes FreeType scale the face so that ascender to descender covers 20 pixels, where
    // the usual request scales the em square. With the resolutions at 0 the height is read as
    // pixels in 1/64 steps. It replaces the size 12 the face was opened with.
    FT_Size_RequestRec request = {FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, 20 * 64, 0, 0};
    FT_Request_Size(reference, &request);
    const Metrics want = referenceMetrics(reference);
    EXPECT_EQ(font->Ascent(), want.ascent);
    EXPECT_EQ(font->Descent(), want.descent);
    // Ascent and descent are rounded separately, so their sum can be one pixel off the requested
    // 20.
    EXPECT_NEAR(font->Ascent() + font->Descent(), 20, 1);
    EXPECT_EQ(Measure("Kick 01.wav", font), referenceAdvance(reference, "Kick 01.wav"));
}

TEST_F(FontTextTest, MeasuringMatchesFreeTypeAdvances)
{
    // The texts cover accents in two-byte UTF-8, a tab, pairs such as "WA" that must not be
    // kerned, and an empty text.
    const std::string texts[] = {"Kick 01.wav", "Snare_Brush (Take 3).aif", "ÀÉÎõü ßæ", "Tab\tStop",
        "WAVE", "iiii", ""};
    for (const FontCase& c : kFontCases) {
        PFont* font = Font(c.name, c.style, c.size);
        FT_Face reference = ReferenceFace(c.face, c.width, font->Size());
        for (const std::string& text : texts) {
            float height = -1;
            EXPECT_EQ(Measure(text, font, -1, &height), referenceAdvance(reference, text))
                << c.name << " '" << text << "'";
            // The height is the face's line height and does not depend on the letters, so the
            // empty text has it too.
            EXPECT_EQ(height, float(reference->size->metrics.height >> 6));
        }
    }
}

TEST_F(FontTextTest, TabsZeroBytesAndLengthsWhenMeasuring)
{
    PFont* font = Font("system", 0, 14);
    float lineHeight = 0;
    EXPECT_EQ(Measure("a\tb", font), Measure("a b", font));
    // The explicit length 5 keeps the zero byte in the string. Measuring must stop there, after
    // "ab".
    EXPECT_EQ(Measure(std::string("ab\0cd", 5), font), Measure("ab", font));
    EXPECT_EQ(Measure("abcdef", font, 2), Measure("ab", font));
    // A length of 0 gives no width but still a line height, so a caller can lay out an empty line.
    EXPECT_EQ(Measure("abc", font, 0, &lineHeight), 0);
    EXPECT_GT(lineHeight, 0);
    // Measuring renders nothing: only advances are kept.
    const GlyphCacheEntry* entry = fManager->Glyphs()->FindEntry(font->Face(), font->Width(), font->Size());
    ASSERT_NE(entry, nullptr);
    // Glyphs live either in the table or in its overflow, so both are counted. Zero here and no
    // pixel chunks mean that nothing was rendered.
    EXPECT_EQ(entry->table->CountCached() + entry->table->OverflowCount(), 0);
    EXPECT_TRUE(entry->chunks.empty());
    EXPECT_EQ(entry->measuredAdvances.size(), 3u); // a, b and the space: the rest was cut off
}

TEST_F(FontTextTest, DrawingPlacesFreeTypeCoverageOnTheAscentLine)
{
    struct Case {
        const char* name;
        uint32 style;
        float size;
        EmbeddedFace face;
        const char* text;
    };
    const Case cases[] = {
        {"system", 0, 20, EmbeddedFace::RobotoRegular, "Hil 7.wav"},
        {"system", P_FONT_BOLD | P_FONT_ITALIC, 15, EmbeddedFace::RobotoBoldItalic, "Loop_A"},
        {"Xolonium", 0, 18, EmbeddedFace::XoloniumBold, "Plimo"},
    };
    // The text starts at 3, 4 rather than in the corner, so a mix-up of x and y or a lost offset
    // shows up.
    for (const Case& c : cases) {
        PFont* font = Font(c.name, c.style, c.size);
        PBitmap bitmap(PRect(0, 0, 160, 40), 4);
        Draw(c.text, font, bitmap, 3, 4);
        // The reference has width 0, the natural width, since none of these fonts is condensed.
        FT_Face reference = ReferenceFace(c.face, 0, c.size);
        const auto want = referenceCoverage(reference, c.text, 160, 40, 3, 4);
        const auto got = drawnCoverage(bitmap);
        // Two blank pictures would agree everywhere, so the inked pixels are counted to make sure
        // that the text was there at all.
        int32 inked = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            // Blending moves in 1/256 steps, so full coverage lands a step short.
            EXPECT_NEAR(got[i], want[i], 3) << c.text << " at " << i % 160 << "," << i / 160;
            inked += want[i] > 0;
        }
        EXPECT_GT(inked, 50) << c.text;
    }
}

TEST_F(FontTextTest, DrawingTwiceGivesIdenticalPixelsFromTheCache)
{
    PFont* font = Font("system", 0, 16);
    // The flat sign is not in Roboto, so the text also covers a glyph that is cached after coming
    // from another face.
    const std::string text = "Bass \xE2\x99\xAD Loop 120bpm.wav";
    PBitmap first(PRect(0, 0, 240, 30), 4);
    Draw(text, font, first, 2, 2, 0xFF204080);
    const GlyphCacheEntry* entry = fManager->Glyphs()->FindEntry(font->Face(), 0, 16);
    ASSERT_NE(entry, nullptr);
    // The count and the write position are taken between the two drawings. A glyph rendered again
    // would raise the one or move the other, even if the pixels came out the same.
    const int32 cached = entry->table->CountCached() + entry->table->OverflowCount();
    const uint8* writePos = entry->writePos;

    PBitmap second(PRect(0, 0, 240, 30), 4);
    Draw(text, font, second, 2, 2, 0xFF204080);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
    EXPECT_EQ(entry->table->CountCached() + entry->table->OverflowCount(), cached);
    EXPECT_EQ(entry->writePos, writePos); // nothing rendered again
}

TEST_F(FontTextTest, MissingCharactersComeFromTheSymbolFaceAndAreCachedUnderTheFont)
{
    PFont* font = Font("system", 0, 18);
    // The expected shapes come from the embedded symbol face, opened separately at the font's
    // size.
    FT_Face symbol = ReferenceFace(EmbeddedFace::Symbol, 0, 18);
    const std::string signs[] = {"\xE2\x99\xA9", "\xE2\x96\xB6", "\xE2\x86\x90", "\xE2\x91\xA0",
        "\xE2\x8F\xAF", "\xE2\x99\xAF"};
    for (const std::string& sign : signs) {
        const char* p = sign.c_str();
        const int32 code = DecodeUTF8(&p, p + sign.size());
        // The next two checks guard the test itself: a sign that Roboto had, or that the symbol
        // face lacked, would not take the fallback being tested.
        ASSERT_EQ(FT_Get_Char_Index(font->Face(), FT_ULong(code)), 0u) << std::hex << code;
        ASSERT_NE(FT_Get_Char_Index(symbol, FT_ULong(code)), 0u) << std::hex << code;

        const float measured = Measure(sign, font);
        // This first measurement happens before the sign is drawn, so it comes from the face and
        // not from a rendered glyph.
        EXPECT_EQ(measured, referenceAdvance(symbol, sign, FT_LOAD_NO_HINTING)) << std::hex << code;
        PBitmap bitmap(PRect(0, 0, 40, 30), 4);
        Draw(sign, font, bitmap, 0, 0);
        // The record is looked up under the text font's face, although its pixels came from the
        // symbol face. Later draws with this font therefore find it without a new search through
        // the fallbacks.
        const GlyphRecord* record = fManager->Glyphs()->FindRecord(font->Face(), 0, 18, code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->advanceX, measured);
        EXPECT_GT(record->width * record->rows, 0);
        EXPECT_EQ(Measure(sign, font), measured); // now from the cache
    }
}

// Japanese and Chinese characters, which no embedded face has, come glyph by glyph
// from the system's CJK face (fonts-droid-fallback): measured as drawn, with ink, and never
// as the missing-glyph box that all of them would share.
TEST_F(FontTextTest, CJKCharactersComeFromTheSystemsScriptFace)
{
    FT_Face scripts = fManager->ScriptFallbackFace();
    ASSERT_NE(scripts, nullptr) << "no CJK font installed (scripts/install-deps)";
    PFont* font = Font("system", 0, 20);
    FT_Face symbol = ReferenceFace(EmbeddedFace::Symbol, 0, 20);
    // The symbol face has a few CJK characters of its own (日 among them): those are left out.
    const std::string characters[] = {"\u65E5", "\u672C", "\u8A9E", "\u3042", "\u308A", "\u30AB", "\u30C3", "\u4E2D",
        "\u6587", "\u6F22", "\u5B57"};
    // The pixels of the characters are collected here so that they can be compared with one
    // another after the loop.
    std::vector<std::vector<uint8>> shapes;
    for (const std::string& character : characters) {
        const char* p = character.c_str();
        const int32 code = DecodeUTF8(&p, p + character.size());
        SCOPED_TRACE(code);
        ASSERT_EQ(FT_Get_Char_Index(font->Face(), FT_ULong(code)), 0u);
        // The symbol face is tried before the script face, so a character it has would say nothing
        // about the script face.
        if (FT_Get_Char_Index(symbol, FT_ULong(code)) != 0)
            continue;
        ASSERT_NE(FT_Get_Char_Index(scripts, FT_ULong(code)), 0u);

        const float measured = Measure(character, font);
        // At size 20 these characters are nearly as wide as they are high, so a width of 10 or
        // less would mean a wrong glyph or none.
        EXPECT_GT(measured, 10);
        PBitmap bitmap(PRect(0, 0, 40, 30), 4);
        Draw(character, font, bitmap, 0, 0);
        const GlyphRecord* record = fManager->Glyphs()->FindRecord(font->Face(), 0, 20, code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->advanceX, measured);
        // The record stores one byte for each pixel without padding between the rows, so width ×
        // rows bytes are the whole shape.
        std::vector<uint8> shape(record->pixels, record->pixels + size_t(record->width) * record->rows);
        // More than ten pixels of over half coverage rule out an empty or hardly visible glyph.
        EXPECT_GT(std::count_if(shape.begin(), shape.end(), [](uint8 value) { return value > 128; }), 10);
        shapes.push_back(shape);
    }
    // Enough characters must be left after the skipping above for the comparison to mean
    // something.
    ASSERT_GE(shapes.size(), 6u);
    // Every character its own shape, none the box of a missing glyph.
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Comparing each pair once is enough, so j starts after i; six shapes make 15 comparisons.
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j]) << i << " " << j;
    }
    // Mixed with Latin text, the width is the sum of the parts.
    EXPECT_EQ(Measure("Take \u6587\u672C", font), Measure("Take ", font) + Measure("\u6587", font) + Measure("\u672C", font));
}

TEST_F(FontTextTest, ACharacterNoFaceHasTakesTheLastFacesMissingGlyph)
{
    // U+E000 lies in Unicode's private use area, and the three bytes of the text are its UTF-8
    // form.
    const int32 privateUse = 0xE000;
    const std::string text = "\xEE\x80\x80";
    FT_Face symbol = ReferenceFace(EmbeddedFace::Symbol, 0, 30);
    ASSERT_EQ(FT_Get_Char_Index(symbol, privateUse), 0u);
    // Glyph 0 is the shape a font shows for characters it lacks. It is loaded unhinted, as other
    // glyphs of the symbol face are.
    FT_Load_Glyph(symbol, 0, FT_LOAD_NO_HINTING);
    const int32 symbolMissing = int32(symbol->glyph->advance.x >> 6);

    // Without a default face: the symbol face's missing-glyph shape.
    PFont* font = Font("system", 0, 30);
    PBitmap bitmap(PRect(0, 0, 60, 40), 4);
    Draw(text, font, bitmap, 0, 0);
    const GlyphRecord* record = fManager->Glyphs()->FindRecord(font->Face(), 0, 30, privateUse);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->advanceX, symbolMissing);

    // With one: the default face is tried last, and its missing glyph is drawn.
    const std::string blackPath = PLIMO_TEST_ROBOTO_DIR "/Roboto-Black.ttf";
    FontManager manager;
    // The default face is set before the built-in faces are loaded. This manager has no "system"
    // registration, so the request below falls back to its first face, Roboto Regular.
    manager.SetDefaultFaceFile(blackPath.c_str());
    manager.LoadBuiltinFont();
    FT_Face black = nullptr;
    ASSERT_EQ(FT_New_Face(fReferenceLibrary, blackPath.c_str(), 0, &black), 0);
    // TearDown closes the faces in this list before it closes the library they belong to.
    fReferenceFaces.push_back(black);
    FT_Set_Char_Size(black, 0, 30 * 64, 72, 72);
    FT_Load_Glyph(black, 0, FT_LOAD_DEFAULT);
    const int32 blackMissing = int32(black->glyph->advance.x >> 6);
    // The advance is what tells the two missing glyphs apart, so the test would prove nothing if
    // they were equal.
    ASSERT_NE(blackMissing, symbolMissing);

    PFont* withDefault = manager.GetFont("system", 0, 30, 0);
    ASSERT_TRUE(manager.LockFaces());
    // The bitmap still holds the first drawing. That does no harm, as only the cached record is
    // examined afterwards.
    manager.DrawText(text.c_str(), int32(text.size()), withDefault, 60, 40, 0xFFFFFFFF, &bitmap, 0, 0);
    manager.UnlockFaces();
    record = manager.Glyphs()->FindRecord(withDefault->Face(), 0, 30, privateUse);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->advanceX, blackMissing);
    // The font goes back before its manager, a local object, is destroyed at the end of the test.
    withDefault->Release();
}

TEST_F(FontTextTest, SymbolsAreDrawnUnhintedOnTheFontsAscentLine)
{
    // Hinted, the left arrow loses its shaft at 18 pixels.
    PFont* font = Font("system", 0, 18);
    const std::string arrows = "\xE2\x86\x90\xE2\x86\x92 \xE2\x99\xAB";
    PBitmap bitmap(PRect(0, 0, 80, 30), 4);
    Draw(arrows, font, bitmap, 2, 3);
    FT_Face symbol = ReferenceFace(EmbeddedFace::Symbol, 0, 18);
    // The reference uses the text font's ascent instead of the symbol face's own, and no hinting.
    // With either one different, the arrows would come out shifted or changed in shape.
    const auto want = referenceCoverage(symbol, arrows, 80, 30, 2, 3, font->Ascent(), FT_LOAD_NO_HINTING);
    EXPECT_EQ(countDiffering(drawnCoverage(bitmap), want), 0);
    // This looks at the reference, not at the drawing: eight columns, 6 pixels above the baseline,
    // must hold some of the arrow's shaft. A reference that had lost the shaft could otherwise
    // agree with an equally wrong drawing.
    int32 shaft = 0;
    for (int32 column = 6; column < 14; ++column)
        shaft += want[size_t((3 + font->Ascent() - 6) * 80 + column)] > 0;
    EXPECT_GT(shaft, 0);
}

// Measured as it is drawn, before and after the glyph is cached.
TEST_F(FontTextTest, TheFlatSignKeepsItsNaturalWidthInCondensedFonts)
{
    PFont* font = Font("systemcond", 0, 16);
    ASSERT_EQ(font->Width(), 12);
    const std::string flat = "\xE2\x99\xAD";
    FT_Face condensed = ReferenceFace(EmbeddedFace::Symbol, 12, 16);
    FT_Face natural = ReferenceFace(EmbeddedFace::Symbol, 0, 16);
    // The test only means something if condensing would change the sign's advance, so that is
    // checked first.
    ASSERT_NE(referenceAdvance(condensed, flat, FT_LOAD_NO_HINTING), referenceAdvance(natural, flat, FT_LOAD_NO_HINTING));

    // Nothing has been drawn yet, so this width comes from the face. The same check after Draw
    // reads the cached glyph, and both must give the uncondensed width.
    EXPECT_EQ(Measure(flat, font), referenceAdvance(natural, flat, FT_LOAD_NO_HINTING));
    PBitmap bitmap(PRect(0, 0, 40, 30), 4);
    Draw(flat, font, bitmap, 0, 0);
    EXPECT_EQ(Measure(flat, font), referenceAdvance(natural, flat, FT_LOAD_NO_HINTING));
}

TEST_F(FontTextTest, NothingIsDrawnOutsideTheClipOrForEmptyTexts)
{
    PFont* font = Font("system", 0, 14);
    PBitmap bitmap(PRect(0, 0, 60, 20), 4);
    const auto blank = pixelsOf(bitmap);
    // Each of the three draws misses the 60 by 20 bitmap on another side: right of it, below it,
    // and so far left that the text ends before column 0.
    Draw("Missed", font, bitmap, 61, 0);
    Draw("Missed", font, bitmap, 0, 21);
    Draw("Missed", font, bitmap, -200, 0);
    ASSERT_TRUE(fManager->LockFaces());
    // These are three kinds of empty text: length 0, a null pointer with a length, and a zero byte
    // in first place, which ends the text whatever the length says.
    fManager->DrawText("Empty", 0, font, 60, 20, 0xFFFFFFFF, &bitmap, 0, 0);
    fManager->DrawText(nullptr, 5, font, 60, 20, 0xFFFFFFFF, &bitmap, 0, 0);
    fManager->DrawText("\0abc", 4, font, 60, 20, 0xFFFFFFFF, &bitmap, 0, 0);
    fManager->UnlockFaces();
    EXPECT_EQ(pixelsOf(bitmap), blank);

    // A text running off the edge is cut there.
    Draw("Wide text running off", font, bitmap, 20, 0);
    // This rules out that the checks above passed because nothing is drawn at all.
    EXPECT_NE(pixelsOf(bitmap), blank);
}

TEST_F(FontTextTest, LargeGlyphsKeepTheirPlaceAndGetABlockOfTheirOwn)
{
    PFont* font = Font("system", 0, 300);
    PBitmap bitmap(PRect(0, 0, 480, 360), 4);
    // W is the wide shape that needs many pixels. The underscore lies under the baseline, so its
    // top is far down from the top of the line.
    Draw("W_", font, bitmap, 0, 0);
    const GlyphRecord* record = fManager->Glyphs()->FindRecord(font->Face(), 0, 300, 'W');
    ASSERT_NE(record, nullptr);
    // A glyph with more pixels than a chunk holds cannot share one, so the cache has to give it a
    // block of its own size.
    EXPECT_GT(record->width * record->rows, GlyphCache::kChunkSize);
    const GlyphRecord* underscore = fManager->Glyphs()->FindRecord(font->Face(), 0, 300, '_');
    ASSERT_NE(underscore, nullptr);
    EXPECT_GT(underscore->top, 127); // beyond what 8 bits could hold

    FT_Face reference = ReferenceFace(EmbeddedFace::RobotoRegular, 0, 300);
    const auto want = referenceCoverage(reference, "W_", 480, 360, 0, 0);
    EXPECT_EQ(countDiffering(drawnCoverage(bitmap), want), 0);

    PBitmap again(PRect(0, 0, 480, 360), 4);
    Draw("W_", font, again, 0, 0);
    // The second drawing takes the glyphs from the cache, so this also shows that the large block
    // was kept whole.
    EXPECT_EQ(pixelsOf(again), pixelsOf(bitmap));
}

TEST_F(FontTextTest, LineAndTextHeights)
{
    fManager->SetLineSpacing(1);
    PFont* font = Font("system", 0, 20);
    int32 ascent, negativeDescent;
    const int32 h = font->GetHeight(&ascent, &negativeDescent, nullptr);
    float inset = -1;
    const float line = fManager->LineHeight(&inset, font);
    // A third of extra room and the line spacing of 1 are added: a height of 25 gives 25 + 8 + 1 =
    // 34, as 25 × 0.35 = 8.75 is rounded down.
    EXPECT_EQ(line, float(h) + std::floor(float(h) * 0.35f) + 1);
    // The inset centres the letters in the line. The descent is already negative, so it is added:
    // with a line of 34, an ascent of 19 and a descent of -4 it is 11 × 0.5, rounded down to 5.
    EXPECT_EQ(inset, std::floor((line - float(ascent) + float(negativeDescent)) * 0.5f));

    float tgmj = 0;
    fManager->MeasureText("TgMj", 4, font, nullptr, &tgmj);
    EXPECT_EQ(fManager->TextHeight(font), tgmj + 1);
    int32 leading = 0;
    font->GetHeight(nullptr, nullptr, &leading);
    EXPECT_EQ(fManager->TextHeightWithLeading(font), tgmj + 1 + float(leading));

    // Without a font: the default font's values, computed once.
    PFont* defaultFont = fManager->DefaultFont();
    float defaultInset = 0;
    // Passing the default font explicitly goes the normal way, and the result must equal the value
    // that the null font gets.
    const float defaultLine = fManager->LineHeight(&defaultInset, defaultFont);
    EXPECT_EQ(fManager->LineHeight(&inset, nullptr), defaultLine);
    EXPECT_EQ(inset, defaultInset);
    EXPECT_EQ(fManager->TextHeight(nullptr), fManager->TextHeight(defaultFont));
    // The result is rounded down to whole pixels: a line height of 17 gives 25.
    EXPECT_EQ(fManager->LineHeightAndAHalf(), std::floor(1.5f * defaultLine));
    defaultFont->Release();

    float width = 0, height = 0;
    // The null font stands for the default font, which the comparison with a separately held
    // default font confirms.
    const int32 textWidth = fManager->TextWidth("Kick.wav", &width, &height, nullptr);
    EXPECT_EQ(textWidth, int32(width));
    PFont* reference = fManager->DefaultFont();
    EXPECT_EQ(width, Measure("Kick.wav", reference));
    reference->Release();
}

TEST_F(FontTextTest, FontForPixelSizeFindsTheLargestFittingSize)
{
    struct Case {
        const char* text;
        float maxWidth, pixelHeight;
    };
    // In these cases either the height or the width sets the limit: "Hi" has plenty of width but
    // 12 pixels of height, while "Narrow" has height to spare.
    const Case cases[] = {
        {"Kick", 400, 30}, {"A long sample name.wav", 120, 30}, {"Hi", 1000, 12}, {"Narrow", 60, 80},
    };
    for (const Case& c : cases) {
        PFont* font = fManager->FontForPixelSize(c.text, c.maxWidth, c.pixelHeight, nullptr, 0);
        ASSERT_NE(font, nullptr);
        float width = 0, height = 0;
        fManager->MeasureText(c.text, int32(std::strlen(c.text)), font, &width, &height);
        EXPECT_LE(width, c.maxWidth) << c.text;
        EXPECT_LE(height, c.pixelHeight) << c.text;
        // A null name means "system", the name that the search above also used, so this is the
        // same font one size larger.
        PFont* larger = fManager->GetFont(nullptr, 0, font->Size() + 1, 0);
        fManager->MeasureText(c.text, int32(std::strlen(c.text)), larger, &width, &height);
        // A width that equals the limit is accepted as the end of the search. One size more can
        // measure the same whole-pixel width, so the larger font need not go over it.
        EXPECT_TRUE(width > c.maxWidth || height > c.pixelHeight || width == c.maxWidth) << c.text;
        larger->Release();
        font->Release();
    }
    // A name that fixes the size ends the search at once with that size.
    PFont* fixed = fManager->FontForPixelSize("Kick", 1000, 200, "system+2", 0);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Size(), 14);
    fixed->Release();
}

TEST_F(FontTextTest, ThreadsMeasureAndShareFontsTogether)
{
    const std::string names[] = {"Kick 01.wav", "Snare \xE2\x99\xAF.aif", "Hat_open.flac", "Pad 3.mid"};
    // The expected widths are measured on one thread before the others start, so that a wrong
    // result from a race cannot end up in the expected values.
    std::vector<float> expected;
    int32 height = 0;
    {
        PFont* font = fManager->GetFont("system", 0, 13, 0);
        height = font->GetHeight(nullptr, nullptr, nullptr);
        for (const std::string& name : names)
            expected.push_back(Measure(name, font));
        // With this release nobody holds the font any more, so the threads begin by making it
        // again.
        font->Release();
    }
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock. They are read after the
    // join.
    std::vector<int32> mismatches(4, 0);
    for (int32 t = 0; t < 4; ++t) {
        // The index is captured by value, because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&, t] {
            for (int32 round = 0; round < 200; ++round) {
                PFont* font = fManager->GetFont("system", 0, 13, 0);
                mismatches[size_t(t)] += font->GetHeight(nullptr, nullptr, nullptr) != height;
                for (size_t i = 0; i < expected.size(); ++i) {
                    float width = 0;
                    fManager->MeasureText(names[i].c_str(), int32(names[i].size()), font, &width, nullptr);
                    mismatches[size_t(t)] += width != expected[i];
                }
                // MeasureText and GetFont are called without a lock taken here, but DrawText needs
                // the faces held. Each thread has a bitmap of its own, so only the manager and its
                // cache are shared.
                if (fManager->LockFaces()) {
                    PBitmap bitmap(PRect(0, 0, 100, 20), 4);
                    // The fixed length 12 is longer than "Pad 3.mid" with its 9 bytes. Drawing
                    // ends at the zero byte that c_str puts after the text, so it does not read
                    // further.
                    fManager->DrawText(names[size_t(round) % 4].c_str(), 12, font, 100, 20, 0xFFFFFFFF,
                        &bitmap, 0, 0);
                    fManager->UnlockFaces();
                }
                font->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int32>(4, 0));
    // Every request in the threads was matched by a release, so no font may be left in the
    // manager's list.
    EXPECT_EQ(fManager->CountFonts(), 0);
}

// No one else holds the font: each release may drop the last reference while another
// thread takes the font from the manager's list, and the font must be freed exactly once.
TEST_F(FontTextTest, FontsTakenAndGivenBackAtOnceByManyThreadsAreFreedOnce)
{
    std::vector<std::thread> threads;
    // All threads add to this one counter, so it has to be atomic, unlike the separate counters of
    // the test before.
    std::atomic<int32> missing{0};
    for (int32 t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // The many short rounds do nothing between taking and releasing, which makes it likely
            // that one thread drops the last reference just as another asks for the font.
            for (int32 round = 0; round < 20000; ++round) {
                PFont* font = fManager->GetFont("system", 0, 13, 0);
                if (font == nullptr) {
                    missing++;
                    // A null font is counted and must not be released, so the round ends here.
                    continue;
                }
                font->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(missing.load(), 0);
    // A count other than 0 would mean a font that was left in the list after its last release.
    EXPECT_EQ(fManager->CountFonts(), 0);
}

} // namespace
