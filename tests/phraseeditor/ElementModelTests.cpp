// The phrase editor's model and view settings: construction, the shown note lists, zoom,
// the conversions between pixels and ticks, the row layout, the snap grids and the MIDI
// preview's set-up.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "core/SystemTime.h"
#include "draw/FontManager.h"

#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/ui/support/TestWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// The display kind overrides the guitar bit in the options passed in: kind 2 sets it although only
// the margin was asked for, and kind 1 clears it although it was given. The font is loaded first
// because the label line height is taken from it.
TEST(ElementModel, ConstructionSetsTheDefaultsAndTheKindsOption)
{
    FontManager::Get()->LoadBuiltinFont();
    Editor guitar(nullptr, Editor::kOptionMargin, 2);
    EXPECT_NE(guitar.options & Editor::kOptionGuitarKind, 0u);
    EXPECT_EQ(guitar.margin, 1);
    Editor plain(nullptr, Editor::kOptionGuitarKind, 1);
    EXPECT_EQ(plain.options & Editor::kOptionGuitarKind, 0u);
    EXPECT_EQ(plain.margin, 0);
    EXPECT_STREQ(plain.Name(), "phraseeditorelement");
    EXPECT_EQ(plain.chord.noteCount, 3);
    EXPECT_EQ(plain.scale.CountNotes(), 7);
    EXPECT_EQ(plain.chordMarks.GrowthStep(), 256);
    // A line of label text: the default font's ascent and two pixels.
    EXPECT_GT(plain.labelLineHeight, 8);
    for (const PBitmap* icon : plain.arrowIcons)
        EXPECT_NE(icon, nullptr);
    EXPECT_EQ(plain.topNote, 60);
    EXPECT_EQ(plain.bottomNote, 48);
    EXPECT_EQ(plain.noteColorMode, 139);
    EXPECT_EQ(plain.colors[2], 0xFF78C2FFu);
    const guitar_tuning& standard = Editor::defaultGuitarTuning;
    // The open strings are listed from the lowest, 40, to the highest, 64. The entry after the
    // sixth is 0 and lies beyond stringCount, so loops over the strings must stop at the count.
    EXPECT_EQ(standard.stringCount, 6);
    EXPECT_EQ(std::vector<int32>(standard.openNotes, standard.openNotes + 7),
        (std::vector<int32>{40, 45, 50, 55, 59, 64, 0}));
    EXPECT_EQ(standard.toFret, 24);
    // The addresses are compared: with no track added, the editor uses the shared default tuning
    // itself and not a copy, so a change to that static would reach the editor too.
    EXPECT_EQ(&plain.TuningInForce(), &Editor::defaultGuitarTuning);
}

// Valid slots run from 0 to 15. Setting slot 16 or -1 must be ignored without touching a
// neighbour, and reading either must give an empty handler; the closing loop covers both ends as
// well as the unused slots.
TEST(ElementModel, SixteenHandlerSlots)
{
    Editor editor(nullptr, 0, 1);
    int32 calls = 0;
    editor.SetHandler(Editor::kNoteClicked, [&](Editor* owner, PhraseEditorCall& call) {
        EXPECT_EQ(owner, &editor);
        calls += call.index;
    });
    editor.SetHandler(16, [&](Editor*, PhraseEditorCall&) { calls = -100; });
    editor.SetHandler(-1, [&](Editor*, PhraseEditorCall&) { calls = -100; });
    PhraseEditorCall call;
    call.index = 5;
    ASSERT_TRUE(editor.Handler(Editor::kNoteClicked));
    editor.Handler(Editor::kNoteClicked)(&editor, call);
    EXPECT_EQ(calls, 5);
    for (int32 slot = -1; slot <= 16; ++slot) {
        if (slot != Editor::kNoteClicked) {
            EXPECT_FALSE(editor.Handler(slot)) << slot;
        }
    }
}

