// The melody note generator and its contour replay: the start pitch and its fallback, the
// moves it records, the range, chord moves and the replay's failures.
#include "music/notes/MelodyNoteGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoteListTestHelpers.h"

namespace {

// Makes adjoining notes of 128 ticks that fill the list completely: four notes start at 0, 128,
// 256 and 384 in a list of 512. The pitches are left for the code under test to fill in.
NoteList rhythmOf(int32 count)
{
    NoteList rhythm(count * 128);
    for (int32 i = 0; i < count; i++) {
        NoteList::Note note;
        note.pos = i * 128;
        note.len = 128;
        note.velo = 1.0f;
        rhythm.AddNote(note);
    }
    return rhythm;
}

// Lists the scale degrees only; the alteration in semi is not part of the comparison.
std::vector<int32> degreesOf(const NoteList& list)
{
    std::vector<int32> degrees;
    for (const NoteList::Note& note : list.notes)
        degrees.push_back(note.note);
    return degrees;
}

// Varies the first seed word and keeps the second fixed, so a test is repeatable from one number.
MelodyOptions seeded(uint64 s0)
{
    MelodyOptions options;
    options.seed = {s0, 0x5EED5EED12345678ULL};
    return options;
}

// Leaves a single degree with any weight. The degree indexes degreeWeights directly, so it must
// lie within that table.
void onlyDegreeWeight(MelodyOptions& options, int32 degree)
{
    for (float& weight : options.degreeWeights)
        weight = 0.0f;
    options.degreeWeights[degree] = 1.0f;
}

// One chord span of C major's triad over a long time.
TArray<MelodyChordSpan> triadSpans()
{
    TArray<MelodyChordSpan> spans;
    MelodyChordSpan span;
    span.start = 0;
    // 1048576 ticks, far longer than the rhythms used here, so each of their notes falls inside
    // the span.
    span.length = 1 << 20;
    // Degrees count from 0, so 0, 2 and 4 are the first, third and fifth, all without alteration.
    span.tones = {PackMelodyPitch(0, 0), PackMelodyPitch(2, 0), PackMelodyPitch(4, 0)};
    spans.Add(span);
    return spans;
}

} // namespace

