// Presses, motion and the wheel on the phrase editor in a test window on a memory bitmap with
// a scripted mouse; a press runs on a thread of its own as the window's job thread runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "draw/PBitmap.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UILayer.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;
using Script = std::vector<std::pair<PPoint, int32>>;
// A note as start, length, note index and whether it is selected.
using Note = std::tuple<int32, int32, int32, bool>;

// The modifiers are single bits, so a test can combine them with |.
constexpr uint32 kShift = 1;
constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;

// The scripted window (notes 60 at 0, 62 at 256, 64 at 512, each 128 long; 4 ticks a pixel,
// rows of 8 pixels) with grid 64; the handlers' calls are recorded as (slot, index).
struct MouseWindow : ScriptedEditorWindow {
    // Filled on whichever thread the handler runs; press joins its job before returning, so the
    // tests can read the list without a lock. An index of -1 stands for no note.
    std::vector<std::pair<int32, int32>> calls;

    MouseWindow() : ScriptedEditorWindow(0)
    {
        editor->SetPositionGrid(64);
        for (int32 slot : {Editor::kSelectionChanged, Editor::kModified, Editor::kNoteClicked, Editor::kContextMenu}) {
            // The handlers capture this, so a MouseWindow has to stay where it was built and must
            // not be copied or moved.
            editor->SetHandler(slot, [this, slot](Editor*, PhraseEditorCall& call) {
                calls.push_back({slot, call.index});
            });
        }
    }
    float x(int32 tick) const { return float(editor->TickToX(tick)); }
    // One pixel right of the tick, 4 ticks at this scale, so that a point given by a note's start
    // lies inside the note and not on its edge.
    PPoint at(int32 tick, int32 row) const { return PPoint(x(tick) + 1, rowY(row)); }
    // A press with the pointer's path after it (released at its end unless the script ends
    // held); the counter must be back at 0 after every path.
    void press(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers, Script script = {})
    {
        // With no script the release is added at the press point; with a last step still held it
        // is added at that step's position. A script that already ends with 0 is left as it is.
        // Without a release the gesture would have no end and the join below would wait for it.
        if (script.empty() || script.back().second != 0)
            script.push_back({script.empty() ? point : script.back().first, 0});
        // The modifiers go in twice: here as the window's state, for code that asks the window
        // during the gesture, and below as the argument of the press itself.
        window->SetModifiers(modifiers);
        window->ScriptMouse(script);
        std::thread job([&] { editor->MouseDown(point, buttons, clicks, modifiers); });
        job.join();
        EXPECT_EQ(window->TrackingDepth(), 0);
    }
    // A drag from the point by dx pixels right and dy down, in steps of a few pixels.
    void drag(PPoint point, float dx, float dy, uint32 modifiers, int32 clicks = 1)
    {
        Script script;
        // Four held polls, each a quarter of the way: a dx of 16 gives 4, 8, 12 and 16. The script
        // ends held, so press adds the release at the last point.
        for (int32 i = 1; i <= 4; ++i)
            script.push_back({PPoint(point.x + dx * float(i) / 4, point.y + dy * float(i) / 4), 1});
        press(point, 1, clicks, modifiers, script);
    }
    std::vector<Note> notes() const
    {
        std::vector<Note> out;
        // The phrase's position is added to each start, so the tuples hold song time. The order is
        // that of the phrase's list, on which the expected lists and the indexes of the handler
        // calls rely.
        for (const PhraseNoteEvent& event : phrase->baseNotes.events)
            out.push_back({event.start + phrase->GetPosition(), event.length, event.note_index,
                (event.flags & NOTE_SELECTED) != 0});
        return out;
    }
    void select(std::vector<int32> indexes)
    {
        // The flags are set directly and not by a click, so no handler is called and calls is
        // still empty when the press under test begins.
        for (int32 index : indexes)
            phrase->baseNotes.events[index].flags |= NOTE_SELECTED;
    }
};

