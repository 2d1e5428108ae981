// RichText::Draw: every run of a line on one baseline; icons, registered bitmaps and
// registered elements placed where the layout put them.
#include "draw/RichText.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/RichTextObjects.h"

void RichText::Draw(PBitmap* bitmap, const PPoint& point, int32 /*mode*/)
{
    if (bitmap == nullptr)
        return;
    // Brings the layout up to date before any run is read, and passes markup or wrapped text on to
    // Layout.
    LayoutPlain();
    // The layout flag is tested rather than fHasMarkup, since wrapped text without markup also
    // goes through Layout.
    if (fMarkupLaidOut)
        drawMarkup(bitmap, point);
    else
        drawPlain(bitmap, point);
}

void RichText::drawPlain(PBitmap* bitmap, const PPoint& point)
{
    FontManager* fonts = FontManager::Get();
    // Without the lock nothing is drawn. Once it is held, the loop has no early return, so
    // UnlockFaces is always reached.
    if (!fonts->LockFaces())
        return;
    const uint32 color = resolvedTextColor();
    // Text starts on whole pixels, with fractions cut toward zero: 10.7 becomes 10.
    const float left = std::trunc(point.x);
    const float top = std::trunc(point.y);
    for (const TextRun& run : fRuns) {
        // Plain runs carry no font of their own, so the text's font serves them all.
        fonts->DrawText(fText.String() + run.offset, run.length, fFont, float(run.width),
            float(run.height), color, bitmap, left + float(run.x), top + float(run.y));
    }
    fonts->UnlockFaces();
}

void RichText::drawMarkup(PBitmap* bitmap, const PPoint& point)
{
    FontManager* fonts = FontManager::Get();
    if (!fonts->LockFaces())
        return;
    const uint32 textColor = resolvedTextColor();
    const float left = std::trunc(point.x);
    const float top = std::trunc(point.y);
    for (const TextRun& run : fRuns) {
        // 0 stands for the text's colour, so a run cannot ask for the colour value 0 itself.
        const uint32 color = run.color != 0 ? run.color : textColor;
        // Lowers smaller runs onto the shared baseline: with lineAscent 20 and ascent 12 the run's
        // top lies 8 below the line's top.
        const float baselineTop = float(run.lineAscent + run.y - run.ascent);
        switch (run.kind) {
        case RUN_TEXT:
            fonts->DrawText(fText.String() + run.offset, run.length, run.runFont,
                float(run.width), float(run.height), color, bitmap, left + float(run.x),
                top + baselineTop);
            break;
        case RUN_ICON:
            // The icon is asked for at the height of the run's font, 15 for ascent 12 and
            // negDescent -3. With no icon the space stays blank.
            if (PBitmap* icon = GetIcon(uint32(run.iconCode), color, run.ascent - run.negDescent, 0)) {
                const float x = point.x + float(run.x);
                const float y = point.y + baselineTop;
                PBitmap::BlitAlpha(*bitmap, *icon,
                    PRect(x, y, x + float(icon->Width()), y + float(icon->Height())), 1);
            }
            break;
        case RUN_BITMAP:
            // Drawn only while still registered: its owner may have let it go since the
            // layout.
            if (run.image != nullptr
                && RichTextObjects::FindBitmap(uintptr_t(run.image)) == run.image) {
                const float x = point.x + float(run.x);
                // A bitmap hangs from run.y itself, without the baseline shift that text and icons
                // get.
                const float y = point.y + float(run.y);
                PBitmap::BlitAlpha(*bitmap, *run.image,
                    PRect(x, y, x + float(run.image->Width()), y + float(run.image->Height())), 1);
            }
            break;
        case RUN_ELEMENT: {
            RichTextElementCalls calls;
            // The lookup needs only the address, so the element is not touched unless it is still
            // registered. This break leaves the switch alone, and the remaining runs are still
            // drawn.
            if (run.element == nullptr
                || RichTextObjects::FindElement(uintptr_t(run.element), &calls) != run.element)
                break;
            const int32 descent = -run.negDescent;
            // Measured from the baseline, with lineAscent added below. For y 0, height 20, ascent
            // 12, negDescent -3 and lineAscent 20, bottom alignment gives -17 and a top of 3, so
            // the element ends at 23 with the text's descent. Centring gives -15 and a top of 5.
            const int32 elementTop = run.elementAlign < 0
                ? run.y - run.height - run.negDescent
                : run.y - run.ascent + ((run.ascent + descent) >> 1) - (run.height >> 1);
            // An element is only moved to its place here; nothing of it is drawn into the bitmap.
            calls.moveTo(run.element,
                PPoint(float(run.x) + point.x, float(elementTop + run.lineAscent) + point.y),
                true);
            break;
        }
        // Tab stops and moves to a tab affect positions only and leave no pixels.
        default:
            break;
        }
    }
    fonts->UnlockFaces();
}
