// The rubber band in a test window on a memory bitmap with a scripted mouse, the gesture run
// on a thread of its own as the window's job thread runs it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/values/UITimelineView.h"
#include "ui/widgets/UIScrollGroup.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/ui/support/TestWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// The scripted window with the element at x 20.
struct LassoWindow : ScriptedEditorWindow {
    LassoWindow() : ScriptedEditorWindow(20) {}
    // This x counts from the window's left edge, so it includes the element's offset of 20.
    // BeginLasso and ExtendLasso take x from the element's own left edge, which is why the tests
    // subtract 20 before calling them.
    float tickX(int32 tick) const { return float(editor->TickToX(tick)); }
    std::vector<bool> selected(const PhraseNoteList& list) const
    {
        std::vector<bool> out;
        for (const PhraseNoteEvent& event : list.events)
            out.push_back((event.flags & NOTE_SELECTED) != 0);
        return out;
    }
    // Runs the lasso from the press through the script on a thread of its own.
    bool track(PPoint press, std::vector<std::pair<PPoint, int32>> script, const Editor::LassoSelection& select)
    {
        // The script has to be in place before the thread starts, since the gesture reads the
        // pointer and the buttons from it. Each step is a position and the buttons held there; a
        // step with 0 is the release that ends the gesture.
        window->ScriptMouse(std::move(script));
        bool result = false;
        std::thread gesture([&] { result = editor->TrackLasso(press, select); });
        // The join orders the thread's write to result before the read below, so a plain bool is
        // enough, and it keeps the captured references valid for the whole gesture.
        gesture.join();
        return result;
    }
};

// One call of the selection callback. In the expected lists phase 0 comes once when the band
// appears, 1 while the pointer is held and 2 on release.
struct Call {
    int32 phase;
    PRect rect;
};

TEST(Lasso, TheRectangleFollowsThePointerAtLeastEightPixelsFromItsAnchor)
{
    struct Case {
        const char* what;
        std::vector<std::pair<PPoint, int32>> script; // press at (100, 50)
        bool result;
        std::vector<Call> calls;
    };
    // The press at window x 100 is element x 80, the anchor of each rectangle. The first call
    // reports 8 right and 8 down of it whichever way the pointer went: at (98, 49) phase 0 still
    // gives 88, 58. Only the next poll turns the band to 72, 42. Far moves are taken as they are,
    // so (60, 20) gives 40, 20.
    const std::vector<Case> cases = {
        {"no horizontal motion gives no rectangle", {{PPoint(100, 70), 1}, {PPoint(100, 90), 1}, {PPoint(100, 90), 0}},
            false, {}},
        {"3 right and 2 down give 8 x 8", {{PPoint(103, 52), 1}, {PPoint(103, 52), 1}, {PPoint(103, 52), 0}}, true,
            {{0, PRect(80, 50, 88, 58)}, {1, PRect(80, 50, 88, 58)}, {2, PRect(80, 50, 88, 58)}}},
        {"up and to the left, far", {{PPoint(101, 50), 1}, {PPoint(60, 20), 1}, {PPoint(60, 20), 0}}, true,
            {{0, PRect(80, 50, 88, 58)}, {1, PRect(80, 50, 40, 20)}, {2, PRect(80, 50, 40, 20)}}},
        {"a small move left stays 8 left of the anchor", {{PPoint(98, 49), 1}, {PPoint(98, 49), 1}, {PPoint(98, 49), 0}}, true,
            {{0, PRect(80, 50, 88, 58)}, {1, PRect(80, 50, 72, 42)}, {2, PRect(80, 50, 72, 42)}}},
    };
    for (const Case& c : cases) {
        LassoWindow f;
        std::vector<Call> calls;
        // The callback runs on the gesture's thread and appends to calls without a lock. That
        // holds because this thread is waiting in the join and looks at calls only afterwards.
        const bool result = f.track(PPoint(100, 50), c.script, [&](Editor* editor, int32 phase, float l, float t, float r,
                                                                    float b) {
            EXPECT_EQ(editor, f.editor);
            calls.push_back({phase, PRect(l, t, r, b)});
            return 0;
        });
        EXPECT_EQ(result, c.result) << c.what;
        // The counts are asserted before the loop, because it indexes the expected list by the
        // position of the actual call.
        ASSERT_EQ(calls.size(), c.calls.size()) << c.what;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].phase, c.calls[i].phase) << c.what << " call " << i;
            EXPECT_EQ(calls[i].rect, c.calls[i].rect) << c.what << " call " << i;
        }
        // No band may be left after the gesture, and this includes the case where none was ever
        // begun.
        EXPECT_FALSE(f.editor->HasLasso()) << c.what;
    }
}

