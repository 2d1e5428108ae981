// Moving the selected notes in time and pitch, and one note's start with its phrase
// regenerated, in a test window on a memory bitmap with a scripted mouse; each gesture runs on
// a thread of its own as the window's job thread runs it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/SystemTime.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/NoteRendering.h"
#include "music/song/SongFragment.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/ui/support/TestWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;
using Script = std::vector<std::pair<PPoint, int32>>;

// Script positions are given relative to this x. At 4 ticks a pixel, 16 pixels to the right of it
// are one grid step of 64.
constexpr float kPressX = 100;

// The scripted window with grid 64 and the notes at the given indexes selected.
struct MoveWindow : ScriptedEditorWindow {
    // The indexes go into the event list unchecked, so they must lie within the scripted phrase's
    // three notes, which start at 0, 256 and 512 with pitches 60, 62 and 64.
    explicit MoveWindow(std::vector<int32> selected) : ScriptedEditorWindow(0)
    {
        editor->SetPositionGrid(64);
        for (int32 index : selected)
            phrase->baseNotes.events[index].flags |= NOTE_SELECTED;
    }
    // The absolute start and the note number of the event at the index.
    std::pair<int32, int32> note(int32 index) const
    {
        const PhraseNoteEvent& event = phrase->baseNotes.events[index];
        return {event.start + phrase->GetPosition(), event.note_index};
    }
    bool drag(const Script& script, uint32 modifiers = 0)
    {
        window->SetModifiers(modifiers);
        window->ScriptMouse(script);
        bool result = false;
        // The thread writes result through a reference, so it may be read only after the join. The
        // press is on the row of note 60 whichever notes are selected, and pitch is counted from
        // there: a script ending on row 62 raises a note by two.
        std::thread gesture([&] { result = editor->DragNotes(PPoint(kPressX, rowY(60)), false); });
        gesture.join();
        return result;
    }
};

TEST(NoteMove, TimeAndPitchFollowThePointer)
{
    struct Case {
        const char* what;
        float dx; // pixels right of the press; 4 ticks a pixel
        int32 row; // the row the pointer ends on
        uint32 modifiers;
        std::pair<int32, int32> moved; // note 0
        std::pair<int32, int32> second; // note 1 (selected too)
        bool result;
    };
    // The two selected notes start at {0, 60} and {256, 62} and keep their distance. 17 pixels are
    // 68 ticks, which the grid rounds to 64 and Shift (modifier 1) leaves at 68; 36 pixels are 144
    // ticks, rounded to 128.
    const std::vector<Case> cases = {
        {"right and up on the grid", 17, 62, 0, {64, 62}, {320, 64}, true},
        {"with Shift off the grid", 17, 62, 1, {68, 62}, {324, 64}, true},
        {"along the press row the pitch stays", 36, 60, 0, {128, 60}, {384, 62}, true},
        {"down a row", 0, 59, 0, {0, 59}, {256, 61}, true},
        {"no motion", 0, 60, 0, {0, 60}, {256, 62}, false},
    };
    for (const Case& c : cases) {
        MoveWindow f({0, 1});
        const float y = f.rowY(c.row);
        // The halfway sample already lies on the target row, so the notes may be placed more than
        // once. The expected values hold only if a placement counts from the press and the steps
        // do not add up.
        const bool result = f.drag({{PPoint(kPressX, f.rowY(60)), 1}, {PPoint(kPressX + c.dx / 2, y), 1},
            {PPoint(kPressX + c.dx, y), 1}, {PPoint(kPressX + c.dx, y), 0}}, c.modifiers);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(f.note(0), c.moved) << c.what;
        EXPECT_EQ(f.note(1), c.second) << c.what;
        EXPECT_EQ(f.note(2), (std::pair<int32, int32>{512, 64})) << c.what << ": not selected";
        EXPECT_EQ(f.phrase->baseNotes.events[0].note_rendered, c.moved.second) << c.what << ": rendered again";
        EXPECT_EQ(f.window->TrackingDepth(), 0) << c.what;
        EXPECT_EQ(f.window->CursorKind(), 0) << c.what;
    }
}

