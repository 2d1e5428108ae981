// RichText: construction, the text, font and wrap width, measuring with its cache, the
// plain layout of texts without markup, and the escape and address tags.
#include "draw/RichText.h"

#include <cstring>
#include <utility>

#include "draw/FontManager.h"
#include "draw/MarkupTags.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"

namespace {

// A coarse test: one of each bracket anywhere is enough, in either order. It only decides which
// layout the text goes through.
bool textHasMarkup(const char* text)
{
    return std::strchr(text, '[') != nullptr && std::strchr(text, ']') != nullptr;
}

// The result is kept in fFont, which SetFont and the destructor release whichever branch it came
// from.
PFont* retainedOrDefault(PFont* font)
{
    if (font != nullptr)
        return font->Retain();
    return FontManager::Get()->DefaultFont();
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

RichText::RichText(const char* text, PFont* font, uint32 color)
    : fColor(color), fFont(retainedOrDefault(font)), fRuns(0, 0, 2)
{
    setTextInternal(text);
    // Recording the size now keeps the first RefreshFontSize from seeing a change that never
    // happened.
    fLayoutSize = fFont != nullptr ? fFont->Size() : 0;
}

RichText::RichText(const PString& text, PFont* font, uint32 color)
    : RichText(text.String(), font, color)
{
}

// Runs are not copied, since they may hold font references that the other object releases. The
// copy starts without a layout and with the default wrap width of 0.
RichText::RichText(const RichText& other)
    : fColor(other.fColor), fFont(retainedOrDefault(other.fFont)), fRuns(0, 0, 2)
{
    setTextInternal(other.Text());
    fLayoutSize = fFont != nullptr ? fFont->Size() : 0;
}

RichText::~RichText()
{
    // Run fonts and fFont are separate references, so each is given back on its own.
    releaseRunFonts();
    if (fFont != nullptr)
        fFont->Release();
}

// Null gives an empty string. "a[b]" becomes "a[[]b]". Working byte by byte keeps UTF-8 intact,
// because no byte of a multi-byte character equals '['.
PString RichText::Escape(const char* text)
{
    PString escaped;
    if (text == nullptr)
        return escaped;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '[')
            escaped.Append(kEscapedBracket);
        else
            escaped.AppendChar(*p);
    }
    return escaped;
}

// The tag carries just the address in hex and holds no reference, so drawing looks the bitmap up
// again before using it.
PString RichText::BitmapTag(const PBitmap* bitmap)
{
    return PString::Format("[0x%llX]", static_cast<unsigned long long>(uintptr_t(bitmap)));
}

PString RichText::ElementTag(const UIElement* element, bool centred)
{
    return PString::Format(centred ? "[uc%llX]" : "[ui%llX]",
        static_cast<unsigned long long>(uintptr_t(element)));
}

// Constructors and setters all store text through here, which keeps fHasMarkup and the layout
// flags in step with fText.
void RichText::setTextInternal(const char* text)
{
    fText.SetTo(text != nullptr ? text : "");
    fHasMarkup = textHasMarkup(fText.String());
    InvalidateLayout();
}

void RichText::SetText(const char* text)
{
    // Setting the same text again keeps the finished layout. The PString overload has no such test
    // and always invalidates.
    if (fText.Equals(text != nullptr ? text : ""))
        return;
    setTextInternal(text);
}

void RichText::SetText(const PString& text)
{
    setTextInternal(text.String());
}

void RichText::SetFont(PFont* font)
{
    // The new reference is taken before the old one is dropped. If font is already fFont and this
    // object holds its last reference, the other order would release it too early.
    PFont* next = retainedOrDefault(font);
    if (fFont != nullptr)
        fFont->Release();
    fFont = next;
    fLayoutSize = fFont != nullptr ? fFont->Size() : 0;
    InvalidateLayout();
}

int32 RichText::FontExtraParam() const
{
    return fFont != nullptr ? fFont->Rotation() : 0;
}

void RichText::SetWrapWidth(int32 pixels)
{
    if (pixels == fWrapWidth)
        return;
    fWrapWidth = pixels;
    InvalidateLayout();
}

// Clears flags and cached sizes only. The old runs and their fonts stay in fRuns until a new
// layout replaces them.
void RichText::InvalidateLayout()
{
    fMeasuredWidth = -1;
    fMeasuredHeight = -1;
    fMarkupLaidOut = false;
    fPlainLaidOut = false;
}

// A font rescaled in place (the user changed the base size) keeps its object, so the size
// the layout was made for is compared on every use.
void RichText::RefreshFontSize()
{
    const float size = fFont != nullptr ? fFont->Size() : 0;
    if (size != fLayoutSize) {
        InvalidateLayout();
        fLayoutSize = size;
    }
}

