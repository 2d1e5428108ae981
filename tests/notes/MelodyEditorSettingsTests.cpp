// MelodyEditorSettings: a new object, copying, the settings that reach the segments, the
// global chords, the filling of a motive's options, the motive pool, the variations and the
// contour check.
#include "music/notes/MelodyEditorSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "NoteListTestHelpers.h"
#include "tests/progressions/ProgressionTestSupport.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// The kinds come in the order in which they are stored, so a comparison also checks the sorting.
std::vector<int32> kindsOf(const MelodySegment& segment)
{
    std::vector<int32> kinds;
    for (const MelodySegment::Variation& variation : segment.variations)
        kinds.push_back(variation.kind);
    return kinds;
}

// The caller owns the motive until AddMotive or ReplaceMotive accepts it. When either refuses, the
// caller still has to delete it.
MelodyEditorSettings::Motive* newMotive(int32 firstNote)
{
    return new MelodyEditorSettings::Motive(new NoteList(MakeNoteList(512, {{0, 256, firstNote}})));
}

} // namespace

TEST(MelodyEditorSettings, NewObject)
{
    // The global state is set to a fixed value, so that the two objects below draw the same states
    // in each run. They must still differ from one another, because each construction draws anew.
    const rnd_context seed{0x600D, 0xF00D};
    SetGlobalRandomState(&seed);
    const MelodyEditorSettings first;
    const MelodyEditorSettings second;
    EXPECT_EQ(first.CountMotives(), 0);
    EXPECT_EQ(first.segments.Count(), 0);
    EXPECT_EQ(first.time_signature.numerator, 0);
    EXPECT_EQ(first.current_segment, nullptr);
    EXPECT_TRUE(first.random.s0 != second.random.s0 || first.random.s1 != second.random.s1);
    // 21 is binary 10101, so bits 0, 2 and 4 are set.
    EXPECT_EQ(first.start_degree_mask, 21);
    EXPECT_EQ(first.degree_weights[2], 0.9f);
    EXPECT_EQ(first.up_leap_weights[1], 0.6f);
    EXPECT_EQ(first.variation_chances[4], 0.0f);
    EXPECT_EQ(first.reserved[0], 256);
    // This seed is a fixed constant, unlike the random state above, which is drawn for each
    // object.
    EXPECT_EQ(first.velocity_seed.s1, 0x9876543210FEDCBAULL);
    EXPECT_EQ(first.chord_tone_flags, 13);
    EXPECT_EQ(first.GetTotalLength(), 0);

    const MelodySegment segment;
    EXPECT_EQ(segment.length, 1024);
    EXPECT_EQ(segment.ending_mode, MelodySegment::kEndingRest);
    EXPECT_EQ(segment.rendered_highest, 72);
    EXPECT_TRUE(segment.variations_applied);
}

