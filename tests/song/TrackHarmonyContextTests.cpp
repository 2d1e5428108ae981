// Track: the harmony context prepared for a phrase: the song's chords and scales or scales
// that follow the chords, the tags of where the phrase ends in the song's form, and the
// context regeneration hands a phrase's generator when it is given none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/chords/Scale.h"
#include "music/phrases/PhraseController.h"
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

// Takes the highest byte first, so the characters come out in reading order: 0x47756974 gives
// "Guit".
std::string fourCC(int32 tag)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((tag >> shift) & 0xFF);
    return text;
}

// "tag=value" of every tag, in order.
std::vector<std::string> tagsOf(const HarmonyContext& harmony)
{
    std::vector<std::string> tags;
    for (const HarmonyTag& tag : harmony.Tags)
        tags.push_back(fourCC(tag.Tag) + "=" + std::to_string(tag.Value.asInt32));
    return tags;
}

// Two parts: the first of two lines of 512 and 256 + 256 ticks, the second of one line of
// 512; chords C, F, G, C in C major, 3/4 at 90 BPM.
class HarmonyContextSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each number is one chord's length, so the chords start at 0, 512, 768 and 1024 and the
        // song ends at 1536; the tests below take their positions from these borders.
        BuildSong(song, {{{512}, {256, 256}}, {{512}}});
        SongFragment* root = song.GetRootFragment();
        root->scale.SetMajorOrMinor(0, false);
        // Only the F and the G are set on chords of their own further down; the C of the first and
        // last chord is set here, on the root.
        root->chord = triad(0);
        root->tempo = 90.0f;
        root->timeSignature = Signature{3, 4};
        ChordOf(song, 0, 1, 0)->chord = triad(5);
        ChordOf(song, 0, 1, 1)->chord = triad(7);
        song.UpdateTree();
        track = AddPlainTrack(song);
    }

    // Refills the harmony member of the one track and returns a reference to it, so a later call
    // changes what an earlier one returned.
    const HarmonyContext& prepare(PhraseInstance* phrase)
    {
        track->PrepareHarmonyContext(song.FragmentAtClamped(phrase->GetPosition(), -1), nullptr, phrase);
        return track->harmony;
    }

    TestChordTypes chordTypes;
    Song song;
    Track* track = nullptr;
};

} // namespace

TEST_F(HarmonyContextSong, FormTagsWhereThePhraseEnds)
{
    // Where the phrase ends decides: 1280 + 256 = 1536 closes song, part and line, 768 + 256 =
    // 1024 a part and its line, 256 + 256 = 512 a line only. 256 + 512 = 768 runs over the line's
    // end at 512 and gets no end tag, even though a chord ends there.
    struct Case {
        const char* what;
        int32 position;
        int32 length;
        std::vector<std::string> tags;
    } cases[] = {
        {"the end of the song", 1280, 256, {"Guit=0", "LEnd=1", "VEnd=1", "CEnd=1"}},
        {"the end of the part's last line", 768, 256, {"Guit=0", "LEnd=1", "VEnd=1"}},
        {"a line that is not its part's last", 256, 256, {"Guit=0", "LEnd=1"}},
        {"inside a line", 0, 256, {"Guit=0"}},
        {"past its line's end", 256, 512, {"Guit=0"}},
    };
    for (const Case& c : cases) {
        // The whole list is compared, so a tag left in the shared context by the round before
        // would fail the shorter lists.
        PhraseInstance* phrase = PutPhrase(*track, c.position, c.length);
        EXPECT_EQ(tagsOf(prepare(phrase)), c.tags) << c.what;
    }
}

TEST_F(HarmonyContextSong, AStartAtAPartOrTheRootGivesNoFormTags)
{
    // The same phrase gets three end tags in the end-of-song case above; here only the start
    // fragment differs.
    PhraseInstance* phrase = PutPhrase(*track, 1280, 256);
    for (SongFragment* start : {song.GetRootFragment()->ChildAt(1), song.GetRootFragment(), (SongFragment*)nullptr}) {
        track->PrepareHarmonyContext(start, nullptr, phrase);
        EXPECT_EQ(tagsOf(track->harmony), std::vector<std::string>{"Guit=0"});
    }
}

TEST_F(HarmonyContextSong, MetreTempoAndPlaceOfThePhrase)
{
    const HarmonyContext& harmony = prepare(PutPhrase(*track, 512, 384));
    EXPECT_EQ(harmony.TimeSignature.numerator, 3);
    EXPECT_EQ(harmony.TimeSignature.denominator, 4);
    // The signature is set on the root, so it counts from tick 0 and not from the phrase's start
    // at 512.
    EXPECT_EQ(harmony.SignatureStart, 0);
    EXPECT_FLOAT_EQ(harmony.Tempo, 90.0f);
    EXPECT_EQ(harmony.PhrasePosition, 512);
    EXPECT_EQ(harmony.PhraseLength, 384);
    // Addresses are compared: a plain phrase reads the song's own lists, and the context's own
    // Scales stay empty.
    EXPECT_EQ(harmony.ChordOverride, &song.chordList);
    EXPECT_EQ(harmony.ScaleOverride, &song.scaleList);
    EXPECT_EQ(harmony.Scales.Count(), 0);
}

