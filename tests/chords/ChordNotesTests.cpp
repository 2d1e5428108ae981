// BasicChord: absolute notes against scales, notes by index, degrees, nearest notes,
// comparisons and note-list edits.
#include "music/chords/BasicChord.h"

#include <gtest/gtest.h>

#include <vector>

#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"

namespace {

// The degree goes in as the root, and setting scaleRelative afterwards makes it count as a
// zero-based scale degree: 4 in C major is G, not E.
BasicChord onDegree(int degree, std::initializer_list<int> notes, const char* shortNames = "")
{
    BasicChord chord = MakeChord("Type", shortNames, notes, degree);
    chord.scaleRelative = true;
    return chord;
}

} // namespace

TEST(ChordNotes, AbsoluteNotes)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord c("tmp");
    // The octave is unset here and gives 60 for C. A set octave n starts at 12 * n, so 4 below
    // gives 48.
    c.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(AbsoluteOf(c), (std::vector<int>{60, 64, 67}));
    c.octave = 4;
    c.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(AbsoluteOf(c), (std::vector<int>{48, 52, 55}));

    BasicChord dominant = onDegree(4, {0, 4, 7, 10});
    dominant.UpdateAbsoluteNotes(&cMajor);
    EXPECT_EQ(AbsoluteOf(dominant), (std::vector<int>{67, 71, 74, 77}));

    // Degree 9 lies past the seven degrees, so the update clamps it to the last, 6, and writes
    // that back into root. B is 11 semitones up, hence 71.
    BasicChord beyond = onDegree(9, {0, 3, 6});
    beyond.UpdateAbsoluteNotes(&cMajor);
    EXPECT_EQ(beyond.root, 6);
    EXPECT_EQ(AbsoluteOf(beyond), (std::vector<int>{71, 74, 77}));

    // Without a scale a degree has no notes; a scale without notes counts as none.
    BasicChord lost = onDegree(2, {0, 4, 7});
    lost.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(lost.absoluteCount, 0);
    const Scale empty;
    lost.UpdateAbsoluteNotes(&empty);
    EXPECT_EQ(lost.absoluteCount, 0);
    // Only a scale with notes can clamp the root, so the degree survives both failed updates.
    EXPECT_EQ(lost.root, 2);

    const int16 strings[] = {40, 47, 52, 56, 59, 64};
    // These notes are pitches already: they come back unchanged although the chord is
    // scale-relative and gets no scale, the combination that left the chord above without notes.
    BasicChord guitar("E", 6, strings, 1, -1, false);
    guitar.scaleRelative = true;
    guitar.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(AbsoluteOf(guitar), (std::vector<int>{40, 47, 52, 56, 59, 64}));
}

TEST(ChordNotes, ExtensionSlotsFollowTheScale)
{
    const int16 minorNotes[] = {0, 2, 3, 5, 7, 8, 10};
    const int16 pentatonicNotes[] = {0, 2, 4, 7, 9};
    const Scale cMajor("Major", 0, nullptr);
    const Scale cMinor("Natural Minor", 7, minorNotes);
    const Scale pentatonic("Pentatonic", 5, pentatonicNotes);
    struct Case {
        const Scale* scale;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {nullptr, {71, 74, 77, 81}},
        {&cMajor, {71, 74, 77, 81}},
        {&cMinor, {70, 74, 77, 80}},
        // Neither 10 nor 11, nor 17, 16 or 18 lie in the scale: the no-scale values.
        {&pentatonic, {71, 74, 76, 81}},
    };
    for (const Case& c : cases) {
        BasicChord chord("tmp");
        chord.UpdateAbsoluteNotes(c.scale);
        // Indexes 3 to 6 lie behind the triad and hold the seventh, ninth, eleventh and
        // thirteenth. Without a scale they are 11, 14, 17 and 21 above 60. Natural minor has 10
        // and 8 but not 11 and 9, so 71 becomes 70 and 81 becomes 80. The pentatonic has 4 but not
        // 5, so its eleventh is 76.
        EXPECT_EQ(std::vector<int>(chord.absoluteNotes + 3, chord.absoluteNotes + 7), c.slots);
    }
}

TEST(ChordNotes, NotesByIndex)
{
    BasicChord c("tmp");
    struct Case {
        int index;
        int note;
    };
    // An index past the last note gives the root. A negative one counts back from the top, an
    // octave lower for each round: -1000 is 334 rounds down at index 2, so 67 - 334 * 12 = -3941,
    // with no clamp to the MIDI range.
    const Case cases[] = {{0, 60}, {2, 67}, {3, 60}, {5, 60}, {-1, 55}, {-3, 48}, {-4, 43}, {-1000, -3941}};
    for (const Case& entry : cases)
        EXPECT_EQ(c.GetNoteAt(entry.index, nullptr), entry.note) << entry.index;
    // For negative indexes the wrapped form lies an octave above GetNoteAt: 67 against 55 for -1,
    // 55 against 43 for -4.
    EXPECT_EQ(c.GetNoteWrapped(-1, nullptr), 67);
    EXPECT_EQ(c.GetNoteWrapped(-4, nullptr), 55);
    EXPECT_EQ(BasicChord().GetNoteAt(0, nullptr), 60);
}

