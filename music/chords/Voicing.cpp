// Voicing texts and step strings: encoding, decoding and editing of variants.
#include "music/chords/Voicing.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"

// Each text is a name, '@' and variants separated by '$', one for each chord size, here three to
// seven tones. Within a variant ';' separates the entries, one per tone.
const char* const kInversionPresets[5] = {
    "1ST INV@1;0;0$1;0;0;0$1;0;0;0;0$1;0;0;0;0;0$1;0;0;0;0;0;0",
    "2ND INV@1;1;0$1;1;0;0$1;1;0;0;0$1;1;0;0;0;0$1;1;0;0;0;0;0",
    "3RD INV@1;1;1$1;1;1;0$1;1;1;0;0$1;1;1;0;0;0$1;1;1;0;0;0;0",
    "4TH INV@1;1;1$1;1;1;1$1;1;1;1;0$1;1;1;1;0;0$1;1;1;1;0;0;0",
    "5TH INV@1;1;1$1;1;1;1$1;1;1;1;1$1;1;1;1;1;0$1;1;1;1;1;0;0",
};
const char* const kThirdUpVoicing = "3RD UP@0;1;0$0;1;0;0$0;1;0;0;0$0;1;0;0;0;0$0;1;0;0;0;0;0";
const char* const kDropThirdVoicing = "DROP 3RD@0;-1;0$0;-1;0;0$0;-1;0;0;0$0;-1;0;0;0;0$0;-1;0;0;0;0;0";
// This one starts at four tones, so a search for a three-tone variant finds nothing.
const char* const kSearchFourthInversion = "4TH INV@1;1;1;1$1;1;1;1;0$1;1;1;1;0;0$1;1;1;1;0;0;0";

namespace {

std::atomic<bool> sVoicingOption{true};

// An entry with an extension prefix is not empty even without shifts; a tone entry needs at least
// one.
struct Entry {
    bool empty = true;
    uint8 kind = kVoicingToneEntry;
    std::vector<int8> shifts;
};

struct Extension {
    const char* prefix;
    uint8 kind;
    int32 number;
};
constexpr Extension kExtensions[] = {
    {"+7:", kVoicingSeventhEntry, 7},
    {"+9:", kVoicingNinthEntry, 9},
    {"+11:", kVoicingEleventhEntry, 11},
    {"+13:", kVoicingThirteenthEntry, 13},
};

// Takes the text between the first brackets: "[1;0;0]" gives "1;0;0". Without a closing bracket
// the rest of the text is used, without an opening one the whole text. Null counts as empty.
std::string stripBrackets(const char* variant)
{
    std::string text = variant != nullptr ? variant : "";
    const size_t open = text.find('[');
    if (open != std::string::npos) {
        const size_t close = text.find(']', open + 1);
        text = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    return text;
}

// Empty parts are kept because their position matters: n separators give n + 1 parts, and an empty
// text gives one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t found = text.find(separator, start);
        parts.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
        if (found == std::string::npos)
            return parts;
        start = found + 1;
    }
}

// Reads an optional extension prefix, then shifts separated by commas: "+9:1,-1" gives a ninth
// entry with 1 and -1. Blank items are skipped, so a blank text stays an empty tone entry.
Entry parseEntry(const std::string& text)
{
    Entry entry;
    std::string rest = text;
    for (const Extension& extension : kExtensions) {
        if (rest.rfind(extension.prefix, 0) == 0) {
            entry.kind = extension.kind;
            entry.empty = false;
            rest = rest.substr(std::strlen(extension.prefix));
            break;
        }
    }
    for (const std::string& item : splitAt(rest, ',')) {
        if (item.find_first_not_of(" \t") == std::string::npos)
            continue;
        // A step string counts at most 31 shifts per entry.
        if (entry.shifts.size() < 31)
            entry.shifts.push_back(int8(std::strtol(item.c_str(), nullptr, 10)));
        entry.empty = false;
    }
    return entry;
}

std::vector<Entry> parseVariant(const char* variant)
{
    std::vector<Entry> entries;
    const std::string text = stripBrackets(variant);
    // Without this return, splitAt() would turn an empty text into one empty entry.
    if (text.empty())
        return entries;
    for (const std::string& part : splitAt(text, ';'))
        entries.push_back(parseEntry(part));
    return entries;
}

// Picks the one shift that stands for an entry: 0, then 1, then -1, otherwise the smallest in
// size, with the first winning a tie. {-1, 1} gives 1 and {3, -2, 2} gives -2. The list must not
// be empty.
int8 mainShift(const std::vector<int8>& shifts)
{
    for (int8 preferred : {int8(0), int8(1), int8(-1)}) {
        for (int8 shift : shifts) {
            if (shift == preferred)
                return shift;
        }
    }
    int8 best = shifts[0];
    for (int8 shift : shifts) {
        if (std::abs(shift) < std::abs(best))
            best = shift;
    }
    return best;
}

