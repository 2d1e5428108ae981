// What every occurrence placed or re-assigned by a form gets, and the walk down to the lines.
#include "music/song/track/TrackFormOccurrence.h"

#include <algorithm>
#include <cmath>

#include "core/ArrayShuffle.h"
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Makes the occurrences a form puts into a line and finds the lines to fill. An occurrence is
// created from a pool phrase, gets its variations from either a running density total or a packed
// mask, and only then has rhythms mapped, because the mapping searches the variations already on
// it. Variation and rhythm indices are checked here, but the phrase index given to
// NewFormOccurrence is not. State passes from one occurrence to the next in DensityVariations,
// which the callers create once per line.
constexpr uint32 kSlotEnd = 0xFF;
// The automatic transposition modes a form may switch on: following the phrase before (1, 2)
// and following the envelope (128 to 130).
constexpr int32 kFollowPhraseModes[] = {1, 2, 128, 129, 130};

const char* rhythmVariationName(int32 mode)
{
    switch (mode) {
    case 1:
        return "Apply Rhythm";
    case 2:
        return "Rhythm Mapper";
    default:
        return nullptr;
    }
}

void addVariation(PhraseInstance& occurrence, const FormPool& pool, int32 index)
{
    // Masks and cursors are not trusted to fit the pool: an index outside it adds nothing, and
    // neither does a null entry.
    if (index < 0 || index >= pool.variationCount || pool.variations == nullptr)
        return;
    if (const PhraseController* variation = pool.variations[index])
        occurrence.AddController(variation, -1);
}

} // namespace

void ForEachFormLine(SongFragment* fragment, const std::function<void(SongFragment& line)>& fill)
{
    if (fragment == nullptr)
        return;
    if (fragment->depth == SongFragment::kChordDepth)
        fragment = fragment->parent;
    // A chord without a parent ends here.
    if (fragment == nullptr)
        return;
    if (fragment->depth == SongFragment::kLineDepth) {
        fill(*fragment);
        return;
    }
    // Anything deeper than a line has no line below it to fill.
    if (fragment->depth > SongFragment::kLineDepth)
        return;
    for (int32 i = 0; i < fragment->CountChildren(); ++i)
        ForEachFormLine(fragment->ChildAt(i), fill);
}

// The caller must keep index within the pool, and owns the result until InsertPhrase accepts it;
// placeOccurrence deletes it otherwise.
PhraseInstance* NewFormOccurrence(Track& track, const FormPool& pool, int32 index, PhraseInstance* first)
{
    auto* occurrence = new PhraseInstance(pool.pool[index]);
    // Validation may have dropped an earlier occurrence; a ghost needs a source in the list.
    if (pool.linkRepeats && first != nullptr && track.HasPhrase(first)) {
        occurrence->ghostOf = first;
        occurrence->ghostFollowsSource = 1;
    }
    return occurrence;
}

double DrawFormFraction()
{
    return PickFraction(nullptr);
}

int32 DrawFormIndex(int32 count)
{
    // With 3 phrases a fraction of 0.75 gives int(2.25) = 2. The inner max keeps the clamp's
    // bounds in order for a count of 0, which yields 0.
    const int32 index = int32(DrawFormFraction() * count);
    return std::clamp(index, 0, std::max(count - 1, 0));
}

double UsableVariationDensity(float density)
{
    // A NaN would pass the accumulator's "below 1" test and reach an integer cast, and an infinite
    // density would never be used up.
    return std::isfinite(density) && density > 0.0f ? double(density) : 0.0;
}

uint32 FirstVariationsMask(int32 n)
{
    n = std::clamp(n, 0, kMaskSlots);
    uint32 mask = kNoVariations;
    // For n = 2 the mask goes from 0xFFFFFFFF over 0xFFFFFF00 to 0xFFFF0100: index 0 in the lowest
    // byte, 1 in the next, and the end marker above.
    for (int32 slot = 0; slot < n; ++slot)
        mask = (mask & ~(kSlotEnd << (8 * slot))) | (uint32(slot) << (8 * slot));
    return mask;
}

TArray<int32> VariationOrder(int32 count, bool shuffled)
{
    TArray<int32> order(std::max(count, 0), std::max(count, 0), 128);
    for (int32 i = 0; i < order.Count(); ++i)
        order[i] = i;
    if (shuffled)
        Shuffle(order);
    return order;
}