TEST(NoteMove, ANoteWithoutRenderedNoteKeepsItsPitch)
{
    MoveWindow f({0, 1});
    // With -1 there is no rendered pitch to shift. Three rows up take note 0 from 60 to 63 but
    // leave note 1 at 62, while 16 pixels still move both by 64 ticks.
    f.phrase->baseNotes.events[1].note_rendered = -1;
    const float y = f.rowY(63);
    EXPECT_TRUE(f.drag({{PPoint(kPressX + 16, y), 1}, {PPoint(kPressX + 16, y), 0}}));
    EXPECT_EQ(f.note(0), (std::pair<int32, int32>{64, 63}));
    EXPECT_EQ(f.note(1), (std::pair<int32, int32>{320, 62})) << "moved in time only";
}

TEST(NoteMove, ThePointerBelowNoteZeroLeavesTheNotesWhereTheyWere)
{
    MoveWindow f({0});
    // Rows of 8 pixels from 48 at the element's bottom (200): 700 lies 62 rows below note 48.
    EXPECT_TRUE(f.drag({{PPoint(kPressX + 16, f.rowY(62)), 1}, {PPoint(kPressX + 40, 700), 1},
        {PPoint(kPressX + 60, 700), 1}, {PPoint(kPressX + 60, 700), 0}}));
    // This is the place from the first sample. The later 60 pixels would be 240 ticks, 256 on the
    // grid, but a row below note 0 discards the whole step, its time as well as its pitch.
    EXPECT_EQ(f.note(0), (std::pair<int32, int32>{64, 62}));
}

TEST(NoteMove, MotionIsSuppressedAndTheHandShownWhileTheNotesMove)
{
    MoveWindow f({0});
    Script script;
    for (int32 i = 0; i < 12; ++i)
        script.push_back({PPoint(kPressX + 4 * i, f.rowY(60)), 1});
    script.push_back({PPoint(kPressX + 44, f.rowY(60)), 0});
    f.window->ScriptMouse(script);
    std::atomic<bool> done{false};
    std::thread gesture([&] {
        f.editor->DragNotes(PPoint(kPressX, f.rowY(60)), false);
        done = true;
    });
    bool suppressed = false;
    bool hand = false;
    while (!done.load()) {
        // Both flags are sticky: one sighting between two polls is enough, and the script holds
        // the button for twelve samples to give the polling time. After the join they could no
        // longer be seen, as both states are back at 0.
        suppressed = suppressed || f.window->TrackingDepth() == 1;
        hand = hand || f.window->CursorKind() == 6;
        Snooze(2000);
    }
    gesture.join();
    EXPECT_TRUE(suppressed);
    EXPECT_TRUE(hand);
    EXPECT_EQ(f.window->TrackingDepth(), 0);
    EXPECT_EQ(f.window->CursorKind(), 0);
}

TEST(NoteMove, NothingToMove)
{
    {
        MoveWindow f({});
        EXPECT_FALSE(f.drag({{PPoint(kPressX + 40, f.rowY(62)), 1}, {PPoint(kPressX + 40, f.rowY(62)), 0}}));
        EXPECT_EQ(f.note(0), (std::pair<int32, int32>{0, 60}));
        EXPECT_EQ(f.window->TrackingDepth(), 0);
    }
    {
        MoveWindow f({0});
        // Without application data the gesture refuses to start even though a note is selected and
        // the pointer moves.
        f.window->SetApplicationData(nullptr);
        EXPECT_FALSE(f.drag({{PPoint(kPressX + 40, f.rowY(62)), 1}, {PPoint(kPressX + 40, f.rowY(62)), 0}}));
        EXPECT_EQ(f.note(0), (std::pair<int32, int32>{0, 60}));
    }
}

// Display kind 4 over a track of a song of 8192 ticks in C major with a C major chord: one
// selected scale-degree note (the first degree, C4) at 0 in a phrase at 0 of 1024.
struct SongHarmonyWindow : ScriptedEditorWindow {
    Song song;
    Track* track = nullptr;
    PhraseInstance* placed = nullptr;

    SongHarmonyWindow() : ScriptedEditorWindow(0)
    {
        // The editor's list is emptied before the phrase is deleted, so that it does not keep a
        // dangling pointer; the member is cleared for the same reason.
        editor->phrases.MakeEmpty();
        delete phrase;
        phrase = nullptr;
        song.AppendPart(8192, nullptr);
        song.UpdateTree();
        track = song.AddTrack(nullptr, false);
        placed = PlacePhrase(*track, 0, 1024);
        PhraseNoteEvent event;
        event.Init(0, 128, 0, 0, 0);
        // The rendered pitch is filled in by hand, as a note with -1 here would move in time only.
        event.note_rendered = 60;
        event.flags |= NOTE_SELECTED;
        placed->baseNotes.AddEvent(event);
        editor->AddTrack(track);
        editor->SetDisplayKind(4);
        editor->SetPositionGrid(64);
        editor->SetNoteRange(71, 48);
        editor->rowHeight = 8;
        editor->zoom = 64;
    }
    bool drag(int32 row)
    {
        const float y = rowY(row);
        window->ScriptMouse({{PPoint(kPressX + 16, y), 1}, {PPoint(kPressX + 16, y), 0}});
        bool result = true;
        std::thread gesture([&] { result = editor->DragNotes(PPoint(kPressX, rowY(60)), false); });
        gesture.join();
        return result;
    }
};

