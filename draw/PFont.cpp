// PFont: reference counting, lazily computed metrics, rescaling and style markup.
#include "draw/PFont.h"

#include <cmath>

#include "core/PMutex.h"
#include "core/ReferenceCount.h"
#include "draw/FontManager.h"

// The count starts at 1, which is the reference of whoever created the font. Metrics start at -1
// and wait for their first use.
PFont::PFont(const char* name, uint32 style, float size, float width, int32 rotation,
    FT_Face face, int32 sizeDelta, FontManager* manager)
    : fFace(face),
      fName(name),
      fStyle(style),
      fRotation(rotation),
      fSizeDelta(sizeDelta),
      fWidth(width),
      fSize(size),
      fManager(manager)
{
}

// A font without a manager has no face lock, so the lockers in the metric getters are given null.
PMutex* PFont::faceLock() const
{
    return fManager != nullptr ? fManager->FaceLock() : nullptr;
}

// The caller must already own a reference or be sure that one exists; otherwise RetainIfHeld is
// the way to ask.
PFont* PFont::Retain()
{
    fRefCount.fetch_add(1);
    return this;
}

bool PFont::RetainIfHeld()
{
    return AddReferenceIfHeld(fRefCount);
}

void PFont::Release()
{
    // The call returns the count before the subtraction, so exactly one thread sees 1 and goes on
    // to delete.
    if (fRefCount.fetch_sub(1) != 1)
        return;
    // Nothing can take the font back now: the manager's list hands out only fonts that
    // someone still holds.
    if (fManager != nullptr)
        fManager->Unregister(this);
    // Comes after Unregister, so the manager's list never points at freed memory.
    delete this;
}

// Under the face lock, which also guards the metrics against a rescale.
void PFont::computeMetrics()
{
    // The ascent doubles as the marker for computed metrics; Rescale sets it back to -1.
    if (fAscent >= 0)
        return;
    int32 ascent = 0;
    int32 descent = 0;
    int32 leading = 0;
    if (fManager != nullptr)
        fManager->GetMetrics(this, &ascent, &descent, &leading);
    fDescent = descent;
    // Leading is at least 2, so even a font without a manager, whose other metrics are 0, has a
    // height of 2.
    fLeading = leading < 2 ? 2 : leading;
    fAscent = ascent;
}

int32 PFont::Ascent()
{
    // Held until the value has been read, so a rescale cannot reset the metrics between computing
    // and returning them.
    PMutexLocker locker(faceLock());
    computeMetrics();
    return fAscent;
}

int32 PFont::Descent()
{
    PMutexLocker locker(faceLock());
    computeMetrics();
    return fDescent;
}

int32 PFont::GetHeight(int32* ascent, int32* negativeDescent, int32* leading)
{
    PMutexLocker locker(faceLock());
    computeMetrics();
    if (ascent != nullptr)
        *ascent = fAscent;
    if (negativeDescent != nullptr)
        *negativeDescent = -fDescent;
    if (leading != nullptr)
        *leading = fLeading;
    // Adds the positive descent although the output is negated: 12, 3 and 2 deliver -3 and return
    // 17.
    return fAscent + fDescent + fLeading;
}

void PFont::Rescale(int32 oldFactor, int32 newFactor, int32 delta)
{
    if (oldFactor != newFactor && oldFactor > 0) {
        // Going from factor 2 to 3 turns size 12 into 18, and the width keeps its proportion.
        const float ratio = float(newFactor) / float(oldFactor);
        fSize *= ratio;
        fWidth *= ratio;
    } else if (oldFactor == newFactor && delta >= -99) {
        // The new base size, 12 + delta, scaled by the factor.
        const float newSize = float((delta + FontManager::kBaseFontSize) * newFactor);
        // Must run before fSize is replaced, since it needs the old proportion of width to size; a
        // size of 0 has none.
        if (fSize != 0)
            fWidth = fWidth / fSize * newSize;
        fSize = newSize;
    }
    fAscent = -1;
    fDescent = -1;
    fLeading = -1;
}

void StyleMarkupTags(uint32 style, PString& opening, PString& closing)
{
    struct Tag {
        uint32 flag;
        const char* open;
        const char* close;
    };
    // The table order fixes the tag order: bold with underline gives [b][u] and [/b][/u]. Flags
    // without an entry, such as half width, produce no tag.
    static const Tag kTags[] = {
        {P_FONT_BOLD, "[b]", "[/b]"},
        {P_FONT_ITALIC, "[i]", "[/i]"},
        {P_FONT_MEDIUM, "[m]", "[/m]"},
        {P_FONT_BLACK, "[k]", "[/k]"},
        {P_FONT_LIGHT, "[l]", "[/l]"},
        {P_FONT_CONDENSED, "[n]", "[/n]"},
        {P_FONT_UNDERLINE, "[u]", "[/u]"},
        {P_FONT_THIN, "[t]", "[/t]"},
    };
    opening.SetTo("");
    closing.SetTo("");
    for (const Tag& tag : kTags) {
        if ((style & tag.flag) == 0)
            continue;
        opening.Append(tag.open);
        closing.Append(tag.close);
    }
}