void RichText::Measure(int32* width, int32* height)
{
    // Called every time, as it also notices a rescaled font and then resets the cached sizes to
    // -1. Markup and wrapped text reach Layout through it.
    LayoutPlain();
    if (fMeasuredWidth < 0 || fMeasuredHeight < 0) {
        fMeasuredWidth = fLayoutWidth;
        fMeasuredHeight = fLayoutHeight;
    }
    if (width != nullptr)
        *width = fMeasuredWidth;
    if (height != nullptr)
        *height = fMeasuredHeight;
}

int32 RichText::Width()
{
    int32 width = 0;
    Measure(&width, nullptr);
    return width;
}

int32 RichText::Height()
{
    int32 height = 0;
    Measure(nullptr, &height);
    return height;
}

// Gives the size as it appears on screen, where Measure gives plain text unturned: 120 x 16 at 90
// degrees comes back as 16 x 120.
void RichText::Size(int32* width, int32* height)
{
    int32 w = 0;
    int32 h = 0;
    if (fHasMarkup) {
        Layout();
        w = fLayoutWidth;
        h = fLayoutHeight;
    } else {
        Measure(&w, &h);
        const int32 rotation = FontExtraParam();
        if (rotation == 90 || rotation == 270)
            std::swap(w, h);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

// Searches the runs as they are and starts no layout. In "ab\ncd" byte 2 is the line break and
// lies in no run, so it yields the first run, as does any index past the end.
const TextRun* RichText::RunAt(int32 byteIndex) const
{
    if (fRuns.Count() == 0)
        return nullptr;
    for (const TextRun& run : fRuns) {
        if (byteIndex >= run.offset && byteIndex < run.offset + run.length)
            return &run;
    }
    return &fRuns[0];
}

void RichText::releaseRunFonts()
{
    for (TextRun& run : fRuns) {
        if (run.runFont != nullptr)
            run.runFont->Release();
        // Nulling the pointer makes a second call harmless, for instance the destructor after a
        // layout.
        run.runFont = nullptr;
    }
}

// A token is looked up at each draw, so a changed colour shows without a new layout.
uint32 RichText::resolvedTextColor() const
{
    return IsColorTokenReference(fColor) ? UIColorManager::Get()->GetColor(fColor) : fColor;
}

// One run per line; a run of consecutive line breaks is one break.
void RichText::LayoutPlain()
{
    // Comes before the flag test, because a changed font size has to clear fPlainLaidOut first.
    RefreshFontSize();
    if (fHasMarkup || fWrapWidth > 0) {
        Layout();
        return;
    }
    if (fPlainLaidOut)
        return;
    // TextRun has no destructor, so emptying the array first would lose the font references.
    releaseRunFonts();
    fRuns.SetCount(0);

    int32 ascent = 0;
    int32 negDescent = 0;
    int32 leading = 0;
    if (fFont != nullptr)
        fFont->GetHeight(&ascent, &negDescent, &leading);
    // negDescent is subtracted, being negative below the baseline: ascent 12, negDescent -3 and
    // leading 2 give a line of 17.
    const int32 lineHeight = ascent - negDescent + leading;
    const int32 rotation = FontExtraParam();
    const bool turned = rotation == 90 || rotation == 270;

    FontManager* fonts = FontManager::Get();
    const char* text = fText.String();
    const int32 length = fText.Length();
    int32 lines = 0;
    int32 widest = 0;
    int32 start = 0;
    // Runs at least once, so an empty text still gets one run of length 0 and the height of one
    // line.
    while (true) {
        int32 end = start;
        while (end < length && !isLineBreak(text[end]))
            ++end;
        float width = 0;
        float height = 0;
        fonts->MeasureText(text + start, end - start, fFont, &width, &height);
        TextRun run;
        run.y = lines * lineHeight;
        run.offset = start;
        run.length = end - start;
        run.width = int32(width);
        run.height = int32(height);
        run.ascent = ascent;
        run.negDescent = negDescent;
        run.leading = leading;
        run.lineAscent = ascent;
        // Taken before the swap below, so fLayoutWidth remains the length along the text even when
        // the font is turned.
        if (run.width > widest)
            widest = run.width;
        if (turned)
            std::swap(run.width, run.height);
        fRuns.Add(run);
        ++lines;
        if (end >= length)
            break;
        // "a\n\nb" gives two lines with offsets 0 and 3. A break at the very end, as in "a\n",
        // still adds an empty last line, since the loop goes round once more.
        while (end < length && isLineBreak(text[end]))
            ++end;
        start = end;
    }
    fLayoutWidth = widest;
    // Leading counts only between lines: two lines of 17 with leading 2 measure 32.
    fLayoutHeight = lines * lineHeight - leading;
    fPlainLaidOut = true;
}
