// Track: the chord and scale a phrase renders against at a fragment: the phrase's own chord
// and scale, scales that follow the chord (one per thread), and who voices the chord.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "music/chords/Scale.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

BasicChord triad(int32 root, bool minor = false)
{
    BasicChord chord;
    chord.SetTriad(root, minor);
    return chord;
}

// One line of a G major chord carrying the inversion "1", in C major.
class ChordResolutionSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSong(song, {{{512, 512}}});
        SongFragment* root = song.GetRootFragment();
        root->scale.SetMajorOrMinor(0, false);
        root->chord = triad(0);
        fragment = ChordOf(song, 0, 0, 0);
        fragment->chord = triad(7);
        fragment->chord.SetInversionText("1");
        ChordOf(song, 0, 0, 1)->chord = triad(5);
        // The chords are assigned while the tree is still marked from BuildSong, so this one
        // update covers them. No chord is empty or mergeable, so the fragment pointer stays valid.
        song.UpdateTree();
        track = AddPlainTrack(song);
        phrase = PutPhrase(*track, 0, 512);
    }

    // Declared before the song, so it is constructed first and destroyed after it.
    TestChordTypes chordTypes;
    Song song;
    SongFragment* fragment = nullptr;
    Track* track = nullptr;
    PhraseInstance* phrase = nullptr;
};

} // namespace

// Chord, phrase and track carry the texts "1", "2" and "3", so the text in the result shows whose
// voicing won. An octave of 5 marks an absolute root, -1 none.
TEST_F(ChordResolutionSong, VoicingByThePhraseOrByTheTrack)
{
    struct Case {
        const char* what;
        // Source 0 uses the phrase's own voicing and 2 passes the choice to the track. There,
        // source 0 applies the track's mode, while 1 and 2 keep the chord's "1" on an instrument
        // track.
        int32 phraseSource;
        // For the phrase's own voicing, kind 0 clears the chord's text, 1 clears it and sets the
        // octave, and 2 puts in the phrase's text.
        int32 phraseKind;
        int32 phraseTextIsVoicing;
        int32 trackKind;
        int32 trackSource;
        int32 trackMode;
        // When false, the chord comes through untouched: the last row asks for an absolute root
        // through the phrase and the track, yet keeps "1" and -1.
        bool applyVoicing;
        const char* voicingText;
        int32 octave;
    } cases[] = {
        {"own voicing, none", 0, 0, 0, Track::kKindInstrument, 1, 0, true, "", -1},
        {"own voicing, absolute root", 0, 1, 0, Track::kKindInstrument, 1, 0, true, "", 5},
        {"own voicing, an inversion", 0, 2, 0, Track::kKindInstrument, 1, 0, true, "2", -1},
        {"own voicing, a voicing", 0, 2, 1, Track::kKindInstrument, 1, 0, true, "2", -1},
        {"the track's, chords as they are", 2, 0, 0, Track::kKindInstrument, 2, 0, true, "1", -1},
        {"the track's, none", 2, 0, 0, Track::kKindInstrument, 0, 0, true, "", -1},
        {"the track's, absolute root", 2, 0, 0, Track::kKindInstrument, 0, 1, true, "", 5},
        {"the track's inversion", 2, 0, 0, Track::kKindInstrument, 0, 2, true, "3", -1},
        {"the chord's own voicing kept", 2, 0, 0, Track::kKindInstrument, 1, 0, true, "1", -1},
        {"the chord's own voicing as a voicing", 2, 0, 1, Track::kKindInstrument, 1, 0, true, "1", -1},
        {"a chord-root track", 2, 0, 0, Track::kKindChordRoot, 1, 0, true, "", 5},
        {"another mode on a chord-root track", 1, 0, 0, Track::kKindChordRoot, 0, 0, true, "", 5},
        {"voicing switched off", 0, 1, 0, Track::kKindChordRoot, 0, 1, false, "1", -1},
    };
    for (const Case& c : cases) {
        // Phrase and track are shared by all rows, so each row sets every field it depends on, or
        // the previous row would leak into it.
        phrase->voicingSource = c.phraseSource;
        phrase->voicingKind = c.phraseKind;
        phrase->voicingText = "2";
        phrase->voicingTextIsVoicing = c.phraseTextIsVoicing;
        track->kind = c.trackKind;
        track->voicingSource = c.trackSource;
        track->voicingMode = c.trackMode;
        track->voicing = "3";
        BasicChord chord;
        const Scale* scale = nullptr;
        track->ResolveChordAndScale(chord, scale, fragment, phrase, c.applyVoicing);
        EXPECT_EQ(std::string(chord.voicingText.String()), c.voicingText) << c.what;
        EXPECT_EQ(chord.octave, c.octave) << c.what;
        // Voicing changes how the chord is laid out, not which chord it is: the root stays G, and
        // the scale is still the song's C major.
        EXPECT_EQ(chord.root, 7) << c.what;
        ASSERT_NE(scale, nullptr) << c.what;
        EXPECT_EQ(scale->GetRoot(), 0) << c.what;
        EXPECT_GT(chord.absoluteCount, 0) << c.what << ": the sounding notes are computed";
    }
}

// The steps build on each other: what is set on the phrase stays set for the calls after it.
TEST_F(ChordResolutionSong, ThePhrasesOwnChordAndScaleAndScalesFollowingTheChord)
{
    BasicChord chord;
    const Scale* scale = nullptr;
    track->ResolveChordAndScale(chord, scale, fragment, nullptr);
    EXPECT_EQ(chord.root, 7);
    EXPECT_EQ(scale, fragment->GetScale()) << "without a phrase the fragment's scale";

    phrase->useOwnScale = 1;
    phrase->scale.SetMajorOrMinor(2, false);
    track->ResolveChordAndScale(chord, scale, fragment, phrase);
    // The result points at the phrase's own scale instead of a copy, so it is good only as long as
    // the phrase.
    EXPECT_EQ(scale, &phrase->scale);

    phrase->useOwnChord = 1;
    phrase->chord = triad(9, true);
    // The phrase's D scale is still switched on at this point, so a root of 9 also shows that
    // following the chord takes precedence over it.
    phrase->def.flags |= PhraseDefFlags::ScaleFromChord;
    track->ResolveChordAndScale(chord, scale, fragment, phrase);
    EXPECT_EQ(chord.root, 9);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->GetRoot(), 9) << "the scale follows the phrase's own chord";
}

// A derived scale is handed out as a pointer into storage kept per thread. If that storage were
// shared, resolving F on the second thread would turn the G scale held here into F.
TEST_F(ChordResolutionSong, EachThreadDerivesItsScalesApart)
{
    phrase->def.flags |= PhraseDefFlags::ScaleFromChord;
    SongFragment* second = ChordOf(song, 0, 0, 1);
    BasicChord chord;
    const Scale* mine = nullptr;
    track->ResolveChordAndScale(chord, mine, fragment, phrase);
    const Scale* theirs = nullptr;
    int32 theirRoot = -1;
    std::thread other([&] {
        BasicChord otherChord;
        track->ResolveChordAndScale(otherChord, theirs, second, phrase);
        // The root is read while the thread still runs, because its scale need not outlive it;
        // afterwards the pointer is only compared, not followed.
        theirRoot = theirs->GetRoot();
    });
    // Joining first makes the values written by the other thread visible here without a lock.
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->GetRoot(), 7) << "the other thread's F left this thread's G scale alone";
    EXPECT_EQ(theirRoot, 5);
}
