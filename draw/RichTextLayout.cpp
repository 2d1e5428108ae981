// RichText's markup layout: parsing the text into runs, giving each run its font and
// size, and breaking the runs into lines (with wrapping and tab stops).
#include "draw/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichTextObjects.h"
#include "draw/UIColorManager.h"

namespace {

// Turns marked-up text into positioned runs in four steps that RichText::Layout takes in order:
// the text is cut into runs, each run is given a font, its size is measured, and lines are filled
// and placed. The steps hand their results on through fRuns, where each fills in fields that the
// next one reads, so they cannot be reordered. Runs refer to their text by offset and length into
// fText, so they hold only for the text they were parsed from. Layout stops early while
// fMarkupLaidOut is still set.
constexpr int32 kStyleBits = 8;
// A tab run's y indexes an array of this size, so slot numbers must lie in 0 to 9.
constexpr int32 kTabStops = 10;
// Sizes from markup are kept to what a glyph cache can hold; a typing slip such as
// "[*200]" would otherwise ask for glyphs of thousands of pixels.
constexpr float kLargestRunSize = 400;
constexpr float kSmallestRunSize = 1;

// Bit i of the markup style selects entry i of the table, so the table's order must follow the bit
// order: bits 0x05 give P_FONT_BOLD with P_FONT_UNDERLINE.
uint32 fontStyleForMarkup(uint8 bits)
{
    static const uint32 kFlags[kStyleBits] = {P_FONT_BOLD, P_FONT_ITALIC, P_FONT_UNDERLINE,
        P_FONT_MEDIUM, P_FONT_LIGHT, P_FONT_CONDENSED, P_FONT_BLACK, P_FONT_THIN};
    uint32 style = 0;
    for (int32 i = 0; i < kStyleBits; ++i) {
        if (bits & (1u << i))
            style |= kFlags[i];
    }
    return style;
}

// Turns a single style bit into its slot in fStyleCounts, for example 0x04 into 2. The search
// stops at the last slot, so the result is a valid index for whatever value comes in.
int32 styleIndex(uint8 bit)
{
    int32 index = 0;
    while (index < kStyleBits - 1 && (bit >> index) != 1)
        ++index;
    return index;
}

// The length is passed in because a name taken from a tag is a slice of the text with no
// terminator of its own. At most 35 bytes are kept, which leaves room for the closing zero.
void copyFontName(char (&field)[36], const char* name, int32 length)
{
    // A longer name than the field holds is cut.
    if (length > int32(sizeof(field)) - 1)
        length = int32(sizeof(field)) - 1;
    std::memcpy(field, name, size_t(length));
    field[length] = 0;
}

// The scan of the text into runs: a template run holds the current style, size, font
// name and colour; a segment of text between tags becomes a copy of it.
class MarkupParser {
public:
    MarkupParser(const char* text, int32 length, int32 wrapWidth, TArray<TextRun>& runs)
        : fText(text), fLength(length), fWrapWidth(wrapWidth), fRuns(runs)
    {
        // The bottom entry of each stack is the state outside all tags: factor 1, colour 0 and an
        // empty font name. The pops leave it in place, so a closer without an opener falls back to
        // it.
        fSizes.push_back(1.0f);
        fColors.push_back(0);
        fFontNames.emplace_back();
    }

    // Scans once from left to right, with fSegmentStart marking the first character not yet in a
    // run. A '[' that starts no tag stays in the segment as ordinary text.
    void Parse()
    {
        int32 position = 0;
        while (position < fLength) {
            const char c = fText[position];
            if (c == '[') {
                MarkupTag tag;
                const MarkupMatch match = ReadRegisteredMarkupTag(fText, position, fLength, &tag);
                // A tag cut short by the end of the text is not drawn: the text before it becomes
                // a run and the rest is dropped.
                if (match == MarkupMatch::CutShort) {
                    closeSegment(position);
                    return;
                }
                if (match == MarkupMatch::Tag) {
                    applyTag(tag, position);
                    position += tag.length;
                    fSegmentStart = position;
                    continue;
                }
                ++position;
            } else if (c == '\r' || c == '\n') {
                // A break with nothing before it on its line needs an empty run, or the blank line
                // would have no height. In "a\n\nb" the second break adds one, giving three lines.
                // A break at the very end of the text only sets newLine, which no later run picks
                // up.
                const bool empty = position == fSegmentStart;
                closeSegment(position);
                if (empty && fTemplate.newLine)
                    appendRun(position, 0);
                fTemplate.newLine = true;
                fJoinNext = false;
                const char next = position + 1 < fLength ? fText[position + 1] : 0;
                // Two different break characters in a row, such as "\r\n", count as one break,
                // while "\n\n" counts as two.
                position += (next == '\r' || next == '\n') && next != c ? 2 : 1;
                fSegmentStart = position;
            } else if (c == ' ' && fWrapWidth > 0) {
                fTemplate.spaceAfter = true;
                appendRun(fSegmentStart, position - fSegmentStart);
                // No text position equals -1, so an escaped bracket after the spaces cannot join
                // the word before them.
                fLastRunEnd = -1;
                while (position < fLength && fText[position] == ' ')
                    ++position;
                fSegmentStart = position;
                fTemplate.newLine = false;
                fTemplate.spaceAfter = false;
            } else {
                ++position;
            }
        }
        closeSegment(fLength);
    }

private:
    // The pending newLine and fJoinNext apply to one run only, so both are cleared once a run has
    // taken them.
    void appendRun(int32 offset, int32 length)
    {
        TextRun run = fTemplate;
        run.offset = offset;
        run.length = length;
        run.joinsPrevious = fJoinNext;
        fJoinNext = false;
        fRuns.Add(run);
        fTemplate.newLine = false;
    }