TEST_F(HarmonyContextSong, GuitarTagFollowsTheTracksVoicing)
{
    struct Case {
        int32 voicingSource;
        int32 voicingMode;
        int32 expected;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {0, 2, 0}, {1, 1, 0}, {2, 1, 0}};
    // One phrase serves all cases, because the voicing fields are read anew at each preparation.
    PhraseInstance* phrase = PutPhrase(*track, 0, 256);
    for (const Case& c : cases) {
        track->voicingSource = c.voicingSource;
        track->voicingMode = c.voicingMode;
        EXPECT_EQ(prepare(phrase).GetTagInt(HarmonyContext::kGuitarTrack), c.expected)
            << "source " << c.voicingSource << ", mode " << c.voicingMode;
    }
}

TEST_F(HarmonyContextSong, ScalesFollowingTheChordsOverThePhrase)
{
    // From inside the first chord over C, F and G; the last C is not reached.
    const HarmonyContext& harmony = prepare(PutPhrase(*track, 128, 768, PhraseDefFlags::ScaleFromChord));
    ASSERT_EQ(harmony.Scales.Count(), 3);
    const int32 roots[] = {0, 5, 7};
    // The phrase covers 128 to 896. The first scale keeps its chord's start, 0, and is not cut to
    // 128; the last C starts at 1024.
    const int32 positions[] = {0, 512, 768};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(harmony.Scales.ItemAt(i)->GetRoot(), roots[i]) << i;
        EXPECT_EQ(harmony.Scales.ItemAt(i)->position, positions[i]) << i;
    }
    EXPECT_EQ(harmony.ScaleOverride, nullptr);
}

TEST_F(HarmonyContextSong, APhraseBeforeTheFirstChordGetsNoDerivedScales)
{
    // The phrase runs from -256 to 256 and overlaps the first chord, but no chord lies at its
    // start.
    const HarmonyContext& harmony = prepare(PutPhrase(*track, -256, 512, PhraseDefFlags::ScaleFromChord));
    EXPECT_EQ(harmony.Scales.Count(), 0);
}

TEST_F(HarmonyContextSong, AChordPhraseAfterAPlainOneReadsItsOwnScales)
{
    prepare(PutPhrase(*track, 0, 512));
    ASSERT_EQ(track->harmony.ScaleOverride, &song.scaleList);
    HarmonyContext& harmony = track->harmony;
    prepare(PutPhrase(*track, 512, 256, PhraseDefFlags::ScaleFromChord));
    ASSERT_EQ(harmony.Scales.Count(), 1);
    // Tick 600 lies in the F chord, 512 to 768. Had ScaleOverride kept pointing at the song's
    // list, C major with root 0 would be read instead.
    EXPECT_EQ(harmony.GetScaleAt(600)->GetRoot(), 5) << "the F chord's own scale is read";
}

namespace {

// Records the chord roots the generator sees at every 256 ticks of its phrase.
std::vector<int32> gSeenRoots;

void recordChords(PhraseController*, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* phrase = target.Instance();
    // Cleared before the early return, so a run without a context or phrase leaves an empty list
    // and not the roots of the run before.
    gSeenRoots.clear();
    if (harmony == nullptr || phrase == nullptr)
        return;
    // The context is asked in song ticks, hence the phrase's position is added.
    for (int32 tick = 0; tick < phrase->GetLength(); tick += 256)
        gSeenRoots.push_back(harmony->GetChordAt(phrase->GetPosition() + tick)->root);
}

PhraseInstance* generatorPhrase(Track& track, int32 position, int32 length)
{
    PhraseInstance* phrase = PutPhrase(track, position, length, PhraseDefFlags::Generator | PhraseDefFlags::NeedsRegeneration);
    auto* generator = new PhraseController;
    generator->apply = recordChords;
    // The phrase's definition owns the generator from here on.
    phrase->def.generator.reset(generator);
    return phrase;
}

} // namespace

TEST_F(HarmonyContextSong, RegenerationWithoutAContextFollowsTheSongsChords)
{
    // The phrase runs from 256 to 1024, so the samples fall on 256 (C), 512 (F) and 768 (G).
    PhraseInstance* phrase = generatorPhrase(*track, 256, 768);
    phrase->Regenerate(nullptr);
    EXPECT_EQ(gSeenRoots, (std::vector<int32>{0, 5, 7}));

    phrase->def.flags |= PhraseDefFlags::NeedsRegeneration;
    phrase->RegenerateIfDirty(nullptr);
    EXPECT_EQ(gSeenRoots, (std::vector<int32>{0, 5, 7}));
}

TEST(HarmonyContextWithoutSong, RegenerationRunsAgainstTheDefaults)
{
    // With no song there are no chords to follow; the three samples at 0, 256 and 512 all read
    // root 0.
    Track track(Track::kKindInstrument, 0, nullptr, nullptr, false);
    PhraseInstance* phrase = generatorPhrase(track, 0, 768);
    phrase->Regenerate(nullptr);
    EXPECT_EQ(gSeenRoots, (std::vector<int32>{0, 0, 0}));
}
