// Tablature note editing in a test window on a memory bitmap: the selected notes dragged
// across strings by a scripted mouse, a note inserted at a string and fret, the fret of the
// nearest note on a string and the semitone step of the selected notes.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "music/song/Song.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// The string is the low byte of the guitar position and the fret the byte above it. Both are read
// as signed, so a byte of 0xFF gives -1 and not 255.
int32 stringOf(const PhraseNoteEvent& event)
{
    return int8(event.guitar_position & 0xFF);
}

int32 fretOf(const PhraseNoteEvent& event)
{
    return int8((event.guitar_position >> 8) & 0xFF);
}

// The scripted window in the tablature view (display kind 101, the own phrase's working
// notes), laid out: 200 pixels high, the strings 28 pixels apart, the lowest at y 170; grid 64.
struct TabWindow : ScriptedEditorWindow {
    // The tests depend on these settings: drags snap to the grid of 64, and stringY() repeats the
    // layout's numbers, so a change to the window's height or the string spacing must be made
    // there as well.
    TabWindow() : ScriptedEditorWindow(0)
    {
        editor->SetDisplayKind(101);
        editor->SetPositionGrid(64);
        editor->LayoutTablature();
    }

    // A tablature note at the end of the working notes, selected when asked; its index.
    int32 addTabNote(int32 start, int32 string, int32 fret, bool selected)
    {
        PhraseNoteEvent event;
        // The pitch comes from the tuning in force, so a test that changes the tuning has to do it
        // before adding notes. String 3 at fret 4, for example, is 55 + 4 = 59.
        const int16 note = int16(editor->TuningInForce().StringNote(string, fret));
        event.Set(start, 64, note, 100);
        event.note_rendered = note;
        event.flags |= NOTE_GUITAR_POSITION | (selected ? NOTE_SELECTED : 0);
        // Only the two low bytes are replaced. The casts to uint8 keep a negative string or fret
        // from spilling into the neighbouring bytes.
        event.guitar_position = (event.guitar_position & 0xFFFF0000) | (uint32(uint8(fret)) << 8) | uint8(string);
        return phrase->workingNotes.AddEvent(event);
    }
    const PhraseNoteEvent& note(int32 index) const { return phrase->workingNotes.events[index]; }
    // Strings count upwards from the lowest, while y grows downwards: string 0 is at 170 and
    // string 5 at 30.
    float stringY(int32 string) const { return 170.0f - 28.0f * float(string); }
    PPoint noteCentre(int32 index)
    {
        float l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;
        editor->GetTabNoteRect(phrase, note(index), &l, &t, &r, &b, &x, &y);
        return PPoint(x, y);
    }
};

// A note keeps its pitch when it changes string, so its fret has to make up the difference between
// the open strings. Notes that can't follow stay where they are without holding back the rest.
TEST(TabNoteDrag, AChordOneStringDownMovesEveryNoteThatHasAFretThere)
{
    struct Case {
        const char* what;
        // String and fret of each selected note.
        std::vector<std::pair<int32, int32>> notes;
        std::vector<std::pair<int32, int32>> after;
    };
    // One string down usually adds 5 frets: string 2 fret 2 becomes string 1 fret 7. From string 4
    // to 3 the open strings are only 4 semitones apart, so fret 1 becomes 5. Fret 20 on string 1
    // would need fret 25 on string 0, which the neck doesn't have.
    const std::vector<Case> cases = {
        {"a chord of three", {{2, 2}, {3, 2}, {4, 1}}, {{1, 7}, {2, 7}, {3, 5}}},
        {"fret 25 on the lowest string is past the neck: that note stays", {{1, 20}, {2, 2}},
            {{1, 20}, {1, 7}}},
        {"below the lowest string nothing is there", {{0, 3}, {3, 2}}, {{0, 3}, {2, 7}}},
    };
    for (const Case& c : cases) {
        TabWindow f;
        for (const auto& [string, fret] : c.notes)
            f.addTabNote(0, string, fret, true);
        // The last note of the case is the one grabbed, so the press goes on its string and its
        // index is passed to the drag.
        const int32 pressString = c.notes.back().first;
        const PPoint press(100, f.stringY(pressString));
        const PPoint below(100, f.stringY(pressString - 1));
        f.window->ScriptMouse({{below, 1}, {below, 0}});
        bool moved = false;
        // The gesture runs on its own thread and is joined before anything is read, so the flag
        // and the notes need no lock.
        std::thread gesture([&] { moved = f.editor->DragTabNotes(f.phrase, int32(c.notes.size()) - 1, press, false); });
        gesture.join();
        EXPECT_TRUE(moved) << c.what;
        for (size_t i = 0; i < c.after.size(); ++i) {
            const PhraseNoteEvent& event = f.note(int32(i));
            EXPECT_EQ(stringOf(event), c.after[i].first) << c.what << " note " << i;
            EXPECT_EQ(fretOf(event), c.after[i].second) << c.what << " note " << i;
            EXPECT_NE(event.flags & NOTE_SELECTED, 0u) << c.what << " note " << i;
        }
        // Mouse tracking begun by the gesture has to be ended by it too, also when some notes
        // could not move.
        EXPECT_EQ(f.window->TrackingDepth(), 0) << c.what;
    }
}

