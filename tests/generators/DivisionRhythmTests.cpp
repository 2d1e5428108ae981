// The rhythm pattern walker, "Simple Divisions", "Toggle Divisions" and "Retro Rhythm".
#include <gtest/gtest.h>


#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/RhythmPatternWalk.h"
#include "RhythmPhrase.h"

namespace {

// One pattern walk: the notes passed to the callback, in order, together with the walk's own
// result. Keeping both lets a test check that a rest moves the end position without adding a note.
struct Walked {
    std::vector<RhythmNote> notes;
    RhythmPatternWalk walk;
};

// Collects notes through a lambda that holds a reference to the local result, so this depends on
// the walk calling it before returning. The start is a tick position and the limit is an absolute
// position, not a length.
Walked walk(std::string_view pattern, int32 start, int32 limit)
{
    Walked walked;
    walked.walk = WalkRhythmPattern(
        pattern, start, limit, [&walked](int32 at, int32 length) { walked.notes.push_back({at, length}); });
    return walked;
}

// Parameter slots of Simple Divisions, used as indices in Set. The division slot takes an index
// into a list of note values, not a tick count: 6 is a quarter of 256 ticks, 9 an eighth of 128.
enum SimpleSlot { kDivision = 0, kWeak = 1, kStrong = 2, kEvery = 3 };

} // namespace

TEST(RhythmPatternWalk, ReadsRestsAndNotes)
{
    // Over a 4/4 cycle the walk stops at its end.
    const Walked walked = walk("OO-O.o----", 0, 1024);
    // An O sounds for 96 ticks but moves on 128, a dash is a silent 128, a dot a silent 64 and a
    // small o a full 64. So the O after the dash starts at 128 + 128 + 128 = 384, and the small o
    // at 512 + 64 = 576.
    EXPECT_EQ(walked.notes, (std::vector<RhythmNote>{{0, 96}, {128, 96}, {384, 96}, {576, 64}}));
    EXPECT_EQ(walked.walk.end, 1024);
    EXPECT_TRUE(walked.walk.stopped);
    // A limit of 1 << 30 is far beyond the pattern, so the walk ends with the text: after the
    // small o it stands at 640, and four dashes take it to 1152. Only a walk cut by its limit
    // reports stopped.
    EXPECT_EQ(walk("OO-O.o----", 0, 1 << 30).walk.end, 1152);
    EXPECT_FALSE(walk("OO-O.o----", 0, 1 << 30).walk.stopped);

    struct Case {
        const char* pattern;
        int32 start;
        std::vector<RhythmNote> notes;
        int32 end;
    };
    // Positions are absolute, so an empty pattern ends where it started. The x in the fourth case
    // takes no time: only the two dashes count, giving 256. In the last case the small o fills
    // 1000 to 1064, then Q sounds 96 but moves 128, ending at 1192.
    const Case cases[] = {
        {"", 100, {}, 100},
        {"Q", 64, {{64, 96}}, 192},
        {"..o", 0, {{128, 64}}, 192},
        {"-x-", 0, {}, 256},
        {"oQ", 1000, {{1000, 64}, {1064, 96}}, 1192},
    };
    for (const Case& c : cases) {
        const Walked each = walk(c.pattern, c.start, 1 << 30);
        EXPECT_EQ(each.notes, c.notes) << c.pattern;
        EXPECT_EQ(each.walk.end, c.end) << c.pattern;
    }
}

TEST(RhythmPatternWalk, StopsBeforeACharacterOnceTheLimitIsReached)
{
    // Two O's bring the position to 256, which equals the limit, so the third is not read. The
    // check is "at or past the limit", which is also why a walk with start and limit both 10 stops
    // before its first character.
    const Walked walked = walk("OOOO", 0, 256);
    EXPECT_EQ(walked.notes, (std::vector<RhythmNote>{{0, 96}, {128, 96}}));
    EXPECT_EQ(walked.walk.end, 256);
    EXPECT_TRUE(walked.walk.stopped);
    // A note begun below the limit keeps its whole length.
    EXPECT_EQ(walk("..O", 0, 129).notes, (std::vector<RhythmNote>{{128, 96}}));
    EXPECT_TRUE(walk("o", 10, 10).walk.stopped);
}