TEST(MelodyEditorSettings, CopyTakesWhatIsStoredAndKeepsTheRest)
{
    SeedGlobalRandom();
    MelodyEditorSettings source;
    source.AddMotive(newMotive(3));
    source.GetMotive(1)->melody_options.contour.SetTo("uD");
    source.GetMotive(1)->rhythm_options.random = {5, 6};
    // This flag is set only to show that it stays behind: the motive copied further down has it
    // false although its notes and options are the same.
    source.GetMotive(1)->rhythm_generated = true;
    source.segments.Add(new MelodySegment);
    source.segments.ItemAt(0)->AddVariation(400, 1, 2, 3, 0.5f, 0.25f);
    source.segments.ItemAt(0)->rendered_first = 4;
    source.rhythm_feel = 2;
    source.reserved[2] = 9;
    source.repeat_scheme = 2;
    source.chord_tone_flags = 1;

    MelodyEditorSettings target;
    target.segments.Add(new MelodySegment);
    // The pointer refers to a segment that the assignment deletes, so the assignment has to reset
    // it; kept, it would dangle.
    target.current_segment = target.segments.ItemAt(0);
    target.repeat_scheme = 1;
    target = source;
    EXPECT_EQ(target.current_segment, nullptr) << "its segment was deleted";
    EXPECT_EQ(target.repeat_scheme, 1);
    // 13 is the value the target was made with; the source's 1 is not taken over.
    EXPECT_EQ(target.chord_tone_flags, 13);
    EXPECT_EQ(target.rhythm_feel, 2);
    EXPECT_EQ(target.reserved[2], 9);
    EXPECT_EQ(target.random.s0, source.random.s0);
    ASSERT_EQ(target.CountMotives(), 1);
    const MelodyEditorSettings::Motive& motive = *target.GetMotive(1);
    // Each settings object holds note lists of its own, so a later edit or deletion in one does
    // not touch the other.
    EXPECT_NE(motive.notes, source.GetMotive(1)->notes);
    EXPECT_EQ(Times(*motive.notes), Times(*source.GetMotive(1)->notes));
    EXPECT_TRUE(motive.melody_options.contour.Equals("uD"));
    // The options hold a pointer to the chord spans of their settings. Copied as it is, it would
    // still lead into the source and dangle once the source is gone, so it is set to the target's
    // own list.
    EXPECT_EQ(motive.melody_options.chordSpans, &target.global_chords);
    EXPECT_EQ(motive.rhythm_options.random.s1, 6u);
    EXPECT_FALSE(motive.rhythm_generated);
    ASSERT_EQ(target.segments.Count(), 1);
    EXPECT_EQ(target.segments.ItemAt(0)->rendered_first, 4);
    EXPECT_EQ(kindsOf(*target.segments.ItemAt(0)), (std::vector<int32>{400}));

    // The copy constructor has to give the same stored values as the assignment, including the
    // random state, so that copy and source go on with the same draws.
    const MelodyEditorSettings copied(source);
    EXPECT_EQ(copied.random.s1, source.random.s1);
    EXPECT_EQ(copied.CountMotives(), 1);
}

TEST(MelodyEditorSettings, MotivePool)
{
    SeedGlobalRandom();
    MelodyEditorSettings settings;
    // AddMotive returns the number of the new motive, counted from 1, which is also the number
    // GetMotive takes.
    for (int32 i = 1; i <= 7; ++i)
        EXPECT_EQ(settings.AddMotive(newMotive(i)), i);
    EXPECT_EQ(settings.AddMotive(newMotive(8)), 8) << "a pool of 7 takes one more";
    // At 8 motives the pool is full. The call returns -1 and does not take the motive, so the test
    // deletes it itself.
    MelodyEditorSettings::Motive* refused = newMotive(9);
    EXPECT_EQ(settings.AddMotive(refused), -1);
    delete refused;

    EXPECT_EQ(settings.GetMotive(0), nullptr);
    EXPECT_EQ(settings.GetMotive(9), nullptr);
    EXPECT_EQ(settings.GetMotiveNotes(8)->NoteAt(0).note, 8);
    // A successful replacement hands the new motive to the pool and leaves the numbers of the
    // others as they were.
    EXPECT_TRUE(settings.ReplaceMotive(2, newMotive(20)));
    EXPECT_EQ(settings.GetMotiveNotes(2)->NoteAt(0).note, 20);
    MelodyEditorSettings::Motive* stray = newMotive(21);
    EXPECT_FALSE(settings.ReplaceMotive(9, stray));
    delete stray;

    // The list passed in is a temporary, so the motive has to keep a copy of both its notes and
    // its length.
    settings.SetMotiveNotes(3, MakeNoteList(768, {{0, 10, 30}, {10, 10, 31}}));
    EXPECT_EQ(settings.GetMotiveNotes(3)->length, 768);
    EXPECT_EQ(settings.GetMotiveNotes(3)->CountNotes(), 2);
    // Number 0 names no motive, and the call must simply do nothing.
    settings.SetMotiveNotes(0, MakeNoteList(768, {}));
    settings.ReplaceMotive(4, new MelodyEditorSettings::Motive(nullptr));
    settings.SetMotiveNotes(4, MakeNoteList(768, {}));
    EXPECT_EQ(settings.GetMotiveNotes(4), nullptr) << "a motive without notes stays so";
}

