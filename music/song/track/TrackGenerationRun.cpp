// One generation run of a track: choosing its phrases, rhythms and variations from the track's
// pools, and the copies and consumed phrases it frees when it ends.
#include "music/song/track/TrackGenerationRun.h"

#include <algorithm>
#include <cmath>

#include "music/generators/Generators.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// The fallback when a signature gives no bar.
constexpr int32 kFallbackNominalLength = 1024;

bool isGeneratorPhrase(const PhraseDef& definition)
{
    return definition.IsGenerator() && definition.generator != nullptr;
}

bool hasRhythmPart(const PhraseDef& definition)
{
    return isGeneratorPhrase(definition) && (definition.flags & PhraseDefFlags::HasRhythm) != 0
        && definition.rhythmGenerator != nullptr;
}

int32 cutToCapacity(int32 count)
{
    return std::clamp(count, 0, TrackGenerationRun::kMostEntries);
}

// Up to wanted distinct indices below count, drawn at random: each index gets a value in
// [0, 1) and the largest values win, largest first.
std::vector<int32> drawDistinct(int32 count, int32 wanted)
{
    if (count <= 0 || wanted <= 0)
        return {};
    std::vector<float> values(static_cast<size_t>(count));
    FillRandomRange(count, values.data(), 0.0f, 1.0f, nullptr);
    std::vector<int32> drawn(size_t(std::min(count, wanted)));
    drawn.resize(size_t(IndicesOfLargest(count, values.data(), int32(drawn.size()), drawn.data())));
    return drawn;
}

// Its own length; else a bar of the signature in force at the line; else a whole note.
int32 nominalLength(const PhraseDef& definition, SongFragment* line)
{
    if (definition.length != 0)
        return definition.length;
    Signature signature;
    if (line != nullptr)
        line->GetTimeSignature(signature);
    const int32 bar = signature.GetTicksPerBar();
    return bar != 0 ? bar : kFallbackNominalLength;
}

// Tenths, rounded half up; a density that is not finite or is negative counts as 0.
float roundedDensity(float density)
{
    if (!std::isfinite(density) || density < 0.0f)
        return 0.0f;
    return float(std::floor(double(density) * 10.0 + 0.5) * 0.1);
}

} // namespace

TrackGenerationRun::TrackGenerationRun(Track& track, SongFragment* line)
{
    choosePhrases(track, line);
    for (int32 i = 0; i < phraseCount; i++)
        phrases[size_t(i)]->Invalidate(true, true, false);
    handOutRhythms(track);
    chooseVariations(track);
}

TrackGenerationRun::~TrackGenerationRun() = default;

PhraseDef* TrackGenerationRun::ownCopyOf(const PhraseDef& definition)
{
    auto copy = std::make_unique<PhraseDef>();
    copy->CopyFrom(definition, true);
    copies.push_back(std::move(copy));
    return copies.back().get();
}

void TrackGenerationRun::choosePhrases(Track& track, SongFragment* line)
{
    const TList<PhraseInstance*>& pool = track.generationPhrases;
    const int32 available = pool.Count();
    const int32 wanted = cutToCapacity(track.phraseCount);
    std::vector<int32> chosen;
    if (available < wanted) {
        // Everything in pool order; the rest as copies of the generator phrases, which
        // generate anew each. Without generator phrases the pool is all there is.
        for (int32 i = 0; i < available; i++)
            chosen.push_back(i);
        std::vector<int32> generators;
        for (int32 i = 0; i < available; i++) {
            if (isGeneratorPhrase(pool.ItemAt(i)->def))
                generators.push_back(i);
        }
        for (int32 i = 0; i < available; i++)
            phrases[size_t(phraseCount++)] = &pool.ItemAt(i)->def;
        for (size_t k = 0; !generators.empty() && phraseCount < wanted; k++) {
            const PhraseDef& source = pool.ItemAt(generators[k % generators.size()])->def;
            phrases[size_t(phraseCount++)] = ownCopyOf(source);
        }
    } else {
        if (track.randomPhraseChoice != 0) {
            chosen = drawDistinct(available, wanted);
        } else {
            for (int32 i = 0; i < wanted; i++)
                chosen.push_back(i);
        }
        for (int32 index : chosen)
            phrases[size_t(phraseCount++)] = &pool.ItemAt(index)->def;
    }
    for (int32 i = 0; i < phraseCount; i++)
        lengths[size_t(i)] = nominalLength(*phrases[size_t(i)], line);
    if (track.consumePhrases != 0)
        consumeChosen(track, chosen);
}

void TrackGenerationRun::consumeChosen(Track& track, const std::vector<int32>& chosen)
{
    std::vector<int32> highestFirst = chosen;
    std::sort(highestFirst.begin(), highestFirst.end(), [](int32 a, int32 b) { return a > b; });
    // The phrases still serve the run (the pool points into them) and are freed with it.
    for (int32 index : highestFirst)
        consumed.emplace_back(track.generationPhrases.RemoveItemAt(index));
}

void TrackGenerationRun::handOutRhythms(Track& track)
{
    if (track.rhythmCount <= 0)
        return;
    const TList<PhraseDef*>& pool = track.generationDefs;
    if (pool.Count() == 0) {
        // Asked for but none to give: the placement keeps the phrases' own.
        rhythmCount = cutToCapacity(track.rhythmCount);
        return;
    }
    for (int32 index : drawDistinct(pool.Count(), cutToCapacity(track.rhythmCount)))
        rhythms[size_t(rhythmCount++)] = pool.ItemAt(index);
    int32 next = 0;
    for (int32 i = 0; i < phraseCount; i++) {
        if (!hasRhythmPart(*phrases[size_t(i)]))
            continue;
        PhraseDef* copy = ownCopyOf(*phrases[size_t(i)]);
        copy->rhythmGenerator.reset(CreateManualEditingController(nullptr));
        copy->rhythmGenerator->SetPatternNotes(rhythms[size_t(next)]->notes, copy->length);
        next = (next + 1) % rhythmCount;
        phrases[size_t(i)] = copy;
    }
}

void TrackGenerationRun::chooseVariations(Track& track)
{
    track.variationDensity = roundedDensity(track.variationDensity);
    const TList<PhraseController*>& pool = track.generationControllers;
    std::vector<int32> drawn = drawDistinct(pool.Count(), cutToCapacity(track.variationCount));
    if (track.keepDrawOrder == 0)
        std::sort(drawn.begin(), drawn.end());
    for (int32 index : drawn)
        variations[size_t(variationCount++)] = pool.ItemAt(index);
}