TEST(ElementModel, TheDestructorForgetsTheLastPressedElement)
{
    auto* editor = new Editor(nullptr, Editor::kOptionOwnsPhrases, 1);
    editor->AddPhrase(LoosePhrase(0, 256));
    // The pointer is static and outlives the editor, so the destructor has to clear it or the next
    // use would reach a deleted element. The loose phrase is not deleted here because the editor
    // was created with the option to own its phrases.
    Editor::lastPressedElement = editor;
    delete editor;
    EXPECT_EQ(Editor::lastPressedElement, nullptr);
}

TEST(ElementModel, ShownNoteListFollowsTheDisplayKind)
{
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    PhraseInstance* phrase = PlacePhrase(*track, 0, 512);
    // The definition's length differs from the 512 of the placed phrase, so that kind 3 can be
    // seen to report the definition's length and not that of the placement or the list.
    phrase->def.length = 768;
    struct Case {
        int32 kind;
        bool guitarTrack;
        PhraseNoteList* expected;
    };
    // Kind 101 is the one that depends on the track: base notes when it renders as guitar, working
    // notes otherwise. Kind 100 gives the working notes even on a guitar track, and kinds 0 and 7
    // have no list.
    const std::vector<Case> cases = {
        {1, false, &phrase->workingNotes}, {6, false, &phrase->workingNotes},
        {10, false, &phrase->workingNotes}, {11, false, &phrase->workingNotes},
        {100, true, &phrase->workingNotes}, {2, false, &phrase->baseNotes},
        {4, false, &phrase->baseNotes}, {3, false, &phrase->def.notes},
        {5, false, &phrase->def.rhythmNotes}, {101, false, &phrase->workingNotes},
        {101, true, &phrase->baseNotes}, {7, false, nullptr}, {0, false, nullptr},
    };
    for (const Case& c : cases) {
        Editor editor(nullptr, 0, c.kind);
        track->guitarRendering = c.guitarTrack;
        EXPECT_EQ(editor.ShownNoteList(phrase), c.expected) << c.kind;
        EXPECT_EQ(editor.ShownNoteList(nullptr), nullptr);
        int32 length = -1;
        const PhraseNoteEvent* events = editor.ShownEvents(phrase, &length);
        // For a kind without a list only the null result is promised here, so a caller should test
        // the pointer before using the length.
        if (c.expected == nullptr) {
            EXPECT_EQ(events, nullptr) << c.kind;
        } else {
            EXPECT_EQ(length, c.kind == 3 ? 768 : c.expected->len) << c.kind;
        }
    }
}

TEST(ElementModel, ZoomAndDisplayKindSetters)
{
    Editor editor(nullptr, 0, 1);
    PhraseInstance* phrase = LoosePhrase(0, 256);
    struct Case {
        const char* what;
        std::function<void(Editor&)> act;
        float zoom;
    };
    // Zoom is pixels per quarter of 256 ticks, and the range is counted in whole quarters, at
    // least one. 1100 ticks count as 4, so 50 / 4 = 12.5; 100 ticks count as 1, giving 50. SetZoom
    // keeps to 0.0001 and 1024, or to a lower maximum set before.
    const std::vector<Case> cases = {
        {"slider over a short range", [](Editor& e) { e.SetTimeRange(0, 100); e.SetScrollFromSlider(50); }, 50},
        {"slider over four quarters", [](Editor& e) { e.SetTimeRange(0, 1100); e.SetScrollFromSlider(50); }, 12.5f},
        {"fit over a short range", [](Editor& e) { e.SetTimeRange(0, 100); e.FitZoomToWidth(50); }, 50},
        {"fit over two quarters", [](Editor& e) { e.SetTimeRange(0, 512); e.FitZoomToWidth(50); }, 25},
        {"zoom 0", [](Editor& e) { e.SetZoom(0); }, 0.0001f},
        {"zoom 5000", [](Editor& e) { e.SetZoom(5000); }, 1024},
        {"zoom 5000 under a limit", [](Editor& e) { e.SetMaxZoom(300); e.SetZoom(5000); }, 300},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps the range and the zoom limit of one from reaching the
        // next.
        Editor fresh(nullptr, 0, 1);
        c.act(fresh);
        EXPECT_FLOAT_EQ(fresh.zoom, c.zoom) << c.what;
    }
    editor.editPhrase = phrase;
    editor.SetDisplayKind(1);
    EXPECT_EQ(editor.editPhrase, phrase);
    // A real change of kind drops the phrase being edited, while setting the kind already in
    // force, as above, keeps it. The guitar option is brought up to date by the setter just as by
    // the constructor.
    editor.SetDisplayKind(4);
    EXPECT_EQ(editor.editPhrase, nullptr);
    EXPECT_NE(editor.options & Editor::kOptionGuitarKind, 0u);
    editor.SetDisplayKind(1);
    EXPECT_EQ(editor.options & Editor::kOptionGuitarKind, 0u);
    delete phrase;
}

