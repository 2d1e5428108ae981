// Track: the phrases already in a line get their variations, rhythms, transposition and mode
// anew, as filling by a form would have given them, without placing anything.
#include <algorithm>
#include <vector>

#include "music/generators/Generators.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackFormOccurrence.h"

namespace {

// Redoes the decoration of phrases already in a line while leaving them in place. Under the song
// lock, old variations are cleared if new ones are supplied, rhythms are drawn from the track's
// own pool, and one pass in list order hands out generator rhythms, variations, rhythm mapping,
// transposition and mode. Validation follows once the lock is released.
bool liesInLine(PhraseInstance* phrase, int32 start, int32 end)
{
    const int64 from = phrase->GetPosition();
    const int64 to = from + phrase->GetLength();
    // For a line from 1024 to 2048, a phrase from 512 to 1536 counts by its end and one from 1536
    // to 2560 by its start. One ending exactly at 1024 or starting at 2048 does not count, nor
    // does one reaching beyond both ends.
    return (from >= start && from < end) || (to > start && to <= end);
}

bool hasRhythmGenerator(const PhraseDef& definition)
{
    constexpr uint32 kGeneratedWithRhythm = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
    // Comparing with the whole mask requires both flags; a plain non-zero test would accept
    // either.
    return (definition.flags & kGeneratedWithRhythm) == kGeneratedWithRhythm && definition.generator != nullptr
        && definition.rhythmGenerator != nullptr;
}

// Distinct rhythms of the track's rhythm pool, as many as it asks for (and has): those with the
// largest of one random value each, largest first.
std::vector<const PhraseDef*> drawTrackRhythms(const TList<PhraseDef*>& rhythmPool, int32 wanted)
{
    const int32 poolSize = rhythmPool.Count();
    if (wanted <= 0 || poolSize <= 0)
        return {};
    std::vector<float> values(static_cast<size_t>(poolSize));
    FillRandomRange(poolSize, values.data(), 0.0f, 1.0f, nullptr);
    std::vector<int32> indices(static_cast<size_t>(poolSize));
    // Ranking one value per rhythm avoids duplicates without redrawing: values 0.2, 0.9, 0.5, 0.7
    // with two wanted give indices 1 and 3.
    const int32 drawn = IndicesOfLargest(poolSize, values.data(), std::min(wanted, poolSize), indices.data());
    std::vector<const PhraseDef*> rhythms;
    for (int32 i = 0; i < drawn; ++i)
        rhythms.push_back(rhythmPool.ItemAt(indices[size_t(i)]));
    return rhythms;
}

void giveRhythm(PhraseDef& definition, const PhraseDef& rhythm)
{
    auto controller = std::make_unique<PhraseController>();
    InitializeManualEditing(controller.get(), nullptr);
    controller->SetPatternNotes(rhythm.notes, definition.length);
    // The definition takes over the new controller in place of its previous rhythm generator.
    definition.rhythmGenerator = std::move(controller);
}

} // namespace

void Track::reassignLine(const FormPool& pool, int32 start, int32 end)
{
    if (LockSong()) {
        // With no variations supplied the existing ones stay, and rhythm mapping can still act on
        // them.
        if (pool.variationCount > 0) {
            for (PhraseInstance* phrase : phrases) {
                if (liesInLine(phrase, start, end))
                    phrase->DeleteControllers();
            }
        }
        // This rhythmCount is the track's own member, not the pool's.
        const std::vector<const PhraseDef*> drawnRhythms = drawTrackRhythms(generationDefs, rhythmCount);
        std::vector<int32> rhythmChoices;
        // Sized for the whole track, not just the line, because the loop below looks choices up by
        // position in the phrase list.
        if (rhythmMappingMode > 0)
            rhythmChoices = DrawRhythmChoices(phrases.Count(), pool.rhythmCount);
        DensityVariations byDensity(UsableVariationDensity(variationDensity));
        size_t rhythmCursor = 0;
        for (int32 i = 0; i < phrases.Count(); ++i) {
            PhraseInstance* phrase = phrases.ItemAt(i);
            if (!liesInLine(phrase, start, end))
                continue;
            if (!drawnRhythms.empty() && hasRhythmGenerator(phrase->def)) {
                giveRhythm(phrase->def, *drawnRhythms[rhythmCursor]);
                // Moves on only when a rhythm was given: two rhythms over three eligible phrases
                // go 0, 1, 0.
                rhythmCursor = (rhythmCursor + 1) % drawnRhythms.size();
            }
            byDensity.AddTo(*phrase, pool);
            if (rhythmMappingMode > 0) {
                const int32 choice = rhythmChoices[size_t(i)];
                // Choices were drawn against the pool's rhythm count, which may exceed the number
                // of rhythms drawn here.
                if (choice >= 0 && size_t(choice) < drawnRhythms.size())
                    MapRhythmVariations(*phrase, rhythmMappingMode, drawnRhythms[size_t(choice)]);
            }
            if (pool.autoTransposeMode == 0) {
                phrase->SetTranspose(phrase->baseTranspose, -1, true);
                phrase->autoTransposeMode = 0;
            } else {
                SetFormAutoTranspose(*phrase, pool.autoTransposeMode);
            }
            // Unlike placing, which leaves the mode word alone for 0 or less, this resets it to 0.
            phrase->outOfScaleMode = std::max(pool.instanceMode, 0);
        }
        UnlockSong();
    }
    needsSort = true;
    // Validation may drop phrases, so pointers taken from the list earlier should not be used
    // after it.
    ValidatePhrases();
    InvalidateAll(true);
}
