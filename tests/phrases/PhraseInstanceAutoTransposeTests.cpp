// The automatic transpositions of a phrase that follows another one or a pitch curve: the
// magnet search against the notes reaching the previous phrase's end, the mean note moved to
// a pitch, and notes taken from a controller's curve.
#include <gtest/gtest.h>

#include <vector>

#include "PlacedPhraseFixture.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"

namespace {

const Scale kMajor("Major", 0, nullptr);

// The other phrase's rendered notes as they would stand after its own rendering.
void renderAsWritten(PhraseInstance& phrase)
{
    // These phrases never go through rendering, so the rendered pitch is filled in by hand. The
    // searches against another phrase read that pitch, which is why this has to run before them.
    for (PhraseNoteEvent& event : phrase.workingNotes.events)
        event.note_rendered = event.note_index;
}

} // namespace

// The amount is what brings the following phrase's first notes nearest to the notes sounding at
// the previous phrase's end. Both sides are sorted into pairs by pitch, and the outcome replaces
// the amount that was there.
TEST(PhraseAutoTransposition, MagnetSearchAgainstThePreviousPhrasesEnd)
{
    struct Case {
        const char* what;
        std::vector<AbsoluteNote> previous;
        std::vector<AbsoluteNote> following;
        int32 expected;
    };
    // In the first row 256 + 256 = 512 reaches the end, so 72 has to come down to 64, which is -8.
    // In the second the last note ends at 456 and there is nothing to compare. In the fourth 60
    // goes unpaired and 69 moves to 67. In the fifth 63 meets 60 and 67 meets 64, both 3 too high.
    const std::vector<Case> cases = {
        {"C5 after a last note E4 reaching the end", {{0, 256, 60}, {256, 256, 64}}, {{0, 128, 72}}, -8},
        {"no note reaches the end exactly", {{0, 256, 60}, {256, 200, 64}}, {{0, 128, 72}}, 0},
        {"the first onset stands in for notes at tick 0", {{256, 256, 64}}, {{32, 128, 72}}, -8},
        {"the lowest notes of the longer side go unpaired", {{0, 512, 60}, {0, 512, 67}}, {{0, 128, 69}}, -2},
        {"pairs lowest to lowest", {{0, 512, 60}, {0, 512, 64}}, {{0, 128, 63}, {0, 128, 67}}, -3},
        {"an amount already there is dropped", {{0, 512, 72}}, {{0, 128, 72}}, 0},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        auto previous = song.Place(0, 512, {});
        for (const AbsoluteNote& note : c.previous)
            previous->workingNotes.AddEvent(PhraseNoteEvent(note.start, note.length, note.note, 100));
        renderAsWritten(*previous);
        auto following = song.Place(512, 512, {});
        for (const AbsoluteNote& note : c.following)
            following->workingNotes.AddEvent(PhraseNoteEvent(note.start, note.length, note.note, 100));
        // A leftover amount must neither count in the comparison nor survive: the rows expecting 0
        // would otherwise show 5.
        following->transposeAmount = 5;
        following->AutoTransposeForMagnet_MinimizeNoteDifference(previous.get(), nullptr, &kMajor);
        EXPECT_EQ(following->transposeAmount, c.expected) << c.what;
    }
}

