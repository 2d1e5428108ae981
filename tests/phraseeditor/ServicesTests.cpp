// The phrase editor's services: the effective window, the position cursor's rectangle, the
// scrubbing preview through the process's renderer (what reaches the loopback MIDI port), and
// note input at a tick, in a test window on a memory bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTSequencer.h"
#include "music/instruments/Instrument.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "platform/LoopbackMidiPorts.h"
#include "tests/audio/RendererTestBed.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/values/UITimeline.h"
#include "ui/values/UITimelineView.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;
using Bytes = std::vector<uint8>;

// Used as the low four bits of each status byte, so a note-on from the preview reads 0x90 | 2 =
// 0x92 and a program change 0xC2.
constexpr int32 kChannel = 2;
constexpr int32 kProgram = 5;

// The process's renderer with its MIDI going to a loopback port, and a MIDI instrument the
// editor's instrument query names.
struct LoopbackRenderer {
    // The output has to exist in the backend before port 0 can be opened on it, and the renderer
    // is pointed at the ports last. The instrument carries a MIDI kind and a program, which the
    // preview sends as a program change.
    LoopbackRenderer()
    {
        backend.SetOutputs({"Synth:Port 1"});
        EXPECT_EQ(ports.OpenDefaultPort(0), 0);
        bed.renderer->SetMIDIOutPorts(&ports);
        bed.mixer.Sequencer()->SetClockSync(true);
        instrument.name = "Preview";
        instrument.kind = Instrument::kKindMIDI;
        instrument.program = kProgram;
    }

    // The handler captures this object and hands out the address of its instrument member, so the
    // object must outlive the editor's queries. The tests declare it before the window for that
    // reason: locals are destroyed in reverse order.
    void answerQueries(Editor* editor)
    {
        editor->SetHandler(Editor::kInstrumentQuery, [this](Editor*, PhraseEditorCall& call) {
            *call.instrument = &instrument;
            *call.channel = kChannel;
        });
    }

    // Everything the port received, the sequencer's events due by the frame sent out first.
    std::vector<Bytes> Received(int64 until = INT64_MAX / 2)
    {
        // Due events are played by hand here: each slot's callback does the sending, so the
        // callbacks must run before the backend's messages are copied. The default bound lies far
        // beyond any note-off, so a plain call drains the whole queue, while a small bound leaves
        // later events waiting for the next call.
        std::vector<RTEventSlot*> due;
        bed.mixer.Sequencer()->TakeDueEvents(until, &due);
        for (RTEventSlot* slot : due) {
            slot->callback(slot);
            slot->time = -1;
        }
        std::vector<Bytes> messages;
        for (const platform::LoopbackMessage& message : backend.Sent(0))
            messages.push_back(message.bytes);
        // Clearing makes each call return only what arrived since the one before, which lets
        // several previews share one renderer.
        backend.ClearSent();
        return messages;
    }

    // The notes switched on, in order.
    std::vector<int32> NotesOn()
    {
        // The mask drops the channel, so a note-on counts on whichever channel it came. A note-on
        // with velocity 0 means note-off in MIDI and is left out. The call uses up everything
        // received, so a test that also wants the other messages has to call Received() and filter
        // them itself.
        std::vector<int32> notes;
        for (const Bytes& message : Received()) {
            if (message.size() == 3 && (message[0] & 0xF0) == 0x90 && message[2] != 0)
                notes.push_back(message[1]);
        }
        return notes;
    }

    // Members are built in this order. The ports are constructed from a reference to the backend,
    // so the backend must stay declared above them.
    RendererTestBed bed;
    platform::LoopbackMidiPorts backend;
    MIDIOutPorts ports{backend};
    Instrument instrument;
};

// The scripted window's own phrase with two more notes, one tick before 256 and before 512.
struct PreviewWindow : ScriptedEditorWindow {
    // Both notes are 16 ticks long and run across the tick they sit before: the one at 255 lasts
    // to 271. A range from 256 that sounded it would be choosing by overlap and not by start. The
    // list is sorted afterwards because the new starts fall between the ones already there.
    PreviewWindow() : ScriptedEditorWindow(0)
    {
        AddNote(phrase->baseNotes, 255, 16, 61);
        AddNote(phrase->baseNotes, 511, 16, 63);
        phrase->baseNotes.SortEvents();
    }
};

