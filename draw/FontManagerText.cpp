// FontManager: face sizing, metrics, measuring and drawing text through the glyph cache,
// with the symbol face, the default face and the system's script face standing in, glyph by
// glyph, for characters a face lacks; line and text heights.
#include "draw/FontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "draw/FontUTF8.h"
#include "draw/GlyphCache.h"
#include "draw/PBitmap.h"

namespace {

constexpr int32 kMusicFlatSign = 0x266D;

// Calls back with each code point of the text, tabs read as spaces; stops at the
// length, at a zero byte or at a sequence cut short.
template <typename Visit>
void forEachCodePoint(const char* text, int32 length, Visit visit)
{
    const char* end = text + length;
    for (const char* p = text; p < end && *p != 0;) {
        // DecodeUTF8 moves p past the sequence it reads, which is why the loop has no step of its
        // own. A negative result marks a sequence cut short.
        int32 code = DecodeUTF8(&p, end);
        if (code < 0)
            return;
        visit(code == '\t' ? int32(' ') : code);
    }
}

} // namespace

// Errors are ignored: a face that cannot take the size keeps its previous one.
void FontManager::sizeFace(FT_Face face, float width, float size)
{
    // FreeType takes sizes in 1/64 point, so 12 becomes 768, and at a resolution of 72 a point is
    // a pixel. A width of 0 makes it use the height for both directions.
    if (size >= 0) {
        FT_Set_Char_Size(face, FT_F26Dot6(std::trunc(width * 64)), FT_F26Dot6(std::trunc(size * 64)),
            FT_UInt(fResolution), FT_UInt(fResolution));
        return;
    }
    // A real-dimension request scales the face so that ascender to descender fills the height:
    // size -14 becomes 14 * 64 = 896. GetFont derives the width from the same negative size, so
    // its sign is turned as well.
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.width = FT_Long(-std::trunc(width)) * 64;
    request.height = FT_Long(-std::trunc(size)) * 64;
    FT_Request_Size(face, &request);
}

void FontManager::SetPixelSize(FT_Face face, int32 width, int32 height)
{
    PMutexLocker locker(&fFaceLock);
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.width = FT_Long(width) * 64;
    request.height = FT_Long(height) * 64;
    FT_Request_Size(face, &request);
}

void FontManager::GetMetrics(PFont* font, int32* ascent, int32* descent, int32* leading)
{
    int32 values[3] = {0, 0, 0};
    if (font != nullptr && font->Face() != nullptr) {
        PMutexLocker locker(&fFaceLock);
        FT_Face face = font->Face();
        // Fonts of different sizes can share one FT_Face, so the size must be set again, under the
        // lock, before the metrics are read.
        sizeFace(face, font->Width(), font->Size());
        const FT_Size_Metrics& metrics = face->size->metrics;
        values[0] = int32(metrics.ascender >> 6);
        // The descender is negative below the baseline and the shift rounds down, so -200 becomes
        // -4 and the descent is 4, rounded up to a whole pixel.
        values[1] = int32(-(metrics.descender >> 6));
        // What the line height leaves after ascent and descent: 1152 - 192 - 896 = 64, one pixel
        // of leading. A negative gap counts as 0.
        const FT_Pos gap = metrics.height + metrics.descender - metrics.ascender;
        values[2] = gap < 0 ? 0 : int32(gap >> 6);
    }
    if (ascent != nullptr)
        *ascent = values[0];
    if (descent != nullptr)
        *descent = values[1];
    if (leading != nullptr)
        *leading = values[2];
}