// A pointer that is on no string freezes the time as well as the string. The point at x 160 is 60
// pixels from the press, 240 ticks, yet the note stays at 192, where the last point on a string
// had put it.
TEST(TabNoteDrag, TimeFollowsThePointerOnTheGridAndNoStringLeavesTheNotes)
{
    TabWindow f;
    f.addTabNote(128, 2, 2, true);
    const PPoint press(100, f.stringY(2));
    // 20 pixels right (80 ticks, 64 on the grid), then above the highest string and far below
    // the lowest, where no string is.
    f.window->ScriptMouse({{PPoint(120, f.stringY(2)), 1}, {PPoint(160, 5), 1},
        {PPoint(180, 290), 1}, {PPoint(180, 290), 0}});
    std::thread gesture([&] { f.editor->DragTabNotes(f.phrase, 0, press, false); });
    gesture.join();
    EXPECT_EQ(f.note(0).start, 192);
    EXPECT_EQ(stringOf(f.note(0)), 2);
    // The value shown during the drag agrees with the note: 128 + 64 = 192.
    EXPECT_EQ(f.editor->dragCurrentValues[0], 192);
}

TEST(TabNoteDrag, DrawingWhileTheGestureRuns)
{
    TabWindow f;
    f.addTabNote(0, 2, 7, true);
    f.addTabNote(0, 3, 5, true);
    std::vector<std::pair<PPoint, int32>> script;
    // Twelve steps of 4 pixels go from x 100 to 144, the first six on string 3 and the rest on
    // string 4, so the frames drawn meanwhile see both a time change and a string change.
    for (int32 i = 0; i < 12; ++i)
        script.push_back({PPoint(100 + 4 * i, i < 6 ? f.stringY(3) : f.stringY(4)), 1});
    script.push_back({PPoint(144, f.stringY(4)), 0});
    f.window->ScriptMouse(script);
    const int32 frames =
        f.drawWhileRunning([&] { f.editor->DragTabNotes(f.phrase, 1, PPoint(100, f.stringY(3)), false); });
    // More than one frame shows that drawing went on while the notes were being changed.
    EXPECT_GT(frames, 1);
    // 44 pixels right: 176 ticks, 192 on the grid; one string up.
    EXPECT_EQ(f.note(0).start, 192);
    EXPECT_EQ(stringOf(f.note(0)), 3);
    EXPECT_EQ(stringOf(f.note(1)), 4);
}

// No mouse script is loaded, so both calls have to give up before they wait for the pointer.
TEST(TabNoteDrag, NothingSelectedOrNoApplicationIsNoGesture)
{
    TabWindow f;
    f.addTabNote(0, 2, 2, false);
    EXPECT_FALSE(f.editor->DragTabNotes(f.phrase, 0, PPoint(100, f.stringY(2)), false));
    // Selecting the note removes the first reason for refusing, which leaves the missing
    // application as the only one.
    f.phrase->workingNotes.events[0].flags |= NOTE_SELECTED;
    f.window->SetApplicationData(nullptr);
    EXPECT_FALSE(f.editor->DragTabNotes(f.phrase, 0, PPoint(100, f.stringY(2)), false));
}

TEST(TabNoteInput, ANewPhraseAtTheQuarterHoldsTheNote)
{
    TabWindow f;
    Song song;
    song.AppendPart(2048, nullptr);
    song.UpdateTree();
    Track* track = new Track(Track::kKindGuitar, 0, nullptr, &song, false);
    song.AppendTrack(track);
    f.editor->AddTrack(track);
    // The track has no phrase, so one is made at the quarter at or before the tick: 700 falls in
    // the quarter from 512. The note is stored relative to it, at 700 - 512 = 188, which is not
    // rounded to the grid of 64.
    f.editor->InsertTabNote(700, 3, 4, true, false, PPoint());
    ASSERT_EQ(track->CountPhrases(), 1);
    PhraseInstance* phrase = track->GetPhrase(0);
    EXPECT_EQ(f.editor->editPhrase, phrase);
    EXPECT_EQ(phrase->GetPosition(), 512);
    EXPECT_EQ(phrase->noteKind, 6);
    PhraseNoteList* list = f.editor->ShownNoteList(phrase);
    ASSERT_EQ(list->CountEvents(), 1);
    const PhraseNoteEvent& event = list->events[0];
    EXPECT_EQ(event.start, 188);
    EXPECT_EQ(event.length, 64);
    EXPECT_EQ(event.note_index, 59);
    EXPECT_EQ(stringOf(event), 3);
    EXPECT_EQ(fretOf(event), 4);
    // The mask limits the check to these three flags; all of them must be set, and others may be.
    EXPECT_EQ(event.flags & (NOTE_GUITAR_POSITION | NOTE_ABSOLUTE | NOTE_SELECTED),
        NOTE_GUITAR_POSITION | NOTE_ABSOLUTE | NOTE_SELECTED);
}