// The steps build up the precedence from the weakest window to the strongest. Earlier settings
// stay in place, so each new answer shows that the later setting wins over them.
TEST(WindowServices, TheEffectiveWindowIsTheResourceWindowThenTheSourcesThenTheOwn)
{
    TestWindow own;
    TestWindow other;
    TestWindow resource;
    own.SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true, false);
    other.SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true,
        false);
    auto* editor = new Editor(nullptr, 0, 2);
    Editor detached(nullptr, 0, 2);
    EXPECT_EQ(detached.EffectiveWindow(), nullptr);
    own.RootElement()->AddChild(editor);
    EXPECT_EQ(editor->EffectiveWindow(), &own);
    // A source that is in no window doesn't make the answer null; the lookup falls through to the
    // editor's own window.
    UIElement source(PRect(0, 0, 10, 10), "source", 0, 0, 100, 0, 100, 1, 0);
    editor->SetWindowSource(&source);
    EXPECT_EQ(editor->WindowSource(), &source);
    EXPECT_EQ(editor->EffectiveWindow(), &own) << "a source in no window";
    auto* attached = new UIElement(PRect(0, 0, 10, 10), "attached source", 0, 0, 100, 0, 100, 1, 0);
    other.RootElement()->AddChild(attached);
    editor->SetWindowSource(attached);
    EXPECT_EQ(editor->EffectiveWindow(), &other);
    // The attached source is still set at this point, so the resource window is shown to win over
    // it. It needs no root element for that.
    editor->SetResourceWindow(&resource);
    EXPECT_EQ(editor->EffectiveWindow(), &resource);
}

// The cursor is centred on its tick. At tick 512 the centre is 10 + 4 = 14, giving 13 to 15; the
// key column adds 30, giving 43 to 45; one quarter later adds 64, giving 77 to 79. The wide inset
// puts the centre at 20, 6 further in than the plain margin.
TEST(WindowServices, TheCursorIsTwoPixelsWideOverTheNoteArea)
{
    struct Case {
        const char* what;
        uint64 options;
        int32 cursorTick;
        float noteAreaHeight;
        PRect expected;
    };
    // Frame (10, 20)-(410, 220), margin 4, a key column 30 wide, 64 pixels a quarter from
    // tick 512, rows 8 high from 48 to 71.
    const uint64 cursor = 0x20000000;
    const uint64 keys = Editor::kOptionKeyColumn;
    // A note area height of 0 means the height comes from the rows: 71 down to 48 is 24 rows of 8,
    // or 192 pixels. A height of 150 takes over from that and loses the margin at the top and
    // bottom, 150 - 8 = 142. The rectangle with right and bottom at -1 is the invalid one,
    // returned when there is no cursor to draw.
    const std::vector<Case> cases = {
        {"not shown without the option", keys, 512, 0, PRect(0, 0, -1, -1)},
        {"at the start tick on the note area's left edge", cursor, 512, 0, PRect(13, 24, 15, 24 + 24 * 8)},
        {"after the key column", cursor | keys, 512, 0, PRect(43, 24, 45, 24 + 24 * 8)},
        {"the wide inset", cursor | Editor::kOptionWideInset, 512, 0, PRect(19, 24, 21, 24 + 24 * 8)},
        {"a quarter later", cursor, 768, 0, PRect(77, 24, 79, 24 + 24 * 8)},
        {"the note area's height less both margins", cursor, 512, 150, PRect(13, 24, 15, 24 + 142)},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps one case's options and cursor tick out of the next.
        Editor editor(nullptr, c.options, 2);
        editor.SetFrame(PRect(10, 20, 410, 220));
        editor.margin = 4;
        editor.keyboardWidth = 30;
        editor.SetTimeRange(512, 2048);
        editor.SetNoteRange(71, 48);
        editor.rowHeight = 8;
        editor.zoom = 64;
        editor.SetNoteAreaHeight(c.noteAreaHeight);
        editor.SetCursorTick(c.cursorTick);
        const PRect rect = editor.GetCursorRect();
        EXPECT_EQ(rect, c.expected) << c.what;
        // Width is only meaningful for a valid rectangle, so the case without a cursor skips it.
        if (c.expected.IsValid()) {
            EXPECT_EQ(rect.Width(), 2) << c.what;
        }
    }
}