// Sums whole-pixel advances for the width. The height comes from the face's metrics and not from
// the characters, so a null or empty text still has a height as long as the font has a face.
void FontManager::MeasureText(const char* text, int32 length, PFont* font, float* width,
    float* height)
{
    float textWidth = 0;
    float textHeight = 0;
    if (font != nullptr && font->Face() != nullptr) {
        PMutexLocker locker(&fFaceLock);
        FT_Face face = font->Face();
        const float fontWidth = font->Width();
        const float fontSize = font->Size();
        sizeFace(face, fontWidth, fontSize);
        if (text != nullptr && length > 0) {
            forEachCodePoint(text, length, [&](int32 code) {
                // Three sources are tried, the cheapest first: the record of a drawn glyph, an
                // advance measured earlier, and a load from FreeType whose result is then stored.
                // The cache key is the font's own face even when a fallback face supplies the
                // glyph.
                if (const GlyphRecord* record = fGlyphCache->FindRecord(face, fontWidth, fontSize, code)) {
                    textWidth += record->advanceX;
                    return;
                }
                int32 advance = 0;
                if (fGlyphCache->FindMeasuredAdvance(face, fontWidth, fontSize, code, &advance)) {
                    textWidth += float(advance);
                    return;
                }
                // The faces drawing takes the glyph from, so that measured and drawn widths agree.
                FT_Face glyphFace = face;
                const FT_UInt index = glyphIndexWithFallback(face, uint32(code), fontWidth, fontSize, &glyphFace);
                // A glyph that cannot be loaded adds no width, just as DrawText does not move the
                // pen for it.
                if (FT_Load_Glyph(glyphFace, index, loadFlags(glyphFace)) != 0)
                    return;
                advance = int32(glyphFace->glyph->advance.x >> 6);
                fGlyphCache->AddMeasuredAdvance(face, fontWidth, fontSize, code, advance);
                textWidth += float(advance);
            });
        }
        textHeight = float(face->size->metrics.height >> 6);
    }
    if (width != nullptr)
        *width = textWidth;
    if (height != nullptr)
        *height = textHeight;
}

// The symbol face's own hints lose thin strokes at interface sizes (the shaft of an
// arrow vanishes at 18 pixels), so its glyphs are loaded unhinted.
int32 FontManager::loadFlags(FT_Face face) const
{
    // MeasureText and DrawText must both load with these flags, since hinting can change a glyph's
    // advance.
    return face == fSymbolFace ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT;
}

// The glyph index of the code point in the font's face, else in the symbol face, else in
// the configured default face, else in the system's face for scripts the embedded faces
// lack (CJK); the face it came from is the last one tried.
uint32 FontManager::glyphIndexWithFallback(FT_Face fontFace, uint32 code, float width,
    float size, FT_Face* glyphFace)
{
    *glyphFace = fontFace;
    // Index 0 is FreeType's answer for a character the face lacks.
    FT_UInt index = FT_Get_Char_Index(fontFace, code);
    if (index != 0)
        return index;
    // The flat sign keeps its natural width in condensed fonts.
    const float fallbackWidth = code == kMusicFlatSign ? 0 : width;
    if (FT_Face symbol = SymbolFace()) {
        // The fallback faces serve fonts of all sizes, so each is sized to the current request
        // before a glyph is taken from it.
        sizeFace(symbol, fallbackWidth, size);
        index = FT_Get_Char_Index(symbol, code);
        *glyphFace = symbol;
    }
    if (index == 0 && fDefaultFace != nullptr) {
        sizeFace(fDefaultFace, fallbackWidth, size);
        index = FT_Get_Char_Index(fDefaultFace, code);
        *glyphFace = fDefaultFace;
    }
    if (index == 0) {
        // The script face becomes the source only if it has the character. Otherwise the index
        // stays 0 and glyphFace stays at the last face chosen above, so the caller gets that
        // face's missing-glyph shape.
        if (FT_Face scripts = ScriptFallbackFace(); scripts != nullptr && FT_Get_Char_Index(scripts, code) != 0) {
            sizeFace(scripts, fallbackWidth, size);
            index = FT_Get_Char_Index(scripts, code);
            *glyphFace = scripts;
        }
    }
    return index;
}