TEST(ChordNotes, RootBassAndMasks)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord fifthOverThird = onDegree(4, {0, 4, 7});
    fifthOverThird.bass = 6;
    fifthOverThird.bassAlteration = -1;
    EXPECT_EQ(fifthOverThird.GetRootNote(&cMajor), 67);
    // The bass is a degree too: 6 is B at 71, and the alteration of -1 lowers it to 70.
    EXPECT_EQ(fifthOverThird.GetBassNote(&cMajor), 70);
    // With no scale to resolve it, the raw degree comes back, not a pitch.
    EXPECT_EQ(fifthOverThird.GetRootNote(nullptr), 4);

    BasicChord e = MakeChord("Minor", "m", {0, 3, 7}, 4);
    e.bass = 7;
    EXPECT_EQ(e.GetBassNote(nullptr), 67);
    // The pitch class mask runs from the top, C at bit 11 and B at bit 0, while the interval mask
    // below counts up from bit 0 in semitones above the root.
    EXPECT_EQ(e.GetPitchClassMask(), (1 << (11 - 4)) | (1 << (11 - 7)) | (1 << (11 - 11)));
    EXPECT_EQ(e.GetIntervalMask(), (1u << 0) | (1u << 3) | (1u << 7));
}

TEST(ChordNotes, DegreesAndResolution)
{
    const Scale cMajor("Major", 0, nullptr);
    // The lambda lets SetRoot run before the scale becomes const.
    const Scale aMinor = [] {
        Scale scale("Minor", 0, nullptr);
        scale.SetRoot(9);
        return scale;
    }();

    BasicChord dominant = onDegree(4, {0, 4, 7});
    // With false the octave stays unset; with true, as below, it is filled in.
    dominant.ResolveDegree(&cMajor, false);
    EXPECT_FALSE(dominant.scaleRelative);
    EXPECT_EQ(dominant.root, 7);
    EXPECT_EQ(dominant.octave, -1);

    BasicChord fifthOfA = onDegree(4, {0, 4, 7});
    fifthOfA.bass = 6;
    // The fifth degree of A is 9 + 7 = 16 semitones above C: pitch class 4, one octave above 5.
    // Bass degree 6 is 9 + 10 = 19, pitch class 7.
    fifthOfA.ResolveDegree(&aMinor, true);
    EXPECT_EQ(fifthOfA.root, 4);
    EXPECT_EQ(fifthOfA.octave, 6);
    EXPECT_EQ(fifthOfA.bass, 7);

    BasicChord g7 = MakeChord("Dominant 7th", "7", {0, 4, 7, 10}, 7);
    EXPECT_TRUE(g7.ConvertToScaleDegrees(&cMajor, false));
    EXPECT_TRUE(g7.scaleRelative);
    EXPECT_EQ(g7.root, 4);

    BasicChord bFlat = MakeChord("Major", ",M,Maj", {0, 4, 7}, 10);
    // A false result still converts the chord: the root becomes the degree below plus an
    // alteration, and scaleFitFlags records the misfit.
    EXPECT_FALSE(bFlat.ConvertToScaleDegrees(&cMajor, true));
    EXPECT_EQ(bFlat.scaleFitFlags, 1u);
    EXPECT_EQ(bFlat.root, 5); // A raised: C major spells with sharps
    EXPECT_EQ(bFlat.rootAlteration, 1);
    EXPECT_EQ(bFlat.octave, -1);

    BasicChord absolute;
    onDegree(1, {0, 3, 7}).MakeAbsolute(&cMajor, &absolute);
    EXPECT_EQ(absolute.root, 2);
    EXPECT_EQ(absolute.octave, 5);

    struct Interval {
        int semitones;
        int degree;
        int alteration;
    };
    // Intervals outside the table's two octaves are folded in: 26 reads as 14, a ninth, and -1 as
    // 11, a seventh. Altered ones take a neighbour's degree: 15 is a ninth raised by one, 20 a
    // thirteenth lowered by one.
    const Interval intervals[] = {{0, 1, 0}, {3, 3, -1}, {6, 5, -1}, {8, 5, 1}, {15, 9, 1}, {19, 12, 0}, {20, 13, -1}, {21, 13, 0}, {26, 9, 0},
        {-1, 7, 0}};
    for (const Interval& i : intervals) {
        // No case expects 9, so a call that left the alteration unwritten would fail.
        int8 alteration = 9;
        EXPECT_EQ(GetIntervalDegree(i.semitones, &alteration), i.degree) << i.semitones;
        EXPECT_EQ(alteration, i.alteration) << i.semitones;
    }
    BasicChord wide = MakeChord("x", "x", {0, 15, 26});
    wide.UpdateAbsoluteNotes(nullptr);
    int8 alteration = 0;
    EXPECT_EQ(wide.GetIntervalDegree(1, &alteration), 9);
    EXPECT_EQ(alteration, 1);
    // The member takes a note index, not semitones. Its 26 counts as a 2, where the free function
    // answers 9, and index -1 gives the same as the last note.
    EXPECT_EQ(wide.GetIntervalDegree(2, &alteration), 2);
    EXPECT_EQ(wide.GetIntervalDegree(-1, &alteration), 2);

    struct Span {
        // Aggregate initialisation keeps each list's elements alive as long as the array. A Span
        // returned from a function would dangle.
        std::initializer_list<int> notes;
        int degree;
    };
    // The highest note decides the degree; 23 semitones has none and gives 0.
    const Span spans[] = {{{0, 4, 7}, 5}, {{0, 4, 9}, 6}, {{0, 4, 7, 10}, 7}, {{0, 12}, 8}, {{0, 4, 14}, 9},
        {{0, 17}, 11}, {{0, 21}, 13}, {{0, 23}, 0}};
    for (const Span& s : spans)
        EXPECT_EQ(MakeChord("x", "x", s.notes).GetSpanDegree(), s.degree);
}