TEST(ElementModel, TicksAndPixels)
{
    struct Case {
        const char* what;
        uint64 options;
        float x;
        int32 expected;
        bool clamped;
    };
    // Frame 10..410, range 1000..2000, zoom 256 (a pixel a tick).
    const std::vector<Case> cases = {
        {"left of the note area", 0, 5, 1000, true},
        {"inside", 0, 110, 1100, false},
        {"right of the range", 0, 2000, 2000, true},
        {"left of the margin", Editor::kOptionMargin, 11.5f, 1000, true},
        {"past the margin", Editor::kOptionMargin, 112, 1100, false},
        {"past a key column", Editor::kOptionKeyColumn | Editor::kOptionWideInset, 130, 1100, false},
    };
    // Without insets x 110 is 100 pixels past the frame's left edge, so tick 1100. With the margin
    // the same tick is reached at 112, two pixels later, and with the key column and wide inset at
    // 130, after 20 pixels.
    for (const Case& c : cases) {
        Editor editor(nullptr, c.options, 1);
        editor.SetFrame(PRect(10, 0, 410, 100));
        editor.SetKeyboardWidth(14);
        editor.SetTimeRange(1000, 2000);
        editor.SetZoom(256);
        // The flag starts as the opposite of what is expected, so a call that leaves it unwritten
        // fails in both directions.
        bool clamped = !c.clamped;
        EXPECT_EQ(editor.XToTick(c.x, 0, false, &clamped), c.expected) << c.what;
        EXPECT_EQ(clamped, c.clamped) << c.what;
    }
    Editor editor(nullptr, Editor::kOptionMargin, 1);
    editor.SetFrame(PRect(10, 0, 410, 100));
    editor.SetTimeRange(0, 4096);
    editor.SetZoom(64);
    // With a margin of 1 a tick goes to x and comes back a pixel's worth (4 ticks) early.
    EXPECT_EQ(editor.TickToX(1024), 267);
    EXPECT_EQ(editor.XToTick(float(editor.TickToX(1024)), 0, false, nullptr), 1020);
    // The raw tick is (267 - 10 - 2) * 4 = 1020. With a grid of 256 it rounds to the nearest step,
    // 1024, which hides the lost pixel; with the third argument true it rounds down, to 768.
    EXPECT_EQ(editor.XToTick(267, 256, false, nullptr), 1024);
    EXPECT_EQ(editor.XToTick(267, 256, true, nullptr), 768);
    EXPECT_EQ(editor.NoteAreaRect(), PRect(11, 1, 409, 99));
}

TEST(ElementModel, XToTickTakesTheWindowLock)
{
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true, false);
    auto* editor = new Editor(nullptr, 0, 1);
    window->RootElement()->AddChild(editor);
    editor->SetFrame(PRect(0, 0, 200, 100));
    editor->SetTimeRange(0, 1024);
    editor->SetZoom(256);
    std::atomic<bool> answered{false};
    ASSERT_TRUE(window->LockWindow());
    std::thread gesture([&] {
        editor->XToTick(50, 0, false, nullptr);
        answered = true;
    });
    // The wait gives the thread time to reach the lock this thread holds. If it is scheduled late
    // the check below still passes, so a slow machine cannot make the test fail by chance.
    Snooze(30000);
    EXPECT_FALSE(answered.load());
    // The lock must be released before the join, since the gesture thread is waiting for it and
    // the two would block each other.
    window->UnlockWindow();
    gesture.join();
    EXPECT_TRUE(answered.load());
    delete window;
}