void FontManager::DrawText(const char* text, int32 length, PFont* font, float boxWidth,
    float boxHeight, uint32 colour, PBitmap* bitmap, float x, float y)
{
    if (text == nullptr || length <= 0 || font == nullptr || font->Face() == nullptr
        || bitmap == nullptr)
        return;
    // Rejects a text whose whole line box lies outside the clip; edges that just touch still count
    // as visible. boxWidth and boxHeight serve only this test and do not cut the text off.
    const PRect clip = bitmap->ClipRect();
    if (!(clip.left <= x + boxWidth && x <= clip.right && clip.top <= y + boxHeight
            && y <= clip.bottom))
        return;

    FT_Face face = font->Face();
    const float fontWidth = font->Width();
    const float fontSize = font->Size();
    bool faceSized = false;
    int32 penX = 0;
    int32 penY = 0;
    forEachCodePoint(text, length, [&](int32 code) {
        int32 left, top, advanceX, advanceY;
        if (PBitmap* view = fGlyphCache->FindGlyph(face, fontWidth, fontSize, code, &left, &top,
                &advanceX, &advanceY)) {
            const float glyphX = x + float(penX + left);
            const float glyphY = y + float(penY + top);
            PBitmap::DrawAlphaMask(*bitmap, *view,
                PRect(glyphX, glyphY, glyphX + float(view->Width()), glyphY + float(view->Height())),
                colour);
            penX += advanceX;
            penY += advanceY;
            return;
        }
        // Sizing waits for the first cache miss, so a text whose glyphs are all cached needs no
        // FreeType call here.
        if (!faceSized) {
            sizeFace(face, fontWidth, fontSize);
            faceSized = true;
        }
        FT_Face glyphFace;
        const FT_UInt index = glyphIndexWithFallback(face, uint32(code), fontWidth, fontSize, &glyphFace);
        if (FT_Load_Glyph(glyphFace, index, loadFlags(glyphFace)) != 0)
            return;
        const FT_GlyphSlot slot = glyphFace->glyph;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap& glyph = slot->bitmap;
        // Turns the height above the baseline into a distance below the top of the line box: an
        // ascender of 12 and a bitmap_top of 9 give 3. The font's own ascender is used even for a
        // fallback glyph, which keeps all glyphs on one baseline.
        top = int32(face->size->metrics.ascender >> 6) - slot->bitmap_top;
        advanceX = int32(slot->advance.x >> 6);
        advanceY = int32(slot->advance.y >> 6);
        // Done before the test for an empty bitmap, so a space is cached too and its advance is
        // found the next time.
        const uint8* pixels = fGlyphCache->AddGlyph(face, fontWidth, fontSize, code,
            slot->bitmap_left, top, advanceX, advanceY, glyph.buffer, int32(glyph.width),
            int32(glyph.rows), glyph.pitch);
        if (glyph.width > 0 && glyph.rows > 0) {
            const PRect maskBounds(0, 0, float(glyph.width), float(glyph.rows));
            PBitmap mask(maskBounds, 1, const_cast<uint8*>(pixels));
            const float glyphX = x + float(penX + slot->bitmap_left);
            const float glyphY = y + float(penY + top);
            PBitmap::DrawAlphaMask(*bitmap, mask,
                PRect(glyphX, glyphY, glyphX + float(glyph.width), glyphY + float(glyph.rows)), colour);
        }
        penX += advanceX;
        penY += advanceY;
    });
}

int32 FontManager::TextWidth(const char* text, float* width, float* height, PFont* font)
{
    // DefaultFont hands over a reference. Keeping it in own ensures that only a font fetched here
    // is released, never the caller's.
    PFont* own = font == nullptr ? DefaultFont() : nullptr;
    float textWidth = 0;
    MeasureText(text, text != nullptr ? int32(std::strlen(text)) : 0, font != nullptr ? font : own,
        &textWidth, height);
    if (own != nullptr)
        own->Release();
    if (width != nullptr)
        *width = textWidth;
    return int32(textWidth);
}