    // An empty segment adds no run, and the pending newLine then waits for the next run.
    void closeSegment(int32 position)
    {
        if (position <= fSegmentStart)
            return;
        appendRun(fSegmentStart, position - fSegmentStart);
        fLastRunEnd = position;
    }

    void appendObject(TextRun& object, int32 offset)
    {
        object.offset = offset;
        object.length = 0;
        object.joinsPrevious = false;
        fJoinNext = false;
        fRuns.Add(object);
        fTemplate.newLine = false;
    }

    void applyTag(const MarkupTag& tag, int32 position)
    {
        // The text before the tag must become a run before the template changes, or it would be
        // drawn in the new style.
        closeSegment(position);
        const int32 after = position + tag.length;
        // The copy is taken after closeSegment, which may have cleared newLine. An object thus
        // carries the current style and font, whose metrics give an icon its height.
        TextRun object = fTemplate;
        switch (tag.kind) {
        case MarkupTagKind::StyleOpen:
            fTemplate.style |= tag.styleBit;
            ++fStyleCounts[styleIndex(tag.styleBit)];
            break;
        case MarkupTagKind::StyleClose: {
            // Nested equal tags keep the style until the outermost closer.
            int32& count = fStyleCounts[styleIndex(tag.styleBit)];
            if (count < 2)
                fTemplate.style &= uint8(~tag.styleBit);
            --count;
            break;
        }
        case MarkupTagKind::SizePush:
            fSizes.push_back(tag.number);
            // A nested size replaces the outer one and is not multiplied by it: 0.5 inside 2 gives
            // 0.5.
            fTemplate.sizeFactor = tag.number;
            break;
        case MarkupTagKind::SizePop:
            if (fSizes.size() > 1)
                fSizes.pop_back();
            fTemplate.sizeFactor = fSizes.back();
            break;
        case MarkupTagKind::FontPush:
            copyFontName(fTemplate.fontName, tag.name, tag.nameLength);
            // The name is pushed as cut to the field, so a later pop restores exactly what the
            // runs used.
            fFontNames.emplace_back(fTemplate.fontName);
            break;
        case MarkupTagKind::FontPop:
            if (fFontNames.size() > 1)
                fFontNames.pop_back();
            copyFontName(fTemplate.fontName, fFontNames.back().c_str(),
                int32(fFontNames.back().size()));
            break;
        case MarkupTagKind::ColorPush: {
            uint32 color = tag.value;
            // A value with an empty top byte is a number to look up in UIColorManager, such as 5;
            // 0xFF102030 is already a colour. The stack keeps the resolved colour.
            if (color < 0x01000000)
                color = UIColorManager::Get()->GetColor(color);
            fColors.push_back(color);
            fTemplate.color = color;
            break;
        }
        case MarkupTagKind::ColorPop:
            if (fColors.size() > 1)
                fColors.pop_back();
            fTemplate.color = fColors.back();
            break;
        case MarkupTagKind::Icon:
            object.kind = RUN_ICON;
            object.iconCode = int32(tag.value);
            object.iconScale = tag.number;
            appendObject(object, after);
            break;
        case MarkupTagKind::Bitmap:
            object.kind = RUN_BITMAP;
            object.image = RichTextObjects::FindBitmap(tag.address);
            appendObject(object, after);
            break;
        case MarkupTagKind::Element:
            object.kind = RUN_ELEMENT;
            object.element = RichTextObjects::FindElement(tag.address);
            object.elementAlign = tag.centred ? 0.5f : -1.0f;
            appendObject(object, after);
            break;
        case MarkupTagKind::TabDefine:
        case MarkupTagKind::TabMove:
            object.kind = tag.kind == MarkupTagKind::TabDefine ? RUN_TAB_STOP : RUN_MOVE_TO_TAB;
            // For both tab kinds y carries the slot number, not a position, and breakLines leaves
            // it so.
            object.y = int32(tag.value);
            appendObject(object, after);
            break;
        case MarkupTagKind::EscapedBracket: {
            // The '[' of the escape is the run's text, drawn in the current style; it stays
            // in one word with the characters next to it.
            const bool joins = fLastRunEnd == position;
            appendRun(position, 1);
            fRuns[fRuns.Count() - 1].joinsPrevious = joins;
            fLastRunEnd = after;
            fJoinNext = true;
            break;
        }
        }
    }

