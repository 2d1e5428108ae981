// FontManager: font requests and their name forms, the shared font list, the cached
// interface fonts and the size delta and scale that all sizes follow.
#include "draw/FontManager.h"

#include <cmath>
#include <cstring>

namespace {

struct NameForm {
    const char* name;
    float size;        // replaces the requested size; 0 keeps it
    uint32 searchAdds; // style bits that only steer the face search
    uint32 storedAdds; // style bits kept in the font's own style
};

// Every form selects the family "system". The numbered forms are absolute sizes that
// ignore the size delta.
const NameForm kNameForms[] = {
    {"system-6", 6, 0, 0},
    {"system-5", 7, 0, 0},
    {"system-4", 8, 0, 0},
    {"system-3", 9, 0, 0},
    {"system-2", 10, 0, 0},
    {"system-1", 11, 0, 0},
    {"system+0", 12, 0, 0},
    {"system+1", 13, 0, 0},
    {"system+2", 14, 0, 0},
    {"system+3", 15, 0, 0},
    {"system+4", 16, 0, 0},
    {"system+5", 17, 0, 0},
    {"system+6", 18, 0, 0},
    {"system+7", 19, 0, 0},
    {"system+8", 20, 0, 0},
    {"system+10", 22, 0, 0},
    {"system+12", 24, 0, 0},
    {"system+16", 28, 0, 0},
    {"system+20", 32, 0, 0},
    {"system+24", 36, 0, 0},
    {"system+36", 48, 0, 0},
    {"system", 0, 0, 0},
    {"systemcond", 0, P_FONT_CONDENSED, 0},
    {"systemnonaa", 0, P_FONT_NO_ANTIALIAS, P_FONT_NO_ANTIALIAS},
    {"systembold", 0, P_FONT_BOLD, 0},
    {"systemmedium", 0, P_FONT_MEDIUM, 0},
    {"systemfixed", 0, 0, 0},
};

// Only whole names match. "system+9" is not in the table, so the result is null and GetFont treats
// the string as a family name.
const NameForm* findNameForm(const char* name)
{
    if (std::strncmp(name, "system", 6) != 0)
        return nullptr;
    for (const NameForm& form : kNameForms) {
        if (std::strcmp(form.name, name) == 0)
            return &form;
    }
    return nullptr;
}

} // namespace

// FontForPixelSize asks this before it searches for a size: with such a name each size yields the
// same font, and its growing loop might never end.
bool FontManager::NameFixesSize(const char* name)
{
    const NameForm* form = name != nullptr ? findNameForm(name) : nullptr;
    return form != nullptr && form->size != 0;
}

PFont* FontManager::GetFont(const char* name, uint32 style, float size, int32 rotation)
{
    // Held from the list lookup to the add, so two threads cannot both miss the list and add the
    // same font twice. It is taken before the list lock, as the lock order demands.
    PMutexLocker locker(&fFaceLock);
    if (size == 0)
        size = float(kBaseFontSize + fSizeDelta);
    const char* text = name != nullptr ? name : "system";

    const char* family = text;
    uint32 searchStyle = style;
    uint32 storedStyle = style;
    if (const NameForm* form = findNameForm(text)) {
        family = "system";
        if (form->size != 0)
            size = form->size;
        searchStyle |= form->searchAdds;
        storedStyle |= form->storedAdds;
    }

    float width = 0;
    // Condensed wins over half width when both are set. Size 12 gives 9 for condensed (9.5
    // floored) and 6 for half width (6.5 floored); 0 means the natural width.
    if (searchStyle & P_FONT_CONDENSED)
        width = std::floor(size * 0.75f + 0.5f);
    else if (searchStyle & P_FONT_HALF_WIDTH)
        width = std::floor((size + 1) * 0.5f);

    {
        PMutexLocker listLocker(&fFontListLock);
        // A font is shared only when all its properties match, including the name as it was asked
        // for. RetainIfHeld refuses a font whose count has reached 0 but which Unregister has not
        // yet removed.
        for (PFont* font : fFonts) {
            if (font->Style() == storedStyle && font->Size() == size && font->Width() == width
                && font->Rotation() == rotation && font->SizeDelta() == fSizeDelta
                && font->Name() == text && font->RetainIfHeld())
                return font;
        }
    }

    const FaceRecord* record = findFace(family, searchStyle, true);
    if (record == nullptr)
        return nullptr;
    // The font keeps storedStyle, not the style searched for: "systembold" gets a bold face but
    // reports only the style the caller passed.
    auto* font = new PFont(text, storedStyle, size, width, rotation, record->face, fSizeDelta, this);
    PMutexLocker listLocker(&fFontListLock);
    fFonts.Add(font);
    return font;
}