TEST(WindowServices, PointsToTicksAndNotesAndBack)
{
    // Frame (10, 20)-(410, 220), margin 4: the note area starts at x 14; 64 pixels a quarter
    // from tick 512 to 1024, rows 8 high from note 48 at the bottom.
    Editor editor(nullptr, 0, 2);
    editor.SetFrame(PRect(10, 20, 410, 220));
    editor.margin = 4;
    editor.SetTimeRange(512, 1024);
    editor.SetNoteRange(71, 48);
    editor.rowHeight = 8;
    editor.zoom = 64;
    float x = 0, y = 0, rest = 1;
    // Tick 768 is 256 ticks past the start, 64 pixels, so x is 14 + 64 = 78. The rows end at 24 +
    // 192 = 216 and note 50 is two rows up, so y is 216 - 16 = 200, the lower edge of its row. The
    // rest starts at 1 so that the 0 must have been written by the call.
    editor.TickNoteToPoint(768, 50, &x, &y, &rest);
    EXPECT_EQ(x, 78);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(rest, 0);
    // Each output is optional; a caller may pass null for those it doesn't need.
    editor.TickNoteToPoint(768, 50, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        float x, y;
        int32 tick;
        float note;
    };
    // The x of 82 is 14 + 4 + 64, one margin further right than the 78 that the other direction
    // gives for the same tick. Ticks are clamped to 512 and 1024. Notes come back with a fraction:
    // y 212 is 4 pixels above the bottom at 216, half a row, so 48.5. The top edge gives 72, one
    // more than the highest note shown.
    const std::vector<Case> cases = {
        {"a quarter in, past the margin", 82, 200, 768, 50},
        {"inside the margin: the start tick", 17, 212, 512, 48.5f},
        {"past the end: the end tick", 400, 24, 1024, 72},
    };
    for (const Case& c : cases) {
        int32 tick = -1;
        float note = -1;
        editor.PointToTickNote(c.x, c.y, &tick, &note);
        EXPECT_EQ(tick, c.tick) << c.what;
        EXPECT_FLOAT_EQ(note, c.note) << c.what;
    }
}

TEST(WindowServices, KeyColumnCursorTickStatusTextAndDrumMap)
{
    Editor editor(nullptr, Editor::kOptionKeyColumn, 2);
    editor.SetFrame(PRect(10, 20, 410, 220));
    editor.keyboardWidth = 30;
    // The key column starts at the frame's own edges, without the margin, and takes the frame's
    // full height.
    EXPECT_EQ(editor.KeyColumnRect(), PRect(10, 20, 40, 220));
    // The key column option is still set here; the rhythm view overrides it.
    editor.options |= Editor::kOptionRhythmView;
    EXPECT_EQ(editor.KeyColumnRect(), PRect(0, 0, -1, -1));
    editor.options = 0;
    EXPECT_EQ(editor.KeyColumnRect(), PRect(0, 0, -1, -1));

    editor.SetCursorTick(300);
    EXPECT_EQ(editor.CursorTick(), 300);
    // The tick set before was 300, but in this display kind the getter answers 0, so callers can't
    // take 0 as proof that no tick was set.
    editor.SetDisplayKind(1);
    EXPECT_EQ(editor.CursorTick(), 0) << "only the time views have a cursor";

    editor.SetStatusText("Drag to copy");
    EXPECT_TRUE(editor.statusTextShown);
    EXPECT_STREQ(editor.statusText.String(), "Drag to copy");
    // Null both hides the text and empties the string.
    editor.SetStatusText(nullptr);
    EXPECT_FALSE(editor.statusTextShown);
    EXPECT_TRUE(editor.statusText.IsEmpty());

    drummap kit;
    kit.SetName("Kit");
    editor.SetDrumMap(&kit);
    EXPECT_STREQ(editor.GetDrumMap()->Name(), "Kit");
    // Passing null leaves the drum map that was set before in force.
    editor.SetDrumMap(nullptr);
    EXPECT_STREQ(editor.GetDrumMap()->Name(), "Kit");
    Song song;
    Track* track = new Track(Track::kKindPercussion, 0, nullptr, &song, false);
    song.AppendTrack(track);
    track->drumMap.SetName("Track kit");
    editor.AddTrack(track);
    // A percussion track's own drum map takes precedence over the one set on the editor.
    EXPECT_STREQ(editor.GetDrumMap()->Name(), "Track kit");
    // The song is declared after the editor and so is destroyed first; the editor's content is
    // cleared while the track still exists.
    editor.ClearContent();
}