TEST(MouseDown, AViewerChangesNothing)
{
    struct Case {
        const char* what;
        int32 tick;
        uint32 buttons;
        int32 clicks;
        uint32 modifiers;
    };
    const std::vector<Case> cases = {
        {"a press on a note", 256, 1, 1, 0},
        {"a double click on a note", 256, 1, 2, 0},
        {"a right click on a note", 256, 2, 1, 0},
        {"a double click on empty space", 704, 1, 2, 0},
        {"Ctrl and Alt on empty space", 704, 1, 1, kCtrl | kAlt},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.editor->SetDisplayKind(1);
        // The comparison is made on workingNotes, filled here from the base notes so that the
        // presses have notes to land on. The copy taken next is what they are compared with.
        f.phrase->workingNotes = f.phrase->baseNotes;
        const PhraseNoteList before = f.phrase->workingNotes;
        // This is static and survives from one case to the next. Clearing it makes the check below
        // show that this very press has set it.
        Editor::lastPressedElement = nullptr;
        f.press(f.at(c.tick, 62), c.buttons, c.clicks, c.modifiers, {{f.at(c.tick + 64, 62), 1}});
        ASSERT_EQ(f.phrase->workingNotes.CountEvents(), before.CountEvents()) << c.what;
        for (int32 i = 0; i < before.CountEvents(); ++i) {
            EXPECT_EQ(f.phrase->workingNotes.events[i].start, before.events[i].start) << c.what;
            EXPECT_EQ(f.phrase->workingNotes.events[i].flags, before.events[i].flags) << c.what;
        }
        EXPECT_TRUE(f.calls.empty()) << c.what;
        EXPECT_EQ(Editor::lastPressedElement, f.editor) << c.what;
        // The phrase is edited without a track, hence the id 0. A viewer records the pressed
        // element and track id even though it edits nothing and calls no handler.
        EXPECT_EQ(Editor::lastPressedTrackId, 0) << c.what;
    }
}

TEST(MouseDown, TablatureWithoutTheGuitarRenderingExplains)
{
    for (bool rendered : {false, true}) {
        MouseWindow f;
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        track->guitarRendering = rendered;
        f.editor->AddTrack(track);
        f.editor->SetDisplayKind(101);
        // The explanation opens as a layer of its own, so the number of layers before the press
        // tells whether one has been added.
        const int32 layers = f.window->CountLayers();
        f.press(PPoint(100, 100), 1, 1, 0);
        EXPECT_EQ(Editor::lastPressedTrackId, track->GetId());
        if (rendered) {
            EXPECT_EQ(f.window->CountLayers(), layers);
        } else {
            ASSERT_EQ(f.window->CountLayers(), layers + 1);
            UILayerRecord* message = f.window->FindLayer(f.window->TopLayerId());
            ASSERT_NE(message, nullptr);
            // The cast is unchecked: it relies on the message's element keeping its UILabel as
            // user data. The null check after it catches only a missing pointer, not one of
            // another type.
            const auto* label = static_cast<UILabel*>(message->element->UserData());
            ASSERT_NE(label, nullptr);
            // rfind with position 0 can match only at the very beginning, so this tests for a
            // prefix and leaves the rest of the text free to change.
            EXPECT_EQ(std::string(label->Text()).rfind("Note editing is possible only if you enable rendering", 0), 0u);
        }
        // The song was declared after the window and is destroyed before it, so the element's list
        // is emptied first and doesn't keep a pointer to a dead track.
        f.editor->tracks.MakeEmpty();
    }
}

// The key column as a drag handle: 40 pixels at the element's left.
struct KeyColumnWindow : MouseWindow {
    KeyColumnWindow()
    {
        // Both options are needed: one gives the column, the other makes it a handle. A test
        // further down takes the second away and expects the drag to scroll nothing.
        editor->options |= Editor::kOptionKeyColumn | Editor::kOptionKeyColumnHandle;
        editor->SetKeyboardWidth(40);
    }
    // The view's lower edge in pixels above note 0.
    int32 viewPosition() const
    {
        // A negative userBottomRow means that the user has set no row, and the element's own
        // bottomNote counts instead. Row 48 at a height of 8 with no pixel offset gives 384; the
        // result grows as the view moves towards higher notes.
        const int32 bottom = editor->userBottomRow >= 0 ? editor->userBottomRow : editor->bottomNote;
        return int32(float(bottom) * editor->rowHeight) - editor->rowPixelOffset;
    }
};

TEST(MouseDown, TheKeyColumnResetsTheViewOnADoubleOrRightClick)
{
    for (auto [buttons, clicks] : {std::pair<uint32, int32>{1, 2}, {2, 1}}) {
        KeyColumnWindow f;
        // Both values are set as if the user had scrolled and zoomed. The reset must turn them
        // negative again, which hands rows and height back to the automatic layout, and mark the
        // layout for a new calculation.
        f.editor->userBottomRow = 50;
        f.editor->userRowHeight = 10;
        f.press(PPoint(10, 100), buttons, clicks, 0);
        EXPECT_EQ(f.editor->userBottomRow, -1);
        EXPECT_LT(f.editor->userRowHeight, 0);
        EXPECT_TRUE(f.editor->layoutDirty);
    }
}