// Writes each entry as a header byte, kind and count combined, followed by its shifts. For
// "1;0;-1" that is three headers with count 1, followed by 1, 0 and 255.
void writeEntries(const std::vector<Entry>& entries, bool mainOnly, uint8* steps)
{
    std::memset(steps, 0, BasicChord::kStepBytes);
    int32 used = 0;
    for (const Entry& entry : entries) {
        std::vector<int8> shifts = entry.shifts;
        if (mainOnly && !shifts.empty())
            shifts = {mainShift(shifts)};
        const bool empty = entry.empty || (entry.kind == kVoicingToneEntry && shifts.empty());
        const int32 size = empty ? 1 : 1 + int32(shifts.size());
        // One byte is kept for the closing zero that the memset left. The first entry that does
        // not fit ends the writing, so no entry is cut in half.
        if (used + size + 1 > BasicChord::kStepBytes)
            break;
        if (empty) {
            steps[used++] = kVoicingEmptyEntry;
            continue;
        }
        steps[used++] = uint8(entry.kind | shifts.size());
        for (int8 shift : shifts)
            steps[used++] = uint8(shift);
    }
}

// Without '@' the text has no name and the variants begin at 0.
size_t variantStart(const std::string& text)
{
    const size_t at = text.find('@');
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

// Writes every shift of each entry; steps needs room for BasicChord::kStepBytes.
void EncodeVoicingSteps(const char* variant, uint8* steps)
{
    writeEntries(parseVariant(variant), false, steps);
}

// Writes a single shift per entry; ComputeVoicingAdditions() collects the others.
void EncodeMainSteps(const char* variant, uint8* steps)
{
    writeEntries(parseVariant(variant), true, steps);
}

// Lists the shifts besides the main one as tone index, count and shifts, closed by kAdditionsEnd.
// "0,1;0;0,-1" gives 0, 1, 1, then 2, 1, -1, then the end mark. The tone index counts all entries,
// extensions included.
void ComputeVoicingAdditions(const char* variant, int8* additions)
{
    std::memset(additions, 0, BasicChord::kStepBytes);
    int32 used = 0;
    const std::vector<Entry> entries = parseVariant(variant);
    for (size_t tone = 0; tone < entries.size(); ++tone) {
        const std::vector<int8>& shifts = entries[tone].shifts;
        if (shifts.empty())
            continue;
        const int8 main = mainShift(shifts);
        std::vector<int8> added;
        for (int8 shift : shifts) {
            // Compares values, not positions, so a repeated main shift adds nothing: "0,0" has no
            // additions.
            if (shift != main)
                added.push_back(shift);
        }
        if (added.empty())
            continue;
        const int32 size = 2 + int32(added.size());
        // A tone index equal to the end mark would be read as the end, and one byte has to stay
        // free for that mark.
        if (tone >= size_t(BasicChord::kAdditionsEnd) || used + size + 1 > BasicChord::kStepBytes)
            break;
        additions[used++] = int8(tone);
        additions[used++] = int8(added.size());
        for (int8 shift : added)
            additions[used++] = shift;
    }
    additions[used] = BasicChord::kAdditionsEnd;
}

void DecodeVoicingSteps(const uint8* steps, PString& out)
{
    std::string text;
    int32 index = 0;
    bool first = true;
    while (index < BasicChord::kStepBytes && steps[index] != 0) {
        if (!first)
            text += ';';
        first = false;
        const uint8 byte = steps[index++];
        // An empty entry has no count or shifts; it shows in the text only as a gap between
        // semicolons.
        if (byte == kVoicingEmptyEntry)
            continue;
        for (const Extension& extension : kExtensions) {
            if ((byte & 0xE0) == extension.kind)
                text += extension.prefix;
        }
        const int32 count = byte & 31;
        // The second condition stops a count that would run past the end of the array.
        for (int32 i = 0; i < count && index < BasicChord::kStepBytes; ++i, ++index) {
            if (i > 0)
                text += ',';
            // The cast brings back the sign: byte 255 is written as -1.
            text += std::to_string(int8(steps[index]));
        }
    }
    out = text.c_str();
}

// The length includes the closing zero: three entries with one shift each give 3 * 2 + 1 = 7. It
// jumps from header to header, because a shift of 0 inside an entry must not be taken for the end.
int32 GetVoicingStepsLength(const uint8* steps)
{
    int32 index = 0;
    while (index < BasicChord::kStepBytes && steps[index] != 0)
        index += steps[index] == kVoicingEmptyEntry ? 1 : 1 + (steps[index] & 31);
    return index < BasicChord::kStepBytes ? index + 1 : BasicChord::kStepBytes;
}

PString GetVoicingVariant(const char* voicingText, int32 size)
{
    const std::string text = voicingText != nullptr ? voicingText : "";
    for (const std::string& variant : splitAt(text.substr(variantStart(text)), '$')) {
        // An empty variant has to be ruled out first, since CountVoicingTones() returns 1 for an
        // empty text.
        if (!variant.empty() && CountVoicingTones(variant.c_str()) == size)
            return PString(variant.c_str());
    }
    return PString();
}

PString GetVoicingTextName(const char* voicingText)
{
    const std::string text = voicingText != nullptr ? voicingText : "";
    // Without '@' the whole text is the name.
    return PString(text.substr(0, text.find('@')).c_str());
}

int32 CountVoicingEntries(const char* variant)
{
    int32 count = 1;
    for (const char* c = variant; c != nullptr && *c != 0; ++c)
        count += *c == ';';
    return count;
}

// Extensions are not tones, so each '+' takes back the one added by its entry: "1;0;0;+9:0" gives
// 4 - 1 = 3. Plain shifts therefore have to be written without a plus sign.
int32 CountVoicingTones(const char* variant)
{
    int32 count = 1;
    for (const char* c = variant; c != nullptr && *c != 0; ++c)
        count += *c == ';' ? 1 : *c == '+' ? -1 : 0;
    return count;
}

// Replaces the first variant with the same number of tones, or appends the new one if there is
// none. The name and the other variants keep their places. The variant must not be null.
PString SetVoicingVariant(const char* voicingText, const char* variant)
{
    const std::string text = voicingText != nullptr ? voicingText : "";
    const size_t start = variantStart(text);
    const int32 size = CountVoicingTones(variant);
    std::vector<std::string> variants;
    // With nothing after the name the list stays empty, so "X@" becomes "X@0;0;0" without a stray
    // '$' in front.
    if (start < text.size())
        variants = splitAt(text.substr(start), '$');
    bool replaced = false;
    for (std::string& existing : variants) {
        if (!replaced && !existing.empty() && CountVoicingTones(existing.c_str()) == size) {
            existing = variant;
            replaced = true;
        }
    }
    if (!replaced)
        variants.push_back(variant);
    std::string result = text.substr(0, start);
    for (size_t i = 0; i < variants.size(); ++i) {
        if (i > 0)
            result += '$';
        result += variants[i];
    }
    return PString(result.c_str());
}

bool HasVoicingExtension(const char* text, int32 extension)
{
    if (text == nullptr)
        return false;
    for (const Extension& known : kExtensions) {
        // The search covers the whole text, so the extension may be in any of its variants.
        if (known.number == extension)
            return std::strstr(text, known.prefix) != nullptr;
    }
    return false;
}

// Takes the extension entry out of the variant for size tones. The text comes back unchanged if
// the extension is unknown or that variant does not have it.
PString RemoveVoicingExtension(const char* voicingText, int32 extension, int32 size)
{
    const char* prefix = nullptr;
    for (const Extension& known : kExtensions) {
        if (known.number == extension)
            prefix = known.prefix;
    }
    std::string variant = GetVoicingVariant(voicingText, size).String();
    const size_t found = prefix != nullptr ? variant.find(prefix) : std::string::npos;
    if (found == std::string::npos)
        return PString(voicingText);
    const size_t separator = variant.find(';', found);
    // The entry goes together with one separator: the one behind it, or for the last entry the one
    // in front. Removing 9 from "1;0;0;+9:0;+11:0" leaves "1;0;0;+11:0", and from "1;0;0;+9:0" it
    // leaves "1;0;0".
    if (separator != std::string::npos)
        variant.erase(found, separator + 1 - found);
    else
        variant.erase(found > 0 && variant[found - 1] == ';' ? found - 1 : found);
    // The shortened variant has another size: it replaces the old one in place.
    std::string text = voicingText;
    // voicingText cannot be null here: a null text gives an empty variant, which has already led
    // to the return above.
    const size_t start = variantStart(text);
    std::vector<std::string> variants = splitAt(text.substr(start), '$');
    std::string result = text.substr(0, start);
    bool replaced = false;
    for (size_t i = 0; i < variants.size(); ++i) {
        if (i > 0)
            result += '$';
        // The same test as in GetVoicingVariant(), so the edited variant lands where it was taken
        // from.
        if (!replaced && !variants[i].empty() && CountVoicingTones(variants[i].c_str()) == size) {
            result += variant;
            replaced = true;
        } else {
            result += variants[i];
        }
    }
    return PString(result.c_str());
}

bool IsVoicingOptionEnabled()
{
    // Relaxed order is enough for a lone flag as long as no other data is published through it.
    return sVoicingOption.load(std::memory_order_relaxed);
}

void SetVoicingOptionEnabled(bool enabled)
{
    sVoicingOption.store(enabled, std::memory_order_relaxed);
}