TEST(Lasso, SelectsUnderTheWindowLock)
{
    LassoWindow f;
    std::vector<bool> heldElsewhere;
    f.track(PPoint(100, 50), {{PPoint(110, 60), 1}, {PPoint(120, 60), 1}, {PPoint(120, 60), 0}}, [&](Editor*, int32, float, float, float, float) {
        bool free = false;
        // The attempt is made from a third thread, because the question is whether someone other
        // than the gesture can get in while the callback runs. When it succeeds, the same thread
        // unlocks again, so the gesture isn't blocked by its own test.
        std::thread other([&] {
            free = f.window->WindowLock()->TryLock();
            if (free)
                f.window->WindowLock()->Unlock();
        });
        other.join();
        heldElsewhere.push_back(!free);
        return 0;
    });
    // One entry for each of the phases 0, 1 and 2: the first, middle and last call must all find
    // the lock taken.
    EXPECT_EQ(heldElsewhere, (std::vector<bool>{true, true, true}));
}

TEST(Lasso, EditedNotesInsideTheBandAreSelected)
{
    struct Case {
        const char* what;
        int32 fromNote, toNote; // rows of the press and the release
        int32 fromTick, toTick;
        std::vector<bool> selected;
    };
    // The fixture's notes are 60 at tick 0, 62 at 256 and 64 at 512, each 128 long. A band from 64
    // to 300 over rows 62 to 60 overlaps 0 to 128 and 256 to 384, while the note 64 is outside
    // both in time and in row.
    const std::vector<Case> cases = {
        {"downward over the first two", 62, 60, 64, 300, {true, true, false}},
        {"upward selects as downward", 60, 62, 64, 300, {true, true, false}},
        {"right to left likewise", 62, 60, 300, 64, {true, true, false}},
        {"rows outside select nothing", 70, 66, 0, 1000, {false, false, false}},
        {"one row, every time", 64, 64, 0, 1000, {false, false, true}},
    };
    for (const Case& c : cases) {
        LassoWindow f;
        f.phrase->baseNotes.events[2].flags |= NOTE_SELECTED; // deselected unless inside
        const PPoint press(f.tickX(c.fromTick), f.rowY(c.fromNote));
        const PPoint release(f.tickX(c.toTick), f.rowY(c.toNote));
        // The release point is scripted three times because the first poll only opens the 8 by 8
        // band; the second stretches it to the point and the third lets go. The selection thus
        // runs three times, and a repeat must not flip what an earlier run has set.
        const bool result = f.track(press, {{release, 1}, {release, 1}, {release, 0}}, Editor::LassoSelectEditedNotes);
        EXPECT_TRUE(result) << c.what;
        EXPECT_EQ(f.selected(f.phrase->baseNotes), c.selected) << c.what;
    }
}

TEST(Lasso, EndsTouchingTheBandCountAsInside)
{
    LassoWindow f;
    f.editor->BeginLasso(f.tickX(200) - 20, f.rowY(66));
    f.editor->ExtendLasso(f.tickX(600) - 20, f.rowY(58));
    // The ticks are read back from the band's own edges instead of using 200 and 600, since the
    // way through pixels may round them. The notes below are then placed exactly on the limits
    // that the selection works with.
    int32 left = f.editor->XToTick(f.editor->lassoRect.left + 20, 0, false, nullptr);
    int32 right = f.editor->XToTick(f.editor->lassoRect.right + 20, 0, false, nullptr);
    PhraseNoteList& notes = f.phrase->baseNotes;
    // The first note starts at 0, so a length of left makes its end fall on the left tick. With
    // left - 1 further down it ends one tick earlier and must lose its selection.
    notes.events[0].length = left;       // ends on the left tick
    notes.events[1].start = right;       // starts on the right tick
    notes.events[2].start = right + 1;   // just past it
    f.editor->SelectEditedNotesInLasso(1);
    EXPECT_EQ(f.selected(notes), (std::vector<bool>{true, true, false}));
    notes.events[0].length = left - 1;
    f.editor->SelectEditedNotesInLasso(1);
    EXPECT_EQ(f.selected(notes), (std::vector<bool>{false, true, false})) << "one tick short of the left end";
}