// Negating the pixels selects the face extent form, so 14 becomes size -14. Zero still means the
// base size.
PFont* FontManager::GetRelativeFont(int32 pixels, const char* name, uint32 style)
{
    return GetFont(name, style, float(-pixels), 0);
}

void FontManager::Unregister(PFont* font)
{
    PMutexLocker locker(&fFontListLock);
    const int32 index = fFonts.IndexOf(font);
    if (index >= 0)
        fFonts.RemoveItemAt(index);
}

int32 FontManager::CountFonts()
{
    PMutexLocker locker(&fFontListLock);
    return fFonts.Count();
}

// The slot keeps one reference and the caller gets another to release. A changed size delta
// refills the slot, and a failed request leaves it empty, so the next call tries again.
PFont* FontManager::cachedFont(CachedFont& slot, const char* name, uint32 style, float size)
{
    if (slot.font == nullptr || slot.tag != fSizeDelta) {
        PFont* font = GetFont(name, style, size, 0);
        if (slot.font != nullptr)
            slot.font->Release();
        slot.font = font;
        slot.tag = fSizeDelta;
    }
    return slot.font != nullptr ? slot.font->Retain() : nullptr;
}

PFont* FontManager::DefaultFont()
{
    return cachedFont(fDefaultFont, nullptr, 0, 0);
}

PFont* FontManager::BoldFont()
{
    return cachedFont(fBoldFont, "systembold", 0, 0);
}

PFont* FontManager::MediumFont()
{
    return cachedFont(fMediumFont, "systemmedium", 0, 0);
}

// A face extent of four pixels less than the default line height.
PFont* FontManager::SmallFont()
{
    const float lineHeight = LineHeight(nullptr, nullptr);
    return cachedFont(fSmallFont, nullptr, 0, -std::trunc(lineHeight - 4));
}

PFont* FontManager::SmallBoldFont()
{
    const float lineHeight = LineHeight(nullptr, nullptr);
    return cachedFont(fSmallBoldFont, nullptr, P_FONT_MEDIUM, -std::trunc(lineHeight - 4));
}

PFont* FontManager::ReducedFont()
{
    // With a base size of 12 this is 10.32, cut to 10.
    return cachedFont(fReducedFont, nullptr, 0, std::trunc(float(kBaseFontSize + fSizeDelta) * 0.86f));
}

void FontManager::releaseCachedFonts()
{
    for (CachedFont* slot : {&fDefaultFont, &fBoldFont, &fMediumFont, &fSmallFont, &fSmallBoldFont,
             &fReducedFont}) {
        if (slot->font != nullptr)
            slot->font->Release();
        slot->font = nullptr;
        slot->tag = 0;
    }
}

// A delta below -99 or a factor below 1 leaves that setting as it is, so either one can be changed
// alone.
void FontManager::SetFontSizeDelta(int32 delta, int32 factor)
{
    if (delta >= -99) {
        fRawDelta = delta;
        fSizeDelta = delta;
    }
    if (factor > 0)
        fScaleFactor = factor;
    // The factor is applied to the raw delta, never to a value already scaled. Delta 1 and factor
    // 2 give 2 * 13 - 12 = 14, a base size of 26.
    if (factor > 1)
        fSizeDelta = factor * (fRawDelta + kBaseFontSize) - kBaseFontSize;
}

void FontManager::SetScale(int32 factor, int32 delta)
{
    PMutexLocker locker(&fFaceLock);
    if (factor != fScaleFactor || delta >= -99) {
        // This has to run before the fields change, since Rescale takes the old factor beside the
        // new one.
        PMutexLocker listLocker(&fFontListLock);
        for (PFont* font : fFonts)
            font->Rescale(fScaleFactor, factor, delta);
    }
    if (delta >= -99) {
        fRawDelta = delta;
        fSizeDelta = delta;
    } else {
        // SetFontSizeDelta recomputes the delta only for factors above 1, so a return to factor 1
        // needs the unscaled value put back here.
        fSizeDelta = fRawDelta;
    }
    SetFontSizeDelta(-100, factor);
    for (CachedFont* slot : {&fDefaultFont, &fBoldFont, &fMediumFont, &fSmallFont, &fSmallBoldFont,
             &fReducedFont})
        slot->tag = 0;
    fTextHeightCache = 0;
    fLineHeightCache = 0;
}

float FontManager::UIScaleFactor()
{
    // Exists rather than Get, so asking for the scale never creates a manager. A size delta of 6
    // gives 18 / 12 = 1.5.
    const FontManager* manager = Exists();
    return manager != nullptr ? float(manager->BaseSize()) / float(kBaseFontSize) : 1.0f;
}

float UIScale(float relative)
{
    const FontManager* manager = FontManager::Exists();
    const int32 base = manager != nullptr ? manager->BaseSize() : FontManager::kBaseFontSize;
    if (relative == 1.0f)
        return float(base);
    return std::floor(float(base) * relative + 0.5f);
}
