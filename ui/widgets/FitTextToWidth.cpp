// Shortening a text with "..." to fit a width.
#include "ui/widgets/FitTextToWidth.h"
#include <cstring>
#include <vector>
#include "draw/RichText.h"

namespace {

// Shortens a text by measuring ever shorter candidates, each already joined to its dots, and
// taking the first that fits. The text is escaped for measuring only; the result is cut from the
// unescaped bytes.
int32 widthOf(PFont* font, const PString& text)
{
    RichText measured(RichText::Escape(text.String()), font, 0xFF000000);
    return measured.Width();
}

// Byte offsets where characters start, and the end.
std::vector<int32> characterStarts(const char* text, int32 length)
{
    std::vector<int32> starts;
    for (int32 i = 0; i < length; i++) {
        // UTF-8 continuation bytes have the form 10xxxxxx and start no character. The bytes 61 C3
        // A9 give the offsets 0 and 1, then the end, 3.
        if ((uint8(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(length);
    return starts;
}

} // namespace

bool FitTextToWidth(RichText* richText, const char* text, PString& out, int32, int32 maxWidth,
    bool keepEnd)
{
    PFont* font = richText != nullptr ? richText->Font() : nullptr;
    const PString whole(text != nullptr ? text : "");
    if (widthOf(font, whole) <= maxWidth) {
        out = whole;
        return true;
    }
    const int32 length = whole.Length();
    const std::vector<int32> starts = characterStarts(whole.String(), length);
    const int32 characters = int32(starts.size()) - 1;
    if (keepEnd) {
        // The longest tail first: drop one more leading character each time.
        for (int32 dropped = 1; dropped <= characters; dropped++) {
            PString candidate("...");
            candidate.Append(whole.String() + starts[size_t(dropped)]);
            // The last candidate is the dots alone and is accepted even when too wide, so a text
            // with at least one character ends here.
            if (dropped == characters || widthOf(font, candidate) <= maxWidth) {
                out = candidate;
                return true;
            }
        }
    }
    for (int32 kept = characters - 1; kept >= 0; kept--) {
        PString candidate;
        candidate.SetChars(whole.String(), starts[size_t(kept)]);
        candidate.Append("...");
        if (kept == 0 || widthOf(font, candidate) <= maxWidth) {
            out = candidate;
            return true;
        }
    }
    // Reached only when the text has no character start and still exceeds maxWidth, for example an
    // empty text with a negative limit.
    out.SetTo("...");
    return true;
}