TEST(MouseDown, TheKeyColumnScrollsAndZoomsByDragging)
{
    {
        KeyColumnWindow f;
        const int32 before = f.viewPosition();
        // The way adds up to 10 pixels, more than a row of 8, so the result is right only if the
        // remainder within a row is kept as well. The first step repeats the press point and moves
        // nothing.
        f.press(PPoint(10, 100), 1, 1, 0, {{PPoint(10, 100), 1}, {PPoint(10, 104), 1}, {PPoint(10, 110), 1}});
        EXPECT_EQ(f.viewPosition(), before + 10) << "ten pixels down, ten pixels towards higher notes";
        EXPECT_EQ(f.notes().size(), 3u);
    }
    {
        KeyColumnWindow f;
        // A second window serves as the yardstick: it is zoomed by four direct steps, each
        // followed by a new fit. The drag of 20 pixels has four polls of 5 down and must reach the
        // same height, so the zoom counts polls and not pixels.
        KeyColumnWindow zoomed;
        for (int32 i = 0; i < 4; ++i) {
            zoomed.editor->ZoomRows(-1);
            zoomed.editor->FitNoteRangeToPhrases();
        }
        f.drag(PPoint(10, 100), 0, 20, kCtrl);
        EXPECT_LT(f.editor->rowHeight, 8);
        EXPECT_FLOAT_EQ(f.editor->rowHeight, zoomed.editor->rowHeight) << "a step per poll that moved down";
    }
    {
        KeyColumnWindow f;
        f.editor->options &= ~Editor::kOptionKeyColumnHandle;
        const int32 before = f.viewPosition();
        f.drag(PPoint(10, 100), 0, 10, 0);
        EXPECT_EQ(f.viewPosition(), before) << "no handle without the option";
    }
}

TEST(MouseDown, ClicksSelectNotes)
{
    struct Case {
        const char* what;
        std::vector<int32> selected; // before
        int32 tick;
        uint32 modifiers;
        std::vector<bool> after;
        std::vector<std::pair<int32, int32>> calls;
    };
    // The index told with kSelectionChanged is that of the first note selected afterwards: 1 after
    // the plain click, 0 after both Ctrl-clicks and -1 when nothing is left. kNoteClicked gives
    // the note under the pointer. A plain click on a selected note must keep the others, so that
    // they can be dragged together, and calls neither.
    const std::vector<Case> cases = {
        {"a click selects only the note", {0}, 256, 0, {false, true, false},
            {{Editor::kSelectionChanged, 1}, {Editor::kNoteClicked, 1}}},
        {"a click on a selected note changes nothing", {0, 1}, 256, 0, {true, true, false}, {}},
        {"Ctrl-click adds a note", {0}, 256, kCtrl, {true, true, false},
            {{Editor::kSelectionChanged, 0}, {Editor::kNoteClicked, 1}}},
        {"Ctrl-click on a selected note deselects it", {0, 1}, 256, kCtrl, {true, false, false},
            {{Editor::kSelectionChanged, 0}, {Editor::kNoteClicked, 1}}},
        {"a click on empty space deselects all", {0, 1}, 704, 0, {false, false, false},
            {{Editor::kSelectionChanged, -1}, {Editor::kNoteClicked, -1}}},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.select(c.selected);
        // Tick 256 is pressed on row 62, where its note lies; the other tick goes to row 66, which
        // has no notes.
        f.press(f.at(c.tick, c.tick == 256 ? 62 : 66), 1, 1, c.modifiers);
        std::vector<bool> after;
        for (const Note& note : f.notes())
            after.push_back(std::get<3>(note));
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(f.calls, c.calls) << c.what;
        // A press without motion must not count as a drag, whatever it does to the selection.
        EXPECT_EQ(std::get<0>(f.notes()[1]), 256) << c.what << ": nothing moved";
    }
}

