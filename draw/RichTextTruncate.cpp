// Shortening a RichText with "..." to a width: by characters of the text as it stands, or
// (markup aware) by visible characters only, stepping over tags whole. Cuts never fall
// inside a UTF-8 character or inside an escaped '['.
#include "draw/RichText.h"

#include <vector>

#include "draw/FontManager.h"
#include "draw/FontUTF8.h"
#include "draw/MarkupTags.h"
#include "draw/RichTextObjects.h"

namespace {

constexpr char kEllipsis[] = "...";

struct TextPiece {
    int32 start = 0;
    int32 length = 0;
    bool visible = true;  // a character (or an escaped '['), not a tag
    bool escape = false;  // drawn as the single '[' at start
    bool lineBreak = false;
};

int32 characterLength(const char* text, int32 position, int32 end)
{
    const char* cursor = text + position;
    DecodeUTF8(&cursor, text + end);
    const int32 length = int32(cursor - (text + position));
    return length > 0 ? length : 1;
}

TextPiece characterAt(const char* text, int32 position, int32 end)
{
    TextPiece piece;
    piece.start = position;
    if (text[position] == '[' && position + kEscapedBracketLength <= end
        && text[position + 1] == '[' && text[position + 2] == ']') {
        piece.length = kEscapedBracketLength;
        piece.escape = true;
        return piece;
    }
    piece.length = characterLength(text, position, end);
    piece.lineBreak = text[position] == '\r' || text[position] == '\n';
    return piece;
}

// The text as characters only: the unit of the plain cut.
std::vector<TextPiece> characters(const char* text, int32 end)
{
    std::vector<TextPiece> pieces;
    for (int32 position = 0; position < end;) {
        pieces.push_back(characterAt(text, position, end));
        position += pieces.back().length;
    }
    return pieces;
}

// The text as rich text reads it: tags (kept whole) and visible characters.
std::vector<TextPiece> markupPieces(const char* text, int32 end)
{
    std::vector<TextPiece> pieces;
    for (int32 position = 0; position < end;) {
        if (text[position] == '[') {
            MarkupTag tag;
            const MarkupMatch match = ReadRegisteredMarkupTag(text, position, end, &tag);
            if (match == MarkupMatch::CutShort) {
                pieces.push_back({position, end - position, false, false, false});
                break;
            }
            if (match == MarkupMatch::Tag && tag.kind != MarkupTagKind::EscapedBracket) {
                pieces.push_back({position, tag.length, false, false, false});
                position += tag.length;
                continue;
            }
        }
        pieces.push_back(characterAt(text, position, end));
        position += pieces.back().length;
    }
    return pieces;
}

int32 pieceWidth(FontManager* fonts, PFont* font, const char* text, const TextPiece& piece)
{
    float width = 0;
    fonts->MeasureText(text + piece.start, piece.escape ? 1 : piece.length, font, &width, nullptr);
    return int32(width);
}

} // namespace

void RichText::WrapToWidth(int32 maxWidth, bool fromStart, bool markupAware)
{
    if (maxWidth <= 0)
        return;
    if (markupAware && fHasMarkup) {
        TruncateMarkup(maxWidth, fromStart);
        return;
    }
    const char* text = fText.String();
    const int32 length = fText.Length();
    if (length == 0)
        return;
    FontManager* fonts = FontManager::Get();
    const std::vector<TextPiece> pieces = characters(text, length);
    const int32 count = int32(pieces.size());
    // Advances add up without kerning, so a part's width is the sum of its characters'.
    std::vector<int32> before(size_t(count) + 1, 0);
    for (int32 i = 0; i < count; ++i)
        before[size_t(i) + 1] = before[size_t(i)] + pieceWidth(fonts, fFont, text, pieces[size_t(i)]);
    const int32 total = before[size_t(count)];
    if (total <= maxWidth)
        return;
    float ellipsisWidth = 0;
    fonts->MeasureText(kEllipsis, 3, fFont, &ellipsisWidth, nullptr);
    const int32 room = maxWidth - int32(ellipsisWidth);

    PString result;
    if (fromStart) {
        int32 first = 1;
        while (first < count && total - before[size_t(first)] > room)
            ++first;
        result.SetTo(kEllipsis);
        if (first < count)
            result.Append(text + pieces[size_t(first)].start);
    } else {
        int32 kept = count - 1;
        while (kept >= 2 && before[size_t(kept)] > room)
            --kept;
        if (kept < 2)
            kept = 1;
        result.SetChars(text, pieces[size_t(kept)].start);
        result.Append(kEllipsis);
    }
    SetText(result);
}

void RichText::TruncateMarkup(int32 maxWidth, bool fromStart)
{
    if (!fHasMarkup || Width() <= maxWidth)
        return;
    const PString64 original = fText;
    const char* text = original.String();
    const std::vector<TextPiece> pieces = markupPieces(text, original.Length());
    int32 visible = 0;
    bool lineBreaks = false;
    for (const TextPiece& piece : pieces) {
        if (piece.visible) {
            ++visible;
            lineBreaks = lineBreaks || piece.lineBreak;
        }
    }
    if (visible < 2)
        return;

    // The text with the visible characters [dropFrom, dropTo) replaced by "...".
    auto candidate = [&](int32 dropFrom, int32 dropTo) {
        PString shortened;
        int32 index = 0;
        for (const TextPiece& piece : pieces) {
            if (piece.visible) {
                if (index == dropFrom)
                    shortened.Append(kEllipsis);
                const bool dropped = index >= dropFrom && index < dropTo;
                ++index;
                if (dropped)
                    continue;
            }
            shortened.AppendChars(text + piece.start, piece.length);
        }
        if (dropFrom >= index)
            shortened.Append(kEllipsis);
        return shortened;
    };
    RichText scratch(nullptr, fFont, fColor);
    scratch.SetWrapWidth(fWrapWidth);
    // Step: how many characters go, from 1 to visible - 1 (one is always left).
    auto fits = [&](int32 removed, PString* result) {
        *result = fromStart ? candidate(0, removed) : candidate(visible - removed, visible);
        scratch.SetText(*result);
        return scratch.Width() <= maxWidth;
    };

    PString result;
    int32 removed = visible - 1;
    if (fWrapWidth == 0 && !lineBreaks) {
        // On one unwrapped line every removal narrows the text, so the fewest removals
        // that fit can be found by halving.
        int32 low = 1;
        int32 high = visible - 1;
        while (low < high) {
            const int32 middle = (low + high) / 2;
            if (fits(middle, &result))
                high = middle;
            else
                low = middle + 1;
        }
        removed = low;
    } else {
        for (int32 count = 1; count < visible; ++count) {
            if (fits(count, &result)) {
                removed = count;
                break;
            }
        }
    }
    fits(removed, &result);
    SetText(result);
}
