// UIButton's measuring: the face rectangle, the label position and the element's limits
// and preferred size, by kind.
#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "ui/widgets/UIButton.h"

namespace {

// The font the label is measured in; one reference for the caller.
PFont* labelFont(RichText& layout)
{
    // Retained so that both paths hand over a reference, which the caller must release.
    if (layout.Font() != nullptr)
        return layout.Font()->Retain();
    FontManager* fonts = FontManager::Exists();
    return fonts != nullptr ? fonts->GetFont("system", 0, 0, 0) : nullptr;
}

// Stays all zero when the font or the font manager is missing, so measuring goes on with no text
// height.
struct FontMetrics {
    int32 ascent = 0;
    float height = 0;     // ascent + descent + leading
    float lineHeight = 0;
    float baseline = 0;   // the offset LineHeight reports
};

FontMetrics measureFont(PFont* font)
{
    FontMetrics metrics;
    FontManager* fonts = FontManager::Exists();
    if (font == nullptr || fonts == nullptr)
        return metrics;
    int32 negativeDescent = 0;
    int32 leading = 0;
    metrics.height = float(font->GetHeight(&metrics.ascent, &negativeDescent, &leading));
    metrics.lineHeight = fonts->LineHeight(&metrics.baseline, font);
    return metrics;
}

// A null layout measures 0 by 0, so callers can pass the optional second layout unchecked.
void layoutSize(RichText* layout, float* width, float* height)
{
    int32 w = 0;
    int32 h = 0;
    if (layout != nullptr)
        layout->Size(&w, &h);
    *width = float(w);
    *height = float(h);
}

} // namespace