// Only the number of used slots survives; their old indices are overwritten. With 3 variations
// shuffled to 2, 0, 1, the mask 0xFFFF0100 becomes 0xFFFF0002.
uint32 ShuffleVariationsMask(uint32 mask, int32 variationCount)
{
    if (variationCount <= 0)
        return mask;
    const TArray<int32> order = VariationOrder(variationCount, true);
    for (int32 slot = 0; slot < kMaskSlots; ++slot) {
        const uint32 shift = 8 * slot;
        if (((mask >> shift) & kSlotEnd) == kSlotEnd)
            break;
        const uint32 index = uint32(order[std::min(slot, variationCount - 1)]) & kSlotEnd;
        mask = (mask & ~(kSlotEnd << shift)) | (index << shift);
    }
    return mask;
}

void AddMaskedVariations(PhraseInstance& occurrence, uint32 mask, int32 maxSlots, const FormPool& pool)
{
    // A form text may ask for more than four variations, but a shift past the fourth byte would
    // leave the 32-bit mask.
    const int32 slots = std::min(maxSlots, kMaskSlots);
    for (int32 slot = 0; slot < slots; ++slot) {
        const uint32 index = (mask >> (8 * slot)) & kSlotEnd;
        if (index == kSlotEnd)
            break;
        addVariation(occurrence, pool, int32(index));
    }
}

std::vector<uint32> TextVariationMasks(const FormPool& pool)
{
    std::vector<uint32> masks(size_t(std::max(pool.poolCount, 0)));
    for (uint32& mask : masks) {
        // Without variations this is the empty mask, which the shuffle then returns unchanged.
        mask = FirstVariationsMask(std::min(pool.variationCount, kMaskSlots));
        if (pool.keepVariationOrder == 0)
            mask = ShuffleVariationsMask(mask, pool.variationCount);
    }
    return masks;
}

DensityVariations::DensityVariations(double density) : density(density), accumulator(DrawFormFraction()) {}

void DensityVariations::AddTo(PhraseInstance& occurrence, const FormPool& pool)
{
    // The total grows even when nothing is added, so fractions carry over. Starting at 0.7 with
    // density 0.5, the totals are 1.2 (one variation, 0.2 left), 0.7 (none) and 1.2 again.
    accumulator += density;
    if (accumulator < 1.0 || pool.variationCount <= 0)
        return;
    // Capping before the cast keeps a huge density within int32.
    const int32 n = int32(std::min(std::floor(accumulator), double(kMaskSlots)));
    if (pool.variationCount == n) {
        for (int32 i = 0; i < n; ++i)
            addVariation(occurrence, pool, i);
    } else {
        // The cursor persists between occurrences, so variations take turns. With 2 variations and
        // n = 3 this adds 0, 1, 0, and the next occurrence begins at 1.
        for (int32 i = 0; i < n; ++i) {
            addVariation(occurrence, pool, cursor);
            cursor = (cursor + 1) % pool.variationCount;
        }
    }
    // Whatever exceeds the cap of four stays in the total for later occurrences.
    accumulator -= n;
}

std::vector<int32> DrawRhythmChoices(int32 count, int32 rhythmCount)
{
    std::vector<int32> choices(size_t(std::max(count, 0)), -1);
    for (int32& choice : choices) {
        // A number is drawn even when there are no rhythms, so the shared generator advances by
        // one draw per choice either way.
        const int32 index = int32(RandomDouble(nullptr) * rhythmCount);
        choice = rhythmCount > 0 ? std::clamp(index, 0, rhythmCount - 1) : -1;
    }
    return choices;
}

const PhraseDef* RhythmAt(const PhraseDef* const* rhythms, int32 count, int32 index)
{
    // The -1 that DrawRhythmChoices gives for "no rhythm" ends up as null here, which
    // MapRhythmVariations ignores.
    if (rhythms == nullptr || index < 0 || index >= count)
        return nullptr;
    return rhythms[index];
}

void MapRhythmVariations(PhraseInstance& occurrence, int32 mode, const PhraseDef* rhythm)
{
    const char* name = rhythmVariationName(mode);
    if (name == nullptr || rhythm == nullptr)
        return;
    for (int32 i = 0; i < occurrence.CountControllers(); ++i) {
        PhraseController* variation = occurrence.GetController(i);
        if (!variation->name.Equals(name))
            continue;
        variation->SetPatternNotes(rhythm->notes, 0);
        if (variation->CountParams() > 0)
            variation->GetParam(0)->texts[0] = rhythm->name.String();
    }
}

bool SetFormAutoTranspose(PhraseInstance& occurrence, int32 mode)
{
    if (std::find(std::begin(kFollowPhraseModes), std::end(kFollowPhraseModes), mode) == std::end(kFollowPhraseModes))
        return false;
    occurrence.autoTransposeMode = mode;
    // Saved so that re-assigning with mode 0 can return to this amount. A mode outside the list
    // leaves both fields as they were.
    occurrence.baseTranspose = occurrence.GetTransposeAmount();
    return true;
}