TEST(ChordNotes, NearestNotes)
{
    BasicChord c("tmp");
    struct Case {
        int pitch;
        int index;
        int distance;
        int octaves;
    };
    // Distance is the pitch minus the chord note after moving that note by the octaves: 42 against
    // 67 - 24 = 43 gives -1. 62 is equally far from 60 and 64, and the lower index wins.
    const Case cases[] = {
        {62, 0, 2, 0},
        {66, 2, -1, 0},
        {79, 2, 0, 1},
        {48, 0, 0, -1},
        {42, 2, -1, -2},
    };
    for (const Case& entry : cases) {
        int32 distance = 0, octaves = 0;
        EXPECT_EQ(c.FindClosestNote(nullptr, entry.pitch, &distance, &octaves), entry.index) << entry.pitch;
        EXPECT_EQ(distance, entry.distance) << entry.pitch;
        EXPECT_EQ(octaves, entry.octaves) << entry.pitch;
    }
    int32 distance = 0, octaves = 0;
    EXPECT_EQ(BasicChord().FindClosestRenderedNote(60, &distance, &octaves), -1);
    c.BassDistance(nullptr, 50, &distance, &octaves);
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(octaves, -1);
    // Half way between C and the C above: the upper one on a tie.
    c.BassDistance(nullptr, 66, &distance, &octaves);
    EXPECT_EQ(distance, -6);
    EXPECT_EQ(octaves, 1);

    // On a tie snapping goes up, 62 to 64, unlike FindClosestNote above.
    const int snaps[][2] = {{61, 60}, {62, 64}, {66, 67}, {60, 60}};
    for (const auto& snap : snaps)
        EXPECT_EQ(c.SnapToChordTone(snap[0], nullptr), snap[1]) << snap[0];
    EXPECT_EQ(MakeChord("x", "x", {}).SnapToChordTone(60, nullptr), 0xFFFF);
    EXPECT_EQ(c.IndexOfPitchClass(7, nullptr), 2);
    // Negative pitch classes wrap: -5 is 7. Intervals fold as well, so 2 finds the 14 below.
    EXPECT_EQ(c.IndexOfPitchClass(-5, nullptr), 2);
    EXPECT_EQ(MakeChord("x", "x", {0, 4, 7, 14}).IndexOfInterval(2), 3);
    EXPECT_EQ(c.IndexOfInterval(5), -1);
}

