// Song: operations over all its tracks: phrases kept on their lines through tree edits, two
// songs exchanging their content, audio phrases re-timed after a tempo change, selections and
// the envelope mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/SongEditFixtures.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Lines are 1024 ticks long, so a new 1024-tick line in second place moves what follows by 1024:
// 1024 becomes 2048, 2304 becomes 3328, and the phrase on the first line stays at 0.
TEST(SongTrackLines, PhrasesFollowALineInsertedBeforeThem)
{
    Song song;
    BuildNamedSong(song, {{{1024}, {1024}, {1024}}});
    Track* first = AddPlainTrack(song);
    Track* second = AddPlainTrack(song);
    PutPhrase(*first, 0, 512);
    PutPhrase(*first, 1024, 512);
    PutPhrase(*second, 2048 + 256, 256);
    // Anchors are taken while the lines still have their old positions; once the tree is edited, a
    // phrase's tick alone no longer tells which line it was on.
    song.AnchorTracksToLines();
    SongFragment* part = song.GetRootFragment()->ChildAt(0);
    auto* line = new SongFragment;
    part->InsertChildBefore(line, part->ChildAt(1));
    line->AddChild(NewChordFragment(1024));
    song.MarkTreeChanged();
    song.ReplaceTracksFromLines();
    EXPECT_EQ(PositionsOf(*first), (std::vector<int32>{0, 2048}));
    EXPECT_EQ(PositionsOf(*second), (std::vector<int32>{3072 + 256}));
}

// The result of SwapContent tells how much was exchanged: 2 here, where two tracks face one and
// phrases stay put, 1 in the next test, where the counts match and phrases move too.
TEST(SongSwapContent, AnotherTrackCountSwapsTheTreesOnly)
{
    Song song;
    BuildNamedSong(song, {{{512}}});
    PutPhrase(*AddPlainTrack(song), 0, 256);
    AddPlainTrack(song);
    auto other = std::make_unique<Song>();
    BuildNamedSong(*other, {{{1024, 1024}}});
    PutPhrase(*AddPlainTrack(*other), 512, 256);
    EXPECT_EQ(song.SwapContent(other.get()), 2);
    EXPECT_EQ(DescribeLines(*other), "A0+512");
    other.reset();
    // The tree came from the deleted song: every node must name this one now.
    EXPECT_EQ(DescribeLines(song), "A0+1024 B1024+1024");
    song.GetRootFragment()->ForEach([&song](SongFragment* node) { EXPECT_EQ(node->song, &song); });
    SongFragment* found = song.FragmentAt(1500, -1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->position, 1024);
    EXPECT_NE(song.GetChordAt(1500), nullptr);
    EXPECT_EQ(PositionsOf(*song.GetTrack(0)), (std::vector<int32>{0}));
}

TEST(SongSwapContent, SameTrackCountMovesThePhrases)
{
    Song song;
    BuildNamedSong(song, {{{1024}}});
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 256);
    auto other = std::make_unique<Song>();
    BuildNamedSong(*other, {{{2048}}});
    Track* otherTrack = AddPlainTrack(*other);
    PutPhrase(*otherTrack, 256, 256);
    PutPhrase(*otherTrack, 1024, 512);
    EXPECT_EQ(song.SwapContent(other.get()), 1);
    // Phrases go one way: the other track ends up empty instead of receiving the phrase that stood
    // at 0 here.
    EXPECT_EQ(otherTrack->CountPhrases(), 0);
    other.reset();
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{256, 1024}));
    // A phrase points to its track, so the move has to redirect that pointer; the track it came
    // from is already deleted.
    for (PhraseInstance* phrase : track->phrases)
        EXPECT_EQ(phrase->track, track);
    EXPECT_EQ(DescribeLines(song), "A0+2048");
}

int64 gAudioFrames = 0;

int64 countTestFrames(const PhraseDef* definition)
{
    return definition->audioName.IsEmpty() ? 0 : gAudioFrames;
}

TEST(SongRealignAudioPhrases, ATempoChangeRetimesTheSameSamples)
{
    Song song;
    song.AppendPart(8192, nullptr);
    Track* audio = song.AddAudioTrack();
    ASSERT_NE(audio, nullptr);
    PhraseInstance* phrase = PutPhrase(*audio, 1024, 100);
    phrase->def.audioName = "loop.wav";
    PhraseInstance* plain = PutPhrase(*AddPlainTrack(song), 0, 100);
    // With a name set, the counter would report frames for this phrase too, so only the kind of
    // its track can keep its length at 100.
    plain->def.audioName = "not audio";
    EXPECT_FALSE(song.RealignAudioPhrases()) << "no frame counter installed";

    SetAudioPhraseFrameCounter(countTestFrames);
    song.RebuildTempoMap();
    // One second of audio: two beats at 120 BPM.
    gAudioFrames = song.GetTempoMapSampleRate();
    EXPECT_TRUE(song.RealignAudioPhrases());
    EXPECT_EQ(phrase->GetLength(), 512);
    song.GetRootFragment()->tempo = 60.0f;
    song.MarkTreeChanged();
    // The mark only leaves the new tempo pending; the update applies it before the phrases are
    // measured. At 60 BPM one second is one beat, 256 ticks instead of 512.
    song.UpdateTree();
    EXPECT_TRUE(song.RealignAudioPhrases());
    EXPECT_EQ(phrase->GetLength(), 256) << "the same samples span half the ticks";
    EXPECT_EQ(phrase->def.length, 256);
    EXPECT_EQ(plain->GetLength(), 100) << "only audio tracks";
    EXPECT_TRUE(song.RebuildTempoMapForAudio());
    // The counter is global and outlives this song; left installed, it would upset the check above
    // that expects none if the test is repeated in one process.
    SetAudioPhraseFrameCounter(nullptr);
}

TEST(SongTrackWide, SelectionsAndEnvelopeMode)
{
    Song song;
    song.AppendPart(4096, nullptr);
    Track* first = AddPlainTrack(song);
    Track* second = AddPlainTrack(song);
    PutPhrase(*first, 0, 256)->selected = 1;
    PutPhrase(*first, 256, 256)->selected = 1;
    PutPhrase(*second, 0, 256)->selected = 1;
    // The argument is the track to spare and the result counts the phrases deselected: two on the
    // first track, then, with null sparing none, the one left on the second.
    EXPECT_EQ(song.DeselectAllPhrases(second), 2);
    EXPECT_EQ(song.DeselectAllPhrases(nullptr), 1);
    EXPECT_FALSE(song.RebuildTempoMapForAudio());

    second->SetEnvelopeEnabled(true);
    song.envelope.params[0].curve.InsertPoint(512, 0.25f, 0.0f, 0, false);
    // Entering mode 1 copies the song's envelope into a track without one of its own, so the
    // second track's envelope has to be enabled beforehand.
    song.SetEnvelopeMode(1);
    EXPECT_EQ(song.envelopeMode, 1);
    const MIDICCCurve& copied = first->envelope.params[0].curve;
    ASSERT_EQ(copied.CountPoints(), song.envelope.params[0].curve.CountPoints());
    EXPECT_EQ(copied.points[copied.CountPoints() - 1].position, 512);
    EXPECT_NE(second->envelope.params[0].curve.CountPoints(), copied.CountPoints()) << "a track's own envelope stays";
}

} // namespace