// Measures in order: font, face position, label, content size by kind, then limits and preferred
// size. Call it again after a change of label, font, icon, kind or padding, as the results are
// stored in fields.
void UIButton::ResetPreferredSize()
{
    PFont* font = labelFont(*fLabelLayout);
    const FontMetrics metrics = measureFont(font);
    // Only the copied numbers are used from here on, so the reference can go at once.
    if (font != nullptr)
        font->Release();
    const float h = metrics.height;
    const float line = metrics.lineHeight;

    // The face inside the frame.
    float faceLeft = 0;
    float faceTop = 0;
    float faceSize = 0; // width and height of the check boxes' square
    float captionWidth = 0;
    float captionHeight = 0;
    if (fSecondLayout != nullptr)
        layoutSize(fSecondLayout.get(), &captionWidth, &captionHeight);
    // The room left of the face: the caption plus a gap of 10, but at least fMinCaptionWidth. A
    // caption 40 wide gives 50, or 60 with a minimum of 60. Without a second layout the minimum
    // alone counts, and a negative one gives 0.
    const auto captionColumn = [&]() {
        if (fSecondLayout == nullptr)
            return std::max(fMinCaptionWidth, 0.0f);
        float left = fCaption.IsEmpty() ? 0 : captionWidth + 10;
        if (fMinCaptionWidth > 0 && fMinCaptionWidth > left)
            left = fMinCaptionWidth;
        return left;
    };
    switch (fKind) {
    case BUTTON_KIND_CHECK_BOX:
    case BUTTON_KIND_RADIO:
        // The square is a little taller than the font and centred in the line: a height of 15
        // gives 17, and in a line of 20 its top is floor(1.5) = 1.
        faceSize = std::floor(h + 2);
        faceLeft = std::max(fMinCaptionWidth, 0.0f) + 1;
        faceTop = std::floor((line - faceSize) / 2);
        break;
    case BUTTON_KIND_LABELLED_CHECK_BOX:
        faceSize = std::floor(h + 2);
        faceLeft = captionColumn();
        faceTop = fSecondLayout != nullptr ? std::floor((line - faceSize) / 2) : 0;
        break;
    case BUTTON_KIND_POPUP:
    case BUTTON_KIND_VALUE_FIELD:
        faceLeft = captionColumn();
        break;
    default:
        break;
    }
    fFaceLeft = faceLeft;
    fFaceTop = faceTop;
    fFaceWidth = fFaceHeight = faceSize;

    // The full label must be put back before measuring, or the button would be sized for its
    // shortened text and could not grow back.
    if (fLabelShortened) {
        fLabelLayout->SetText(fLabel.String());
        fLabelShortened = false;
    }
    float tw = 0;
    float th = 0;
    layoutSize(fLabelLayout.get(), &tw, &th);
    fLabelWidth = tw;
    fLabelHeight = th;

    // The content size.
    float w = 0;
    float h2 = 0;
    // Drops bit 0x80, so the comparisons with kind7 hold whether or not it is set.
    const int32 kind7 = fKind & 0x7F;
    // Icon and the gap beside it, for the kinds with an icon next to the label.
    const float iconWidth = (fNormalBitmap != nullptr ? float(fNormalBitmap->Width()) : 0) + 6;
    if (fKind == BUTTON_KIND_CHECK_BOX || fKind == BUTTON_KIND_RADIO) {
        // Leaves room for the square: with a font height of 15 the label starts at 22, while the
        // square spans 1 to 18 when there is no caption minimum.
        fLabelX = std::floor(1.5f * h);
        fLabelY = metrics.baseline;
        // Without a label the width ends just past the square.
        w = (tw > 0 ? fLabelX + tw : fFaceLeft + fFaceWidth) + 1;
        h2 = std::max(fLabelY + th + 3, line);
    } else if (fKind == BUTTON_KIND_LABELLED_CHECK_BOX) {
        fLabelX = 1;
        if (fSecondLayout != nullptr) {
            // For this kind the caption in the second layout is what gets drawn as the label, so
            // its size replaces the one measured above.
            fLabelWidth = captionWidth;
            fLabelHeight = captionHeight;
        }
        // The box's share of the width. With a font height of 15 it is 22, so a caption of 40
        // needs 40 + 1 + 22 + 1 = 64; a minimum caption of 60 raises that to 82.
        const float k = std::floor(1.5f * h);
        w = fLabelWidth + 1 + k + 1;
        if (fMinCaptionWidth > 0)
            w = std::max(fMinCaptionWidth + k, w);
        fLabelY = metrics.baseline;
        h2 = std::max(fLabelY + fLabelHeight + 3, line);
    } else if (fKind == BUTTON_KIND_POPUP || fKind == BUTTON_KIND_VALUE_FIELD) {
        fLabelX = 8;
        fLabelY = -1;
        fFaceHeight = line;
        // Two ascents are added beside the text: an ascent of 12 and a text of 50 give 24 + 50 + 8
        // = 82.
        fFaceWidth = 2 * float(metrics.ascent) + tw + 8;
        w = fFaceWidth + fFaceLeft;
        h2 = line;
    } else if (kind7 == 20) {
        // Exactly the bitmap's size. Without one, 1 by 1 counts as empty below, and the frame's
        // size is kept.
        w = fNormalBitmap != nullptr ? float(fNormalBitmap->Width()) : 1;
        h2 = fNormalBitmap != nullptr ? float(fNormalBitmap->Height()) : 1;
    } else if (kind7 == 53) {
        // The label is centred together with the icon before it when drawn; an x of the
        // icon's width here would push the label past the face by half the icon.
        fLabelX = -1;
        fLabelY = -1;
        w = (tw > 0 ? tw + iconWidth : fFaceWidth + fFaceLeft) + 1;
        h2 = std::max(-1 + th + 3, line);
    } else {
        fLabelX = fLabelY = -1;
        // Fills the text up to a full line: a line of 20 and a text of 16 leave 4, which kind 33
        // adds back to its preferred height.
        fPaddingV = line - th;
        float w2 = 0;
        float secondHeight = 0;
        layoutSize(fSecondLayout.get(), &w2, &secondHeight);
        if ((fButtonFlags & BUTTON_TWO_LINES) != 0 && fSecondLayout != nullptr) {
            // Stacked texts need the wider of the two, whereas side by side their widths add up
            // with a gap of 12.
            w = std::max(tw, w2);
            h2 = secondHeight + line;
        } else if ((fButtonFlags & BUTTON_SIDE_TEXT) != 0 && fSecondLayout != nullptr) {
            w = tw + w2 + 12;
            h2 = th;
        } else {
            w = tw;
            h2 = th;
        }
        // An icon after the label needs its room too, or the label is cut.
        if (kind7 == 54)
            w += iconWidth;
    }
    // A negative override means none. This must follow the branches above, which may set
    // fPaddingV, and precede the limits that use it.
    if (fPaddingVOverride >= 0)
        fPaddingV = fPaddingVOverride;
    if (fPaddingHOverride >= 0)
        fPaddingH = fPaddingHOverride;
    // Cleared after w was derived from it, so the measured width is not affected.
    if ((fButtonFlags & BUTTON_FULL_WIDTH_FACE) != 0)
        fFaceWidth = 0;

    // Nothing to measure: the present frame becomes the preferred size and the limits stay as they
    // are.
    if (w <= 1 && h2 <= 1) {
        fPreferredWidth = Frame().Width();
        fPreferredHeight = Frame().Height();
    } else {
        const bool padded = kind7 == 33 || kind7 == 53 || kind7 == 54;
        const uint32 flags = UIElement::Flags();
        // The adjust flags let the content set a limit. A maximum without its flag is still raised
        // to the minimum, so a grown minimum cannot pass it.
        if ((flags & UI_ADJUST_MINIMUM_WIDTH) != 0)
            fMinWidth = w + (padded ? 10 : 0);
        if ((flags & UI_ADJUST_MINIMUM_HEIGHT) != 0)
            fMinHeight = h2 + (padded ? 4 : 0);
        if ((flags & UI_ADJUST_MAXIMUM_WIDTH) != 0)
            fMaxWidth = w + (padded ? fPaddingH : 0);
        else
            fMaxWidth = std::max(fMaxWidth, fMinWidth);
        if ((flags & UI_ADJUST_MAXIMUM_HEIGHT) != 0)
            fMaxHeight = h2 + (padded ? fPaddingV : 0);
        else
            fMaxHeight = std::max(fMaxHeight, fMinHeight);
        // Kind 33 prefers its padding on top of the content; the others take the content's size,
        // widened to the minimum width.
        if (kind7 == 33) {
            fPreferredWidth = w + fPaddingH;
            fPreferredHeight = h2 + fPaddingV;
        } else {
            fPreferredWidth = std::max(w, fMinWidth);
            fPreferredHeight = h2;
        }
    }
    // Placed after both branches, so it also overrides the width taken from the frame.
    if ((UIElement::Flags() & UI_SET_PREFERRED_WIDTH_TO_MINIMUM) != 0)
        fPreferredWidth = fMinWidth;
    ApplyLimits();
}