TEST(MelodyEditorSettings, Variations)
{
    SeedGlobalRandom();
    MelodySegment segment;
    // The kinds are added as 700, 100, 400 and have to come out as 100, 400, 700, so the place is
    // found by kind and not by order of adding.
    segment.AddVariation(700, 1, 0, 64, 0.0f, 0.0f);
    segment.AddVariation(100, 1, 1, 0, 0.0f, 0.0f);
    // The variations lie by value in an array, so a later insertion may move them. The returned
    // pointer is therefore used before anything else is added.
    MelodySegment::Variation* shifts = segment.AddVariation(400, 2, 1, 1, 0.0f, 0.0f);
    ASSERT_NE(shifts, nullptr);
    EXPECT_EQ(shifts->kind, 400);
    EXPECT_EQ(shifts->active, 1);
    EXPECT_EQ(kindsOf(segment), (std::vector<int32>{100, 400, 700}));
    // A segment holds at most one variation of a kind. A second request returns the existing one
    // and ignores the arguments, so p1 stays 2 and the count stays 3.
    MelodySegment::Variation* again = segment.AddVariation(400, 9, 9, 9, 1.0f, 1.0f);
    EXPECT_EQ(again, segment.FindVariation(400));
    EXPECT_EQ(again->p1, 2) << "an existing kind keeps its parameters";
    EXPECT_EQ(segment.variations.Count(), 3);
    EXPECT_EQ(segment.FindVariation(500), nullptr);

    // A copy rather than a reference, because ReseedVariations overwrites the seed in place.
    const rnd_context before = segment.variations[0].seed;
    segment.ReseedVariations();
    EXPECT_NE(segment.variations[0].seed.s0, before.s0);
    EXPECT_TRUE(segment.HasActiveVariation());
    segment.DeactivateVariations();
    EXPECT_FALSE(segment.HasActiveVariation());
    // One variation is switched on again, so that the reset is shown to remove active variations
    // as well as inactive ones.
    segment.variations[2].active = 1;
    segment.shift = 128;
    segment.interval_scale = -1.0f;
    segment.ResetTransforms();
    EXPECT_EQ(segment.shift, 0);
    // The neutral interval scale is 1, not 0, because it is a factor.
    EXPECT_EQ(segment.interval_scale, 1.0f);
    EXPECT_TRUE(segment.variations.IsEmpty());
}

// A new segment variation: kind 100, inactive, no parameters, the fixed seed.
TEST(MelodyEditorSettings, NewVariationDefaults)
{
    // A variation made on its own is inactive, while AddVariation returns an active one.
    const MelodySegment::Variation variation;
    EXPECT_EQ(variation.kind, 100);
    EXPECT_EQ(variation.active, 0);
    EXPECT_EQ(variation.p1, 0);
    EXPECT_EQ(variation.p2, 0);
    EXPECT_EQ(variation.p3, 0);
    EXPECT_EQ(variation.f1, 0.0f);
    EXPECT_EQ(variation.f2, 0.0f);
    EXPECT_EQ(variation.seed.s0, 0x12345678ABCDEF01ULL);
    EXPECT_EQ(variation.seed.s1, 0xBABEFACE12345678ULL);
}