TEST(ElementModel, NotesAndRows)
{
    // The margin of 1 puts the bottom of the note area at 100 in a frame of 101. So y 95 is half a
    // row up, in note 48, and y 100.5 lies in the margin: -1 when the flag is true, the nearest
    // row when it is false.
    Editor editor(nullptr, Editor::kOptionMargin, 1);
    editor.SetFrame(PRect(0, 0, 200, 101));
    editor.bottomNote = 48;
    editor.rowHeight = 10;
    editor.rowPixelOffset = 0;
    EXPECT_EQ(editor.YToNote(95, true), 48);
    EXPECT_EQ(editor.YToNote(85, true), 49);
    EXPECT_EQ(editor.YToNote(100.5f, true), -1);
    EXPECT_EQ(editor.YToNote(100.5f, false), 48);
    EXPECT_FLOAT_EQ(editor.YToNoteExact(95, false), 48.5f);
    EXPECT_EQ(editor.NoteToY(49), 90);
    // The row height of 5 and bottom note of 60 passed in replace the editor's own: 95 is one full
    // row above 100, hence 61.
    EXPECT_EQ(editor.YToNoteWithLayout(95, false, 60, 5, 0), 61);

    editor.tabTopOffset = 10;
    editor.stringSpacing = 8;
    // Six strings: the highest (5) on top at 10, the lowest at 50.
    EXPECT_EQ(editor.YToString(11, false), 5);
    // The flag works the other way round from YToNote: here false gives -1 off the strings, and
    // true takes the nearest string.
    EXPECT_EQ(editor.YToString(49, false), 0);
    EXPECT_EQ(editor.YToString(70, false), -1);
    EXPECT_EQ(editor.YToString(2, true), 5);
    EXPECT_EQ(editor.YToString(70, true), 0);
}

TEST(ElementModel, ReadableRows)
{
    struct Case {
        uint64 options;
        int32 kind;
        float rowHeight;
        bool readable;
    };
    // Rows of 3 pixels are readable and rows of 2 are not. The rhythm view, locked notes and kinds
    // 100 and 101 stay unreadable even at heights of 12 or 19.
    const std::vector<Case> cases = {
        {0, 1, 3, true}, {0, 1, 2, false}, {Editor::kOptionRhythmView, 1, 19, false},
        {Editor::kOptionLockedNotes, 1, 12, false}, {0, 100, 12, false}, {0, 101, 12, false},
        {0, 4, 12, true},
    };
    for (const Case& c : cases) {
        Editor editor(nullptr, c.options, c.kind);
        editor.rowHeight = c.rowHeight;
        EXPECT_EQ(editor.HasReadableRows(), c.readable) << c.kind << " " << c.rowHeight;
    }
}

TEST(ElementModel, RowLayout)
{
    struct Case {
        const char* what;
        uint64 options;
        float h;
        int16 minimumRows;
        float rowHeight;
        int16 bottom, top;
        int32 offset;
    };
    // Fitted rows 60..64 in a note area 100 pixels high, maximum row height 16: spare rows go
    // below, or half above and half below when centred.
    const std::vector<Case> cases = {
        {"a third of a pixel", 0, 0.3f, 12, 0.25f, -137, 64, 0},
        {"half a pixel", 0, 0.7f, 12, 0.5f, -37, 64, 0},
        {"a fifth", 0, 0.1f, 12, 0.2f, -187, 64, 0},
        {"above the maximum", 0, 30, 0, 16, 60, 64, 0},
        {"whole pixels", 0, 10.7f, 0, 10, 58, 64, 0},
        {"centred", Editor::kOptionCentreRows, 10, 0, 10, 58, 66, 5},
        {"centred under the minimum", Editor::kOptionCentreRows, 10, 12, 10, 60, 64, -10},
        {"rhythm view", Editor::kOptionRhythmView, 10, 12, 19, 48, 60, 0},
    };
    // Heights under a pixel go down to one over a whole number, no smaller than a fifth: 0.3
    // becomes 0.25. At 10 pixels ten rows fit, five are spare, and half of them, cut to 2, puts
    // the bottom at 58. The rhythm view ignores the fitted notes and the height asked for.
    for (const Case& c : cases) {
        Editor editor(nullptr, c.options, 1);
        editor.fitTopNote = 64;
        editor.fitBottomNote = 60;
        // The area height and minimum rows are inputs to the layout, so they are set before it is
        // computed.
        editor.SetNoteAreaHeight(100);
        editor.SetMinimumRows(c.minimumRows);
        editor.ComputeRowLayout(c.h);
        EXPECT_FLOAT_EQ(editor.rowHeight, c.rowHeight) << c.what;
        EXPECT_EQ(editor.bottomNote, c.bottom) << c.what;
        EXPECT_EQ(editor.topNote, c.top) << c.what;
        EXPECT_EQ(editor.rowPixelOffset, c.offset) << c.what;
    }
}