TEST(MouseDown, DraggingNotes)
{
    struct Case {
        const char* what;
        std::vector<int32> selected;
        float x; // pixels right of the note's start, or from the right end of its rectangle when negative
        uint32 modifiers;
        uint64 options;
        std::vector<Note> notes;
    };
    // The drag is 16 pixels, which is 64 ticks or one grid step. Moving takes the starts from 0
    // and 256 to 64 and 320; resizing takes the length from 128 to 192. With Ctrl the note at 256
    // stays behind unselected and the selected one lands at 320. The drum view has no end zone, so
    // the same grip moves the note.
    const std::vector<Case> cases = {
        {"a drag moves the selected notes", {0, 1}, 4, 0, 0,
            {{64, 128, 60, true}, {320, 128, 62, true}, {512, 128, 64, false}}},
        {"Ctrl-drag leaves a copy", {1}, 4, kCtrl, 0,
            {{0, 128, 60, false}, {256, 128, 62, false}, {320, 128, 62, true}, {512, 128, 64, false}}},
        {"the end zone resizes", {}, -0.5f, 0, 0,
            {{0, 128, 60, false}, {256, 192, 62, true}, {512, 128, 64, false}}},
        {"no end zone in the drum view", {}, -0.5f, 0, Editor::kOptionDrumView,
            {{0, 128, 60, false}, {320, 128, 62, true}, {512, 128, 64, false}}},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.editor->options |= c.options;
        f.select(c.selected);
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        f.editor->GetNoteRect(f.phrase, f.phrase->baseNotes.events[1], &left, &top, &right, &bottom);
        // A negative x is measured from the right edge of the note's real rectangle, so -0.5 lands
        // in the end zone however the width has been rounded. The notes picked up elsewhere are
        // held 4 pixels from their start.
        const PPoint point(c.x < 0 ? right + c.x : f.x(256) + c.x, f.rowY(62));
        f.drag(point, 16, 0, c.modifiers);
        EXPECT_EQ(f.notes(), c.notes) << c.what;
        // A move ends on the arrow; a resize leaves the pencil until the pointer moves.
        const bool resized = std::get<1>(c.notes[1]) == 192;
        EXPECT_EQ(f.window->CursorKind(), resized ? 4 : 0) << c.what;
        EXPECT_FALSE(f.editor->editInProgress) << c.what;
        // The call is looked for anywhere in the list, because a drag also reports changes of the
        // selection and its order among them isn't what is tested here.
        const bool modified = std::find(f.calls.begin(), f.calls.end(),
                                  std::pair<int32, int32>{Editor::kModified, -1}) != f.calls.end();
        EXPECT_TRUE(modified) << c.what;
    }
}

TEST(MouseDown, DoubleClicksJoinAndSplit)
{
    struct Case {
        const char* what;
        int32 tick; // where the pointer is, snapped to the grid of 64
        int32 offset; // pixels from it
        uint32 modifiers;
        int32 clicks;
        std::vector<Note> notes;
    };
    // Two notes 60 at 0 and 256, each 128 long, and 64 at 512.
    const std::vector<Case> cases = {
        {"on a note's start: joined with the one before", 256, 1, 0, 2, {{0, 384, 60, true}, {512, 128, 64, false}}},
        {"on its end: joined with the next", 128, -2, 0, 2, {{0, 384, 60, true}, {512, 128, 64, false}}},
        {"inside: split", 320, 1, 0, 2,
            {{0, 128, 60, false}, {256, 64, 60, false}, {320, 64, 60, true}, {512, 128, 64, false}}},
        {"Alt splits too", 320, 1, kAlt, 1,
            {{0, 128, 60, false}, {256, 64, 60, false}, {320, 64, 60, true}, {512, 128, 64, false}}},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        PhraseNoteEvent& second = f.phrase->baseNotes.events[1];
        // Index and rendered pitch are changed together, so that the second note is described as
        // 60 and sounds as 60, in the row of the first.
        second.note_index = 60;
        second.note_rendered = 60;
        f.press(PPoint(f.x(c.tick) + float(c.offset), f.rowY(60)), 1, c.clicks, c.modifiers);
        EXPECT_EQ(f.notes(), c.notes) << c.what;
        EXPECT_EQ(f.calls.back(), (std::pair<int32, int32>{Editor::kModified, -1})) << c.what;
    }
}