TEST(ScrubPreview, PlaysTheNotesThatStartInTheRange)
{
    struct Case {
        const char* what;
        int32 a, b;
        std::vector<int32> notes;
    };
    // The bounds may come in either order, as a scrub can run backwards. The lower one is included
    // and the upper one is not: 256 to 512 takes the notes at 256 and 511 but leaves the one at
    // 512.
    const std::vector<Case> cases = {
        {"from 256 up to 511, not the note at 512", 512, 256, {62, 63}},
        {"the same in order", 256, 512, {62, 63}},
        {"a range of one tick", 255, 256, {61}},
        {"an empty range", 300, 300, {}},
        {"past every note", 2000, 1025, {}},
    };
    LoopbackRenderer audio;
    for (const Case& c : cases) {
        PreviewWindow f;
        audio.answerQueries(f.editor);
        f.editor->PlayNotesInRange(c.a, c.b);
        // Reading the notes also empties the queue and the port, so the next case starts from
        // nothing although the renderer is shared.
        EXPECT_EQ(audio.NotesOn(), c.notes) << c.what;
    }
}

TEST(ScrubPreview, ATracksPhrasesPlayUntilThePhrasePastTheRange)
{
    LoopbackRenderer audio;
    PreviewWindow f;
    audio.answerQueries(f.editor);
    Song song;
    Track* track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
    song.AppendTrack(track);
    // Note starts are relative to their phrase: 448 in the phrase at 0 is song tick 448, and 0 in
    // the phrase at 1024 is song tick 1024.
    PhraseInstance* early = PlacePhrase(*track, 0, 512);
    AddNote(early->baseNotes, 448, 64, 70);
    PhraseInstance* late = PlacePhrase(*track, 1024, 512);
    AddNote(late->baseNotes, 0, 64, 72);
    // With a track added, its phrases are what is played. The window's own phrase has a note 63 at
    // 511, inside both ranges, and it is not expected in either result.
    f.editor->AddTrack(track);
    f.editor->PlayNotesInRange(400, 1024);
    EXPECT_EQ(audio.NotesOn(), std::vector<int32>{70}) << "the phrase at the range's end is past it";
    f.editor->PlayNotesInRange(400, 1025);
    EXPECT_EQ(audio.NotesOn(), (std::vector<int32>{70, 72}));
}