TEST(ElementModel, SnapGrids)
{
    // Only the address is used, to make the application data non-null.
    static int32 application = 0;
    struct Case {
        const char* what;
        bool window;
        bool applicationData;
        uint32 keys;
        int32 positionGrid, secondaryGrid;
        int32 position, ignoringKeys, secondary;
    };
    // Shift is looked at first and gives 1 tick for the position grid even without application
    // data; the other two grids ignore it. Otherwise missing application data gives 256. With it,
    // a positive setting is taken as it is, -1 stands for the shared grid, here 256, and 0 for the
    // default, 64.
    const std::vector<Case> cases = {
        {"no window", false, false, 0, 32, 32, 256, 256, 256},
        {"no application data", true, false, 0, 32, 32, 256, 256, 256},
        {"Shift without application data", true, false, 1, 32, 32, 1, 256, 256},
        {"own grids", true, true, 0, 32, 16, 32, 32, 16},
        {"shared grids", true, true, 0, -1, -1, 256, 256, 256},
        {"default grids", true, true, 0, 0, 0, 64, 64, 64},
        {"left Shift", true, true, 128, 32, 16, 1, 32, 16},
        {"right Shift", true, true, 256, -1, 0, 1, 256, 64},
        {"Ctrl", true, true, 2, 32, 16, 32, 32, 16},
    };
    for (const Case& c : cases) {
        auto* window = new TestWindow(PRect(0, 0, 400, 300));
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true, false);
        window->SetModifiers(c.keys);
        if (c.applicationData)
            window->SetApplicationData(&application);
        auto* editor = new Editor(nullptr, 0, 1);
        if (c.window)
            window->RootElement()->AddChild(editor);
        editor->SetPositionGrid(c.positionGrid);
        editor->SetSecondaryGrid(c.secondaryGrid);
        EXPECT_EQ(editor->PositionGrid(), c.position) << c.what;
        EXPECT_EQ(editor->PositionGridIgnoringKeys(), c.ignoringKeys) << c.what;
        EXPECT_EQ(editor->SecondaryGrid(), c.secondary) << c.what;
        EXPECT_EQ(editor->DefaultNoteMode(), 3);
        // An editor placed under the root element goes with the window, so only the detached one
        // is deleted by hand.
        if (!c.window)
            delete editor;
        delete window;
    }
}

TEST(ElementModel, WindowsHaveNoApplicationDataUntilGivenSome)
{
    TestWindow window;
    EXPECT_EQ(window.ApplicationData(), nullptr);
    int32 application = 0;
    window.SetApplicationData(&application);
    EXPECT_EQ(window.ApplicationData(), &application);
}

// The scale is applied when the height is set, and only inside a window: 11 * 1.5 = 16.5 is cut to
// 16, while the detached editor keeps 24 unchanged.
TEST(ElementModel, MaximumRowHeightFollowsTheWindowsScale)
{
    Editor detached(nullptr, 0, 1);
    detached.SetMaxRowHeight(24);
    EXPECT_EQ(detached.maxRowHeight, 24);
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true, false);
    window->SetScale(1.5f);
    auto* editor = new Editor(nullptr, 0, 1);
    window->RootElement()->AddChild(editor);
    editor->SetMaxRowHeight(11);
    EXPECT_EQ(editor->maxRowHeight, 16);
    delete window;
}