TEST(MouseDown, ALockBoundToAnotherThreadSkipsSplitAndCopyButNotTheGesture)
{
    {
        MouseWindow f;
        // The lock is bound to the test's own thread, while press runs the gesture on another. The
        // split is passed over and the note keeps its length of 128, yet it is selected and the
        // modification is still reported.
        f.window->WindowLock()->SetBoundThread(CurrentThreadId());
        f.press(PPoint(f.x(320) + 1, f.rowY(62)), 1, 2, 0);
        // The binding is taken back with 0 before the window is used any further on this thread.
        f.window->WindowLock()->SetBoundThread(0);
        EXPECT_EQ(f.notes(),
            (std::vector<Note>{{0, 128, 60, false}, {256, 128, 62, true}, {512, 128, 64, false}}));
        EXPECT_EQ(f.calls.back(), (std::pair<int32, int32>{Editor::kModified, -1}));
    }
    {
        MouseWindow f;
        f.select({1});
        f.window->WindowLock()->SetBoundThread(CurrentThreadId());
        f.drag(PPoint(f.x(256) + 4, f.rowY(62)), 16, 0, kCtrl);
        f.window->WindowLock()->SetBoundThread(0);
        // With the copy passed over, the Ctrl-drag moves the note itself: it stands at 320 and
        // nothing is left at 256.
        EXPECT_EQ(f.notes(),
            (std::vector<Note>{{0, 128, 60, false}, {320, 128, 62, true}, {512, 128, 64, false}}));
    }
}

TEST(MouseDown, CreatingNotes)
{
    struct Case {
        const char* what;
        int32 clicks;
        uint32 modifiers;
        uint64 options;
        float dx; // the drag after the press
        std::vector<Note> created; // after the three notes
    };
    // A new note starts with one grid step of 64, and 16 pixels of dragging add another 64. Ctrl
    // with Alt gives six notes with the indexes 0 to 5; in the drum view the same keys give a
    // single note whose index is the row, 66.
    const std::vector<Case> cases = {
        {"a double click: one grid long", 2, 0, 0, 0, {{704, 64, -1, true}}},
        {"then dragged longer", 2, 0, 0, 16, {{704, 128, -1, true}}},
        {"Ctrl creates too", 1, kCtrl, 0, 0, {{704, 64, -1, true}}},
        {"Ctrl and Alt: the six chord notes", 1, kCtrl | kAlt, 0, 0,
            {{704, 64, 0, true}, {704, 64, 1, true}, {704, 64, 2, true}, {704, 64, 3, true}, {704, 64, 4, true},
                {704, 64, 5, true}}},
        {"Ctrl and Alt in the drum view: one absolute note", 1, kCtrl | kAlt, Editor::kOptionDrumView, 0,
            {{704, 64, 66, true}}},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.editor->options |= c.options;
        // The first note is selected beforehand so that the check at the end can show that
        // creating a note clears the old selection.
        f.select({0});
        f.drag(f.at(704, 66), c.dx, 0, c.modifiers, c.clicks);
        std::vector<Note> created = f.notes();
        ASSERT_GE(created.size(), 3u) << c.what;
        // The new notes start at 704, after the last old one at 512, so they come behind the first
        // three, which are cut off here. The count is asserted first because the erase needs at
        // least three.
        created.erase(created.begin(), created.begin() + 3);
        for (Note& note : created) {
            // The index of a single new note depends on the harmony, so it is blanked to match the
            // -1 in the table. The chord notes and the drum note keep theirs, since those are
            // fixed.
            if (c.created.size() == 1 && (c.options & Editor::kOptionDrumView) == 0)
                std::get<2>(note) = -1; // described in the element's harmony, checked by its sound below
        }
        EXPECT_EQ(created, c.created) << c.what;
        if (c.created.size() == 1) {
            EXPECT_EQ(f.phrase->baseNotes.events[3].note_rendered, 66) << c.what;
        }
        EXPECT_FALSE(std::get<3>(f.notes()[0])) << c.what << ": the old selection goes";
        EXPECT_EQ(f.window->CursorKind(), 0) << c.what;
        EXPECT_EQ(f.calls.back(), (std::pair<int32, int32>{Editor::kModified, -1})) << c.what;
    }
}

TEST(MouseDown, NoNoteOutsideTheRows)
{
    struct Case {
        const char* what;
        int16 bottomNote;
        float y;
    };
    const std::vector<Case> cases = {
        {"a row above 127", 125, 4},
        {"below the note area", 48, 250},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.editor->bottomNote = c.bottomNote;
        // On a valid row this double click at 704 would create a note, as in the test before. The
        // count of three therefore shows that it was refused because of its height.
        f.press(PPoint(f.x(704), c.y), 1, 2, 0);
        EXPECT_EQ(f.notes().size(), 3u) << c.what;
        EXPECT_EQ(f.window->CursorKind(), 0) << c.what;
    }
}