TEST(PhraseAutoTransposition, MeanNoteTowardsAPitch)
{
    struct Case {
        const char* what;
        float target;
        int32 expected;
    };
    // C, E and G: the mean is 63.67.
    const std::vector<Case> cases = {
        {"towards 70", 70, 6},
        {"towards 50", 50, -14},
        {"a target equal to the mean", 191.0f / 3.0f, 0},
        {"beyond the search's reach", 200, 47},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {{0, 256, 60}, {256, 256, 64}, {512, 256, 67}});
        phrase->TransposeMeanToPitch(c.target, nullptr, &kMajor);
        EXPECT_EQ(phrase->transposeAmount, c.expected) << c.what;
        // Both entry points must give the same amount, and the 9 set here must not be added to it.
        phrase->transposeAmount = 9;
        phrase->AutoTransposeMeanToPitch(c.target, nullptr, &kMajor);
        EXPECT_EQ(phrase->transposeAmount, c.expected) << c.what;
    }

    PlacedPhraseSong song;
    // The note 130 lies above the MIDI range and is left out of the mean. With 70 alone the amount
    // is 6; counted in, it would raise the mean to 100 and the amount to about 36.
    auto other = song.Place(0, 1024, {{0, 256, 70}, {0, 256, 130}});
    renderAsWritten(*other);
    auto phrase = song.Place(1024, 1024, {{0, 256, 60}, {256, 256, 64}, {512, 256, 67}});
    phrase->TransposeToMeanOf(other.get(), nullptr, &kMajor);
    EXPECT_EQ(phrase->transposeAmount, 6);
    // An other phrase that sounds nothing changes nothing.
    auto silent = song.Place(0, 1024, {{0, 256, 130}});
    renderAsWritten(*silent);
    phrase->TransposeToMeanOf(silent.get(), nullptr, &kMajor);
    EXPECT_EQ(phrase->transposeAmount, 6);
    // Off the track the amount is 0.
    phrase->track = nullptr;
    phrase->TransposeMeanToPitch(70, nullptr, &kMajor);
    EXPECT_EQ(phrase->transposeAmount, 0);
}

TEST(PhraseAutoTransposition, InModeUsesTheInstancesOwnMode)
{
    PlacedPhraseSong song;
    auto phrase = song.Place(0, 1024, {{0, 256, 72}});
    phrase->transposeMode = 3;
    // From 72 to 66.5 is -5.5, so -5 and -6 are equally near in semitones; -5 is expected, which
    // lands on 67.
    phrase->AutoTransposeInMode(66.5f, nullptr, nullptr);
    EXPECT_EQ(phrase->transposeAmount, -5);
    EXPECT_EQ(phrase->transposeMode, 3);
}

TEST(PhraseAutoTransposition, NotesFromARisingController)
{
    PhraseController pitch;
    pitch.name = "Pitch";
    pitch.AddParam(-1)->SetAutomated(true);
    // The curve is emptied first so that the two points set below are the whole of it.
    pitch.params[0].curve.Clear();
    // 60.5 at tick 1024, rising a semitone every 64 ticks.
    pitch.SetParamCurveValue(0, 1024, 60.5f);
    pitch.SetParamCurveValue(0, 2048, 76.5f);

    PlacedPhraseSong song;
    // Five notes go in and four come out: the one at 10, right after the note at 0, is dropped.
    // The pitches written here don't matter, since the controller supplies new ones.
    auto phrase = song.Place(1024, 1024, {{0, 128, 50}, {10, 128, 52}, {256, 128, 50}, {512, 128, 50}, {768, 64, 50}});
    phrase->resizedLength = 0;
    phrase->transposeAmount = 4;
    // The controller is read at song positions, not phrase positions. The note at 256 in a phrase
    // placed at 1024 reads tick 1280, where the curve has risen by 256 / 64 = 4 to 64.5.
    phrase->SetNotesFromController(&pitch);
    // 60.5 is C; 64.5 E; 68.5 lies between G and A and snaps down to G; 72.5 is C.
    const std::vector<std::pair<int32, int32>> expected = {{0, 60}, {256, 64}, {512, 67}, {768, 72}};
    ASSERT_EQ(phrase->workingNotes.CountEvents(), int32(expected.size()));
    for (int32 i = 0; i < int32(expected.size()); ++i) {
        const PhraseNoteEvent& event = phrase->workingNotes.events[i];
        EXPECT_EQ(event.start, expected[i].first) << i;
        EXPECT_EQ(event.note_rendered, expected[i].second) << i;
        EXPECT_EQ(event.note_index, expected[i].second) << i;
        EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_NO_PICK) << i;
        EXPECT_EQ(event.steps + event.semi + event.oct, 0) << i;
    }
    // The pitches taken from the controller are already the wanted ones, so the earlier amount of
    // 4 is dropped.
    EXPECT_EQ(phrase->transposeAmount, 0);
    // The resized length was 0 before and is now filled in with the phrase's 1024 ticks.
    EXPECT_EQ(phrase->resizedLength, 1024);

    // Without a track, or a track without a song, nothing changes.
    for (const bool withTrack : {false, true}) {
        auto alone = song.Place(1024, 1024, {{0, 128, 50}});
        // The track is built with null pointers in place of its owners, which gives the case of a
        // track without a song.
        Track orphan(Track::kKindInstrument, 0, nullptr, nullptr, false);
        alone->track = withTrack ? &orphan : nullptr;
        alone->transposeAmount = 4;
        alone->SetNotesFromController(&pitch);
        ASSERT_EQ(alone->workingNotes.CountEvents(), 1);
        EXPECT_EQ(alone->workingNotes.events[0].note_index, 50);
        EXPECT_EQ(alone->transposeAmount, 4);
    }
}

