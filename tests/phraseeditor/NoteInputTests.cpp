// Note input at a tick: into the edited phrase or a new phrase "New" of the current track, one
// note, the six chord notes or a copied event; nothing where there is nowhere to put them.
#include <gtest/gtest.h>

#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// The scripted window's editor showing one track of a song of two bars of C major, with one
// selected note in a phrase at 0; grid 64.
struct TrackInputWindow : ScriptedEditorWindow {
    TrackInputWindow() : ScriptedEditorWindow(0)
    {
        song.AppendPart(2048, nullptr);
        song.UpdateTree();
        track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
        song.AppendTrack(track);
        // The phrase covers ticks 0 to 256. Tests that expect a new phrase insert at later ticks,
        // so the new one comes second in the track, where added() looks for it.
        first = PlacePhrase(*track, 0, 256);
        AddNote(first->baseNotes, 0, 64, 48);
        // A selection that exists before the insertion shows whether the call under test cleared
        // it or left it alone.
        first->baseNotes.events[0].flags |= NOTE_SELECTED;
        editor->AddTrack(track);
        editor->SetPositionGrid(64);
    }

    // The phrases of the track other than the first.
    PhraseInstance* added() const { return track->CountPhrases() > 1 ? track->GetPhrase(1) : nullptr; }

    Song song;
    Track* track = nullptr;
    PhraseInstance* first = nullptr;
};

// No phrase is being edited here, so the insertion first has to create one, make it the edited
// phrase and then store the six notes relative to its start.
TEST(NoteInput, ChordNotesAreSixSelectedEventsOfOneGridAtOneTick)
{
    TrackInputWindow f;
    f.editor->InsertNoteAt(700, 60, false, true, true, false, PPoint());
    PhraseInstance* phrase = f.added();
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(f.editor->editPhrase, phrase);
    EXPECT_STREQ(phrase->def.name.String(), "New");
    // The new phrase starts on the multiple of 256 at or below the tick: 700 gives 512. The notes
    // keep the remainder, 700 - 512 = 188, which is no multiple of the grid of 64, so the grid
    // sets their length but does not move their start.
    EXPECT_EQ(phrase->GetPosition(), 512);
    const PhraseNoteList& notes = phrase->baseNotes;
    ASSERT_EQ(notes.CountEvents(), 6);
    for (int32 i = 0; i < 6; ++i) {
        const PhraseNoteEvent& event = notes.events[i];
        EXPECT_EQ(event.start, 188) << i;
        EXPECT_EQ(event.length, 64) << i;
        // Rendering may add that a chord of three wrapped the higher indices.
        EXPECT_EQ(event.flags & ~NOTE_WRAPPED, 0x511u) << i;
        // The stored index is the place in the chord, 0 to 5, not a pitch. The note 60 passed in
        // does not appear in it.
        EXPECT_EQ(event.note_index, i) << i;
    }
    EXPECT_EQ(f.first->baseNotes.events[0].flags & NOTE_SELECTED, 0u) << "the others deselected";
}

// Runs a single insertion with the absolute and select arguments varied. The placement is the same
// in each case; the kind of the note and the selection in both phrases change.
TEST(NoteInput, OneNoteIsAbsoluteOrDescribedInTheSongsHarmony)
{
    struct Case {
        const char* what;
        bool absolute;
        bool select;
        // The flag that must be set in the stored event. The check masks with it, so other flags
        // may be set as well.
        uint32 kind;
    };
    const std::vector<Case> cases = {
        {"absolute when asked", true, true, NOTE_ABSOLUTE},
        {"a chord note where the song has a chord", false, true, NOTE_CHORD},
        {"not selected", true, false, NOTE_ABSOLUTE},
    };
    for (const Case& c : cases) {
        TrackInputWindow f;
        f.editor->InsertNoteAt(300, 64, c.absolute, c.select, false, false, PPoint());
        PhraseInstance* phrase = f.added();
        ASSERT_NE(phrase, nullptr) << c.what;
        ASSERT_EQ(phrase->baseNotes.CountEvents(), 1) << c.what;
        const PhraseNoteEvent& event = phrase->baseNotes.events[0];
        // Tick 300 falls in the 256-tick step from 256 to 512, so the phrase starts at 256 and the
        // note at 300 - 256 = 44.
        EXPECT_EQ(phrase->GetPosition(), 256) << c.what;
        EXPECT_EQ(event.start, 44) << c.what;
        EXPECT_NE(event.flags & c.kind, 0u) << c.what;
        // An absolute note stores its pitch as the index. For a chord note the index counts within
        // the chord, so it is not compared with 64.
        if (c.absolute) {
            EXPECT_EQ(event.note_index, 64) << c.what;
        }
        EXPECT_EQ((event.flags & NOTE_SELECTED) != 0, c.select) << c.what;
        // The older note loses its selection just when the new one is selected. Inserting with
        // select off leaves the earlier selection standing.
        EXPECT_EQ((f.first->baseNotes.events[0].flags & NOTE_SELECTED) == 0, c.select) << c.what;
    }
}