TEST(TabNoteInput, WithoutTheApplicationNothingIsInserted)
{
    TabWindow f;
    // Setting the edit phrase gives the note a place to go, so only the missing application can
    // explain the empty list.
    f.editor->editPhrase = f.phrase;
    f.window->SetApplicationData(nullptr);
    f.editor->InsertTabNote(100, 3, 4, true, false, PPoint());
    EXPECT_EQ(f.phrase->workingNotes.CountEvents(), 0);
}

TEST(TabFrets, TheNearestNoteOnTheStringBeforeOrAfterATick)
{
    struct Case {
        const char* what;
        bool before;
        int32 tick, string;
        int32 fret;
    };
    // A note that starts exactly at the tick counts as before it. Of the two notes at 300 the one
    // added first wins, so fret 5 is found and not 7. An answer of -1 means no note, since 0 is a
    // real fret, the open string.
    const std::vector<Case> cases = {
        {"before every note", true, 50, 2, -1},
        {"at a note's start", true, 100, 2, 3},
        {"between two", true, 299, 2, 3},
        {"a tie keeps the first found", true, 300, 2, 5},
        {"after the last", true, 5000, 2, 5},
        {"after: the first", false, 0, 2, 3},
        {"after: the next", false, 101, 2, 5},
        {"after every note", false, 301, 2, -1},
        {"another string", true, 5000, 3, 1},
        {"a string without notes", true, 5000, 4, -1},
    };
    TabWindow f;
    f.addTabNote(100, 2, 3, false);
    f.addTabNote(300, 2, 5, false);
    f.addTabNote(300, 2, 7, false);
    f.addTabNote(200, 3, 1, false);
    for (const Case& c : cases) {
        const int8 fret =
            c.before ? f.editor->TabFretBefore(c.tick, c.string) : f.editor->TabFretAfter(c.tick, c.string);
        EXPECT_EQ(fret, c.fret) << c.what;
    }
    // With this option both lookups answer -1, although the same kind of query found frets 5 and 3
    // above.
    f.editor->options |= Editor::kOptionLockedNotes;
    EXPECT_EQ(f.editor->TabFretBefore(5000, 2), -1);
    EXPECT_EQ(f.editor->TabFretAfter(0, 2), -1);
}

TEST(TabSemitoneStep, OntoAFretOfTheStringOrItsNeighbourOrNowhere)
{
    struct Case {
        const char* what;
        int32 string, fret;
        float direction;
        int8 fretLimit;
        int32 stringAfter, fretAfter, noteStep;
    };
    // The fret limit is exclusive: with 24 the last fret is 23. Going down from open string 2
    // gives 50 - 1 = 49, which is fret 4 on string 1 (45 + 4). Going up from string 4 fret 23
    // gives 59 + 24 = 83, fret 19 on string 5 (64 + 19). With a limit of 3, fret 4 doesn't exist,
    // so the note stays.
    const std::vector<Case> cases = {
        {"up on its string", 2, 3, 1, 24, 2, 4, 1},
        {"down on its string", 2, 3, -1, 24, 2, 2, -1},
        {"down from an open string to the next lower", 2, 0, -1, 24, 1, 4, -1},
        {"up past the neck to the next higher", 4, 23, 1, 24, 5, 19, 1},
        {"up on the highest string at its last fret stays", 5, 23, 1, 24, 5, 23, 0},
        {"down on the lowest open string stays", 0, 0, -1, 24, 0, 0, 0},
        {"the lower neighbour lacks the fret: the note stays", 2, 0, -1, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        TabWindow f;
        // A copy is changed, so the default tuning shared by the other tests keeps its fret limit.
        guitar_tuning tuning = Editor::defaultGuitarTuning;
        tuning.toFret = c.fretLimit;
        f.editor->SetGuitarTuning(tuning);
        const int32 index = f.addTabNote(0, c.string, c.fret, true);
        const int32 other = f.addTabNote(512, 1, 2, false);
        const int16 before = f.note(index).note_rendered;
        // The result says that a note was found at the point, not that it moved: it is true for
        // the cases that stay as well.
        EXPECT_TRUE(f.editor->ShiftSelectedTabNotes(f.noteCentre(index), c.direction)) << c.what;
        EXPECT_EQ(stringOf(f.note(index)), c.stringAfter) << c.what;
        EXPECT_EQ(fretOf(f.note(index)), c.fretAfter) << c.what;
        EXPECT_EQ(f.note(index).note_rendered, before + c.noteStep) << c.what;
        // The step is also kept in the note itself, and stays 0 when the note finds no fret to go
        // to.
        EXPECT_EQ(f.note(index).semi, c.noteStep) << c.what;
        EXPECT_EQ(fretOf(f.note(other)), 2) << c.what << ": not selected";
    }
}

TEST(TabSemitoneStep, AwayFromANoteNothingMoves)
{
    TabWindow f;
    const int32 index = f.addTabNote(0, 2, 3, true);
    // The point at y 10 lies above the highest string at 30, away from the note. A selection alone
    // is not enough; the pointer must be on a note.
    EXPECT_FALSE(f.editor->ShiftSelectedTabNotes(PPoint(300, 10), 1));
    EXPECT_EQ(fretOf(f.note(index)), 3);
}

} // namespace