TEST(ElementModel, TheFirstTrackBringsItsStoredView)
{
    Song song;
    Track* first = song.AddTrack(nullptr, false);
    Track* second = song.AddTrack(nullptr, false);
    first->editorViewZoom = 7;
    first->editorViewSetting1 = 40;
    first->editorViewSetting2 = 3;
    second->editorViewZoom = 9;
    Editor editor(nullptr, 0, 1);
    // The flags are cleared first, so that finding them true below proves that adding tracks marks
    // both parts for redrawing.
    editor.eventPartsDirty[0] = editor.eventPartsDirty[1] = false;
    editor.AddTrack(first);
    editor.AddTrack(second);
    // The second track's stored zoom of 9 must not replace the first one's 7, so the order in
    // which tracks are added decides the view.
    EXPECT_FLOAT_EQ(editor.userRowHeight, 7);
    EXPECT_EQ(editor.userBottomRow, 40);
    EXPECT_EQ(editor.rowPixelOffset, 3);
    EXPECT_TRUE(editor.HasTrack(second));
    EXPECT_TRUE(editor.eventPartsDirty[0] && editor.eventPartsDirty[1]);
    editor.ClearContent();
    EXPECT_FALSE(editor.HasTrack(first));
    // Clearing the editor only forgets the tracks; they remain in the song, which owns them.
    EXPECT_EQ(song.CountTracks(), 2);
}

// The MIDI preview's set-up of the element over a song of two tracks.
TEST(ElementModel, TheMidiPreviewsSettings)
{
    Song song;
    Track* piano = song.AddTrack(nullptr, false);
    Track* bass = song.AddTrack(nullptr, false);
    PhraseInstance* melody = PlacePhrase(*piano, 0, 4096);
    // Ranges are given as top note, then bottom note. The two phrases do not overlap in pitch, so
    // the fit has to join both: 72 comes from this one and 40 from the other.
    melody->noteRanges[1] = {72, 60};
    PhraseInstance* line = PlacePhrase(*bass, 1024, 2048);
    line->noteRanges[1] = {52, 40};
    Editor editor(nullptr, 0x5800038008ull, 1);
    editor.AddTrack(piano);
    editor.AddTrack(bass);
    editor.SetNoteColorMode(11);
    editor.SetPhraseLabelMode(0);
    editor.SetTimeRange(0, 4096);
    editor.SetZoom(16);
    editor.SetNoteAreaHeight(100);
    editor.SetMinimumRows(12);
    editor.SetMaxRowHeight(24);
    editor.SetNoteRangeMargin(2);
    editor.SetPositionGrid(-1);
    editor.SetSecondaryGrid(-1);
    // The fit uses the area height, the row limits and the margin, so it comes after those
    // setters; called earlier it would work with the defaults.
    editor.FitNoteRangeToPhrases();
    editor.SetEventPartsMode(2);
    EXPECT_EQ(editor.options, 0x5800038008ull);
    EXPECT_EQ(editor.margin, 0);
    EXPECT_FLOAT_EQ(editor.zoom, 16);
    EXPECT_EQ(editor.maxRowHeight, 24);
    // Notes 40..72 with two rows of margin: 37 rows of 100 / 37 pixels, floored to 2.
    EXPECT_EQ(editor.fitBottomNote, 38);
    EXPECT_EQ(editor.fitTopNote, 74);
    EXPECT_FLOAT_EQ(editor.rowHeight, 2);
    EXPECT_EQ(editor.bottomNote, 38);
    EXPECT_EQ(editor.topNote, 74);
    EXPECT_EQ(editor.eventPartsMode, 2);
    // Rows of 2 pixels fall just short of readable, which begins at 3, so this view counts as
    // unreadable.
    EXPECT_FALSE(editor.HasReadableRows());
}

} // namespace