TEST(ScrubPreview, ScrubbingTheRulerOfATimelineViewOverTheEditorSoundsTheNotesPassed)
{
    LoopbackRenderer audio;
    // A timeline view at (10, 10), 600 wide, its ruler strip 24 high, the editor below it, the
    // position at 1024; the editor's own phrase has notes at 1070 and 1200.
    TestWindow window(PRect(0, 0, 800, 300));
    window.SetRootElement(new UIElement(PRect(0, 0, 800, 300), "root", 0, 800, 800, 300, 300, 1, 0), false, true,
        false);
    // The preview sends nothing unless the window has application data.
    window.SetApplicationData(&applicationStandIn);
    auto* view = new UITimelineView(0, 1024);
    window.RootElement()->AddChild(view);
    view->SetMargins(0, 24, 0, 0);
    view->SetFrame(PRect(10, 10, 610, 210));
    auto* editor = new Editor(nullptr, Editor::kOptionOwnsPhrases, 2);
    view->AddChild(editor);
    editor->SetFrame(PRect(10, 34, 610, 210));
    editor->SetTimeRange(0, 8192);
    editor->zoom = 64;
    PhraseInstance* phrase = LoosePhrase(0, 2048);
    AddNote(phrase->baseNotes, 1070, 64, 65);
    AddNote(phrase->baseNotes, 1200, 64, 67);
    editor->AddPhrase(phrase);
    view->SetEditor(editor);
    audio.answerQueries(editor);
    window.DrawPass();
    UITimeline* ruler = view->Ruler();
    // Ticks become pixels at 64 to the quarter of 256 ticks: 1060 lies 265 pixels from tick 0 and
    // 1100 lies 275.
    auto xOf = [&](int32 tick) { return ruler->Frame().left + ruler->TimeOffset() + float(tick) * 64 / 256; };
    // Grabbing the marker at 1060 and scrubbing to 1100 passes the note at 1070 only.
    const float y = 10 + 24 - 4;
    // The script must be in place before the button goes down, because the press runs the whole
    // gesture on it. The last entry, with no button held, ends the gesture.
    window.ScriptMouse({{PPoint(xOf(1060), y), 1}, {PPoint(xOf(1100), y), 1}, {PPoint(xOf(1100), y), 0}});
    view->MouseDown(PPoint(xOf(1060), y), 1, 1, 0);
    const std::vector<Bytes> received = audio.Received();
    const Bytes program = {0xC0 | kChannel, kProgram};
    // Only the presence of the program change is checked, not its place among the other messages.
    EXPECT_NE(std::find(received.begin(), received.end(), program), received.end());
    std::vector<int32> notesOn;
    for (const Bytes& message : received) {
        if (message.size() == 3 && message[0] == (0x90 | kChannel) && message[2] != 0)
            notesOn.push_back(message[1]);
    }
    EXPECT_EQ(notesOn, std::vector<int32>{65});
    EXPECT_EQ(editor->cursorTick, 1100);
}

TEST(ScrubPreview, ThePreviewProgramSilencesTheSoundingNotesAndSendsTheProgram)
{
    LoopbackRenderer audio;
    PreviewWindow f;
    audio.answerQueries(f.editor);
    // The note at 256 sounds (its note-off is not due yet after the first frame).
    f.editor->PlayNotesInRange(256, 257);
    // Asking only for events due by frame 1 leaves the note-off in the queue, so the note still
    // counts as sounding when the program is sent.
    EXPECT_EQ(audio.Received(1), (std::vector<Bytes>{{0x90 | kChannel, 62, 100}}));
    f.editor->SendPreviewProgram();
    std::vector<Bytes> received = audio.Received(1);
    // The port turns the all-notes-off into the note-off of what sounds on the channel; the
    // all-sound-off goes out as it is. The program goes out at once, the others when due.
    std::vector<Bytes> expected = {{0x80 | kChannel, 62, 0}, {0xB0 | kChannel, 120, 0}, {0xC0 | kChannel, kProgram}};
    // Program change and queued messages take different routes, so both lists are sorted and
    // compared without regard to arrival order.
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
}

TEST(ScrubPreview, WithoutTheWindowsApplicationNothingIsSentOrInserted)
{
    LoopbackRenderer audio;
    PreviewWindow f;
    audio.answerQueries(f.editor);
    f.window->SetApplicationData(nullptr);
    f.editor->SendPreviewProgram();
    f.editor->PlayNotesInRange(0, 1024);
    // With an edit phrase set, the absent application is the only thing left that can stop the two
    // insertions.
    f.editor->editPhrase = f.phrase;
    f.editor->InsertNoteAt(100, 60, true, true, false, false, PPoint());
    PhraseNoteEvent event;
    event.Set(0, 64, 60, 100);
    f.editor->InsertEventAt(100, &event, true, 0);
    EXPECT_TRUE(audio.Received().empty());
    // The five are the three notes of the scripted window's phrase and the two that PreviewWindow
    // adds.
    EXPECT_EQ(f.phrase->baseNotes.CountEvents(), 5);
    EXPECT_FALSE(f.editor->HasAudioRenderer());
    // The renderer is found again as soon as the data is back, so the editor doesn't hold on to
    // the earlier negative answer.
    f.window->SetApplicationData(&applicationStandIn);
    EXPECT_TRUE(f.editor->HasAudioRenderer());
}

} // namespace
