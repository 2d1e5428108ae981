// The phrase editor's chord and scale context, its harmony marks and its markers.
#include <gtest/gtest.h>

#include <vector>

#include "music/progressions/ChordProgression.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

using Editor = PhraseEditorElement2;

// A chord of notes above C (absolute notes 60 + each).
BasicChord chordOf(std::vector<int16> notes)
{
    return BasicChord("test", int32(notes.size()), notes.data(), 0, -1, false);
}

// A mark holds one value per pitch class: 0 for absent, 1 for a chord note up to 12 semitones
// above the first, 2 for one further up. Notes are taken in order and a later one replaces the
// value of an earlier one: in 0, 13, 1 the 13 sets class 1 to 2, then the 1 sets it to 1.
TEST(HarmonyMarks, ChordMarksMarkPitchClassesAboveTheOctave)
{
    struct Case {
        const char* what;
        std::vector<int16> notes;
        int32 pitchClass;
        uint8 mark;
    };
    const std::vector<Case> cases = {
        {"13 above the first", {0, 4, 13}, 1, 2},
        {"a later one within the octave", {0, 13, 1}, 1, 1},
        {"exactly 12 above", {0, 7, 12}, 0, 1},
        {"not in the chord", {0, 4, 7}, 2, 0},
        {"14 above", {0, 14}, 2, 2},
    };
    for (const Case& c : cases) {
        Editor editor(nullptr, 0, 1);
        const BasicChord chord = chordOf(c.notes);
        editor.AddChordMark(0, 256, &chord, &editor.scale);
        // Must be an ASSERT, as the next line reads item 0.
        ASSERT_EQ(editor.chordMarks.Count(), 1);
        const HarmonyMark* mark = editor.chordMarks.ItemAt(0);
        EXPECT_EQ(mark->pitchClasses[c.pitchClass], c.mark) << c.what;
        EXPECT_EQ(mark->count, int32(c.notes.size())) << c.what;
        EXPECT_EQ(mark->firstNote, 60) << c.what;
        EXPECT_EQ(mark->notes[int32(c.notes.size()) - 1], 60 + c.notes.back()) << c.what;
    }
}

// The stored notes stop at 24, so the last one is 60 + 23 = 83, but the pitch classes are still
// taken from all thirty. Class 0 shows it: its last note among the first 24 is 12, which would
// leave a 1, and only note 24 raises it to 2.
TEST(HarmonyMarks, ThirtyChordNotesKeepTwentyFourAndMarkAll)
{
    std::vector<int16> notes;
    for (int16 i = 0; i < 30; ++i)
        notes.push_back(i);
    Editor editor(nullptr, 0, 1);
    const BasicChord chord = chordOf(notes);
    editor.AddChordMark(0, 256, &chord, &editor.scale);
    const HarmonyMark* mark = editor.chordMarks.ItemAt(0);
    EXPECT_EQ(mark->count, 24);
    EXPECT_EQ(mark->notes[23], 83);
    // Every pitch class last comes more than an octave above C, the last five past the
    // twenty-four notes kept.
    for (int32 p = 0; p < 12; ++p)
        EXPECT_EQ(mark->pitchClasses[p], 2) << p;
}

// A null chord or scale still adds a mark, with no notes and -1 for the bass and first note. Such
// a mark holds its ticks but matches no note.
TEST(HarmonyMarks, NullChordAndScaleGiveEmptyMarks)
{
    Editor editor(nullptr, 0, 1);
    editor.AddChordMark(0, 256, nullptr, nullptr);
    editor.AddScaleMark(0, 256, nullptr);
    EXPECT_EQ(editor.chordMarks.ItemAt(0)->count, 0);
    EXPECT_EQ(editor.chordMarks.ItemAt(0)->bass, -1);
    EXPECT_EQ(editor.chordMarks.ItemAt(0)->firstNote, -1);
    EXPECT_EQ(editor.scaleMarks.ItemAt(0)->count, 0);
    EXPECT_EQ(editor.scaleMarks.ItemAt(0)->bass, -1);
    EXPECT_FALSE(editor.IsScaleNoteAt(0, 60));
    editor.ClearHarmonyMarks();
    EXPECT_EQ(editor.chordMarks.Count(), 0);
    EXPECT_EQ(editor.scaleMarks.Count(), 0);
}