    const char* fText;
    int32 fLength;
    int32 fWrapWidth;
    TArray<TextRun>& fRuns;
    TextRun fTemplate;
    int32 fSegmentStart = 0;
    int32 fLastRunEnd = -1;
    bool fJoinNext = false;
    int32 fStyleCounts[kStyleBits] = {};
    std::vector<float> fSizes;
    std::vector<uint32> fColors;
    std::vector<std::string> fFontNames;
};

bool sameFontRequest(const TextRun& a, const TextRun& b)
{
    return a.sizeFactor == b.sizeFactor && a.style == b.style
        && std::strcmp(a.fontName, b.fontName) == 0;
}

} // namespace

void RichText::Layout()
{
    RefreshFontSize();
    if (fMarkupLaidOut)
        return;
    // The fonts must be released while the runs still hold the pointers to them, so this comes
    // before the count is reset.
    releaseRunFonts();
    fRuns.SetCount(0);
    MarkupParser(fText.String(), fText.Length(), fWrapWidth, fRuns).Parse();
    assignRunFonts();
    measureRuns();
    breakLines();
    fMarkupLaidOut = true;
    fPlainLaidOut = false;
}

// Runs asking for the same size, style and name share the font found for the first of them, and
// each holds its own reference. Earlier runs already have their font because the loop goes
// upwards.
void RichText::assignRunFonts()
{
    FontManager* fonts = FontManager::Get();
    const float textSize = fFont != nullptr ? fFont->Size() : 0;
    for (int32 i = 0; i < fRuns.Count(); ++i) {
        TextRun& run = fRuns[i];
        int32 earlier = 0;
        while (earlier < i && !sameFontRequest(fRuns[earlier], run))
            ++earlier;
        if (earlier < i) {
            PFont* shared = fRuns[earlier].runFont;
            run.runFont = shared != nullptr ? shared->Retain() : nullptr;
            continue;
        }
        if (run.sizeFactor == 1.0f && run.fontName[0] == 0 && run.style == 0) {
            run.runFont = fFont != nullptr ? fFont->Retain() : nullptr;
            continue;
        }
        float size;
        // A negative factor is a fixed size: -18 gives 18. A positive one scales the text's own
        // size, so 1.5 on 12 gives 18, or the manager's base size when there is no font.
        if (run.sizeFactor < 0)
            size = -run.sizeFactor;
        else if (run.sizeFactor == 1.0f)
            size = textSize;
        else
            size = (fFont != nullptr ? textSize : float(fonts->BaseSize())) * run.sizeFactor;
        // Zero is passed on as it is, which happens when there is no font to take a size from;
        // other sizes are clamped, so 2400 becomes 400.
        if (size != 0)
            size = std::fmin(std::fmax(size, kSmallestRunSize), kLargestRunSize);
        const char* name = run.fontName[0] != 0 ? run.fontName
            : fFont != nullptr                  ? fFont->Name().String()
                                                : nullptr;
        run.runFont = fonts->GetFont(name, fontStyleForMarkup(run.style), size, 0);
        if (run.runFont == nullptr && fFont != nullptr)
            run.runFont = fFont->Retain();
    }
}

// Needs the fonts from assignRunFonts. Tab runs and empty text keep a width of 0 but still get
// font metrics, which breakLines uses for the line's height.
void RichText::measureRuns()
{
    FontManager* fonts = FontManager::Get();
    const char* text = fText.String();
    for (TextRun& run : fRuns) {
        run.ascent = run.negDescent = run.leading = 0;
        if (run.runFont != nullptr)
            run.runFont->GetHeight(&run.ascent, &run.negDescent, &run.leading);
        run.width = run.height = 0;
        switch (run.kind) {
        case RUN_ICON:
            run.height = run.ascent - run.negDescent;
            // The descent is negative, so ascent 12 and descent -3 give height 15; a scale of 1.5
            // then gives 22.5, cut to 22.
            run.width = int32(std::trunc(float(run.height) * run.iconScale));
            if (run.width < 0)
                run.width = 0;
            break;
        case RUN_BITMAP:
            if (run.image != nullptr) {
                run.width = run.image->Width();
                run.height = run.image->Height();
            }
            break;
        case RUN_ELEMENT: {
            RichTextElementCalls calls;
            // The element is looked up again because it may have been unregistered since parsing;
            // it then takes no space.
            if (RichTextObjects::FindElement(uintptr_t(run.element), &calls) != nullptr) {
                const PRect frame = calls.frame(run.element);
                run.width = int32(frame.Width());
                run.height = int32(frame.Height());
            }
            break;
        }
        case RUN_TEXT:
            if (run.length > 0) {
                float width = 0;
                float height = 0;
                fonts->MeasureText(text + run.offset, run.length, run.runFont, &width, &height);
                run.width = int32(width);
                run.height = int32(height);
            }
            break;
        default:
            break;
        }
    }
}

