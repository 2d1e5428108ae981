// The drag gestures in a test window on a memory bitmap with a scripted mouse, the gesture
// run on a thread of its own as the window's job thread runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/SystemTime.h"
#include "draw/PBitmap.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/ui/support/TestWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// The scripted window with grid 64, the notes at 0 and 256 selected; display kind 2 (the
// guitar notes); the application data makes the grid count.
struct DragWindow : ScriptedEditorWindow {
    DragWindow() : ScriptedEditorWindow(0)
    {
        editor->SetPositionGrid(64);
        phrase->baseNotes.events[0].flags |= NOTE_SELECTED;
        phrase->baseNotes.events[1].flags |= NOTE_SELECTED;
    }
    std::vector<int32> lengths() const
    {
        std::vector<int32> out;
        for (const PhraseNoteEvent& event : phrase->baseNotes.events)
            out.push_back(event.length);
        return out;
    }
};

TEST(NoteLengthDrag, LengthsFollowThePointerOnTheGrid)
{
    struct Case {
        const char* what;
        uint32 modifiers;
        float dx; // pixels right of the press
        bool anchored;
        std::vector<int32> lengths;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"with grid 64 the shortest length is 64", 0, -40, false, {64, 64, 128}, true},
        {"ten pixels longer, on the grid", 0, 10, false, {192, 192, 128}, true},
        {"with Shift lengths follow the pointer", 1, -25, false, {28, 28, 128}, true},
        {"with Shift at least 16 ticks", 1, -40, false, {16, 16, 128}, true},
        {"Ctrl without an anchor: each its own", 2, 10, false, {192, 192, 128}, true},
        {"Ctrl with an anchor: all take its length", 2 | 1, 5, true, {148, 148, 128}, true},
        {"back where it was", 0, 0, false, {128, 128, 128}, false},
    };
    for (const Case& c : cases) {
        DragWindow f;
        f.phrase->baseNotes.events[0].length = c.anchored ? 60 : 128; // the anchor is note 1
        const PPoint press(100, f.rowY(60));
        f.window->SetModifiers(c.modifiers);
        f.window->ScriptMouse({{PPoint(100 + c.dx / 2, press.y), 1}, {PPoint(100 + c.dx, press.y), 1},
            {PPoint(100 + c.dx, press.y), 0}});
        bool changed = false;
        std::thread gesture([&] { changed = f.editor->DragNoteLengths(press, false, c.anchored ? f.phrase : nullptr, 1); });
        gesture.join();
        EXPECT_EQ(f.lengths(), c.lengths) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_TRUE(f.editor->eventPartsDirty[0] && f.editor->eventPartsDirty[1]) << c.what;
    }
}

TEST(NoteLengthDrag, ARowChangeEndsTheGestureUnfitted)
{
    DragWindow f;
    const PPoint press(100, f.rowY(60));
    // Longer past the phrase's end, then another row: the gesture ends there, unfitted.
    f.window->ScriptMouse({{PPoint(300, press.y), 1}, {PPoint(300, f.rowY(63)), 1}, {PPoint(350, f.rowY(63)), 1},
        {PPoint(350, f.rowY(63)), 0}});
    bool result = false;
    std::thread gesture([&] { result = f.editor->DragNoteLengths(press, true, f.phrase, 0); });
    gesture.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(f.lengths(), (std::vector<int32>{960, 960, 128}));

    // Without stopping, the same drag is fitted after the release: the note past the end is cut.
    DragWindow g;
    g.window->ScriptMouse({{PPoint(300, press.y), 1}, {PPoint(300, g.rowY(63)), 1}, {PPoint(300, g.rowY(63)), 0}});
    std::thread fitted([&] { result = g.editor->DragNoteLengths(press, false, nullptr, 0); });
    fitted.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(g.lengths(), (std::vector<int32>{960, 768, 128}));
}