// A mark covers its start but not its end, so tick 511 is inside the scale mark and 512 is not.
// Both chord marks hold tick 100, where the first added, C major, answers alone: D is refused
// although the second mark contains it. At 600 only the D major mark is left.
TEST(HarmonyMarks, TheFirstMarkHoldingTheTickDecides)
{
    Editor editor(nullptr, 0, 1);
    BasicChord cMajor;
    cMajor.SetTriad(0, false);
    BasicChord dMajor;
    dMajor.SetTriad(2, false);
    editor.AddChordMark(0, 512, &cMajor, &editor.scale);
    editor.AddChordMark(0, 1024, &dMajor, &editor.scale);
    Scale dScale;
    dScale.SetMajorOrMinor(2, false);
    editor.AddScaleMark(256, 256, &dScale);
    struct Case {
        int32 tick;
        int32 note;
        bool chordNote;
        bool scaleNote;
    };
    const std::vector<Case> cases = {
        {100, 62, false, false}, {100, 64, true, false}, {600, 62, true, false},
        {600, 66, true, false}, {1024, 62, false, false}, {300, 66, false, true},
        {300, 65, false, false}, {511, 61, false, true}, {512, 61, false, false},
        {100, -8, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor.IsChordNoteAt(c.tick, c.note), c.chordNote) << c.tick << " " << c.note;
        EXPECT_EQ(editor.IsScaleNoteAt(c.tick, c.note), c.scaleNote) << c.tick << " " << c.note;
    }
    // Scale notes are stored as pitch classes from the root upwards, so the seventh note of D
    // major, C sharp, is held as 1 and not 13.
    const HarmonyMark* scaleMark = editor.scaleMarks.ItemAt(0);
    EXPECT_EQ(scaleMark->count, 7);
    EXPECT_EQ(scaleMark->bass, 2);
    EXPECT_EQ(std::vector<int16>(scaleMark->notes, scaleMark->notes + 7),
        (std::vector<int16>{2, 4, 6, 7, 9, 11, 1}));
}

// The chords are laid end to end from the given start: the first takes 1024 to 1536, the second
// 1536 to 1792. Tick 1600 therefore asks the G major chord, which has a D; the C major chord
// before it has none.
TEST(HarmonyMarks, ChordMarksFollowAProgression)
{
    ChordProgression progression;
    BasicChord first;
    first.SetTriad(0, false);
    BasicChord second;
    second.SetTriad(7, false);
    progression.AddChord(&first, 0, 512);
    progression.AddChord(&second, 0, 256);
    Editor editor(nullptr, 0, 1);
    editor.AddChordMarks(1024, &progression, &editor.scale);
    ASSERT_EQ(editor.chordMarks.Count(), 2);
    EXPECT_EQ(editor.chordMarks.ItemAt(0)->start, 1024);
    EXPECT_EQ(editor.chordMarks.ItemAt(0)->length, 512);
    EXPECT_EQ(editor.chordMarks.ItemAt(1)->start, 1536);
    EXPECT_EQ(editor.chordMarks.ItemAt(1)->length, 256);
    EXPECT_TRUE(editor.IsChordNoteAt(1600, 62));
}

// Setting a chord also works out its absolute notes: the third of A minor is 60 + 9 + 3 = 72. A
// null chord brings back a three-note chord on root 0.
TEST(HarmonyMarks, SetChordResolvesAndCopyScaleCopies)
{
    Editor editor(nullptr, 0, 1);
    BasicChord minor;
    minor.SetTriad(9, true);
    editor.SetChord(&minor);
    EXPECT_EQ(editor.GetChord().root, 9);
    EXPECT_EQ(editor.GetChord().absoluteNotes[1], 72);
    editor.SetChord(nullptr);
    EXPECT_EQ(editor.GetChord().root, 0);
    EXPECT_EQ(editor.GetChord().noteCount, 3);
    Scale copy;
    // The copy starts with another root, so reading 0 afterwards proves that the editor's scale
    // was written into the argument and not the other way round.
    copy.SetMajorOrMinor(5, true);
    editor.CopyScale(&copy);
    EXPECT_EQ(copy.GetRoot(), 0);
}

// A marker covers its start up to but not including its end: 100 with length 50 is found at 149
// and not at 150. A marker of length 0 is found at its own tick alone.
TEST(HarmonyMarks, Markers)
{
    Editor editor(nullptr, 0, 1);
    int32 data = 0;
    editor.AddMarker(50, 0, nullptr, 1);
    editor.AddMarker(100, 50, &data, 2);
    struct Case {
        int32 tick;
        int32 found;
    };
    const std::vector<Case> cases = {{50, 0}, {51, -1}, {49, -1}, {100, 1}, {149, 1}, {150, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(editor.FindMarkerAt(c.tick), c.found) << c.tick;

    int32 start = 0;
    int32 length = 0;
    void* found = nullptr;
    EXPECT_FALSE(editor.GetSelectedMarker(&start, &length, &found));
    // An index past the end is taken as the last marker: 7 with two markers yields the one at 100.
    editor.SetSelectedMarkerIndex(7);
    ASSERT_TRUE(editor.GetSelectedMarker(&start, &length, &found));
    EXPECT_EQ(start, 100);
    EXPECT_EQ(length, 50);
    EXPECT_EQ(found, &data);
    // Clearing the markers drops the selection as well.
    editor.ClearMarkers();
    EXPECT_EQ(editor.SelectedMarkerIndex(), -1);
    EXPECT_FALSE(editor.GetSelectedMarker(&start, &length, &found));
    // With no markers a selection left standing finds nothing (no index -1 is read).
    editor.SetSelectedMarkerIndex(3);
    EXPECT_FALSE(editor.GetSelectedMarker(&start, nullptr, nullptr));
}

} // namespace