TEST(MelodyEditorSettings, RandomizeVariationsStaysInRange)
{
    // The last state draws the upper bound of every range.
    const rnd_context states[] = {{0x1234, 0x5678}, {0xDEADBEEF, 0xC0FFEE}, {0x7FFFFFFF00000000ULL, 1}};
    // Collects the grace note lengths over all states and rounds. The checks inside the loop show
    // that nothing falls outside the allowed values; the size at the end shows that each allowed
    // length does occur.
    std::set<int32> lengths;
    for (const rnd_context& state : states) {
        SetGlobalRandomState(&state);
        for (int32 round = 0; round < 200; ++round) {
            MelodySegment segment;
            // -5 lies outside all the ranges checked below, so a parameter that was not drawn is
            // recognised by it. The kinds are given in ascending order, which puts kind 100 at
            // index 0.
            for (int32 kind : {100, 400, 500, 600, 700, 800})
                segment.AddVariation(kind, -5, -5, -5, 0.0f, 0.0f);
            segment.variations[0].active = 0;
            // The state is set again here, so that draws made while adding the variations do not
            // count. Skipping as many draws as the round's number then starts each of the 200
            // rounds one draw later in the same sequence.
            SetGlobalRandomState(&state);
            for (int32 skip = 0; skip < round; ++skip)
                RandomUInt64();
            segment.RandomizeVariations();
            const MelodySegment::Variation& inactive = segment.variations[0];
            EXPECT_EQ(inactive.p1, -5) << "inactive variations keep their parameters";
            const MelodySegment::Variation& grace = *segment.FindVariation(700);
            EXPECT_NE(grace.p3, 32);
            EXPECT_TRUE(grace.p3 == 256 || grace.p3 == 128 || grace.p3 == 64) << grace.p3;
            EXPECT_GE(grace.p1, 1);
            EXPECT_LE(grace.p1, 3);
            EXPECT_LE(grace.p2, 3);
            const MelodySegment::Variation& shifts = *segment.FindVariation(400);
            EXPECT_TRUE(shifts.p1 == 1 || shifts.p1 == 2) << shifts.p1;
            EXPECT_LE(shifts.p2, 2);
            const MelodySegment::Variation& approach = *segment.FindVariation(800);
            EXPECT_TRUE(approach.p2 == 256 || approach.p2 == 128 || approach.p2 == 64);
            // Kind 800 gets no third parameter, so the -5 from above is still there although the
            // variation is active.
            EXPECT_EQ(approach.p3, -5);
            lengths.insert(grace.p3);
        }
    }
    EXPECT_EQ(lengths.size(), 3u);
}

TEST(MelodyEditorSettings, SettingsReachTheSegments)
{
    SeedGlobalRandom();
    MelodyEditorSettings settings;
    settings.segments.Add(new MelodySegment);
    settings.segments.Add(new MelodySegment);
    // The setters store the value in the settings and pass it on to each segment already in the
    // list, so the segments are added first.
    settings.SetNoteLengthLimit(-1);
    settings.SetVelocity(0.5f);
    EXPECT_EQ(settings.segments.ItemAt(1)->note_length_limit, -1);
    EXPECT_EQ(settings.segments.ItemAt(1)->velocity, 0.5f);

    const rnd_context seed = settings.velocity_seed;
    // A new object already has a randomness of 0, so this call changes nothing. The seed is drawn
    // again only for a different value; otherwise setting the same value twice would alter the
    // velocities.
    settings.SetVelocityRandomness(0.0f);
    EXPECT_EQ(settings.velocity_seed.s0, seed.s0) << "the same value keeps the seed";
    EXPECT_EQ(settings.segments.ItemAt(0)->velocity_seed.s0, seed.s0);
    settings.SetVelocityRandomness(0.3f);
    EXPECT_NE(settings.velocity_seed.s0, seed.s0);
    EXPECT_EQ(settings.segments.ItemAt(0)->velocity_randomness, 0.3f);
    // The segments receive the seed of the settings rather than draw one each.
    EXPECT_EQ(settings.segments.ItemAt(1)->velocity_seed.s1, settings.velocity_seed.s1);

    const Scale cMajor = MajorScaleOn(0);
    settings.lowest_note = 48;
    settings.highest_note = 74;
    // With the size at 0, the 7 expected below can only come from the scale.
    settings.scale_size = 0;
    settings.PropagateSettings(&cMajor);
    int32 lowest = 0;
    int32 highest = 0;
    int32 accidental = 0;
    // The expected steps come from the scale itself, so the test does not depend on where it
    // starts counting. The accidentals are needed only as outputs.
    cMajor.AbsoluteStep(48, &lowest, &accidental);
    cMajor.AbsoluteStep(74, &highest, &accidental);
    EXPECT_EQ(settings.lowest_step, lowest);
    EXPECT_EQ(settings.highest_step, highest);
    EXPECT_EQ(highest - lowest, 15) << "two octaves and a step of a seven-note scale";
    EXPECT_EQ(settings.scale_size, 7);
    EXPECT_EQ(settings.segments.ItemAt(1)->scale_size, 7);
    // Without a scale neither the size nor the step range can be derived. The size of 5 is still
    // passed on to the segments, and the range keeps the steps found before.
    settings.scale_size = 5;
    settings.PropagateSettings(nullptr);
    EXPECT_EQ(settings.segments.ItemAt(0)->scale_size, 5);
    EXPECT_EQ(settings.lowest_step, lowest);

    settings.segments.ItemAt(0)->length = 512;
    // The shortened segment and the one with the default length: 512 + 1024 = 1536.
    EXPECT_EQ(settings.GetTotalLength(), 1536);
}

