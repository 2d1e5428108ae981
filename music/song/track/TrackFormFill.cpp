// Track: the song's lines filled from a pool of phrases in the order of a built-in form, or by a
// random pool phrase per occurrence.
#include <algorithm>
#include <vector>

#include "music/phrases/PhraseInstance.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackFormOccurrence.h"
#include "music/song/track/TrackForms.h"

namespace {

constexpr int32 kRandomForm = -1;
constexpr int32 kRandomPhrases = -2;

// The form a line follows: a built-in one, or the pool in its order where the pool is too large
// to have any; empty for a random phrase per occurrence.
std::vector<uint8> chooseForm(int32 formIndex, int32 poolCount)
{
    if (formIndex == kRandomPhrases)
        return {};
    int32 count = 0;
    const uint8* const* forms = GetBuiltInForms(poolCount, &count);
    if (forms == nullptr || count == 0) {
        std::vector<uint8> inOrder(static_cast<size_t>(poolCount));
        for (int32 i = 0; i < poolCount; ++i)
            inOrder[size_t(i)] = uint8(i);
        return inOrder;
    }
    const int32 index = formIndex == kRandomForm ? DrawFormIndex(count) : std::clamp(formIndex, 0, count - 1);
    const uint8* form = forms[index];
    return std::vector<uint8>(form + 1, form + 1 + form[0]);
}

// Per pool phrase, when the track distributes them: the density accumulator hands each pool
// phrase a whole number of variations.
std::vector<uint32> distributedMasks(const FormPool& pool, double density)
{
    std::vector<uint32> masks(size_t(pool.poolCount), kNoVariations);
    double accumulator = DrawFormFraction();
    for (uint32& mask : masks) {
        accumulator += density;
        if (accumulator >= 1.0 && pool.variationCount > 0) {
            const int32 n = int32(std::min(accumulator, double(kMaskSlots)));
            mask = FirstVariationsMask(std::min(n, pool.variationCount));
            accumulator -= n;
        }
        if (pool.keepVariationOrder == 0)
            mask = ShuffleVariationsMask(mask, pool.variationCount);
    }
    return masks;
}

} // namespace

void Track::FillLinesByForm(SongFragment* fragment, int32 overlap, bool linkRepeats, int32 formIndex, int32 poolCount,
    const PhraseDef* const* pool, const int32* poolLengths, int32 variationCount,
    const PhraseController* const* variations, int32 rhythmCount, const PhraseDef* const* rhythms,
    int32 autoTransposeMode, int32 instanceMode, int32 keepVariationOrder)
{
    FormPool settings{overlap, linkRepeats, poolCount, pool, poolLengths, variationCount, variations, rhythmCount,
        rhythms, autoTransposeMode, instanceMode, keepVariationOrder};
    const bool placing = poolCount > 0 && pool != nullptr && poolLengths != nullptr;
    ForEachFormLine(fragment, [&](SongFragment& line) {
        const int32 start = line.position;
        const int32 end = line.position + line.length;
        // Placing inserts phrases, which rendering on the player's thread reads under the lock.
        if (placing) {
            if (LockSong()) {
                fillLineFromPool(settings, formIndex, start, end);
                UnlockSong();
            }
        } else if (poolCount <= 0) {
            reassignLine(settings, start, end);
        }
    });
}

bool Track::placeOccurrence(PhraseInstance* occurrence, const FormPool& pool, int64 position, int32 end,
    PhraseInstance*& firstOfPhrase)
{
    SetFormAutoTranspose(*occurrence, pool.autoTransposeMode);
    if (pool.instanceMode > 0)
        occurrence->outOfScaleMode = pool.instanceMode;
    if (!InsertPhrase(occurrence, int32(position))) {
        delete occurrence;
        return false;
    }
    if (position + occurrence->GetLength() > end)
        return false;
    if (firstOfPhrase == nullptr)
        firstOfPhrase = occurrence;
    return true;
}

void Track::fillLineFromPool(const FormPool& pool, int32 formIndex, int32 start, int32 end)
{
    SplitPhrasesAt(start);
    SplitPhrasesAt(end);
    RemovePhrasesInRange(start, end, true);

    const std::vector<uint8> form = chooseForm(formIndex, pool.poolCount);
    const double density = UsableVariationDensity(variationDensity);
    const bool distribute = distributeVariations != 0;
    std::vector<uint32> masks;
    if (distribute)
        masks = distributedMasks(pool, density);
    std::vector<int32> rhythmChoices;
    if (rhythmMappingMode > 0)
        rhythmChoices = DrawRhythmChoices(pool.poolCount, pool.rhythmCount);

    DensityVariations byDensity(density);
    std::vector<PhraseInstance*> firstOccurrence(size_t(pool.poolCount), nullptr);
    size_t formCursor = 0;
    int64 position = start;
    while (position < end) {
        int32 index;
        if (form.empty()) {
            index = DrawFormIndex(pool.poolCount);
        } else {
            index = std::min(int32(form[formCursor]), pool.poolCount - 1);
            formCursor = (formCursor + 1) % form.size();
        }
        PhraseInstance*& first = firstOccurrence[size_t(index)];
        PhraseInstance* occurrence = NewFormOccurrence(*this, pool, index, first);
        if (distribute)
            AddMaskedVariations(*occurrence, masks[size_t(index)], kMaskSlots, pool);
        else
            byDensity.AddTo(*occurrence, pool);
        if (rhythmMappingMode > 0)
            MapRhythmVariations(*occurrence, rhythmMappingMode,
                RhythmAt(pool.rhythms, pool.rhythmCount, rhythmChoices[size_t(index)]));
        if (!placeOccurrence(occurrence, pool, position, end, first))
            break;
        // A step that does not move forward (a nominal length not above the overlap) would
        // never reach the line's end.
        const int64 step = int64(pool.poolLengths[index]) - pool.overlap;
        if (step <= 0)
            break;
        position += step;
    }
}