TEST(MouseDown, ARubberBandOnEmptySpaceSelects)
{
    for (bool lasso : {true, false}) {
        MouseWindow f;
        if (!lasso)
            f.editor->options |= Editor::kOptionNoLasso;
        // The band starts on row 64 at 192, before that row's note at 512, so the press hits empty
        // space. It goes 60 pixels or 240 ticks right and 24 pixels or three rows down, which
        // takes in the note 62 at 256 but neither 60, over at 128, nor 64.
        f.drag(f.at(192, 64), 60, 24, 0);
        std::vector<bool> selected;
        for (const Note& note : f.notes())
            selected.push_back(std::get<3>(note));
        EXPECT_EQ(selected, (std::vector<bool>{false, lasso, false}));
        // The click is reported with -1 in both runs, and after the band has ended, so the option
        // takes away only the selecting.
        EXPECT_EQ(f.calls.back(), (std::pair<int32, int32>{Editor::kNoteClicked, -1}));
    }
}

TEST(MouseDown, RightClicksAskForTheContextMenu)
{
    for (int32 tick : {256, 704}) {
        MouseWindow f;
        bool onEmpty = false;
        PPoint where;
        // This takes the place of the recording handler for the slot. For tick 256 onEmpty would
        // be false even without a call, so it is the point compared below that shows the handler
        // has run.
        f.editor->SetHandler(Editor::kContextMenu, [&](Editor*, PhraseEditorCall& call) {
            onEmpty = call.onEmptySpace;
            where = call.point;
        });
        const PPoint point = f.at(tick, 62);
        f.press(point, 2, 1, 0);
        EXPECT_EQ(onEmpty, tick == 704);
        EXPECT_EQ(where, point);
        EXPECT_EQ(f.notes().size(), 3u);
    }
}

TEST(MouseDown, WithoutApplicationDataNothingIsEdited)
{
    MouseWindow f;
    f.window->SetApplicationData(nullptr);
    // The two presses would otherwise create a note and select one, as the tests above show.
    f.press(f.at(704, 66), 1, 2, 0);
    f.press(f.at(256, 62), 1, 1, 0);
    EXPECT_EQ(f.notes().size(), 3u);
    EXPECT_FALSE(std::get<3>(f.notes()[1]));
}

// The main thread draws the element under the window lock while a press edits on the job
// thread: the thread sanitizer's build checks that every change is under the lock.
TEST(MouseDown, GesturesWhileTheElementIsDrawn)
{
    struct Case {
        const char* what;
        int32 tick;
        int32 row;
        int32 clicks;
        uint32 modifiers;
        std::vector<int32> selected;
        size_t count; // notes afterwards
        bool polls; // the press lasts until the release
    };
    // The counts are the three notes plus what the gesture adds: one for a copy, a new note or a
    // split, six for the chord. A split ends without following the pointer, so its press may be
    // over before a single frame is drawn; polls is false there and frames isn't checked.
    const std::vector<Case> cases = {
        {"moving", 256, 62, 1, 0, {1}, 3, true},
        {"moving a copy", 256, 62, 1, kCtrl, {1}, 4, true},
        {"resizing a new note", 704, 66, 2, 0, {}, 4, true},
        {"six chord notes", 704, 66, 1, kCtrl | kAlt, {}, 9, true},
        {"splitting", 320, 62, 2, 0, {1}, 4, false},
        {"a rubber band", 192, 64, 1, 0, {}, 3, true},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.select(c.selected);
        Script script;
        for (int32 i = 0; i < 10; ++i)
            script.push_back({PPoint(f.x(c.tick) + 1 + 3 * float(i), f.rowY(c.row) + float(i)), 1});
        script.push_back({script.back().first, 0});
        f.window->SetModifiers(c.modifiers);
        f.window->ScriptMouse(script);
        std::atomic<bool> done{false};
        // The helper press isn't used here because it waits for its job, and this thread has to
        // draw in the meantime. The flag is atomic since it is written on the job thread and
        // polled on this one.
        std::thread job([&] {
            f.editor->MouseDown(f.at(c.tick, c.row), 1, c.clicks, c.modifiers);
            done = true;
        });
        PBitmap bitmap(PRect(0, 0, 400, 200), 4);
        int32 frames = 0;
        while (!done.load()) {
            // The lock is only tried: while the gesture holds it this round is skipped, and the
            // loop goes back to looking at done. Drawing reads the notes that the job changes, so
            // it must stay between lock and unlock.
            if (f.window->TryLockWindow()) {
                f.editor->Draw(&bitmap);
                f.window->UnlockWindow();
                ++frames;
            }
            Snooze(3000);
        }
        // The notes are counted after the join, when the job can no longer change them, so no lock
        // is needed from here on.
        job.join();
        if (c.polls) {
            EXPECT_GT(frames, 0) << c.what;
        }
        EXPECT_EQ(f.notes().size(), c.count) << c.what;
        EXPECT_EQ(f.window->TrackingDepth(), 0) << c.what;
    }
}

