// Generating melodies: the forms over different lengths and signatures, the repeat schemes,
// the rhythm feels, the distinct rhythms, global chords and the motive pool; repeatability.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MelodyTestSupport.h"
#include "NoteListTestHelpers.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// Reads the segment lengths in playing order, so that a whole form can be compared with one
// expected vector.
std::vector<int32> lengthsOf(const MelodyEditorSettings& settings)
{
    std::vector<int32> lengths;
    for (const MelodySegment* segment : settings.segments)
        lengths.push_back(segment->length);
    return lengths;
}

// Gives one (melody_motive, rhythm_motive) pair per segment, in playing order. Motive numbers
// start at 1; a silent segment shows up as {0, 0}.
std::vector<std::pair<int32, int32>> motivesOf(const MelodyEditorSettings& settings)
{
    std::vector<std::pair<int32, int32>> motives;
    for (const MelodySegment* segment : settings.segments)
        motives.emplace_back(segment->melody_motive, segment->rhythm_motive);
    return motives;
}

// Settings without decoration, so the form shows as generated.
MelodyEditorSettings plainSettings()
{
    MelodyEditorSettings settings;
    // A fixed random state makes each run draw the same values, which the exact forms expected
    // below depend on.
    settings.random = {0x1234567890ABCDEFULL, 0x0FEDCBA987654321ULL};
    settings.transpose_chance = 0.0f;
    settings.inversion_chance = 0.0f;
    // The loop variable must be a reference; a copy would leave the chances in settings unchanged.
    for (float& chance : settings.variation_chances)
        chance = 0.0f;
    return settings;
}

} // namespace