TEST(Lasso, TheEditedNotesOfATrackAreWhereTheirPhraseIs)
{
    struct Case {
        const char* what;
        int32 fromTick, toTick;
        std::vector<bool> selected;
    };
    // The first track's phrase at 512 holds notes 60 at 512 and 64 at 768 of the song.
    const std::vector<Case> cases = {
        {"over the first note", 450, 600, {true, false}},
        {"over both", 450, 800, {true, true}},
        {"where they would lie counted from the song's start", 0, 300, {false, false}},
    };
    for (const Case& c : cases) {
        // Declared before the window, the song is destroyed after it, so the track stays valid as
        // long as the element refers to it.
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        PhraseInstance* placed = PlacePhrase(*track, 512, 512);
        AddNote(placed->baseNotes, 0, 128, 60);
        AddNote(placed->baseNotes, 256, 128, 64);
        LassoWindow f;
        // The element gives up its content before the phrase is deleted, so that it isn't left
        // pointing at freed notes. From here on f.phrase must not be used; the notes under test
        // are those of placed.
        f.editor->ClearContent();
        delete f.phrase;
        f.editor->AddTrack(track);
        f.editor->BeginLasso(f.tickX(c.fromTick) - 20, f.rowY(66));
        f.editor->ExtendLasso(f.tickX(c.toTick) - 20, f.rowY(58));
        f.editor->SelectEditedNotesInLasso(1);
        EXPECT_EQ(f.selected(placed->baseNotes), c.selected) << c.what;
    }
}

TEST(Lasso, WithoutTheWindowsApplicationNothingIsSelected)
{
    LassoWindow f;
    f.window->SetApplicationData(nullptr);
    // The band runs from row 70 down to row 50 and so takes in the rows 60, 62 and 64 of the
    // notes. It is the lacking application data, not the band, that keeps them unselected.
    f.editor->BeginLasso(0, f.rowY(70));
    f.editor->ExtendLasso(390, f.rowY(50));
    f.editor->SelectEditedNotesInLasso(1);
    EXPECT_EQ(f.selected(f.phrase->baseNotes), (std::vector<bool>{false, false, false}));
}

// Two tracks of one phrase each: at 0 (notes 60 at 0, 64 at 256) and at 512 (note 60 at 0).
struct TrackLassoWindow : LassoWindow {
    // The order of these members matters: they are initialized as declared, the tracks need the
    // song and the phrases need their tracks. The constructor's body then adds the notes and hands
    // both tracks to the element.
    Song song;
    Track* first = song.AddTrack(nullptr, false);
    Track* second = song.AddTrack(nullptr, false);
    PhraseInstance* early = PlacePhrase(*first, 0, 512);
    PhraseInstance* late = PlacePhrase(*second, 512, 512);
    TrackLassoWindow()
    {
        AddNote(early->baseNotes, 0, 128, 60);
        AddNote(early->baseNotes, 256, 128, 64);
        AddNote(late->baseNotes, 0, 128, 60);
        editor->AddTrack(first);
        editor->AddTrack(second);
    }
    void band(int32 fromTick, int32 fromNote, int32 toTick, int32 toNote)
    {
        editor->BeginLasso(tickX(fromTick) - 20, rowY(fromNote));
        editor->ExtendLasso(tickX(toTick) - 20, rowY(toNote));
    }
};