// A stand-in for a horizontal scrollbar: it counts what reaches it.
struct WheelRecorder : UIElement {
    WheelRecorder() : UIElement(PRect(0, 0, 10, 10), "bar", 0, 0, 64000, 0, 64000, 1, 0) {}
    void MouseWheel(PPoint, float delta, uint32) override { wheel.push_back(delta); }
    // Only the horizontal part is kept. Both kinds of wheel input go into the same list, so its
    // size counts every event that reached the bar.
    void MouseWheelXY(PPoint, float dx, float, uint32) override { wheel.push_back(dx); }
    std::vector<float> wheel;
};

struct WheelWindow : KeyColumnWindow {
    WheelRecorder* bar = new WheelRecorder;
    WheelWindow()
    {
        window->RootElement()->AddChild(bar);
        // Only a horizontal scrollbar is attached; the second place stays empty.
        window->RootElement()->AttachScrollbars(bar, nullptr);
        // A fixed row and height give every case the same start, with room to scroll and zoom in
        // both directions, instead of the automatic fit.
        editor->userBottomRow = 48;
        editor->userRowHeight = 8;
    }
    void settle()
    {
        // Wheel scrolling may run as an animation, so the test clock is moved on by hand until
        // none is left. The limit of 40 rounds keeps an animation that doesn't end from hanging
        // the test.
        for (int32 i = 0; i < 40 && window->CountAnimations() > 0; ++i) {
            window->Clock().Advance(16666);
            window->Tick();
        }
    }
};

TEST(MouseWheel, ScrollsAndZoomsTheRows)
{
    struct Case {
        const char* what;
        float delta;
        uint32 modifiers;
        int32 direction; // of the view: 1 towards higher notes
        int32 zoom; // of the row height
    };
    const std::vector<Case> cases = {
        {"up", 1, 0, 1, 0},
        {"down", -1, 0, -1, 0},
        {"a delta of 0 counts as up", 0, 0, 1, 0},
        {"Ctrl: taller rows", 1, kCtrl, 0, 1},
        {"Alt: lower rows", -1, kAlt, 0, -1},
        {"Ctrl with a delta of 0: taller", 0, kCtrl, 0, 1},
    };
    for (const Case& c : cases) {
        WheelWindow f;
        const int32 view = f.viewPosition();
        const float height = f.editor->rowHeight;
        // The wheel is handled directly on this thread, with the window lock held around the call.
        // It is released before settle, which ticks the window.
        ASSERT_TRUE(f.window->LockWindow());
        f.editor->MouseWheel(PPoint(100, 100), c.delta, c.modifiers);
        f.window->UnlockWindow();
        f.settle();
        // The position is compared only when nothing was zoomed: it is counted in pixels, so a new
        // row height changes it by itself.
        if (c.zoom == 0) {
            EXPECT_EQ(f.viewPosition() > view ? 1 : (f.viewPosition() < view ? -1 : 0), c.direction) << c.what;
            EXPECT_FLOAT_EQ(f.editor->rowHeight, height) << c.what;
        } else {
            EXPECT_EQ(f.editor->rowHeight > height ? 1 : -1, c.zoom) << c.what;
        }
        EXPECT_TRUE(f.bar->wheel.empty()) << c.what;
    }
}