// The pitch asked for is the one to be heard. The stored description has to allow for the phrase's
// transposition, or note 67 would come out shifted once the phrase is rendered.
TEST(NoteInput, ANoteDescribedInATransposedPhraseSoundsWhereItWasPut)
{
    // No shift, an octave up and an octave down must all give 67 again.
    for (const int32 amount : {0, 12, -12}) {
        TrackInputWindow f;
        f.first->SetTranspose(amount, 3, false);
        // With an edited phrase set, the note goes into it and no new phrase is made. It starts at
        // 0, so tick 128 lies after the note already there and the new event has index 1.
        f.editor->editPhrase = f.first;
        f.editor->InsertNoteAt(128, 67, false, false, false, false, PPoint());
        ASSERT_EQ(f.first->baseNotes.CountEvents(), 2) << amount;
        PhraseNoteEvent& event = f.first->baseNotes.events[1];
        EXPECT_NE(event.flags & NOTE_CHORD, 0u) << amount;
        EXPECT_EQ(f.first->GetRenderedNote(event, false), 67) << amount;
    }
}

// Covers both entry points, the note and the copied event. Neither may create a phrase, touch the
// notes of the phrase on show or set an edited phrase.
TEST(NoteInput, WithoutAnEditedPhraseOrATrackNothingIsInserted)
{
    ScriptedEditorWindow f(0);
    f.editor->InsertNoteAt(700, 60, true, true, true, false, PPoint());
    PhraseNoteEvent event;
    event.Set(0, 64, 60, 100);
    f.editor->InsertEventAt(700, &event, true, 0);
    // One phrase and three notes are what the window starts with, so unchanged counts mean that
    // nothing was added.
    EXPECT_EQ(f.editor->phrases.Count(), 1);
    EXPECT_EQ(f.phrase->baseNotes.CountEvents(), 3);
    EXPECT_EQ(f.editor->editPhrase, nullptr);
}

TEST(NoteInput, AnEditedPhraseOfNoTrackTakesTheNoteUnrendered)
{
    ScriptedEditorWindow f(0);
    // Moving the phrase to 1024 makes its start differ from tick 0, so the test can tell a start
    // relative to the phrase (1100 - 1024 = 76) from a song tick.
    f.phrase->position = 1024;
    f.editor->editPhrase = f.phrase;
    f.editor->SetPositionGrid(128);
    f.editor->InsertNoteAt(1100, 66, true, true, false, false, PPoint());
    ASSERT_EQ(f.phrase->baseNotes.CountEvents(), 4);
    // The new event is at index 1 of four, among the existing notes and not appended after them.
    const PhraseNoteEvent& event = f.phrase->baseNotes.events[1];
    EXPECT_EQ(event.start, 76);
    EXPECT_EQ(event.length, 128);
    // No track is there to render the phrase, so the insertion itself must fill in the rendered
    // pitch.
    EXPECT_EQ(event.note_rendered, 66);
    EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_BY_SEMITONES | NOTE_SELECTED);
}

// The event keeps its own start as an offset from the tick, and the copy is selected in both
// cases. Deselecting the others is a separate argument here, while InsertNoteAt ties it to
// selecting the new note.
TEST(NoteInput, ACopiedEventMovedByTheTickIsSelected)
{
    struct Case {
        const char* what;
        bool deselectOthers;
    };
    for (const Case& c : {Case{"the others deselected", true}, Case{"the others kept", false}}) {
        TrackInputWindow f;
        PhraseNoteEvent event;
        event.Set(40, 96, 67, 90);
        f.editor->InsertEventAt(600, &event, c.deselectOthers, 0);
        PhraseInstance* phrase = f.added();
        ASSERT_NE(phrase, nullptr) << c.what;
        EXPECT_EQ(phrase->GetPosition(), 512) << c.what;
        ASSERT_EQ(phrase->baseNotes.CountEvents(), 1) << c.what;
        const PhraseNoteEvent& copy = phrase->baseNotes.events[0];
        // The offset 40 plus tick 600 is song tick 640, and 640 - 512 = 128 within the phrase.
        EXPECT_EQ(copy.start, 128) << c.what;
        EXPECT_EQ(copy.length, 96) << c.what;
        EXPECT_EQ(copy.note_index, 67) << c.what;
        EXPECT_NE(copy.flags & NOTE_SELECTED, 0u) << c.what;
        EXPECT_EQ((f.first->baseNotes.events[0].flags & NOTE_SELECTED) == 0, c.deselectOthers) << c.what;
    }
}

} // namespace