TEST(Lasso, NotesOfEveryTrack)
{
    struct Case {
        const char* what;
        uint64 options;
        bool secondMuted;
        int32 fromTick, fromNote, toTick, toNote;
        std::vector<bool> early, late;
    };
    // The third case starts at 400, past the early note 60 that ends at 128, while the late one
    // sounds from 512 to 640. In the last case the band holds no note of the late track, so its
    // note would be deselected if the option didn't leave the track out.
    const std::vector<Case> cases = {
        {"notes 60 across both tracks", 0, false, 0, 61, 900, 59, {true, false}, {true}},
        {"upward and leftward alike", 0, false, 900, 59, 0, 61, {true, false}, {true}},
        {"the later phrase's own position counts", 0, false, 400, 61, 900, 59, {false, false}, {true}},
        {"a muted track is selected as any", 0, true, 0, 61, 900, 59, {true, false}, {true}},
        {"rows 63 to 65: only the 64", 0, false, 0, 65, 900, 63, {false, true}, {false}},
        {"a muted track left out by the option keeps its selection", 0x4000000, true, 0, 65, 900, 63, {false, true},
            {true}},
    };
    for (const Case& c : cases) {
        TrackLassoWindow f;
        f.editor->options |= c.options;
        f.second->SetMuteState(c.secondMuted ? 1 : 0);
        f.late->baseNotes.events[0].flags |= NOTE_SELECTED; // deselected unless inside
        f.band(c.fromTick, c.fromNote, c.toTick, c.toNote);
        // The result stays 2 even where a single note is hit or a muted track is left out, so it
        // isn't the number of notes selected.
        EXPECT_EQ(f.editor->SelectNotesInLasso(1), 2) << c.what;
        EXPECT_EQ(f.selected(f.early->baseNotes), c.early) << c.what;
        EXPECT_EQ(f.selected(f.late->baseNotes), c.late) << c.what;
    }
}

TEST(Lasso, NoTracksSelectNoNotes)
{
    LassoWindow f;
    f.editor->BeginLasso(0, f.rowY(70));
    f.editor->ExtendLasso(390, f.rowY(50));
    // The fixture's phrase is edited directly and belongs to no track of the element. This
    // selection goes by tracks, so it returns 0 and leaves the phrase's notes alone, though the
    // band covers their rows.
    EXPECT_EQ(f.editor->SelectNotesInLasso(1), 0);
    EXPECT_EQ(Editor::LassoSelectNotes(f.editor, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.selected(f.phrase->baseNotes), (std::vector<bool>{false, false, false}));
}

TEST(Lasso, PhrasesHoldingANoteInsideTheBand)
{
    TrackLassoWindow f;
    f.second->SetMuteState(0);
    f.late->selected = 1;
    const float left = f.tickX(200) - 20;
    const float right = f.tickX(300) - 20;
    // Between 200 and 300 only the early phrase's note 64, at 256 to 384, is sounding. The late
    // phrase was marked beforehand, so its 0 shows that a phrase without a hit is deselected.
    EXPECT_EQ(Editor::LassoSelectPhrases(f.editor, 1, left, f.rowY(65), right, f.rowY(63)), 2);
    EXPECT_EQ(f.early->selected, 1);
    EXPECT_EQ(f.late->selected, 0);
    EXPECT_EQ(f.editor->SelectPhrasesInLasso(1, left, f.rowY(61), right, f.rowY(59)), 2);
    EXPECT_EQ(f.early->selected, 0) << "no note 60 between 200 and 300";
}

TEST(Lasso, PhrasesOverlappingARange)
{
    struct Case {
        const char* what;
        int32 from, to;
        bool secondMuted;
        bool early, late;
    };
    // The early phrase covers 0 up to 512 and the late one starts there. A point on 512 belongs to
    // the late phrase alone, yet a range that ends on 512 doesn't reach it. From 600 to 300 the
    // rectangle's left lies right of its right edge, and the result is the same as from 300 to
    // 600.
    const std::vector<Case> cases = {
        {"a point inside the first", 100, 100, false, true, false},
        {"a point on the second's start", 512, 512, false, false, true},
        {"a range ending on the second's start", 300, 512, false, true, false},
        {"over both", 300, 600, false, true, true},
        {"reversed", 600, 300, false, true, true},
        {"a muted track's phrase stays as it was", 300, 600, true, true, false},
    };
    for (const Case& c : cases) {
        TrackLassoWindow f;
        f.second->SetMuteState(c.secondMuted ? 1 : 0);
        // Unlike the band, this range takes the window's x, so the element's offset of 20 stays
        // in.
        const PRect area(f.tickX(c.from), 0, f.tickX(c.to), 10);
        EXPECT_EQ(f.editor->SelectPhrasesInRange(area), 2) << c.what;
        EXPECT_EQ(f.early->selected != 0, c.early) << c.what;
        EXPECT_EQ(f.late->selected != 0, c.late) << c.what;
    }
}

// The element inside a timeline view of 2000 pixels' data with a left column of 30, the view
// the content of a scroll group 400 wide at x 0.
struct ScrolledLasso {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UITimelineView* view = new UITimelineView(0, 0);
    UIScrollGroup* group = new UIScrollGroup(0, "scroll", 0, 0, view);
    Editor* editor = new Editor(nullptr, Editor::kOptionOwnsPhrases, 2);
    ScrolledLasso()
    {
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false,
            true, false);
        window->RootElement()->AddChild(group);
        group->SetFrame(PRect(0, 0, 400, 300));
        view->SetFrame(PRect(0, 0, 400, 300));
        view->SetInset(30);
        view->AddChild(editor);
        editor->SetFrame(PRect(0, 0, 2000, 300));
        view->SetDataRect(PRect(0, 0, 2000, 300), 1, 1, false);
    }
    ~ScrolledLasso() { delete window; }
};

