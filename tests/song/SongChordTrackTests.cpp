// A song's chord track made and reused by name, its phrases per chord or to the line's end,
// and a phrase definition described against the chords found in its own notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

std::vector<int32> lengthsOf(const Track& track)
{
    std::vector<int32> lengths;
    for (PhraseInstance* phrase : track.phrases)
        lengths.push_back(phrase->GetLength());
    return lengths;
}

// Collected in phrase order, so entry i belongs to the phrase at entry i of PositionsOf.
std::vector<int32> mutedOf(const Track& track)
{
    std::vector<int32> muted;
    for (PhraseInstance* phrase : track.phrases)
        muted.push_back(phrase->muted);
    return muted;
}

// One part with two lines puts the chords at 0, 1024, 2048, 2560 and 3072, with the song ending at
// 4096. The range end 100000 lies far beyond that and so covers every chord.
TEST(SongChordTrack, ReusedByNameAndReplacedInTheRange)
{
    Song song;
    BuildSong(song, {{{1024, 1024}, {512, 512, 1024}}});
    // A track of another name comes first, so reuse has to go by name and cannot simply take the
    // first track.
    AddPlainTrack(song)->SetName("Melody");
    const int32 id = song.AddChordTrack("Chords", 0, 0, 100000, false, false, nullptr);
    ASSERT_EQ(song.CountTracks(), 2);
    Track* track = song.FindTrackById(id);
    ASSERT_NE(track, nullptr);
    EXPECT_STREQ(track->GetChannelName()->String(), "Chords");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048, 2560, 3072}));
    EXPECT_EQ(lengthsOf(*track), (std::vector<int32>{1024, 1024, 512, 512, 1024}));
    EXPECT_EQ(mutedOf(*track), (std::vector<int32>{0, 0, 0, 0, 0}));

    // The range runs from 1024 up to but not including 2560: the phrases at 1024 and 2048 are
    // replaced by muted ones, the phrase at 2560 stays.
    EXPECT_EQ(song.AddChordTrack("Chords", 5, 1024, 2560, false, true, nullptr), id);
    EXPECT_EQ(song.CountTracks(), 2) << "the track of that name is used again";
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048, 2560, 3072}));
    EXPECT_EQ(mutedOf(*track), (std::vector<int32>{0, 1, 1, 0, 0})) << "only the range's phrases are new";

    // With the fifth argument true, a phrase lasts to its line's end instead of its chord's end,
    // so the lines at 0 and 2048 get one phrase of 2048 ticks each.
    const int32 other = song.AddChordTrack("Pads", 0, 0, 100000, true, false, nullptr);
    EXPECT_NE(other, id);
    Track* pads = song.FindTrackById(other);
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(PositionsOf(*pads), (std::vector<int32>{0, 2048})) << "one phrase to each line's end";
    EXPECT_EQ(lengthsOf(*pads), (std::vector<int32>{2048, 2048}));
}

// The song ends at 1024 and the range starts at 4096, so no chord falls into it. The returned id
// must still lead to a track, here one without phrases.
TEST(SongChordTrack, NothingToPlaceStillGivesTheTrack)
{
    Song song;
    BuildSong(song, {{{1024}}});
    const int32 id = song.AddChordTrack("Chords", 0, 4096, 8192, false, false, nullptr);
    ASSERT_NE(song.FindTrackById(id), nullptr);
    EXPECT_EQ(song.FindTrackById(id)->CountPhrases(), 0);
}

TEST(SongChordTrack, ScratchSongDescribesTheDefinitionAgainstItsOwnChords)
{
    TestChordTypes types;
    TestScales scales;
    PhraseDef source;
    source.length = 4096;
    source.notes.len = 4096;
    // The note numbers spell C, F, G and C major triads, one per bar. They all belong to C major,
    // so they can be described as scale degrees as well as chord notes.
    const std::vector<std::vector<int32>> bars = {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}};
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        for (int32 note : bars[bar])
            source.notes.AddEvent(PhraseNoteEvent(int32(bar) * 1024, 1024, note, 100));
    }
    for (const bool asChordNotes : {true, false}) {
        SCOPED_TRACE(asChordNotes ? "chord notes" : "scale degrees");
        PhraseDef target;
        Song::RenderPhraseDefInScratchSong(&source, &target, asChordNotes);
        EXPECT_EQ(target.length, 4096);
        ASSERT_EQ(target.notes.CountEvents(), 12);
        for (int32 i = 0; i < target.notes.CountEvents(); ++i) {
            const PhraseNoteEvent& event = target.notes.events[i];
            // A described note swaps its absolute flag for one of the two relative ones, chosen by
            // the last argument of the call.
            EXPECT_EQ(event.flags & NOTE_ABSOLUTE, 0u) << i;
            EXPECT_NE(event.flags & (asChordNotes ? NOTE_CHORD : NOTE_SCALE), 0u) << i;
        }
        if (asChordNotes) {
            // F A C in the second bar are the root, third and fifth of the F chord found there,
            // not notes of the scratch song's C major chord.
            std::vector<int32> indexes;
            // With three notes to a bar, the second bar holds events 3 to 5. Its notes start
            // together, so the indexes are sorted and their order within the bar does not matter.
            for (int32 i = 3; i < 6; ++i)
                indexes.push_back(target.notes.events[i].note_index);
            std::sort(indexes.begin(), indexes.end());
            EXPECT_EQ(indexes, (std::vector<int32>{0, 1, 2}));
        }
    }
    EXPECT_EQ(source.notes.events[0].flags & NOTE_ABSOLUTE, NOTE_ABSOLUTE) << "the source stays as it was";

    // The 77 is a marker. An empty or null source must leave the target as it was, and a null
    // target must be accepted without effect.
    PhraseDef untouched;
    untouched.length = 77;
    PhraseDef empty;
    Song::RenderPhraseDefInScratchSong(&empty, &untouched, true);
    Song::RenderPhraseDefInScratchSong(nullptr, &untouched, true);
    Song::RenderPhraseDefInScratchSong(&source, nullptr, true);
    EXPECT_EQ(untouched.length, 77);
}

} // namespace
