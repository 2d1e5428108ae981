// FontManager: the process-wide font registry. It owns FreeType, every opened face, the
// names registered for families and files, the live fonts and the glyph cache; it turns
// font requests into shared PFonts and measures and draws text.
//
// Locks: fFaceLock guards FreeType, the faces (fFaces, fSymbolFace, fDefaultFace and the
// script fallback face), the
// registrations and the glyph cache; fFontListLock guards fFonts. The face lock is always
// taken first. Both are recursive and never bound to a thread. The six cached fonts, their
// tags and the height caches are read and written without a lock (the main thread sets
// them up before other threads draw).
#pragma once

#include <memory>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "draw/PFont.h"

typedef struct FT_LibraryRec_* FT_Library;
class GlyphCache;
class PBitmap;
class RichText;

struct FaceRecord {
    PString family;
    PString styleName;
    uint32 style = 0;
    FT_Face face = nullptr; // owned: closed by the manager's destructor
    PString path;           // empty for built-in faces
};

struct FontRegistration {
    PString name;
    PString family;
    PString path;
};

class FontManager {
public:
    static constexpr int32 kBaseFontSize = 12;
    using LibraryInit = int (*)(FT_Library*);

    // initLibrary: how FreeType is started (FT_Init_FreeType when null). When it fails the
    // manager has no faces and hands out no fonts.
    explicit FontManager(LibraryInit initLibrary = nullptr);
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;
    ~FontManager();

    // The singleton, made on first call. Create and Destroy count uses of it.
    static FontManager* Get();
    // The singleton when it exists, else null; never creates it.
    static FontManager* Exists();
    static FontManager* Create();
    static void Destroy();

    void LoadBuiltinFont();
    void RegisterFont(const char* name, const char* spec);
    void SetFontSizeDelta(int32 delta, int32 factor);
    void SetScale(int32 factor, int32 delta);
    void SetLineSpacing(int32 pixels) { fLineSpacing = pixels; }
    void SetDefaultFaceFile(const char* path);
    int32 BaseSize() const { return kBaseFontSize + fSizeDelta; }
    int32 SizeDelta() const { return fSizeDelta; }
    int32 ScaleFactor() const { return fScaleFactor; }
    static float UIScaleFactor();

    // name: "system" forms, a family or a registered name; null means "system". size 0
    // is the base size; a negative size asks for a face extent of -size pixels.
    PFont* GetFont(const char* name, uint32 style, float size, int32 rotation);
    PFont* GetRelativeFont(int32 pixels, const char* name, uint32 style);
    PFont* DefaultFont();
    PFont* BoldFont();
    PFont* MediumFont();
    PFont* SmallFont();
    PFont* SmallBoldFont();
    PFont* ReducedFont();

    void GetMetrics(PFont* font, int32* ascent, int32* descent, int32* leading);
    void MeasureText(const char* text, int32 length, PFont* font, float* width, float* height);
    // The caller holds the face lock (LockFaces). x, y: the top-left corner of the text's
    // line box; the baseline lies at y + ascent. colour: an ARGB value.
    void DrawText(const char* text, int32 length, PFont* font, float boxWidth, float boxHeight,
        uint32 colour, PBitmap* bitmap, float x, float y);
    void SetPixelSize(FT_Face face, int32 width, int32 height);

    int32 TextWidth(const char* text, float* width, float* height, PFont* font);
    // The width of the text in the default font.
    float TextWidth(const char* text);
    float LineHeight(float* topInset, PFont* font);
    float TextHeight(PFont* font);
    float TextHeightWithLeading(PFont* font);
    float LineHeightAndAHalf();
    // The largest font of the name and style whose text fits the width and the height.
    PFont* FontForPixelSize(const char* text, float maxWidth, float pixelHeight,
        const char* name, uint32 style);
    float PointsForPixels(float pixels) const { return pixels * 72 / float(fResolution); }
    // Grows or shrinks the text's font a point at a time until the text just fits; the
    // text keeps the font found, and the caller gets one reference to it.
    PFont* FitText(RichText& text, float maxWidth, float maxHeight);

    // True for the names whose size is fixed ("system-6" to "system+36").
    static bool NameFixesSize(const char* name);

    FaceRecord* FindFace(const char* name, uint32 style);
    FaceRecord* LoadFontFile(const char* path);
    FaceRecord* LoadFontFiles(const char* folder, const char* pattern);
    FaceRecord* FindFaceRecord(FT_Face face);
    const char* ChordFontFamily();
    int32 CountFaces();
    const FontRegistration* FindRegistration(const char* name);

    // Drops a font whose count reached 0 from the list (its releaser then deletes it).
    void Unregister(PFont* font);
    int32 CountFonts();

    // Locks the face lock for a drawing pass; false when it is bound to another thread,
    // and then nothing may be drawn. The caller unlocks with UnlockFaces.
    bool LockFaces();
    void UnlockFaces();
    PMutex* FaceLock() { return &fFaceLock; }

    GlyphCache* Glyphs() { return fGlyphCache.get(); }
    FT_Library Library() const { return fLibrary; }
    // The symbol face, opened on first need (under the face lock).
    FT_Face SymbolFace();
    // The system's face for the scripts the embedded faces lack (CJK), opened on first need
    // (under the face lock); null when the system has none.
    FT_Face ScriptFallbackFace();

private:
    struct CachedFont {
        PFont* font = nullptr; // one reference of the manager's
        int32 tag = 0;         // the size delta it was made with
    };

    FaceRecord* findFace(const char* name, uint32 style, bool mayFallBack);
    FaceRecord* findInFamily(const PString& family, uint32 style);
    FaceRecord* openFace(FT_Face face, uint32 style, const char* path);
    FontRegistration* registration(const char* name);
    PFont* cachedFont(CachedFont& slot, const char* name, uint32 style, float size);
    void releaseCachedFonts();
    void sizeFace(FT_Face face, float width, float size);
    int32 loadFlags(FT_Face face) const;
    uint32 glyphIndexWithFallback(FT_Face fontFace, uint32 code, float width, float size,
        FT_Face* glyphFace);

    bool fBuiltinLoaded = false;
    int32 fRawDelta = 0;
    int32 fScaleFactor = 1;
    int32 fSizeDelta = 0;
    int32 fLineSpacing = 0;
    float fTextHeightCache = 0;
    float fLineHeightCache = 0;
    float fTopInsetCache = 0;
    PString fDefaultFacePath;
    CachedFont fDefaultFont;
    CachedFont fBoldFont;
    CachedFont fMediumFont;
    CachedFont fSmallFont;
    CachedFont fSmallBoldFont;
    CachedFont fReducedFont;
    PMutex fFaceLock;
    TList<PFont*> fFonts; // not owning
    PMutex fFontListLock;
    FT_Library fLibrary = nullptr;
    std::unique_ptr<GlyphCache> fGlyphCache;
    FT_Face fSymbolFace = nullptr;
    FT_Face fDefaultFace = nullptr;
    FT_Face fScriptFallbackFace = nullptr;
    bool fScriptFallbackLooked = false;
    TObjectList<FaceRecord*> fFaces;
    TObjectList<FontRegistration*> fRegistrations;
    int32 fResolution = 72;
};

// A size relative to the base UI size (12 plus the user's size delta).
float UIScale(float relative);