TEST(SimpleDivisions, NoteValuesOfEveryDivision)
{
    // Whole-bar lengths of every division: each note is the value, triplets snapped to beats.
    const HarmonyContext fourFour = HarmonyInSignature(4, 4);
    // Expected ticks by division index. Entries 0 to 18 are fixed note values, from a whole note
    // of 1024 down to 16; entries 19 to 22 are one to four bars, which equal multiples of 1024
    // only because the signature here is 4/4.
    const int32 values[] = {1024, 768, 680, 512, 384, 340, 256, 192, 170, 128, 96, 85, 64, 48, 42, 32, 24, 21, 16,
        1024, 2048, 3072, 4096};
    for (int32 index = 0; index <= 24; index++) {
        RhythmPhrase phrase(InitializeSimpleDivisions, 8192);
        phrase.Set(kDivision, float(index));
        const std::vector<RhythmNote> notes = phrase.Notes(&fourFour);
        ASSERT_FALSE(notes.empty()) << index;
        // The table ends at index 22, so indices 23 and 24 are expected to behave like the
        // four-bar entry.
        const int32 value = values[std::min(index, 22)];
        EXPECT_EQ(notes[0].start, 0);
        // The first note is the value unless a beat snap lengthens it by a few ticks.
        EXPECT_GE(notes[0].length, value) << index;
        EXPECT_LE(notes[0].length, value + 5) << index;
        int32 expectedStart = 0;
        // Each note must begin exactly where the one before ended, so the chain has no gaps or
        // overlaps. Its end must then be the phrase length even when the value does not divide it:
        // 3072 goes into 8192 twice, and the last note is cut to 2048.
        for (const RhythmNote& note : notes) {
            EXPECT_EQ(note.start, expectedStart) << index;
            expectedStart = note.start + note.length;
        }
        EXPECT_EQ(expectedStart, 8192) << index;
    }
}

TEST(SimpleDivisions, TripletEighthsSnapToTheBeat)
{
    RhythmPhrase phrase(InitializeSimpleDivisions, 1024);
    phrase.Set(kDivision, 11);
    const std::vector<RhythmNote> notes = phrase.Notes();
    ASSERT_EQ(notes.size(), 12u);
    // Three steps of 85 make 255, one tick short of the beat, so the fourth start moves to 256 and
    // counting goes on from there. Without the snap the error would grow to four ticks by the end
    // of the bar.
    EXPECT_EQ(StartsOf(notes),
        (std::vector<int32>{0, 85, 170, 256, 341, 426, 512, 597, 682, 768, 853, 938}));
    for (const PhraseNoteEvent& event : phrase.phrase.def.rhythmNotes.events)
        EXPECT_EQ(event.flags, 0x800u);
}

TEST(SimpleDivisions, Accents)
{
    struct Case {
        int32 division;
        float every;
        std::vector<uint8> levels;
    };
    // An accent interval of 0 gives no accents and 1 accents all notes. Otherwise the count starts
    // with the first note, so an interval of 2 accents the first and third. The weak and strong
    // slots are left at their defaults here, which come out as levels 254 and 255.
    const Case cases[] = {
        {6, 0, {254, 254, 254, 254}},
        {6, 1, {255, 255, 255, 255}},
        {6, 2, {255, 254, 255, 254}},
        // Every counts notes: with eighths, every fourth note is every second beat.
        {9, 4, {255, 254, 254, 254, 255, 254, 254, 254}},
    };
    for (const Case& c : cases) {
        RhythmPhrase phrase(InitializeSimpleDivisions, 1024);
        phrase.Set(kDivision, float(c.division)).Set(kEvery, c.every);
        std::vector<uint8> levels;
        for (const PhraseNoteEvent& event : phrase.Run().events)
            levels.push_back(event.level);
        EXPECT_EQ(levels, c.levels) << "division " << c.division << " every " << c.every;
    }
    // Plain velocities stay as they are.
    RhythmPhrase velocities(InitializeSimpleDivisions, 512);
    velocities.Set(kWeak, 40).Set(kStrong, 100).Set(kEvery, 2);
    std::vector<uint8> levels;
    for (const PhraseNoteEvent& event : velocities.Run().events)
        levels.push_back(event.level);
    EXPECT_EQ(levels, (std::vector<uint8>{100, 40}));
}