TEST(MelodyEditorSettings, FillOptions)
{
    SeedGlobalRandom();
    MelodyEditorSettings settings;
    settings.random = {0xAB, 0xCD};
    settings.density_min = 0.3f;
    settings.density_max = 0.35f;
    settings.rhythm_mode = 3;
    settings.stress_weight = 0.75f;
    settings.sixteenths = 2;
    settings.lowest_step = 0;
    settings.highest_step = 0;
    settings.time_signature = Signature{3, 4};
    settings.degree_weights[3] = 0.0f;

    // The twin starts with the same random state, so the test can repeat the draws that filling
    // makes and predict the seed.
    MelodyEditorSettings twin(settings);
    RhythmOptions rhythm;
    settings.FillRhythmOptions(rhythm);
    EXPECT_GE(rhythm.density, 0.3f);
    EXPECT_LT(rhythm.density, 0.35f);
    EXPECT_EQ(rhythm.kind, 3);
    EXPECT_EQ(rhythm.probabilisticParameter, 0.75f);
    EXPECT_EQ(rhythm.modernParameter, 2);
    // Only the seed is filled in; the working state is a separate member of the options.
    EXPECT_EQ(rhythm.random.s0, 0u) << "the working state is left alone";
    // Skips the draw that went into the density. The order matters: another draw before the seed
    // would change the rhythms that a stored state leads to.
    RandomNext64(&twin.random);
    EXPECT_EQ(rhythm.seed.s0, RandomNext64(&twin.random)) << "one draw for the density, then the seed";

    MelodyOptions melody;
    settings.FillMelodyOptions(melody);
    // The range is also written back into the settings, so filling the options changes more than
    // its argument and the random state.
    EXPECT_EQ(settings.lowest_step, -7) << "an unset range becomes -7 to 7";
    EXPECT_EQ(settings.highest_step, 7);
    EXPECT_EQ(melody.lowestStep, -7);
    EXPECT_EQ(melody.highestStep, 7);
    EXPECT_GE(melody.stepProbability, 0.4f);
    EXPECT_LT(melody.stepProbability, 0.6f);
    EXPECT_EQ(melody.startDegreeMask, 21);
    EXPECT_EQ(melody.chordFlags, 13);
    // The options point to the list in the settings instead of copying it, so the settings must
    // outlive them.
    EXPECT_EQ(melody.chordSpans, &settings.global_chords);
    EXPECT_EQ(melody.signature.numerator, 3);
    EXPECT_EQ(melody.spare, 0);
    EXPECT_EQ(melody.degreeWeights[3], 0.0f);
    EXPECT_EQ(melody.scaleSize, 7);
}

// The fixture adds nothing to ProgressionTest; it only gives the tests below a suite name of their
// own.
class MelodyGlobalChords : public ProgressionTest {};