// Each row adjusts fresh options, generates a melody over the given number of notes and checks
// contour and pitches together.
TEST(MelodyNoteGenerator, EdgeCases)
{
    struct Case {
        const char* name;
        // Plain function pointers are enough, because the lambdas in the table capture nothing.
        void (*setUp)(MelodyOptions&);
        int32 notes;
        // Checks the contour and the notes.
        void (*check)(const PString& contour, const NoteList& rhythm, const MelodyOptions& options);
    };
    const Case cases[] = {
        {"no start degree: the message and I, III or V", [](MelodyOptions&) {}, 6,
            [](const PString&, const NoteList& rhythm, const MelodyOptions& options) {
                // No start degree is set in the mask, so the generator reports this in
                // options.message and still picks a start from degrees 0, 2 and 4.
                EXPECT_STREQ(options.message.String(), kNoStartNoteMessage);
                const int32 first = rhythm.NoteAt(0).note;
                EXPECT_TRUE(first == 0 || first == 2 || first == 4) << first;
            }},
        {"bit 11 with weight 0 is no candidate", [](MelodyOptions& options) { options.startDegreeMask = 1 << 11; }, 3,
            [](const PString&, const NoteList& rhythm, const MelodyOptions& options) {
                // The mask names only degree 11, whose default weight is 0, so it counts as if no
                // degree were set. The replay treats the same mask differently, as the next test
                // shows.
                EXPECT_STREQ(options.message.String(), kNoStartNoteMessage);
                EXPECT_NE(rhythm.NoteAt(0).note, 11);
            }},
        {"one note: the start pitch and no letter", [](MelodyOptions& options) { options.startDegreeMask = 4; }, 1,
            [](const PString& contour, const NoteList& rhythm, const MelodyOptions& options) {
                EXPECT_TRUE(contour.IsEmpty());
                // Mask 4 has only bit 2 set, so the start is degree 2. A single note involves no
                // move, hence the empty contour.
                EXPECT_EQ(rhythm.NoteAt(0).note, 2);
                EXPECT_TRUE(options.message.IsEmpty());
            }},
        {"repeat 1: all r", [](MelodyOptions& options) {
             // 21 is 1 + 4 + 16, the bits for degrees 0, 2 and 4.
             options.startDegreeMask = 21;
             options.repeatProbability = 1.0f;
         }, 9,
            [](const PString& contour, const NoteList& rhythm, const MelodyOptions&) {
                // Nine notes have eight moves between them, and each is recorded as one r.
                EXPECT_STREQ(contour.String(), "rrrrrrrr");
                for (const NoteList::Note& note : rhythm.notes)
                    EXPECT_EQ(note.note, rhythm.NoteAt(0).note);
            }},
        {"steps only, within the range", [](MelodyOptions& options) {
             options.startDegreeMask = 1;
             options.repeatProbability = 0.0f;
             options.returnProbability = 0.0f;
             options.stepProbability = 1.0f;
             // The range reaches below degree 0, so the melody can step down from its start. Sixty
             // notes give it many chances to run into both limits.
             options.lowestStep = -2;
             options.highestStep = 3;
             for (float& weight : options.degreeWeights)
                 weight = 1.0f;
         }, 60,
            [](const PString& contour, const NoteList& rhythm, const MelodyOptions&) {
                // Only u and d may occur, the letters for a single step up or down. A leap would
                // be recorded as U or D.
                EXPECT_EQ(std::string(contour.String()).find_first_not_of("ud"), std::string::npos) << contour.String();
                for (const NoteList::Note& note : rhythm.notes) {
                    EXPECT_GE(note.note, -2);
                    EXPECT_LE(note.note, 3);
                }
            }},
        {"nowhere to go: r, then R", [](MelodyOptions& options) {
             options.startDegreeMask = 1;
             // The melody starts on degree 0 and the neighbouring degrees have no weight, while
             // repeating and returning have chance 0. The generator must still fill in each note.
             onlyDegreeWeight(options, 0);
             options.repeatProbability = 0.0f;
             options.returnProbability = 0.0f;
         }, 6,
            [](const PString& contour, const NoteList& rhythm, const MelodyOptions&) {
                // The first move has no earlier note to return to, so it repeats. From the second
                // move on it can return to the note before the last one, which is again degree 0.
                EXPECT_STREQ(contour.String(), "rRRRR");
                EXPECT_EQ(degreesOf(rhythm), std::vector<int32>(6, 0));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MelodyOptions options = seeded(0xC0FFEE);
        c.setUp(options);
        NoteList rhythm = rhythmOf(c.notes);
        const PString contour = GenerateMelodyNotes(rhythm, options, 0);
        // Holds for all rows: one letter for each move, so one fewer than there are notes.
        EXPECT_EQ(contour.Length(), c.notes - 1);
        c.check(contour, rhythm, options);
    }
}

// Shows where the replay chooses its start differently from the generator: it ignores the degree
// weights and has its own fallback, which sets no message.
TEST(MelodyNoteGenerator, ReplayStartsFromTheMaskAlone)
{
    MelodyOptions options = seeded(0xBEEF);
    options.startDegreeMask = 1 << 11;
    NoteList rhythm = rhythmOf(1);
    // An empty contour is complete for a single note, so only the start pitch is chosen. Degree 11
    // is accepted here despite its default weight of 0.
    EXPECT_EQ(ApplyMelodyContour(PString(""), rhythm, options, 0), 0);
    EXPECT_EQ(rhythm.NoteAt(0).note, 11);
    // No bit: I, III, V or VI, without a message.
    options.startDegreeMask = 0;
    std::vector<bool> seen(12, false);
    for (uint64 seed = 1; seed < 200; seed++) {
        // Multiplying by a large odd constant spreads the small seeds over the whole first word.
        options.seed = {seed * 0x9E3779B97F4A7C15ULL, seed};
        ApplyMelodyContour(PString(""), rhythm, options, 0);
        seen[rhythm.NoteAt(0).note] = true;
    }
    // Over 199 seeds, degrees 0, 2, 4 and 5 must each have come up and no other degree at all.
    EXPECT_EQ(seen, std::vector<bool>({true, false, true, false, true, true, false, false, false, false, false, false}));
    EXPECT_TRUE(options.message.IsEmpty());
}

// Generates a melody, replays its contour and expects the same pitches. This works only where each
// letter stands for one possible move, which the options below ensure.
TEST(MelodyNoteGenerator, ContourReplayGivesTheSamePitches)
{
    for (uint64 seed = 1; seed <= 40; seed++) {
        MelodyOptions options = seeded(seed * 0x2545F4914F6CDD1DULL);
        // One start degree and leaps of two steps only, so the replay cannot land elsewhere.
        options.startDegreeMask = 4;
        options.lowestStep = -20;
        options.highestStep = 20;
        for (float& weight : options.degreeWeights)
            weight = 1.0f;
        // Index 0 stands for a leap of two steps, index 1 for three and so on. U and D do not
        // record the size of a leap, so all sizes but the first are switched off.
        for (int32 m = 1; m < MelodyOptions::kLeapSizes; m++)
            options.upLeapWeights[m] = options.downLeapWeights[m] = 0.0f;
        // The 40 seeds go through modes 0 to 4, eight times each.
        options.contourMode = int32(seed % 5);
        NoteList rhythm = rhythmOf(16);
        const PString contour = GenerateMelodyNotes(rhythm, options, 0);
        ASSERT_EQ(contour.Length(), 15);
        NoteList replayed = rhythmOf(16);
        EXPECT_EQ(ApplyMelodyContour(contour, replayed, options, 0), 0) << contour.String();
        EXPECT_EQ(degreesOf(replayed), degreesOf(rhythm)) << contour.String();
        // The same options give the same notes.
        NoteList again = rhythmOf(16);
        // The options have been through a generation and a replay by now. An equal contour shows
        // that neither call moved the seed on for its caller.
        EXPECT_STREQ(GenerateMelodyNotes(again, options, 0).String(), contour.String());
        EXPECT_EQ(degreesOf(again), degreesOf(rhythm));
    }
}

TEST(MelodyNoteGenerator, StepFromAFlatRecordsARepeat)
{
    // A chord with a flat third starts the melody; the next move is no chord move.
    TArray<MelodyChordSpan> spans;
    MelodyChordSpan span;
    span.length = 1 << 20;
    // The only chord tone is degree 2 lowered by one, so the start pitch is known for every seed.
    span.tones = {PackMelodyPitch(2, -1)};
    spans.Add(span);
    MelodyOptions options = seeded(0x1111);
    options.useChords = true;
    options.chordSpans = &spans;
    options.chordFlags = 2;
    options.signature = {4, 4};
    options.repeatProbability = 0.0f;
    options.returnProbability = 0.0f;
    // Steps alone are allowed, so the r expected below cannot come from the repeat chance.
    options.stepProbability = 1.0f;
    bool sawNatural = false;
    // Whether the second note becomes the natural degree depends on the seed, so seeds are tried
    // until it happens once.
    for (uint64 seed = 1; seed < 60 && !sawNatural; seed++) {
        options.seed = {seed * 0x9E3779B97F4A7C15ULL, seed};
        NoteList rhythm = rhythmOf(2);
        const PString contour = GenerateMelodyNotes(rhythm, options, 0);
        EXPECT_EQ(rhythm.NoteAt(0).semi, -1);
        if (rhythm.NoteAt(1).note == 2 && rhythm.NoteAt(1).semi == 0) {
            // The pitch rises from the flat to the natural, but the degree stays 2, and the
            // contour records degrees. The move is therefore written as a repeat.
            EXPECT_STREQ(contour.String(), "r");
            sawNatural = true;
        }
    }
    // Without this check the test would also pass if no seed ever led to the natural.
    EXPECT_TRUE(sawNatural);
}

TEST(MelodyNoteGenerator, ModeFiveAfterALeapReturns)
{
    MelodyOptions options = seeded(0x2222);
    options.contourMode = 5;
    options.startDegreeMask = 1;
    options.repeatProbability = 0.0f;
    options.returnProbability = 0.0f;
    // Leaps only: the first move is a leap, after which mode 5 has nothing to try.
    options.stepProbability = 0.0f;
    for (float& weight : options.degreeWeights)
        weight = 1.0f;
    // A range of 20 degrees to either side of the start leaves room for the first leap in both
    // directions.
    options.highestStep = 20;
    options.lowestStep = -20;
    NoteList rhythm = rhythmOf(3);
    // The std::string copies the text while the temporary PString still exists, which it does only
    // until the end of this statement.
    const std::string contour = GenerateMelodyNotes(rhythm, options, 0).String();
    // Three notes have two moves. The size must be certain before both letters are indexed.
    ASSERT_EQ(contour.size(), 2u);
    EXPECT_TRUE(contour[0] == 'U' || contour[0] == 'D') << contour;
    // The return chance is 0, so this R is the fallback for a move with no other choice and goes
    // back to the pitch before the leap.
    EXPECT_EQ(contour[1], 'R');
    EXPECT_EQ(rhythm.NoteAt(2).note, rhythm.NoteAt(0).note);
}

TEST(MelodyNoteGenerator, ReplayFailures)
{
    // Four notes need three letters. The first contour asks for a return before there is an
    // earlier note, the next two contain a letter that the replay does not accept at that place,
    // and the last has one letter for three moves.
    const char* const contours[] = {"Ruu", "usu", "uxu", "u"};
    for (const char* contour : contours) {
        MelodyOptions options = seeded(0x3333);
        options.startDegreeMask = 1;
        NoteList rhythm = rhythmOf(4);
        EXPECT_EQ(ApplyMelodyContour(PString(contour), rhythm, options, 0), -1) << contour;
    }
    MelodyOptions options = seeded(0x3333);
    NoteList empty(512);
    // With no notes there are no moves to read, so even a contour that fails above succeeds here.
    EXPECT_EQ(ApplyMelodyContour(PString("x"), empty, options, 0), 0);
    EXPECT_TRUE(GenerateMelodyNotes(empty, options, 0).IsEmpty());
}

TEST(MelodyNoteGenerator, ChordMovesByPosition)
{
    // The options keep only a pointer to the spans, so the array must live as long as the options
    // are used.
    const TArray<MelodyChordSpan> spans = triadSpans();
    MelodyOptions options;
    options.useChords = true;
    options.chordSpans = &spans;
    options.chordFlags = 8;
    options.signature = {4, 4};
    // With flag 8 in 4/4 the middle of each bar is a chord move. A bar has 1024 ticks, so 512 and
    // 1536 qualify, while 0 and 256 do not.
    EXPECT_TRUE(IsMelodyChordMove(options, 512));
    EXPECT_TRUE(IsMelodyChordMove(options, 1024 + 512));
    EXPECT_FALSE(IsMelodyChordMove(options, 256));
    EXPECT_FALSE(IsMelodyChordMove(options, 0));
    options.signature = {6, 8};
    // The same flag has no effect in 6/8, checked at 32 positions from 0 to 1984.
    for (int32 tick = 0; tick < 2048; tick += 64)
        EXPECT_FALSE(IsMelodyChordMove(options, tick)) << tick;
    // Without spans nothing is a chord move, and the start comes from the mask.
    const TArray<MelodyChordSpan> none;
    options.chordSpans = &none;
    // Sets the five lowest flags together, so the refusal below comes from the missing spans and
    // not from a flag that is off.
    options.chordFlags = 0x1F;
    EXPECT_FALSE(IsMelodyChordMove(options, 0));
    options.startDegreeMask = 1 << 3;
    options.seed = {0x4444, 0x5555};
    NoteList rhythm = rhythmOf(3);
    GenerateMelodyNotes(rhythm, options, 0);
    // Degree 3 is no tone of the triad used before, so it can only have come from the mask.
    EXPECT_EQ(rhythm.NoteAt(0).note, 3);
}

// With these flags every one of the twelve notes, the first included, must be a tone of the chord,
// whatever the seed.
TEST(MelodyNoteGenerator, ChordMovesLandOnChordTones)
{
    const TArray<MelodyChordSpan> spans = triadSpans();
    MelodyOptions options = seeded(0x6666);
    options.useChords = true;
    options.chordSpans = &spans;
    options.chordFlags = 0x11;
    options.signature = {4, 4};
    for (float& weight : options.degreeWeights)
        weight = 1.0f;
    for (uint64 seed = 1; seed < 30; seed++) {
        options.seed = {seed * 0x9E3779B97F4A7C15ULL, seed};
        NoteList rhythm = rhythmOf(12);
        GenerateMelodyNotes(rhythm, options, 0);
        for (const NoteList::Note& note : rhythm.notes) {
            // Reduces the degree to its place in the seven-note scale, so chord tones in other
            // octaves count too: 9 gives 2 and -3 gives 4.
            const int32 degreeClass = MelodyDegreeClass(note.note, 7);
            EXPECT_TRUE(degreeClass == 0 || degreeClass == 2 || degreeClass == 4) << note.note;
        }
    }
}

TEST(MelodyNoteGenerator, ChordSearchesStopAtTheByteRange)
{
    // No tone matches any class: the searches end at the edge of the degree range.
    const TArray<int16> tones = {PackMelodyPitch(9, 0)};
    int32 degree = 0;
    int32 alteration = 0;
    // The bound lies about a million degrees away, so the search has to end by itself at the limit
    // of the degree range and report that it found nothing.
    EXPECT_FALSE(FindAllowedDegreeUp(tones, 0, 0, 1048576, 7, &degree, &alteration));
    EXPECT_FALSE(FindAllowedDegreeDown(tones, 0, 0, -1048576, 7, &degree, &alteration));
    const TArray<int16> triad = {PackMelodyPitch(0, 0), PackMelodyPitch(2, -1), PackMelodyPitch(4, 0)};
    ASSERT_TRUE(FindAllowedDegreeUp(triad, 0, 0, 10, 7, &degree, &alteration));
    // The start itself is not a result, although degree 0 is a chord tone. Going up, 1 has class 1
    // and 2 matches, and the alteration of the tone is handed out with it.
    EXPECT_EQ(degree, 2);
    EXPECT_EQ(alteration, -1);
    ASSERT_TRUE(FindAllowedDegreeDown(triad, 0, 0, -10, 7, &degree, &alteration));
    // Downwards, -1 and -2 have classes 6 and 5; -3 has class 4, the fifth of the triad.
    EXPECT_EQ(degree, -3);
    // A flat 7 (class 0) becomes its natural.
    ASSERT_TRUE(FindAllowedDegreeUp(triad, 7, -1, 10, 7, &degree, &alteration));
    // The natural 7 is higher than the flat 7, so the search upwards may stay on the same degree.
    EXPECT_EQ(degree, 7);
    EXPECT_EQ(alteration, 0);
    EXPECT_EQ(MelodyDegreeClass(-1, 7), 6);
    // The class is never negative, also far below zero: -400 + 58 * 7 = 6.
    EXPECT_EQ(MelodyDegreeClass(-400, 7), 6);
}

// The leap weights and both chord searches in a seven-note scale, and with scale sizes outside
// 1..12, which are clamped (0 to 1, 13 to 12) so that no degree weight past the twelfth is read.
TEST(MelodyNoteGenerator, LeapWeightsAndSearchesClampTheScaleSize)
{
    const MelodyOptions options;
    struct LeapCase {
        const char* name;
        int32 degree;
        int32 size;
        bool upward;
        // The last degree a leap may reach: the highest one when going up, the lowest one when
        // going down.
        int32 bound;
        std::vector<float> expected;
    };
    // Default weights: leaps of 2, 3 and 4 steps weigh 1.0, 0.6 and 0.2; degree weights 1.0,
    // 0.5, 0.9, 0.5, 1.0, 0.6, 0.3, 0.5, 0.5, 0.5, 0.5, 0.0.
    const std::vector<LeapCase> leaps = {
        {"up from the first degree of seven", 0, 7, true, 7, {0.9f, 0.3f, 0.2f}},
        {"up, the fourth step past the bound", 0, 7, true, 3, {0.9f, 0.3f, 0.0f}},
        {"down from the first degree of seven", 0, 7, false, -7, {0.6f, 0.6f, 0.1f}},
        {"up from the tenth degree of seven", 9, 7, true, 20, {1.0f, 0.36f, 0.06f}},
        {"size 0 counts as 1: every degree is the first", 9, 0, true, 20, {1.0f, 0.6f, 0.2f}},
        {"size 13 counts as 12", 9, 13, true, 20, {0.0f, 0.6f, 0.1f}},
        {"size 13 downward", 0, 13, false, -20, {0.5f, 0.3f, 0.1f}},
    };
    for (const LeapCase& c : leaps) {
        // Left without initial values, so ComputeLeapWeights has to write each entry, those of
        // impossible leaps included.
        float out[MelodyOptions::kLeapSizes];
        ComputeLeapWeights(out, c.degree, c.size, c.upward, c.upward ? options.upLeapWeights : options.downLeapWeights,
            options.degreeWeights, c.bound);
        for (int32 m = 0; m < MelodyOptions::kLeapSizes; ++m) {
            // Leap sizes beyond the three listed must weigh 0.
            const float expected = m < int32(c.expected.size()) ? c.expected[size_t(m)] : 0.0f;
            EXPECT_NEAR(out[m], expected, 1e-6f) << c.name << ", leap " << m + 2;
        }
    }

    struct SearchCase {
        const char* name;
        int16 tone;
        int32 size;
        bool upward;
        bool found;
        int32 degree;
    };
    // With size 1 all degrees share class 0, so the next degree in either direction matches. With
    // size 12 the classes run from 0 to 11: -1 belongs to class 11, and a tone of class 12 is not
    // found.
    const std::vector<SearchCase> searches = {
        {"up to the fifth of seven", PackMelodyPitch(4, 0), 7, true, true, 4},
        {"down to the fifth of seven", PackMelodyPitch(4, 0), 7, false, true, -3},
        {"size 0 counts as 1: the next degree", PackMelodyPitch(0, 0), 0, true, true, 1},
        {"size 0 downward", PackMelodyPitch(0, 0), 0, false, true, -1},
        {"size 13 counts as 12: class 11 up", PackMelodyPitch(11, 0), 13, true, true, 11},
        {"size 13 counts as 12: class 11 down", PackMelodyPitch(11, 0), 13, false, true, -1},
        {"size 13: no degree has class 12", PackMelodyPitch(12, 0), 13, true, false, 0},
    };
    for (const SearchCase& c : searches) {
        const TArray<int16> tones = {c.tone};
        int32 degree = 0;
        // Starts at a value that is no expected result, so the check for 0 shows that the search
        // has written it.
        int32 alteration = 5;
        const bool found = c.upward ? FindAllowedDegreeUp(tones, 0, 0, 40, c.size, &degree, &alteration)
                                    : FindAllowedDegreeDown(tones, 0, 0, -40, c.size, &degree, &alteration);
        EXPECT_EQ(found, c.found) << c.name;
        // Degree and alteration are compared only after a successful search.
        if (found) {
            EXPECT_EQ(degree, c.degree) << c.name;
            EXPECT_EQ(alteration, 0) << c.name;
        }
    }
}