TEST(NoteMove, ASongHarmonyWithoutChordEndsTheGesture)
{
    SongHarmonyWindow f;
    // The chord is cleared on the fragment at tick 0 and on each of its ancestors, so that none of
    // them can supply one in its place.
    for (SongFragment* node = f.song.FragmentAt(0, -1); node != nullptr; node = node->parent)
        node->chord = BasicChord();
    const PhraseNoteEvent before = f.placed->baseNotes.events[0];
    EXPECT_FALSE(f.drag(62));
    EXPECT_EQ(f.window->TrackingDepth(), 0);
    EXPECT_EQ(f.window->CursorKind(), 0);
    const PhraseNoteEvent& after = f.placed->baseNotes.events[0];
    // The start is written before the pitch needs the harmony, so a gesture that returns false can
    // still have changed the phrase.
    EXPECT_EQ(after.start, 64) << "what moved before the end stays";
    EXPECT_EQ(after.flags, before.flags);
    EXPECT_EQ(after.note_index, before.note_index);
}

TEST(NoteMove, ANoteIsDescribedInTheSongsHarmony)
{
    SongHarmonyWindow f;
    EXPECT_TRUE(f.drag(64));
    EXPECT_EQ(f.window->TrackingDepth(), 0);
    // The stored form of the new pitch is left open. Rendering a copy against the C chord and the
    // C major scale must give back 64, the row the pointer ended on.
    PhraseNoteEvent moved = f.placed->baseNotes.events[0];
    EXPECT_EQ(moved.start + f.placed->GetPosition(), 64);
    EXPECT_NE(moved.flags & NOTE_SELECTED, 0u);
    BasicChord chord("C");
    Scale major;
    major.SetMajor();
    EXPECT_EQ(RenderPhraseNotes(moved, &chord, &major, false, false, 0, 0, true), 64) << "E4 against C major";
}

// One note's start in the definition notes (display kind 3) of the scripted phrase; the
// rendered notes come from the definition again at each step.
TEST(NoteStartDrag, InsideThePhraseWithItRegenerated)
{
    struct Case {
        const char* what;
        float dx;
        int32 start;
    };
    // The note starts at 256. Ten pixels are 40 ticks, and 296 rounds to 320; 100 pixels left
    // would give -144, held at 0; 300 pixels right would give 1456, held at 1024 - 64 = 960.
    const std::vector<Case> cases = {
        {"on the grid", 10, 320},
        {"not before the phrase", -100, 0},
        {"past the end: one grid before it", 300, 960},
    };
    for (const Case& c : cases) {
        ScriptedEditorWindow f(0);
        f.editor->SetDisplayKind(3);
        f.editor->SetPositionGrid(64);
        f.phrase->def.notes = f.phrase->baseNotes;
        const float y = f.rowY(62);
        f.window->ScriptMouse({{PPoint(kPressX + c.dx, y), 1}, {PPoint(kPressX + c.dx, y), 0}});
        bool moved = false;
        std::thread gesture([&] { moved = f.editor->DragNoteStart(PPoint(kPressX, y), f.phrase, 1); });
        gesture.join();
        EXPECT_TRUE(moved) << c.what;
        EXPECT_EQ(f.phrase->def.notes.events[1].start, c.start) << c.what;
        ASSERT_EQ(f.phrase->workingNotes.CountEvents(), 3) << c.what;
        bool regenerated = false;
        // The search does not rely on order, since a start of 960 puts the note behind the one at
        // 512. The pitch is compared too, because at start 0 the first note, 60, begins there as
        // well.
        for (const PhraseNoteEvent& event : f.phrase->workingNotes.events)
            regenerated = regenerated || (event.start == c.start && event.note_rendered == 62);
        EXPECT_TRUE(regenerated) << c.what;
    }
}

} // namespace