TEST_F(MelodyGlobalChords, SpansLieBackToBack)
{
    SeedGlobalRandom();
    ChordProgression progression;
    FillProgression(progression, {{"C", 1024}, {"G", 512}, {"F", 0}, {"Am", 512}});
    // A stored position that contradicts the lengths. The second span must still start at 1024,
    // which shows that the starts are summed from the lengths: 0, 1024, 1536, and 1536 again after
    // the chord of length 0.
    progression.GetChord(1)->position = 5000;
    const Scale cMajor = MajorScaleOn(0);
    MelodyEditorSettings settings;
    settings.SetGlobalChords(false, &progression, &cMajor);
    EXPECT_FALSE(settings.use_global_chords);
    ASSERT_EQ(settings.global_chords.Count(), 4) << "built whatever use says";
    const TArray<MelodyChordSpan>& spans = settings.global_chords;
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[1].start, 1024);
    EXPECT_EQ(spans[2].start, 1536);
    EXPECT_EQ(spans[2].length, 0);
    EXPECT_EQ(spans[3].start, 1536) << "a chord of no length takes no time";
    // G in C major: G, B, D are degrees 4, 6, 1; the tones come sorted, the root stays G.
    EXPECT_EQ(spans[1].rootDegree, 4);
    ASSERT_EQ(spans[1].tones.Count(), 3);
    EXPECT_EQ(MelodyPitchDegree(spans[1].tones[0]), 1);
    EXPECT_EQ(MelodyPitchDegree(spans[1].tones[1]), 4);
    EXPECT_EQ(MelodyPitchDegree(spans[1].tones[2]), 6);
    EXPECT_EQ(progression.GetChord(1)->position, 5000) << "the progression is not changed";

    // These options keep a pointer to the settings' list, so they also see the change made by the
    // second SetGlobalChords call below.
    MelodyOptions options;
    settings.FillMelodyOptions(options);
    int16 root = -1;
    struct Case {
        int32 tick;
        int32 span;
    };
    // Tick 1536 is the start of both span 2 and span 3, but span 2 covers no tick, so span 3 is
    // found. Ticks outside the progression, after its end or before 0, also give the last span.
    for (const Case& c : {Case{0, 0}, Case{1100, 1}, Case{1536, 3}, Case{2047, 3}, Case{99999, 3}, Case{-5, 3}}) {
        EXPECT_EQ(options.GetChordTonesAt(c.tick, &root), &spans[c.span].tones) << c.tick;
        EXPECT_EQ(MelodyPitchDegree(root), spans[c.span].rootDegree) << c.tick;
    }
    // The variable still holds the root from the last case, the A minor chord.
    EXPECT_EQ(MelodyPitchDegree(root), 5) << "A is the sixth degree";

    // Without a progression the list is emptied, and the lookup then returns null and sets the
    // root to 0 instead of leaving the 5 from before.
    settings.SetGlobalChords(true, nullptr, &cMajor);
    EXPECT_TRUE(settings.use_global_chords);
    EXPECT_TRUE(settings.global_chords.IsEmpty());
    EXPECT_EQ(options.GetChordTonesAt(0, &root), nullptr);
    EXPECT_EQ(root, 0);
}

TEST_F(MelodyGlobalChords, AlteredTonesSortAfterTheirDegree)
{
    SeedGlobalRandom();
    ChordProgression progression;
    // In C major an E chord contains G sharp and B flat has its root outside the scale, so both
    // chords need an alteration.
    FillProgression(progression, {{"E", 256}, {"Bb", 256}});
    const Scale cMajor = MajorScaleOn(0);
    MelodyEditorSettings settings;
    settings.SetGlobalChords(true, &progression, &cMajor);
    ASSERT_EQ(settings.global_chords.Count(), 2);
    const MelodyChordSpan& e = settings.global_chords[0];
    std::vector<std::pair<int32, int32>> tones;
    for (int16 tone : e.tones)
        tones.emplace_back(MelodyPitchDegree(tone), MelodyPitchAlteration(tone));
    ASSERT_EQ(tones.size(), 3u);
    // Pairs compare by degree first and by alteration second. The strict comparison also rules out
    // the same tone appearing twice.
    for (size_t i = 1; i < tones.size(); ++i)
        EXPECT_LT(tones[i - 1], tones[i]);
    EXPECT_NE(settings.global_chords[1].rootAlteration, 0) << "B flat lies outside the scale";
}

TEST(MelodyContour, Validity)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // The letters r, u and d are accepted in either case and mixed freely. A single foreign
    // character, even a space, makes the text invalid, while an empty or null text counts as a
    // valid contour.
    const Case cases[] = {
        {"", true},
        {"rRudUD", true},
        {"DDDuuuRrr", true},
        {"s", false},
        {"ru d", false},
        {"rux", false},
        {nullptr, true},
    };
    // The null case needs a text of its own in the message, because a null character pointer must
    // not be written to a stream.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidContour(c.text), c.valid) << (c.text != nullptr ? c.text : "(null)");
}