float FontManager::LineHeight(float* topInset, PFont* font)
{
    auto compute = [this](PFont* of, float* inset) {
        int32 ascent = 0;
        int32 negativeDescent = 0;
        const int32 height = of->GetHeight(&ascent, &negativeDescent, nullptr);
        // Adds 35 percent, rounded down, and the configured spacing: a height of 14 with no
        // spacing gives 14 + 4 = 18.
        const float line = float(height) + std::floor(float(height) * 0.35f) + float(fLineSpacing);
        *inset = std::floor((line - float(ascent) + float(negativeDescent)) * 0.5f);
        return line;
    };
    float inset = 0;
    float line = 0;
    if (font != nullptr) {
        line = compute(font, &inset);
    } else {
        // Zero means not measured yet, and SetScale puts it back to 0. Without a default font it
        // stays 0, so the next call tries again.
        if (fLineHeightCache == 0) {
            if (PFont* defaultFont = DefaultFont()) {
                fLineHeightCache = compute(defaultFont, &fTopInsetCache);
                defaultFont->Release();
            }
        }
        line = fLineHeightCache;
        inset = fTopInsetCache;
    }
    if (topInset != nullptr)
        *topInset = inset;
    return line;
}

float FontManager::TextHeight(PFont* font)
{
    auto compute = [this](PFont* of) {
        float height = 0;
        // The letters do not affect the result, because MeasureText takes the height from the
        // face.
        MeasureText("TgMj", 4, of, nullptr, &height);
        return height + 1;
    };
    if (font != nullptr)
        return compute(font);
    if (fTextHeightCache <= 0) {
        if (PFont* defaultFont = DefaultFont()) {
            fTextHeightCache = compute(defaultFont);
            defaultFont->Release();
        }
    }
    return fTextHeightCache;
}

float FontManager::TextHeightWithLeading(PFont* font)
{
    // Retaining the caller's font puts it on the same footing as the reference DefaultFont
    // returns, so the one Release below suits both.
    PFont* of = font != nullptr ? font->Retain() : DefaultFont();
    if (of == nullptr)
        return 0;
    int32 leading = 0;
    of->GetHeight(nullptr, nullptr, &leading);
    of->Release();
    return float(leading) + TextHeight(font);
}

float FontManager::TextWidth(const char* text)
{
    float width = 0, height = 0;
    TextWidth(text, &width, &height, nullptr);
    return width;
}

float FontManager::LineHeightAndAHalf()
{
    return std::floor(1.5f * LineHeight(nullptr, nullptr));
}

PFont* FontManager::FontForPixelSize(const char* text, float maxWidth, float pixelHeight,
    const char* name, uint32 style)
{
    float points = std::floor(pixelHeight * 72 / float(fResolution));
    // These names fix the size, so no other size can be tried.
    if (NameFixesSize(name))
        return GetFont(name, style, points, 0);

    PFont* font = GetFont(name, style, points, 0);
    if (font == nullptr)
        return nullptr;
    const int32 length = text != nullptr ? int32(std::strlen(text)) : 0;
    float width = 0;
    float height = 0;
    // Gets the new font before giving up the old one. A failed request therefore leaves font and
    // its measurements as they were, and the caller still receives exactly one reference.
    auto measureAt = [&](float size) {
        PFont* next = GetFont(name, style, size, 0);
        if (next == nullptr)
            return false;
        font->Release();
        font = next;
        MeasureText(text, length, font, &width, &height);
        return true;
    };
    MeasureText(text, length, font, &width, &height);
    if (height < pixelHeight && width < maxWidth) {
        while (width < maxWidth) {
            if (!measureAt(points + 1))
                break;
            points += 1;
            if (height >= pixelHeight)
                break;
        }
        // The last step went past a limit, so this returns to the size before it, which was
        // measured below both limits. A size that meets a limit exactly is kept.
        if (height > pixelHeight || width > maxWidth)
            measureAt(points - 1);
        return font;
    }
    // Shrinks a point at a time: a start at 20 points that measures 23 pixels against a limit of
    // 20 goes to 19, 18 and so on. It stops at 1 point even if the text is still too large.
    while ((height > pixelHeight || width > maxWidth) && points > 1) {
        if (!measureAt(points - 1))
            break;
        points -= 1;
    }
    return font;
}