TEST(Lasso, ScrollsTheTimelineNearItsEdges)
{
    struct Case {
        const char* what;
        float start;
        float x;
        bool scrolled;
        float after;
    };
    const float c = 30; // the view's left column: the time area starts there
    // The step is half the distance into the zone: 10 pixels give 5. The right zone begins at 368,
    // so 378 is 10 inside it. The position is kept between 0 and 2000 - 400 = 1600: from 3 the
    // step left would give -2 and ends at 0, from 1598 the step right would give 1603 and ends at
    // 1600.
    const std::vector<Case> cases = {
        {"10 pixels left of the time area: 5 left", 100, c - 10, true, 95},
        {"never before the start", 3, c - 10, true, 0},
        {"inside the time area nothing moves", 100, 200, false, 100},
        {"on the right zone's edge nothing moves", 100, 400 - 32, false, 100},
        {"10 pixels into the right zone: 5 right", 100, 400 - 22, true, 105},
        {"never past the data's end", 1598, 400 - 22, true, 1600},
    };
    for (const Case& k : cases) {
        ScrolledLasso f;
        f.view->SetDataPosition(PPoint(k.start, 0), true);
        EXPECT_EQ(f.editor->AutoScrollForLasso(k.x), k.scrolled) << k.what;
        EXPECT_EQ(f.view->DataPosition().x, k.after) << k.what;
    }
}

TEST(Lasso, ScrollsPerPollWhileThePointerStaysLeft)
{
    ScrolledLasso f;
    // This window isn't built on ScriptedEditorWindow, so the application data is set here by
    // hand.
    f.window->SetApplicationData(&applicationStandIn);
    f.view->SetDataPosition(PPoint(100, 0), true);
    // The first step moves from the press at 50 to 60, inside the time area, and opens the band
    // without scrolling. The three held polls at 20 scroll 5 each, 100 to 85, and the release at
    // the same place adds nothing.
    f.window->ScriptMouse({{PPoint(60, 50), 1}, {PPoint(20, 50), 1}, {PPoint(20, 50), 1}, {PPoint(20, 50), 1},
        {PPoint(20, 50), 0}});
    bool result = false;
    std::thread gesture([&] { result = f.editor->TrackLasso(PPoint(50, 50), Editor::LassoSelectNotes); });
    gesture.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(f.view->DataPosition().x, 85) << "three polls 10 pixels left of the time area";
}

TEST(Lasso, AWindowSourceScrollsNothing)
{
    ScrolledLasso f;
    UIElement source(PRect(0, 0, 10, 10), "source", 0, 0, 64000, 0, 64000, 1, 0);
    f.editor->windowSource = &source;
    f.view->SetDataPosition(PPoint(100, 0), true);
    // The call still reports true for x 0, although the view's position stays at 100.
    EXPECT_TRUE(f.editor->AutoScrollForLasso(0));
    EXPECT_EQ(f.view->DataPosition().x, 100);
    // The source lives on the stack and is destroyed before f, so the element must drop its
    // pointer while both still exist.
    f.editor->windowSource = nullptr;
}

} // namespace
