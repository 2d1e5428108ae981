// Track: the song's lines filled from a pool by a form typed as text. Letters name pool phrases
// (A or a the first), R or r is a rest, apostrophes after a letter ask for variations, a number
// after them is the length in quarters from there on; anything else is skipped, and reading
// wraps from the last character to the first.
#include <algorithm>
#include <vector>

#include "music/phrases/PhraseInstance.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackFormOccurrence.h"

namespace {

constexpr int32 kQuarter = 256;
constexpr int32 kStartLength = 1024;
// The engine's ticks reach 2^23: a longer length could not be placed anyway, and a long digit
// string must not overflow.
constexpr int32 kLongestQuarters = 32767;

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct FormToken {
    bool rest = false;
    // 0 for A, 1 for B, ...
    int32 letter = 0;
    int32 apostrophes = 0;
};

// One line's reading of the text, from its first character with the starting length.
class FormTextReader {
public:
    explicit FormTextReader(const PString& text) : text(text.String()), size(text.Length()) {}

    bool HasLetters() const { return std::any_of(text, text + size, isLetter); }
    int32 LengthInForce() const { return length; }

    // The next token; the text must hold a letter.
    FormToken Next()
    {
        while (!isLetter(peek()))
            advance();
        const char letter = peek();
        advance();
        FormToken token;
        token.rest = letter == 'R' || letter == 'r';
        token.letter = (letter >= 'a' ? letter - 'a' : letter - 'A');
        while (peek() == '\'') {
            ++token.apostrophes;
            advance();
        }
        if (isDigit(peek())) {
            int32 quarters = 0;
            while (isDigit(peek())) {
                quarters = std::min(quarters * 10 + (peek() - '0'), kLongestQuarters);
                advance();
            }
            length = quarters * kQuarter;
        }
        return token;
    }

private:
    char peek() const { return text[cursor]; }
    void advance() { cursor = cursor + 1 < size ? cursor + 1 : 0; }

    const char* text;
    int32 size;
    int32 cursor = 0;
    int32 length = kStartLength;
};

bool givesLengths(const PString& text)
{
    const char* characters = text.String();
    return std::any_of(characters, characters + text.Length(), [](char c) { return c >= '1' && c <= '9'; });
}

// Without distribution: as many as asked of the variation indices in order, or shuffled; the
// last one again where fewer exist.
void addAskedVariations(PhraseInstance& occurrence, int32 asked, const FormPool& pool)
{
    if (pool.variationCount <= 0 || pool.variations == nullptr)
        return;
    const TArray<int32> order = VariationOrder(pool.variationCount, pool.keepVariationOrder == 0);
    for (int32 k = 0; k < asked; ++k) {
        if (const PhraseController* variation = pool.variations[order[std::min(k, pool.variationCount - 1)]])
            occurrence.AddController(variation, -1);
    }
}

} // namespace

void Track::FillLinesByFormText(SongFragment* fragment, int32 overlap, bool linkRepeats, PString formText,
    int32 poolCount, const PhraseDef* const* pool, const int32* poolLengths, int32 variationCount,
    const PhraseController* const* variations, int32 rhythmCount, const PhraseDef* const* rhythms,
    int32 autoTransposeMode, int32 instanceMode, int32 keepVariationOrder)
{
    const bool textGivesLengths = givesLengths(formText);
    if (textGivesLengths)
        linkRepeats = false;
    if (poolCount <= 0) {
        FillLinesByForm(fragment, overlap, linkRepeats, 0, 0, pool, poolLengths, variationCount, variations,
            rhythmCount, rhythms, autoTransposeMode, instanceMode, keepVariationOrder);
        return;
    }
    if (pool == nullptr || poolLengths == nullptr)
        return;
    if (formText.Length() == 0)
        formText = "A";
    FormPool settings{overlap, linkRepeats, poolCount, pool, poolLengths, variationCount, variations, rhythmCount,
        rhythms, autoTransposeMode, instanceMode, keepVariationOrder};
    ForEachFormLine(fragment, [&](SongFragment& line) {
        // Placing inserts phrases, which rendering on the player's thread reads under the lock.
        if (LockSong()) {
            fillLineFromText(settings, formText, textGivesLengths, line.position, line.position + line.length);
            UnlockSong();
        }
    });
}

void Track::fillLineFromText(const FormPool& pool, const PString& text, bool textGivesLengths, int32 start, int32 end)
{
    RemovePhrasesInRange(start, end, true);
    FormTextReader reader(text);
    // Nothing to place would never move the position on.
    if (!reader.HasLetters())
        return;
    const bool distribute = distributeVariations != 0;
    std::vector<uint32> masks;
    if (distribute)
        masks = TextVariationMasks(pool);
    std::vector<int32> rhythmChoices;
    if (rhythmMappingMode > 0)
        rhythmChoices = DrawRhythmChoices(pool.poolCount, pool.rhythmCount);

    std::vector<PhraseInstance*> firstOccurrence(size_t(pool.poolCount), nullptr);
    int64 position = start;
    while (position < end) {
        const FormToken token = reader.Next();
        int64 step;
        if (token.rest) {
            step = reader.LengthInForce();
        } else {
            const int32 index = std::min(token.letter, pool.poolCount - 1);
            PhraseInstance*& first = firstOccurrence[size_t(index)];
            PhraseInstance* occurrence = NewFormOccurrence(*this, pool, index, first);
            if (textGivesLengths && occurrence->GetLength() != reader.LengthInForce())
                occurrence->SetLength(reader.LengthInForce());
            if (token.apostrophes > 0) {
                if (distribute)
                    AddMaskedVariations(*occurrence, masks[size_t(index)], token.apostrophes, pool);
                else
                    addAskedVariations(*occurrence, token.apostrophes, pool);
                if (rhythmMappingMode > 0)
                    MapRhythmVariations(*occurrence, rhythmMappingMode,
                        RhythmAt(pool.rhythms, pool.rhythmCount, rhythmChoices[size_t(index)]));
            }
            if (!placeOccurrence(occurrence, pool, position, end, first))
                break;
            step = textGivesLengths ? int64(occurrence->GetLength()) : int64(pool.poolLengths[index]) - pool.overlap;
        }
        // A rest of length 0, or a phrase that does not reach past the overlap, never moves on.
        if (step <= 0)
            break;
        position += step;
    }
}