TEST(MouseWheel, ShiftScrollsTheTimeAxisThroughTheScrollbar)
{
    WheelWindow f;
    const int32 view = f.viewPosition();
    f.editor->MouseWheel(PPoint(100, 100), -1, kShift);
    f.settle();
    // The delta reaches the bar unchanged, sign included, and the rows stay where they are.
    EXPECT_EQ(f.bar->wheel, (std::vector<float>{-1}));
    EXPECT_EQ(f.viewPosition(), view);

    f.editor->options |= Editor::kOptionNoWheel;
    f.editor->MouseWheel(PPoint(100, 100), 1, 0);
    f.editor->MouseWheelXY(PPoint(100, 100), 3, 5, 0);
    f.settle();
    EXPECT_EQ(f.viewPosition(), view) << "wheel input ignored";
    // The single entry is the one from the Shift scroll above; neither kind of wheel event has got
    // past the option.
    EXPECT_EQ(f.bar->wheel.size(), 1u);
}

TEST(MouseWheel, TwoAxesScrollTheRowsAndTheTimeAxis)
{
    WheelWindow f;
    const int32 view = f.viewPosition();
    f.editor->MouseWheelXY(PPoint(100, 100), 3, 4.6f, 0);
    // The 4.6 is rounded to 5 pixels and not cut to 4. It takes effect at once, so settle isn't
    // needed before the comparison.
    EXPECT_EQ(f.viewPosition(), view + 5);
    EXPECT_EQ(f.bar->wheel, (std::vector<float>{3}));
    const float height = f.editor->rowHeight;
    f.editor->MouseWheelXY(PPoint(100, 100), 0, -2, kCtrl);
    EXPECT_LT(f.editor->rowHeight, height);
    // With Ctrl the vertical part zooms the rows, while the horizontal part is still passed on,
    // even as 0, so the bar has a second entry.
    EXPECT_EQ(f.bar->wheel.size(), 2u);
}

TEST(MouseMoved, ThePointersShapeOverNotes)
{
    struct Case {
        const char* what;
        float x;
        uint32 modifiers;
        uint64 options;
        int32 cursor;
    };
    // The note at 256 spans pixels 64 to 96.
    const std::vector<Case> cases = {
        {"on a note: the hand", 70, 0, 0, 6},
        {"on its end: resizing", 95.5f, 0, 0, 1},
        {"on empty space: the arrow", 150, 0, 0, 0},
        {"Ctrl: the pencil", 150, kCtrl, 0, 4},
        {"Alt on a note leaves it", 70, kAlt, 0, 3},
        {"the drum view leaves it", 70, 0, Editor::kOptionDrumView, 3},
    };
    for (const Case& c : cases) {
        MouseWindow f;
        f.editor->options |= c.options;
        // None of the other cases expects the kind 3, so finding it afterwards means that the
        // element has left the pointer's shape alone.
        f.window->SetCursor(3);
        f.window->SetModifiers(c.modifiers);
        f.editor->MouseMoved(PPoint(f.x(0) + c.x, f.rowY(62)), UI_INSIDE, nullptr);
        EXPECT_EQ(f.window->CursorKind(), c.cursor) << c.what;
        f.editor->MouseMoved(PPoint(f.x(0) + c.x, f.rowY(62)), UI_EXITED, nullptr);
        // On leaving, only the pencil is turned back into the arrow; each other shape stays as it
        // was.
        EXPECT_EQ(f.window->CursorKind(), c.cursor == 4 ? 0 : c.cursor) << c.what << ": after leaving";
    }
}

TEST(MouseMoved, TheHoveredMarkerIsSelected)
{
    MouseWindow f;
    f.editor->options |= Editor::kOptionMarkerHover;
    f.editor->AddMarker(256, 256, nullptr, 0);
    std::vector<int32> told;
    f.editor->SetMarkerHandler([&](int32 marker) { told.push_back(marker); });
    f.editor->MouseMoved(PPoint(f.x(300), 20), UI_ENTERED, nullptr);
    f.editor->MouseMoved(PPoint(f.x(400), 20), UI_INSIDE, nullptr);
    f.editor->MouseMoved(PPoint(f.x(600), 20), UI_INSIDE, nullptr);
    f.editor->MouseMoved(PPoint(f.x(300), 20), UI_INSIDE, nullptr);
    f.editor->MouseMoved(PPoint(f.x(300), 20), UI_EXITED, nullptr);
    // Ticks 300 and 400 both lie in the marker, and the second is not reported because the hovered
    // marker is the same. Moving to 600 gives -1, coming back gives 0 again, and leaving the
    // element gives -1 even though the pointer is still at 300.
    EXPECT_EQ(told, (std::vector<int32>{0, -1, 0, -1}));
    EXPECT_EQ(f.editor->SelectedMarkerIndex(), -1);
}

} // namespace