TEST(SimpleDivisions, LengthsOffTheGrid)
{
    struct Case {
        int32 length;
        std::vector<RhythmNote> notes;
    };
    // The division stays at its default quarter. At length 900 the last note starts at 768 and is
    // cut to 132 ticks. At 1020 the end is 4 ticks below the beat at 1024, so the note keeps its
    // full 256.
    const Case cases[] = {
        // A shorter last note.
        {900, {{0, 256}, {256, 256}, {512, 256}, {768, 132}}},
        // A last end just below a beat moves up to it, past the length.
        {1020, {{0, 256}, {256, 256}, {512, 256}, {768, 256}}},
        {100, {{0, 100}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        RhythmPhrase phrase(InitializeSimpleDivisions, c.length);
        EXPECT_EQ(phrase.Notes(), c.notes) << c.length;
        // The list keeps the requested length even when the last note was moved past it, so for
        // 1020 the list is still 1020 long while its last note ends at 1024.
        EXPECT_EQ(phrase.phrase.def.rhythmNotes.len, c.length);
    }
}

TEST(SimpleDivisions, BarEntriesFollowTheSignature)
{
    struct Case {
        int8 numerator;
        int8 denominator;
        int32 bar;
    };
    // A bar is the numerator times 1024 divided by the denominator: 6/8 gives 6 * 128 = 768 and
    // 7/16 gives 7 * 64 = 448. A zero numerator or a denominator of 3 falls back to one beat of
    // 256.
    const Case cases[] = {{3, 4, 768}, {4, 4, 1024}, {6, 8, 768}, {7, 16, 448}, {0, 4, 256}, {4, 3, 256}};
    for (const Case& c : cases) {
        const HarmonyContext harmony = HarmonyInSignature(c.numerator, c.denominator);
        for (int32 bars = 1; bars <= 4; bars++) {
            // The phrase is longer than four of the longest bars, 4096 ticks, so the first note is
            // never cut and its length shows the bar length directly.
            RhythmPhrase phrase(InitializeSimpleDivisions, 16384);
            phrase.Set(kDivision, float(18 + bars));
            const std::vector<RhythmNote> notes = phrase.Notes(&harmony);
            ASSERT_FALSE(notes.empty());
            EXPECT_EQ(notes[0].length, bars * c.bar) << int(c.numerator) << "/" << int(c.denominator);
        }
    }
    // Without a harmony context a bar is a 4/4 bar.
    RhythmPhrase phrase(InitializeSimpleDivisions, 4096);
    phrase.Set(kDivision, 19);
    EXPECT_EQ(phrase.Notes()[0].length, 1024);
}

TEST(ToggleDivisions, Masks)
{
    struct Case {
        const char* name;
        int32 mask;
        int32 length;
        std::vector<RhythmNote> notes;
    };
    // Divisions combine by cancelling, not by adding. The 1/4 bit alone fills whole beats and the
    // 1/8 bit alone fills the first half of each; together the shared halves drop out, leaving 128
    // to 256 of each beat. Only whole beats are used, so a length of 1000 with no bits gives one
    // note of 768, and 255 gives nothing.
    const Case cases[] = {
        {"1/4", 0x8, 1024, {{0, 256}, {256, 256}, {512, 256}, {768, 256}}},
        {"1/8", 0x20, 768, {{0, 128}, {256, 128}, {512, 128}}},
        {"1/4 and 1/8", 0x28, 768, {{128, 128}, {384, 128}, {640, 128}}},
        {"none", 0, 1000, {{0, 768}}},
        {"1/16", 0x80, 256, {{0, 64}, {128, 64}}},
        {"under one beat", 0x8, 255, {}},
        {"2/4", 0x4, 1024, {{0, 256}, {512, 256}}},
    };
    for (const Case& c : cases) {
        RhythmPhrase phrase(InitializeToggleDivisions, c.length);
        phrase.Set(0, float(c.mask));
        EXPECT_EQ(phrase.Notes(), c.notes) << c.name;
        for (const PhraseNoteEvent& event : phrase.phrase.def.rhythmNotes.events) {
            EXPECT_EQ(event.flags, 0x800u);
            EXPECT_EQ(event.level, 255);
        }
    }
}

TEST(ToggleDivisions, TripletsStartNotesOfTheirOwn)
{
    // 1/8T flips the points up to 85 of every other 85-tick step; the triplet grid keeps
    // the points at 85 and 170 from joining the note before.
    RhythmPhrase phrase(InitializeToggleDivisions, 512);
    phrase.Set(0, 0x40);
    const std::vector<RhythmNote> notes = phrase.Notes();
    ASSERT_FALSE(notes.empty());
    for (const RhythmNote& note : notes) {
        EXPECT_GE(note.start, 0);
        EXPECT_LT(note.start, 512);
        EXPECT_GT(note.length, 0);
    }
    // The triplet points are 0, 85, 170, 256, 341 and 426. Taking every other one from the first
    // gives 0, 170 and 341.
    EXPECT_EQ(StartsOf(notes), (std::vector<int32>{0, 170, 341})) << ::testing::PrintToString(notes);
}

TEST(RetroRhythm, MaskZeroPlacesOneNoteOnEveryBeat)
{
    for (uint64 seed = 1; seed <= 10; seed++) {
        // Only whole beats get a note: 1100 / 256 is 4, so there is none at 1024 although that
        // position is inside the phrase. With mask 0 the seed must make no difference.
        RhythmPhrase phrase(InitializeRetroRhythm, 1100);
        phrase.Set(0, 0).Seed(0, seed);
        EXPECT_EQ(phrase.Notes(), (std::vector<RhythmNote>{{0, 96}, {256, 96}, {512, 96}, {768, 96}})) << seed;
    }
}

TEST(RetroRhythm, EighthsBeforeAndAfterNeverDoubleTheSharedEighth)
{
    struct Case {
        int32 length;
        int32 shortLength;
        int32 longLength;
    };
    // Slot 1 selects a pair of lengths by index, a short one for notes off the beat and a long one
    // for notes on it. Mask 4 writes only off-beat notes, so the short length is what shows here.
    for (const Case& c : {Case{0, 32, 64}, Case{1, 48, 96}, Case{2, 64, 128}}) {
        RhythmPhrase phrase(InitializeRetroRhythm, 1024);
        phrase.Set(0, 4).Set(1, float(c.length)).Seed(0, 3);
        // Beat i writes i*256 + 128 and i*256 - 128: neighbours share one eighth.
        EXPECT_EQ(phrase.Notes(), (std::vector<RhythmNote>{{128, c.shortLength}, {384, c.shortLength},
                                      {640, c.shortLength}, {896, c.shortLength}}));
    }
}

TEST(RetroRhythm, TheFirstBeatsEarlyNoteClosesThePhrase)
{
    RhythmPhrase phrase(InitializeRetroRhythm, 768);
    phrase.Set(0, 8).Seed(0, 5); // a sixteenth before and a note on the beat
    // Beat 0 puts its sixteenth at -64, which wraps to 768 - 64 = 704. The later beats put theirs
    // at 256 - 64 = 192 and 512 - 64 = 448.
    EXPECT_EQ(phrase.Notes(), (std::vector<RhythmNote>{
                                  {0, 96}, {192, 48}, {256, 96}, {448, 48}, {512, 96}, {704, 48}}));
}

TEST(RetroRhythm, OverSeedsEveryNoteBelongsToAnAllowedPattern)
{
    for (int32 mask : {31, 1, 2, 6, 24, 17}) {
        for (uint64 seed = 1; seed <= 40; seed++) {
            // Lengths run from 1280 to 1472 in steps of 64, all with five whole beats. The part
            // left over moves the wrapped early note away from its usual place within a beat.
            const int32 length = 256 * 5 + 64 * int32(seed % 4);
            RhythmPhrase phrase(InitializeRetroRhythm, length);
            phrase.Set(0, float(mask)).Seed(0, seed);
            const std::vector<RhythmNote> notes = phrase.Notes();
            // Every note is on the beat (long), a sixteenth after or before it (short) or an
            // eighth after or before it (short), the first beat's early note at the end.
            for (const RhythmNote& note : notes) {
                const int32 within = note.start % 256;
                const bool shortNote = note.length == 48;
                bool allowed = false;
                // The two wrapped positions must be tested before the place within the beat. With
                // a length of 1344 the wrapped sixteenth lands on 1280, a multiple of 256, and
                // would otherwise be judged as a long note on the beat.
                if (note.start == length - 64)
                    allowed = shortNote && (mask & (2 | 8)) != 0;
                else if (note.start == length - 128)
                    allowed = shortNote && (mask & (4 | 16)) != 0;
                else if (within == 192)
                    allowed = shortNote && (mask & (2 | 8)) != 0;
                else if (within == 128)
                    allowed = shortNote && (mask & (4 | 16)) != 0;
                else if (within == 64)
                    allowed = shortNote && (mask & 2) != 0;
                else if (within == 0)
                    allowed = note.length == 96 && (mask & (1 | 8 | 16)) != 0;
                EXPECT_TRUE(allowed) << "mask " << mask << " seed " << seed << " at " << note.start;
            }
            RhythmPhrase again(InitializeRetroRhythm, length);
            again.Set(0, float(mask)).Seed(0, seed);
            EXPECT_EQ(again.Notes(), notes) << "the same seed gives the same rhythm";
        }
    }
}
