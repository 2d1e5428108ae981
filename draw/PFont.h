// PFont: a shared, reference-counted handle on one face at one size, width and style,
// with the font style flags shared by fonts, font names and rich-text markup.
#pragma once

#include <atomic>

#include "core/PString.h"
#include "core/Types.h"

typedef struct FT_FaceRec_* FT_Face;
class FontManager;
class PMutex;

// Font style flags.
enum : uint32 {
    P_FONT_BOLD = 0x001,
    P_FONT_ITALIC = 0x002,
    P_FONT_UNDERLINE = 0x004,    // carried only; nothing chooses or draws by it
    P_FONT_NO_ANTIALIAS = 0x010, // carried only; glyphs are anti-aliased all the same
    P_FONT_CONDENSED = 0x020,
    P_FONT_HALF_WIDTH = 0x040,
    P_FONT_BLACK = 0x080,
    P_FONT_MEDIUM = 0x100,
    P_FONT_LIGHT = 0x200,
    P_FONT_THIN = 0x400,
};

// Fonts are made only by FontManager::GetFont and never deleted directly: every font
// handed out carries one reference for its receiver, who gives it back with Release.
// The reference count is atomic because fonts are shared between threads; the size,
// width and metrics are read and changed under the manager's face lock (Rescale's caller
// holds it).
class PFont {
public:
    // manager: not owned; the manager that lists the font (null for a font of no list).
    // face: not owned; it belongs to one of the manager's face records.
    PFont(const char* name, uint32 style, float size, float width, int32 rotation, FT_Face face,
        int32 sizeDelta, FontManager* manager);
    PFont(const PFont&) = delete;
    PFont& operator=(const PFont&) = delete;

    PFont* Retain();
    // Takes a reference only while someone else holds one: a font whose last reference
    // is being given back is on its way out of the manager's list.
    bool RetainIfHeld();
    // At count 0 the manager drops the font from its list and the font is deleted.
    void Release();
    int32 RefCount() const { return fRefCount.load(); }

    float Size() const { return fSize; }
    float Width() const { return fWidth; }
    uint32 Style() const { return fStyle; }
    int32 Rotation() const { return fRotation; }
    int32 SizeDelta() const { return fSizeDelta; }
    const PString& Name() const { return fName; }
    FT_Face Face() const { return fFace; }

    int32 Ascent();
    // Positive: pixels below the baseline.
    int32 Descent();
    // Delivers ascent, -descent and leading (each output may be null); returns the sum
    // ascent + descent + leading.
    int32 GetHeight(int32* ascent, int32* negativeDescent, int32* leading);

    // Follows a change of the manager's scale factor or size delta (delta below -99
    // means "unchanged"); the metrics are computed again on next use.
    void Rescale(int32 oldFactor, int32 newFactor, int32 delta);

private:
    ~PFont() = default;
    PMutex* faceLock() const;
    void computeMetrics();

    FT_Face fFace;
    std::atomic<int32> fRefCount{1};
    PString fName;
    uint32 fStyle;
    int32 fRotation;
    int32 fSizeDelta;
    float fWidth;
    float fSize;
    int32 fAscent = -1;
    int32 fDescent = -1;
    int32 fLeading = -1;
    FontManager* fManager;
};

// The markup that produces a style: opening tags in a fixed order, closing tags in the
// same order (not reversed).
void StyleMarkupTags(uint32 style, PString& opening, PString& closing);