TEST(PhraseAutoTransposition, ADefinitionThatAsksIsRegeneratedFirst)
{
    for (const bool asks : {false, true}) {
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {{0, 256, 72}});
        // Rendered notes left from before the definition changed.
        phrase->workingNotes = PhraseNoteList(1024);
        phrase->workingNotes.AddEvent(PhraseNoteEvent(0, 256, 50, 100));
        if (asks)
            phrase->def.flags |= PhraseDefFlags::NeedsRegeneration;
        // The definition holds 72 and the stale working notes hold 50. Regenerating first gives
        // -5; using the stale notes gives 17. Both amounts land on 67, so the sign tells which
        // notes were measured.
        EXPECT_EQ(phrase->AutoTranspose(66.5f, 2), asks ? -5 : 17) << asks;
    }
}

namespace {

// generateHigh stores what it saw here, so the test can check it after the call has returned.
int32 gGeneratedFor = 0;
int32 gGeneratedLength = 0;

// One note 72 for the whole phrase; notes the placement the context was prepared for.
void generateHigh(PhraseController*, PhraseApplyTarget target, HarmonyContext* harmony)
{
    gGeneratedFor = harmony->PhrasePosition;
    gGeneratedLength = harmony->PhraseLength;
    PhraseDef& definition = *target.Instance()->GetPhraseDef();
    // Resetting to the definition's length removes the earlier note 50, so the new 72 is the sole
    // note to be measured.
    definition.notes.Reset(definition.length);
    definition.notes.AddEvent(PhraseNoteEvent(0, 256, 72, 100));
}

} // namespace

TEST(PhraseAutoTransposition, ARegenerationSeesItsOwnPlaceInTheSong)
{
    PlacedPhraseSong song;
    auto other = song.Place(2048, 512, {{0, 256, 60}});
    // The context is first prepared for a phrase at 2048 with length 512. If the regeneration
    // reused it as it stands, the generator would see those two values instead of 512 and 1024.
    song.track->PrepareHarmonyContext(nullptr, nullptr, other.get());
    auto phrase = song.Place(512, 1024, {{0, 256, 50}});
    phrase->def.generator = std::make_unique<PhraseController>();
    phrase->def.generator->apply = generateHigh;
    phrase->def.flags |= PhraseDefFlags::Generator | PhraseDefFlags::NeedsRegeneration;
    // -5 belongs to the generated 72; the note 50 placed at the start would have given 17, so the
    // generator ran before the search.
    EXPECT_EQ(phrase->AutoTranspose(66.5f, 2), -5);
    EXPECT_EQ(gGeneratedFor, 512);
    EXPECT_EQ(gGeneratedLength, 1024);
}
