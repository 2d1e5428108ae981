// One generation run of a track: the pool its generation settings give (at most 16 phrase
// definitions with their nominal lengths, 16 rhythms and 16 variations) and what the run owns
// until it ends: the definitions it copied and the pool phrases it consumed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/Types.h"

class PhraseController;
class PhraseDef;
class PhraseInstance;
class SongFragment;
class Track;

// Lives on the thread that edits the song, for one call of Track::GenerateTrack.
class TrackGenerationRun {
public:
    // The run's capacity; larger settings (from a stored track, say) are cut to it.
    static constexpr int32 kMostEntries = 16;

    // Chooses the pool from the track's settings: the phrases (consumed from the track's
    // phrase pool when it asks), each marked for regeneration; the rhythms drawn, handed to the
    // generator phrases that have a rhythm part; the variations drawn; the variation density
    // rounded to tenths and stored back. line supplies the time signature of nominal lengths
    // (may be null: 4/4). Draws come from the global generator.
    TrackGenerationRun(Track& track, SongFragment* line);
    // Deletes the copies and the consumed phrases.
    ~TrackGenerationRun();
    TrackGenerationRun(const TrackGenerationRun&) = delete;
    TrackGenerationRun& operator=(const TrackGenerationRun&) = delete;

    int32 CountPhrases() const { return phraseCount; }
    const PhraseDef* const* Phrases() const { return phrases.data(); }
    const int32* Lengths() const { return lengths.data(); }
    // The rhythms may all be null when the track asks for rhythms but has none.
    int32 CountRhythms() const { return rhythmCount; }
    const PhraseDef* const* Rhythms() const { return rhythms.data(); }
    int32 CountVariations() const { return variationCount; }
    const PhraseController* const* Variations() const { return variations.data(); }

private:
    void choosePhrases(Track& track, SongFragment* line);
    void consumeChosen(Track& track, const std::vector<int32>& chosen);
    void handOutRhythms(Track& track);
    void chooseVariations(Track& track);
    // A copy of the definition with its controllers, owned by the run.
    PhraseDef* ownCopyOf(const PhraseDef& definition);

    int32 phraseCount = 0;
    std::array<PhraseDef*, kMostEntries> phrases{};
    std::array<int32, kMostEntries> lengths{};
    int32 rhythmCount = 0;
    std::array<const PhraseDef*, kMostEntries> rhythms{};
    int32 variationCount = 0;
    std::array<const PhraseController*, kMostEntries> variations{};
    std::vector<std::unique_ptr<PhraseDef>> copies;
    std::vector<std::unique_ptr<PhraseInstance>> consumed;
};