// Runs a table of lengths, signatures and motive counts through GenerateMelody, then looks at how
// motives are assigned in two of the forms.
TEST(MelodyGeneration, Forms)
{
    RhythmGeneratorScope scope(EvenRhythm);
    struct Case {
        const char* name;
        Signature signature;
        int32 length;
        // Passed as both the melody and the rhythm motive count.
        int32 motives;
        std::vector<int32> segmentLengths;
        int32 motiveCount;
        int32 motiveLength;
    };
    // Except in the 255 row, which gets no segments, the segment lengths add up to the requested
    // length. In 3/4 the unit is 768: five segments cover 3840 of 4096 ticks and the sixth takes
    // the remaining 256. With three motives in 512 ticks, two segments of 256 use up the length,
    // so the third has length 0, yet its motive is still created.
    const Case cases[] = {
        {"4096", {4, 4}, 4096, 2, {1024, 1024, 1024, 1024}, 2, 1024},
        {"1024", {4, 4}, 1024, 2, {512, 512}, 2, 512},
        {"768", {4, 4}, 768, 2, {256, 256, 256}, 2, 256},
        {"512 with three motives", {4, 4}, 512, 3, {256, 256, 0}, 3, 256},
        {"4096 in 3/4", {3, 4}, 4096, 2, {768, 768, 768, 768, 768, 256}, 2, 768},
        {"40960 with one motive", {4, 4}, 40960, 1, {8192, 8192, 8192, 8192, 8192}, 1, 8192},
        {"255", {4, 4}, 255, 2, {}, 0, 0},
        {"numerator 0", {0, 0}, 2048, 2, {1024, 1024}, 2, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each row, so that neither the random state nor the motives of one row
        // reach the next.
        MelodyEditorSettings settings = plainSettings();
        settings.time_signature = c.signature;
        settings.GenerateMelody(c.length, c.motives, c.motives, nullptr);
        EXPECT_EQ(lengthsOf(settings), c.segmentLengths);
        // Stops here on a wrong count, because the loop below dereferences the notes of each
        // motive up to that count.
        ASSERT_EQ(settings.CountMotives(), c.motiveCount);
        for (int32 i = 1; i <= c.motiveCount; i++)
            EXPECT_EQ(settings.GetMotiveNotes(i)->length, c.motiveLength);
        // The row with 255 generates nothing, so its signature is left out. For the rest, a
        // numerator of 0 must have been replaced by 4 in the settings themselves, while other
        // numerators stay as given.
        if (c.length >= 256) {
            EXPECT_EQ(settings.time_signature.numerator, c.signature.numerator == 0 ? 4 : c.signature.numerator);
        }
    }
    // The 4096 form: every segment plays one motive with its own rhythm; 768's last is silent.
    MelodyEditorSettings settings = plainSettings();
    settings.GenerateMelody(4096, 2, 2, nullptr);
    // Equal melody and rhythm numbers show that no segment mixes the melody of one motive with the
    // rhythm of another.
    for (const auto& [melody, rhythm] : motivesOf(settings)) {
        EXPECT_TRUE(melody == 1 || melody == 2);
        EXPECT_EQ(melody, rhythm);
    }
    // Generating again on the same settings replaces the earlier segments, so back() is the third
    // segment of 256 ticks.
    settings.GenerateMelody(768, 2, 2, nullptr);
    EXPECT_EQ(motivesOf(settings).back(), std::make_pair(0, 0));
}

TEST(MelodyGeneration, RepeatSchemes)
{
    RhythmGeneratorScope scope(EvenRhythm);
    // One settings object serves all the calls because repeat_scheme carries over from one melody
    // to the next; a fresh object would start again at the first scheme.
    MelodyEditorSettings settings = plainSettings();
    using Form = std::vector<std::pair<int32, int32>>;
    settings.GenerateMelody(4096, 4, 2, nullptr);
    // Four melody motives share two rhythms. The first scheme alternates them: 1, 2, 1, 2.
    EXPECT_EQ(motivesOf(settings), (Form{{1, 1}, {2, 2}, {3, 1}, {4, 2}}));
    settings.GenerateMelody(4096, 4, 2, nullptr);
    // The same arguments give another form, as the second scheme ends on rhythm 1 instead of 2.
    EXPECT_EQ(motivesOf(settings), (Form{{1, 1}, {2, 2}, {3, 1}, {4, 1}}));
    // Two melodies have moved the counter from 0 to 2, which selects the drawn scheme for the next
    // call.
    EXPECT_EQ(settings.repeat_scheme, 2);
    settings.GenerateMelody(4096, 4, 2, nullptr);
    const Form drawn = motivesOf(settings);
    ASSERT_EQ(drawn.size(), 4u);
    // This scheme takes its rhythms from random draws, so only their range of 1 to 2 is checked
    // and not their order.
    for (const auto& [melody, rhythm] : drawn) {
        EXPECT_GE(rhythm, 1);
        EXPECT_LE(rhythm, 2);
    }
    // The counter wraps to 0 after the third scheme.
    EXPECT_EQ(settings.repeat_scheme, 0);
    settings.GenerateMelody(3072, 3, 1, nullptr);
    // With a single rhythm there is nothing to alternate, so the three melody motives all use
    // rhythm 1.
    EXPECT_EQ(motivesOf(settings), (Form{{1, 1}, {2, 1}, {3, 1}}));
    // The roles exchanged.
    settings.repeat_scheme = 0;
    settings.GenerateMelody(4096, 2, 4, nullptr);
    // Now the rhythm numbers run from 1 to 4 while the two melody motives alternate.
    EXPECT_EQ(motivesOf(settings), (Form{{1, 1}, {2, 2}, {1, 3}, {2, 4}}));
}

TEST(MelodyGeneration, RhythmFeels)
{
    // Static, so that the lambda below can reach it without a capture.
    static std::vector<int32> sSeenLengths;
    // A static keeps its contents if the test runs again in the same process, hence the reset.
    sSeenLengths.clear();
    // Stands in for the rhythm generator: it records the list length it is asked to fill, then
    // adds the same five notes each time. Any change in the results therefore comes from the
    // rhythm feel.
    RhythmGeneratorScope scope([](NoteList& notes, int32, int32, RhythmOptions&) {
        sSeenLengths.push_back(notes.length);
        for (const int32 pos : {0, 64, 128, 256, 384}) {
            NoteList::Note note;
            note.pos = pos;
            // The note at 128 lasts until 256, the others 64 ticks. This longer note makes a moved
            // start visible in its length under feel 2.
            note.len = pos == 128 ? 128 : 64;
            note.velo = 1.0f;
            notes.AddNote(note);
        }
    });
    MelodyEditorSettings settings = plainSettings();
    RhythmOptions options;
    options.kind = RhythmOptions::kModernRandomRhythm;
    NoteList notes;
    settings.rhythm_feel = 1;
    settings.GenerateMotiveRhythm(1024, notes, options, nullptr);
    // Feel 1 asks for three quarters of the motive, 768 of 1024 ticks, and widens the result to
    // the full length afterwards.
    EXPECT_EQ(sSeenLengths, std::vector<int32>({768}));
    EXPECT_EQ(notes.length, 1024);
    std::vector<int32> positions;
    for (const NoteList::Note& note : notes.notes)
        positions.push_back(note.pos);
    // The positions are pinned exactly because this is no plain scaling by 4/3: 384 does become
    // 512, but 64 moves back to 42 and 256 lands on 340 rather than 341.
    EXPECT_EQ(positions, std::vector<int32>({0, 42, 170, 340, 512}));

    settings.rhythm_feel = 2;
    settings.GenerateMotiveRhythm(1024, notes, options, nullptr);
    // Feel 2 delays the notes at 128 and 384 by 42 ticks and keeps their ends. The first runs from
    // 170 to 256, so 86 ticks remain of 128; the second from 426 to 448, so 22 remain of 64. The
    // notes at 0, 64 and 256 stay put. Five notes also show that those of the previous call are
    // gone.
    EXPECT_EQ(Times(notes), (NoteTimes{{0, 64, 0}, {64, 64, 0}, {170, 86, 0}, {256, 64, 0}, {426, 22, 0}}));

    settings.rhythm_feel = 3;
    settings.GenerateMotiveRhythm(1024, notes, options, nullptr);
    EXPECT_EQ(notes.NoteAt(0).pos, 128);
}

// The generator here can produce only one rhythm, so counting its calls shows how often
// GenerateDistinctRhythm tries before it settles for a repeated rhythm.
TEST(MelodyGeneration, DistinctRhythmAttempts)
{
    static int32 sCalls = 0;
    sCalls = 0;
    RhythmGeneratorScope scope([](NoteList& notes, int32, int32, RhythmOptions&) {
        ++sCalls;
        notes.AddNote({0, 256, 0, 0, 0, 1.0f, 0, 0});
    });
    MelodyEditorSettings settings = plainSettings();
    RhythmOptions options;
    NoteList notes(1024);
    NoteList same = MakeNoteList(1024, {{0, 1024, 0}});
    settings.GenerateDistinctRhythm(1, notes, options, &same);
    // The result matches the rhythm to avoid each time, so the attempts run out: 11 calls in
    // total.
    EXPECT_EQ(sCalls, 11);
    sCalls = 0;
    NoteList other = MakeNoteList(512, {{0, 512, 0}});
    settings.GenerateDistinctRhythm(1, notes, options, &other);
    // The list to avoid is 512 long instead of 1024, so the first attempt already counts as
    // distinct.
    EXPECT_EQ(sCalls, 1);
}

TEST(MelodyGeneration, GlobalChordsTranspose)
{
    RhythmGeneratorScope scope(EvenRhythm);
    MelodyEditorSettings settings = plainSettings();
    // Chances of 1.0 ask for transposition and inversion on every occasion, so the exact values
    // below can only come from the global chords taking over.
    settings.transpose_chance = 1.0f;
    settings.inversion_chance = 1.0f;
    settings.use_global_chords = true;
    // Two spans of 1024 ticks, with roots 0 and 3, line up with the two segments of the 2048 tick
    // melody.
    for (const auto& [start, root] : {std::pair{0, 0}, std::pair{1024, 3}}) {
        MelodyChordSpan span;
        span.start = start;
        span.length = 1024;
        span.rootDegree = int8(root);
        span.tones = {PackMelodyPitch(int8(root), 0)};
        settings.global_chords.Add(span);
    }
    settings.GenerateMelody(2048, 1, 1, nullptr);
    // Confirms that there are two segments before they are indexed below.
    ASSERT_EQ(motivesOf(settings), (std::vector<std::pair<int32, int32>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(settings.segments.ItemAt(0)->transposition, 0);
    // The transposition equals the root of the chord under the segment, 3 degrees here and 0 in
    // the first segment.
    EXPECT_EQ(settings.segments.ItemAt(1)->transposition, 3);
    EXPECT_EQ(settings.segments.ItemAt(1)->flags & MelodySegment::kInversion, 0);
}

TEST(MelodyGeneration, MotivePool)
{
    RhythmGeneratorScope scope(EvenRhythm);
    MelodyEditorSettings settings = plainSettings();
    for (int32 i = 0; i < 8; i++)
        EXPECT_EQ(settings.AddGeneratedMotive(512, nullptr), i + 1);
    // The pool holds eight motives. A ninth is refused with -1 and leaves the count as it was.
    EXPECT_EQ(settings.AddGeneratedMotive(512, nullptr), -1);
    EXPECT_EQ(settings.CountMotives(), 8);
    // Taken as values, because regenerating changes the notes of the motive later.
    const NoteTimes before = Times(*settings.GetMotiveNotes(1));
    EXPECT_FALSE(before.empty());
    // 0 and 9 lie just outside the valid numbers 1 to 8. Both calls must do nothing, and in
    // particular must not fall back to motive 1.
    settings.RegenerateMotiveRhythm(0);
    settings.RegenerateMotiveRhythm(9);
    settings.RegenerateMotiveMelody(0);
    settings.RegenerateMotiveMelody(9);
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), before);
    // A new rhythm differs from the old one and keeps the pitch count of its onsets.
    settings.RegenerateMotiveRhythm(1);
    NoteList now(*settings.GetMotiveNotes(1));
    // Rebuilds the former rhythm from the recorded times, since the motive now holds the new one.
    NoteList old = MakeNoteList(512, {});
    for (const auto& [pos, len, note] : before)
        old.AddNote({pos, len, note, 0, 0, 1.0f, 0, 0});
    EXPECT_FALSE(now.HasSameRhythm(old));
    // The stored contour replays.
    MelodyEditorSettings::Motive* motive = settings.GetMotive(2);
    // Replays into a copy, so the notes of the motive itself stay as they are. A result of 0 means
    // that the contour fitted the rhythm.
    NoteList replay(*motive->notes);
    EXPECT_EQ(settings.ApplyMotiveContour(replay, motive->melody_options, 0), 0);
}

TEST(MelodyGeneration, CopiesGenerateAlike)
{
    RhythmGeneratorScope scope(EvenRhythm);
    MelodyEditorSettings settings;
    settings.random = {0xABCDEF, 0x123456};
    settings.shift_chance = 0.5f;
    settings.stretch_chance = 0.5f;
    settings.ending_rest_chance = 0.3f;
    settings.ending_hold_chance = 0.3f;
    // The copy is made before anything is generated, so both objects start from the same random
    // state. Were that state shared between them, the second melody would continue the draws of
    // the first and differ.
    MelodyEditorSettings copy(settings);
    settings.GenerateMelody(8192, 3, 2, nullptr);
    copy.GenerateMelody(8192, 3, 2, nullptr);
    ASSERT_EQ(settings.segments.Count(), copy.segments.Count());
    for (int32 i = 0; i < settings.segments.Count(); i++) {
        const MelodySegment& a = *settings.segments.ItemAt(i);
        const MelodySegment& b = *copy.segments.ItemAt(i);
        // Comparing the fields as one vector prints all of them when a single one differs.
        EXPECT_EQ(std::vector<int32>({a.melody_motive, a.rhythm_motive, a.length, a.shift, a.transposition, a.flags,
                      a.ending_start, a.ending_mode, a.variations.Count()}),
            std::vector<int32>({b.melody_motive, b.rhythm_motive, b.length, b.shift, b.transposition, b.flags,
                b.ending_start, b.ending_mode, b.variations.Count()}));
        EXPECT_EQ(a.interval_scale, b.interval_scale);
        for (int32 v = 0; v < a.variations.Count(); v++) {
            EXPECT_EQ(a.variations[v].kind, b.variations[v].kind);
            EXPECT_EQ(a.variations[v].p1, b.variations[v].p1);
        }
    }
    ASSERT_EQ(settings.CountMotives(), copy.CountMotives());
    for (int32 i = 1; i <= settings.CountMotives(); i++) {
        EXPECT_EQ(Times(*settings.GetMotiveNotes(i)), Times(*copy.GetMotiveNotes(i)));
        // The contour is compared as well as the notes, because a later replay works from the
        // contour.
        EXPECT_STREQ(settings.GetMotive(i)->melody_options.contour.String(),
            copy.GetMotive(i)->melody_options.contour.String());
    }
}

// Motive counts and scale sizes outside their range must be brought into it, not passed on to the
// generation.
TEST(MelodyGeneration, MendedCountsAndSizes)
{
    RhythmGeneratorScope scope(EvenRhythm);
    struct Case {
        int32 melody;
        int32 rhythm;
        int32 expected;
    };
    // Counts of 0 or below become 2, and 100 is cut to 8, the size of the motive pool.
    for (const Case& c : {Case{0, 0, 2}, Case{-5, 0, 2}, Case{100, 100, 8}}) {
        MelodyEditorSettings settings = plainSettings();
        settings.melody_motive_count = c.melody;
        settings.rhythm_motive_count = c.rhythm;
        // The arguments of -1 leave the choice to the counts stored in the settings.
        settings.GenerateMelody(8192, -1, -1, nullptr);
        // The corrected count is written back to the settings, not merely used for this melody.
        EXPECT_EQ(settings.melody_motive_count, c.expected);
        EXPECT_EQ(settings.CountMotives(), c.expected);
        for (const MelodySegment* segment : settings.segments)
            EXPECT_LE(segment->melody_motive, 8);
    }
    // Scale sizes that divided by zero or indexed past the weights.
    for (const int32 size : {0, 40, -3}) {
        MelodyEditorSettings settings = plainSettings();
        settings.scale_size = size;
        settings.GenerateMelody(4096, 2, 2, nullptr);
        EXPECT_EQ(settings.CountMotives(), 2) << size;
        // A segment carries its own scale size, so its variations are tried with the same values.
        MelodySegment segment;
        segment.scale_size = size;
        // The pitches 39 and -13 lie far outside one octave, so reducing them to a scale degree
        // depends on the size being usable.
        NoteList notes = MakeNoteList(1024, {{0, 128, 39}, {128, 128, -13}, {256, 768, 4}});
        segment.AddVariation(500, 2, 0, 0, 0, 0);
        segment.ApplyVariations(notes);
        // Only asks that a note is left; which variation result appears is not pinned down here.
        EXPECT_GE(notes.CountNotes(), 1);
    }
}

TEST(MelodyGeneration, DrawsAtTheirUpperBound)
{
    RhythmGeneratorScope scope(EvenRhythm);
    // The next draw is 1.0: the first expansion index and the scheme-2 motive stay inside.
    const rnd_context top = kTopDrawState;
    MelodyEditorSettings settings = plainSettings();
    // Assigned again before each melody, because generating moves the state on and only the first
    // draws come out at the top.
    settings.random = top;
    settings.GenerateMelody(4096, 2, 2, nullptr);
    ASSERT_EQ(settings.segments.Count(), 4);
    for (const MelodySegment* segment : settings.segments)
        EXPECT_LE(segment->melody_motive, 2);
    settings.repeat_scheme = 2;
    settings.random = top;
    settings.GenerateMelody(4096, 4, 2, nullptr);
    // With a draw of 1.0 the third segment gets rhythm 2, the highest that exists. An index scaled
    // from the draw without a limit would give 3.
    EXPECT_EQ(settings.segments.ItemAt(2)->rhythm_motive, 2);
}