TEST(ChordCompare, SameSoundContainsAndTriads)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord c("tmp");
    BasicChord cmaj7 = MakeChord("Major 7th", "maj7", {0, 4, 7, 11});
    EXPECT_TRUE(cmaj7.Contains(&c, nullptr));
    EXPECT_FALSE(c.Contains(&cmaj7, nullptr));
    EXPECT_FALSE(c.Contains(nullptr, nullptr));

    BasicChord g = MakeChord("Major", ",M,Maj", {0, 4, 7}, 7);
    BasicChord five = onDegree(4, {0, 4, 7});
    EXPECT_TRUE(g.IsSameSound(&five, &cMajor));
    // Without the scale the degree cannot be matched to G.
    EXPECT_FALSE(g.IsSameSound(&five, nullptr));
    five.bass = 6;
    EXPECT_FALSE(g.IsSameSoundAndBass(&five, &cMajor));
    EXPECT_FALSE(g.HasSameRootAndName(&five, &cMajor)); // "Major" and "Type"
    BasicChord named = five;
    named.name = "Major";
    // The copy still has bass 6, so this comparison ignores the bass.
    EXPECT_TRUE(g.HasSameRootAndName(&named, &cMajor));
    EXPECT_TRUE(cmaj7.StartsWithNotesOf(&c, nullptr));
    EXPECT_FALSE(c.StartsWithNotesOf(&cmaj7, nullptr));

    BasicChord same("tmp");
    EXPECT_TRUE(c.IsSame(&same));
    same.SetInversionText("1ST INV@1;0;0");
    EXPECT_FALSE(c.IsSame(&same));
    EXPECT_FALSE(c.IsSameWithVoicing(&same));

    int32 difference = 0;
    EXPECT_TRUE(cmaj7.ContainsNotesOf(&c, &difference));
    EXPECT_EQ(difference, 1);
    const BasicChord second = MakeChord("y", "y", {0, 2});
    // Notes are compared within the octave: the 14 stands for the 2.
    EXPECT_TRUE(MakeChord("x", "x", {0, 4, 7, 14}).ContainsNotesOf(&second, nullptr));
    EXPECT_FALSE(c.ContainsNotesOf(&cmaj7, nullptr));
    int32 index = -1;
    EXPECT_TRUE(five.ContainsNote(71, &cMajor, &index));
    EXPECT_EQ(index, 1);

    struct Triad {
        std::initializer_list<int> notes;
        uint8 kind;
    };
    // A fourth note does not change the kind, as {0, 3, 6, 10} shows; 255 means no triad.
    // IsMajorTriad below is stricter and rejects the added seventh.
    const Triad triads[] = {{{0, 4, 7}, 0}, {{0, 3, 7}, 1}, {{0, 3, 6, 10}, 2}, {{0, 4, 8}, 3}, {{0, 5, 7}, 255},
        {{0, 7}, 255}};
    for (const Triad& t : triads)
        EXPECT_EQ(MakeChord("x", "x", t.notes).GetTriadKind(), t.kind);
    EXPECT_TRUE(c.IsMajorTriad());
    EXPECT_FALSE(cmaj7.IsMajorTriad());

    struct Code {
        int code;
        std::initializer_list<int> notes;
        bool found;
        int semitones;
    };
    // With both 10 and 11 present, code 7 reports 11. Code 8 is not found even with 12 in the
    // chord.
    const Code codes[] = {{11, {0, 4, 7, 17}, true, 17}, {5, {0, 4, 6, 8}, true, 8}, {7, {0, 4, 7, 10, 11}, true, 11},
        {9, {0, 4, 7, 15}, true, 15}, {13, {0, 4, 7}, false, -1}, {8, {0, 12}, false, -1}};
    for (const Code& c2 : codes) {
        int32 semitones = -1;
        EXPECT_EQ(MakeChord("x", "x", c2.notes).HasInterval(c2.code, &semitones), c2.found) << c2.code;
        EXPECT_EQ(semitones, c2.semitones) << c2.code;
    }
}

TEST(ChordEdit, AddRemoveAndThirds)
{
    BasicChord chord("tmp");
    chord.AddNote(10);
    chord.AddNote(2);
    // 4 is already in the chord and is not added twice; the others are inserted in ascending
    // order.
    chord.AddNote(4);
    EXPECT_EQ(std::vector<int>(chord.notes, chord.notes + chord.noteCount), (std::vector<int>{0, 2, 4, 7, 10}));
    // RemoveNote takes the semitone value, not an index, and ignores a value that is absent.
    chord.RemoveNote(2);
    chord.RemoveNote(99);
    chord.SetMinorThird();
    EXPECT_EQ(std::vector<int>(chord.notes, chord.notes + chord.noteCount), (std::vector<int>{0, 3, 7, 10}));
    chord.SetMajorThird();
    EXPECT_EQ(chord.notes[1], 4);
    BasicChord power = MakeChord("5th", "5", {0, 7});
    // With no third to replace, the chord stays as it is.
    power.SetMinorThird();
    EXPECT_EQ(power.notes[1], 7);
    // Four notes are present, so 28 of these 40 fit before the list is full at 32.
    for (int i = 0; i < 40; ++i)
        chord.AddNote(20 + i);
    EXPECT_EQ(chord.noteCount, 32);
}