TEST(NoteLengthDrag, ThePointerOffTheRowsChangesNothing)
{
    DragWindow f;
    const PPoint press(100, f.rowY(60));
    f.window->ScriptMouse({{PPoint(300, 250), 1}, {PPoint(300, 250), 0}});
    bool result = true;
    std::thread gesture([&] { result = f.editor->DragNoteLengths(press, false, nullptr, 0); });
    gesture.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(f.lengths(), (std::vector<int32>{128, 128, 128}));
}

// One drag from (100, row of note 60) by dx pixels, then a release.
void dragBy(DragWindow& f, float dx, uint32 modifiers)
{
    const float y = f.rowY(60);
    f.window->SetModifiers(modifiers);
    f.window->ScriptMouse({{PPoint(100 + dx, y), 1}, {PPoint(100 + dx, y), 1}, {PPoint(100 + dx, y), 0}});
}

TEST(NoteEndDrag, TheEndStopsAtTheNextNote)
{
    struct Case {
        const char* what;
        int32 index;
        float dx;
        uint32 modifiers;
        int32 length;
        bool moved;
    };
    // Notes 0+128, 256+128 and 512+128 of a 1024 phrase; 4 ticks a pixel, grid 64.
    const std::vector<Case> cases = {
        {"up to the next note's start", 0, 40, 0, 256, true},
        {"with Ctrl and Shift at most 16 ticks into the next", 0, 40, 3, 272, true},
        {"with Ctrl and Shift short of that", 0, 33, 3, 260, true},
        {"with Shift alone no overlap", 0, 33, 1, 256, true},
        {"at least one grid", 0, -40, 0, 64, true},
        {"at least 32 ticks", 0, -30, 1, 32, true},
        {"the last note stops at the phrase's end", 2, 200, 0, 512, true},
        {"an index past the end is the last note", 7, 200, 0, 512, true},
        {"no horizontal motion", 0, 0, 0, 128, false},
    };
    for (const Case& c : cases) {
        DragWindow f;
        dragBy(f, c.dx, c.modifiers);
        bool moved = false;
        std::thread gesture([&] { moved = f.editor->DragNoteEnd(PPoint(100, f.rowY(60)), f.phrase, c.index); });
        gesture.join();
        EXPECT_EQ(f.phrase->baseNotes.events[std::min(c.index, 2)].length, c.length) << c.what;
        EXPECT_EQ(moved, c.moved) << c.what;
    }
}

TEST(NoteStartDrag, BetweenTheNeighbours)
{
    struct Case {
        const char* what;
        float dx;
        int32 start;
    };
    // The middle note (256+128) moves between the first's end (128) and 512 - 128.
    const std::vector<Case> cases = {
        {"on the grid", 10, 320},
        {"not before the note before ends", -60, 128},
        {"not past the next note less its length", 40, 384},
    };
    for (const Case& c : cases) {
        DragWindow f;
        dragBy(f, c.dx, 0);
        std::thread gesture([&] { f.editor->DragNoteStartBetweenNeighbours(PPoint(100, f.rowY(60)), f.phrase, 1); });
        gesture.join();
        EXPECT_EQ(f.phrase->baseNotes.events[1].start, c.start) << c.what;
        EXPECT_EQ(f.phrase->baseNotes.events[1].length, 128) << c.what;
    }
}

TEST(NoteLengthDrag, DrawingWhileTheGestureRuns)
{
    DragWindow f;
    const float y = f.rowY(60);
    std::vector<std::pair<PPoint, int32>> script;
    for (int32 i = 0; i < 12; ++i)
        script.push_back({PPoint(100 + 3 * i, y), 1});
    script.push_back({PPoint(136, y), 0});
    f.window->ScriptMouse(script);
    const int32 frames = f.drawWhileRunning([&] { f.editor->DragNoteLengths(PPoint(100, y), false, nullptr, 0); });
    EXPECT_GT(frames, 1);
    // The last held position is 33 pixels right: 132 ticks, 128 + 132 = 260, 256 on the grid.
    EXPECT_EQ(f.lengths(), (std::vector<int32>{256, 256, 128}));
}

} // namespace