namespace {

// The width that decides a break before a run: its own, with the runs joined to it.
int32 wordWidth(const TArray<TextRun>& runs, int32 index)
{
    int32 width = runs[index].width;
    for (int32 i = index + 1; i < runs.Count() && runs[i].joinsPrevious && !runs[i].newLine; ++i)
        width += runs[i].width;
    return width;
}

// The gap comes from the font's ascent, not from a measured space: ascent 12 gives 4.
int32 wordGap(const TextRun& run)
{
    return run.spaceAfter ? int32(std::floor(float(run.ascent) * 0.35f)) : 0;
}

} // namespace

// Each line takes two passes, since a run's lineAscent depends on the tallest run of the line,
// which is known only once the line's end is found.
void RichText::breakLines()
{
    // Stops outlive the line that sets them, so later lines can align to them.
    int32 tabStops[kTabStops] = {};
    int32 lineTop = 0;
    int32 lastLeading = 0;
    fLayoutWidth = 0;
    fLayoutHeight = 0;
    const int32 count = fRuns.Count();
    int32 first = 0;
    while (first < count) {
        // Metrics pass: which runs the line takes and its ascent, descent and leading.
        int32 pen = 0;
        int32 ascent = 0;
        int32 descent = 0;
        int32 leading = 0;
        int32 end = first;
        for (; end < count; ++end) {
            const TextRun& run = fRuns[end];
            // The first run is taken without a test, so every line advances and a word wider than
            // the wrap width gets a line to itself.
            if (end > first) {
                if (run.newLine)
                    break;
                if (fWrapWidth > 0 && pen > 0 && !run.joinsPrevious
                    && pen + wordWidth(fRuns, end) > fWrapWidth)
                    break;
            }
            int32 a = run.ascent;
            int32 d = -run.negDescent;
            int32 l = run.leading;
            // A bitmap stands on the baseline with its whole height above it.
            if (run.kind == RUN_BITMAP) {
                a = run.height;
                d = l = 0;
            } else if (run.kind == RUN_ELEMENT && run.elementAlign < 0) {
                // The element's bottom sits at the font's descent: height 30 with descent -3 puts
                // 27 above the baseline and 3 below.
                a = run.height + run.negDescent;
                l = 0;
            } else if (run.kind == RUN_ELEMENT) {
                // Half the height beyond the font's goes to each side: height 29, ascent 12 and
                // descent -3 give c = 7, so 19 above and 10 below. A smaller element gives a
                // negative c.
                const int32 c = (run.height - run.ascent + run.negDescent) >> 1;
                a = run.ascent + c;
                d = -run.negDescent + c;
                l = 0;
            }
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
            leading = std::max(leading, l);
            if (run.kind == RUN_MOVE_TO_TAB) {
                const int32 stop = tabStops[run.y];
                // A move goes only to the right; a stop already passed leaves the pen where it is.
                if (stop > pen)
                    pen = stop;
            } else if (run.kind != RUN_TAB_STOP) {
                pen += run.width + wordGap(run);
            }
        }
        // Placing pass.
        pen = 0;
        for (int32 i = first; i < end; ++i) {
            TextRun& run = fRuns[i];
            if (run.kind == RUN_TAB_STOP) {
                tabStops[run.y] = pen;
            } else if (run.kind == RUN_MOVE_TO_TAB) {
                if (tabStops[run.y] > pen)
                    pen = tabStops[run.y];
            } else {
                run.x = pen;
                run.y = lineTop;
                run.lineAscent = ascent;
                pen += run.width + wordGap(run);
            }
            fLayoutWidth = std::max(fLayoutWidth, pen);
        }
        const int32 lineHeight = ascent + descent + leading;
        lineTop += lineHeight;
        fLayoutHeight += lineHeight;
        lastLeading = leading;
        first = end;
    }
    // Leading separates lines, so the last line's is taken off: two lines of 12 + 3 + 2 give 32,
    // not 34.
    fLayoutHeight -= lastLeading;
}
