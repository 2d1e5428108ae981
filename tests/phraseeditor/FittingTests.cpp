// Fitting phrases to their notes after an edit, deleting the selected notes, describing them
// in the element's harmony and moving them into a phrase of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/SystemTime.h"
#include "music/song/SongFragment.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/ui/support/TestWindow.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// Tests editor operations that change notes and the phrases around them: fitting, deleting,
// redescribing and moving a selection into a new phrase. Each test builds phrases on a song's
// track or as loose ones handed to the editor, marks notes through their flags, calls one
// operation and compares the note lists as start and length pairs. The display kind given to the
// editor decides which list must be filled: workingNotes for 1, baseNotes for 2 and def.notes for
// 3. The move tests on tracks share a fixture with a window, because that operation waits for the
// window's lock.
constexpr uint64 kOptionNoFitting = 0x40000000000;
constexpr uint64 kOptionKeepEmptyPhrases = 0x80000000000;

struct Span {
    int32 start;
    int32 length;
};

// Keeps the list's order, so a comparison also fails when the right notes stand in the wrong
// order.
std::vector<Span> spansOf(const PhraseNoteList& list)
{
    std::vector<Span> spans;
    for (const PhraseNoteEvent& event : list.events)
        spans.push_back({event.start, event.length});
    return spans;
}

// EXPECT_EQ on vectors of Span needs this operator. It is found through the argument's namespace,
// so it has to stay in the same one as Span.
bool operator==(const Span& a, const Span& b)
{
    return a.start == b.start && a.length == b.length;
}

// GoogleTest picks this up by name when a comparison fails and prints a note at 100 of length 50
// as 100+50 instead of raw bytes.
void PrintTo(const Span& span, std::ostream* out)
{
    *out << span.start << "+" << span.length;
}

// A song of 8192 ticks laid out, so that its tracks take phrases.
void shapeSong(Song& song)
{
    song.AppendPart(8192, nullptr);
    song.UpdateTree();
}

// On a track the phrase's start goes down to the 256 grid at or before the first note, and its end
// up to the grid at or after the last note's end. Notes keep their place in the song. For the note
// at 1000 of length 25 the start becomes 768 and the end 1025 becomes 1280, which gives length 512
// and a note start of 1000 - 768 = 232. A phrase without notes keeps its span.
TEST(PhraseFitting, TrackPhrasesFollowTheirNotes)
{
    struct Case {
        const char* what;
        int32 position, length;
        std::vector<Span> notes; // of the guitar notes, which display kind 2 shows
        int32 fittedPosition, fittedLength;
        std::vector<Span> fittedNotes;
    };
    const std::vector<Case> cases = {
        {"the last note ends at 300", 0, 1024, {{0, 100}, {200, 100}}, 0, 512, {{0, 100}, {200, 100}}},
        {"a note dragged to -10", 1024, 1024, {{-10, 100}, {900, 100}}, 768, 1280, {{246, 100}, {1156, 100}}},
        {"past the end by one tick", 0, 1024, {{1000, 25}}, 768, 512, {{232, 25}}},
        {"an end on the last quarter keeps the length", 0, 1024, {{0, 769}}, 0, 1024, {{0, 769}}},
        {"the first note at 255 stays", 0, 1024, {{255, 769}}, 0, 1024, {{255, 769}}},
        {"the first note at 256", 0, 1024, {{256, 512}}, 256, 512, {{0, 512}}},
        {"the first note at 600", 0, 1024, {{600, 300}}, 512, 512, {{88, 300}}},
        {"no notes", 0, 1024, {}, 0, 1024, {}},
    };
    for (const Case& c : cases) {
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        Editor editor(nullptr, 0, 2);
        editor.AddTrack(track);
        PhraseInstance* phrase = PlacePhrase(*track, c.position, c.length);
        for (const Span& note : c.notes)
            AddNote(phrase->baseNotes, note.start, note.length, 60);
        EXPECT_FALSE(editor.FitPhrasesToNotes()) << c.what; // with tracks always false
        // The return value says nothing here, so the fit is read from the phrase. Its length is
        // held in three places, which must agree afterwards.
        EXPECT_EQ(phrase->GetPosition(), c.fittedPosition) << c.what;
        EXPECT_EQ(phrase->GetLength(), c.fittedLength) << c.what;
        EXPECT_EQ(phrase->def.length, c.fittedLength) << c.what;
        EXPECT_EQ(phrase->baseNotes.len, c.fittedLength) << c.what;
        EXPECT_EQ(spansOf(phrase->baseNotes), c.fittedNotes) << c.what;
    }
}

// Loose phrases stay at their position. Without auto-extend, notes are cut to 0..512 and dropped
// if nothing is left, so -100..0 goes. With it, an overhang lengthens the last phrase alone, while
// a lead moves the notes of all phrases: -100 becomes 156 and the other phrase's 0 becomes 256. A
// note that starts at or past the end is dropped in both modes and causes no growth.
TEST(PhraseFitting, OwnPhrasesCutTheirNotesOrGrow)
{
    struct Case {
        const char* what;
        int32 autoExtend;
        std::vector<std::vector<Span>> notes; // per own phrase, each at 0 and 512 long
        bool changed;
        std::vector<int32> lengths;
        int32 endTick;
        std::vector<std::vector<Span>> fitted;
    };
    // Growth isn't just the end rounded up to 256: 460 + 152 = 612 gives 768, but 460 + 181 = 641
    // gives 1024, although it would fit in 768.
    const std::vector<Case> cases = {
        {"inside stays", 0, {{{0, 512}}}, false, {512}, 512, {{{0, 512}}}},
        {"-100..50 becomes 0..50", 0, {{{-100, 150}}}, true, {512}, 512, {{{0, 50}}}},
        {"-100..-20 goes", 0, {{{-100, 80}}, {{10, 10}}}, true, {512, 512}, 512, {{}, {{10, 10}}}},
        {"-100..0 goes", 0, {{{-100, 100}}}, true, {512}, 512, {{}}},
        {"an overhang is cut", 0, {{{400, 200}}}, true, {512}, 512, {{{400, 112}}}},
        {"a note from the end on goes", 0, {{{512, 10}, {0, 10}}}, true, {512}, 512, {{{0, 10}}}},
        {"an overhang of 100 adds 256", 1, {{{460, 152}}}, true, {768}, 768, {{{460, 152}}}},
        {"an overhang of 129 adds 512", 1, {{{460, 181}}}, true, {1024}, 1024, {{{460, 181}}}},
        {"only the last phrase grows", 1, {{{500, 100}}, {{0, 10}}}, true, {512, 768}, 768,
            {{{500, 100}}, {{0, 10}}}},
        {"a lead of 100 shifts every phrase's notes", 1, {{{-100, 200}}, {{0, 10}}}, true, {512, 768}, 768,
            {{{156, 200}}, {{256, 10}}}},
        {"a note from the end on still goes", 1, {{{600, 10}}}, true, {512}, 512, {{}}},
    };
    for (const Case& c : cases) {
        Editor editor(nullptr, Editor::kOptionOwnsPhrases, 2);
        editor.SetTimeRange(0, 512);
        editor.SetAutoExtend(c.autoExtend);
        // A non-empty value to start from, so that a reset to the zero rectangle can be told from
        // no change.
        editor.lastBounds = PRect(0, 0, 100, 100);
        for (const std::vector<Span>& notes : c.notes) {
            PhraseInstance* phrase = LoosePhrase(0, 512);
            for (const Span& note : notes)
                AddNote(phrase->baseNotes, note.start, note.length, 60);
            editor.AddPhrase(phrase);
        }
        EXPECT_EQ(editor.FitPhrasesToNotes(), c.changed) << c.what;
        for (size_t p = 0; p < c.notes.size(); ++p) {
            PhraseInstance* phrase = editor.PhraseAt(int32(p));
            EXPECT_EQ(phrase->GetLength(), c.lengths[p]) << c.what << " phrase " << p;
            EXPECT_EQ(phrase->baseNotes.len, c.lengths[p]) << c.what << " phrase " << p;
            EXPECT_EQ(spansOf(phrase->baseNotes), c.fitted[p]) << c.what << " phrase " << p;
        }
        EXPECT_EQ(editor.endTick, c.endTick) << c.what;
        // Cutting notes leaves the time range and lastBounds alone; only a longer phrase moves
        // endTick and resets the bounds.
        const bool grew = c.endTick != 512;
        EXPECT_EQ(editor.lastBounds == PRect(0, 0, 0, 0), grew) << c.what;
    }
}

// The two fits work on separate lists: baseNotes for phrases, def.notes for definitions. The
// option stops the first only. The definition's note at -10 moves the phrase back by 256, from
// 1024 to 768, and the definition notes forward by 256 to 246 and 1156, while the baseNotes event
// stays at -10.
TEST(PhraseFitting, DefinitionsFitEvenWhenPhraseFittingIsOff)
{
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    Editor editor(nullptr, kOptionNoFitting, 3);
    editor.AddTrack(track);
    PhraseInstance* phrase = PlacePhrase(*track, 1024, 1024);
    AddNote(phrase->baseNotes, -10, 100, 60);
    AddNote(phrase->def.notes, -10, 100, 60);
    AddNote(phrase->def.notes, 900, 100, 60);
    EXPECT_FALSE(editor.FitPhrasesToNotes());
    // With a track the call returns false in any case, so the unchanged position and note start
    // are what show that the option held.
    EXPECT_EQ(phrase->GetPosition(), 1024);
    EXPECT_EQ(phrase->baseNotes.events[0].start, -10);
    EXPECT_TRUE(editor.FitDefinitionsToNotes());
    EXPECT_EQ(phrase->GetPosition(), 768);
    EXPECT_EQ(phrase->GetLength(), 1280);
    EXPECT_EQ(phrase->def.length, 1280);
    EXPECT_EQ(spansOf(phrase->def.notes), (std::vector<Span>{{246, 100}, {1156, 100}}));
    EXPECT_EQ(phrase->baseNotes.events[0].start, -10);
    // Unlike the phrase fit, this one reports changes on tracks too. The second call finds the
    // notes at 246..1256 already inside 0..1280 and has nothing to do.
    EXPECT_FALSE(editor.FitDefinitionsToNotes());

    // Loose phrases have their definition notes cut rather than the phrase moved, so -100..50
    // becomes 0..50.
    Editor own(nullptr, Editor::kOptionOwnsPhrases | kOptionNoFitting, 3);
    PhraseInstance* loose = LoosePhrase(0, 512);
    AddNote(loose->def.notes, -100, 150, 60);
    own.AddPhrase(loose);
    EXPECT_TRUE(own.FitDefinitionsToNotes());
    EXPECT_EQ(spansOf(loose->def.notes), (std::vector<Span>{{0, 50}}));
}

// Setting a length without any phrase leaves the time range as it was. With one, the new length
// also becomes the phrase's definition length and the editor's endTick.
TEST(PhraseFitting, OnePhrasesLength)
{
    Editor empty(nullptr, Editor::kOptionOwnsPhrases, 2);
    empty.SetTimeRange(0, 333);
    empty.SetSinglePhraseLength(2048, true);
    EXPECT_EQ(empty.endTick, 333);

    Editor editor(nullptr, Editor::kOptionOwnsPhrases, 2);
    // Auto-extend is on to show that an explicit length wins over it: the note 400..700 is cut at
    // 512 instead of lengthening the phrase, and the setting is still 1 afterwards.
    editor.SetAutoExtend(1);
    PhraseInstance* phrase = LoosePhrase(0, 1024);
    AddNote(phrase->baseNotes, 0, 100, 60);
    AddNote(phrase->baseNotes, 400, 300, 60);
    AddNote(phrase->baseNotes, 600, 100, 60);
    editor.AddPhrase(phrase);
    editor.lastBounds = PRect(0, 0, 10, 10);
    editor.SetSinglePhraseLength(512, true);
    EXPECT_EQ(phrase->GetLength(), 512);
    EXPECT_EQ(phrase->def.length, 512);
    EXPECT_EQ(spansOf(phrase->baseNotes), (std::vector<Span>{{0, 100}, {400, 112}}));
    EXPECT_EQ(editor.autoExtend, 1);
    EXPECT_EQ(editor.startTick, 0);
    EXPECT_EQ(editor.endTick, 512);
    EXPECT_EQ(editor.lastBounds, PRect(0, 0, 0, 0));

    // With false as the second argument the notes are left alone, even the one at 400, which now
    // starts past the end at 256.
    editor.SetSinglePhraseLength(256, false);
    EXPECT_EQ(spansOf(phrase->baseNotes), (std::vector<Span>{{0, 100}, {400, 112}}));
}

// Only notes that are selected and not locked go. Their song positions, phrase position plus note
// start, are left in dragOriginalValues: 1000 + 0, 1000 + 200 and 2000 + 100.
TEST(NoteDeletion, OwnPhrasesLoseTheirSelectedUnlockedNotes)
{
    Editor editor(nullptr, Editor::kOptionOwnsPhrases, 1);
    PhraseInstance* first = LoosePhrase(1000, 512);
    PhraseInstance* second = LoosePhrase(2000, 512);
    for (PhraseInstance* phrase : {first, second}) {
        for (int32 start : {0, 100, 200})
            AddNote(phrase->workingNotes, start, 50, 60);
        editor.AddPhrase(phrase);
    }
    first->workingNotes.events[0].flags |= NOTE_SELECTED;
    first->workingNotes.events[1].flags |= NOTE_SELECTED | NOTE_LOCKED;
    first->workingNotes.events[2].flags |= NOTE_SELECTED;
    second->workingNotes.events[1].flags |= NOTE_SELECTED;
    // Old entries in both lists, to show that the deletion empties them first: no 7 may be left in
    // either.
    editor.dragCurrentValues.Add(7);
    editor.dragOriginalValues.Add(7);

    // Runs before the real deletion because it shares the first phrase and must find all three
    // notes. This editor is made without kOptionOwnsPhrases, since the phrase already belongs to
    // the other one.
    Editor locked(nullptr, Editor::kOptionLockedNotes, 1);
    locked.AddPhrase(first);
    locked.DeleteSelectedNotes();
    EXPECT_EQ(first->workingNotes.CountEvents(), 3);

    editor.DeleteSelectedNotes();
    EXPECT_EQ(spansOf(first->workingNotes), (std::vector<Span>{{100, 50}}));
    EXPECT_EQ(spansOf(second->workingNotes), (std::vector<Span>{{0, 50}, {200, 50}}));
    std::vector<int32> starts;
    for (int32 i = 0; i < editor.dragOriginalValues.Count(); ++i)
        starts.push_back(editor.dragOriginalValues[i]);
    EXPECT_EQ(starts, (std::vector<int32>{1000, 1200, 2100}));
    EXPECT_EQ(editor.dragCurrentValues.Count(), 0);
}

// After a deletion, track phrases without notes are removed, even one that was empty before and
// lost nothing. A locked note survives and so keeps its phrase.
TEST(NoteDeletion, TrackPhrasesLeftEmptyGo)
{
    struct Case {
        const char* what;
        uint64 options;
        std::vector<int32> positionsLeft;
    };
    // Phrases at 0 (already empty), 1024 (its only note selected), 2048 (one of two notes
    // selected), 3072 (its only note selected but locked).
    const std::vector<Case> cases = {
        {"empty phrases go", 0, {2048, 3072}},
        {"the option keeps them", kOptionKeepEmptyPhrases, {0, 1024, 2048, 3072}},
    };
    for (const Case& c : cases) {
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        Editor editor(nullptr, c.options, 1);
        editor.AddTrack(track);
        PlacePhrase(*track, 0, 1024);
        AddNote(PlacePhrase(*track, 1024, 1024)->workingNotes, 0, 10, 60);
        PhraseInstance* two = PlacePhrase(*track, 2048, 1024);
        AddNote(two->workingNotes, 0, 10, 60);
        AddNote(two->workingNotes, 20, 10, 60);
        AddNote(PlacePhrase(*track, 3072, 1024)->workingNotes, 0, 10, 60);
        // The indices follow position order, so 1 is the phrase at 1024 and 3 the one at 3072.
        track->GetPhrase(1)->workingNotes.events[0].flags |= NOTE_SELECTED;
        two->workingNotes.events[1].flags |= NOTE_SELECTED;
        track->GetPhrase(3)->workingNotes.events[0].flags |= NOTE_SELECTED | NOTE_LOCKED;
        editor.DeleteSelectedNotes();
        // Positions are read from the track again because phrases may be gone. The pointer two can
        // still be used below, as that phrase keeps a note in both cases.
        std::vector<int32> positions;
        for (int32 i = 0; i < track->CountPhrases(); ++i)
            positions.push_back(track->GetPhrase(i)->GetPosition());
        EXPECT_EQ(positions, c.positionsLeft) << c.what;
        EXPECT_EQ(two->workingNotes.CountEvents(), 1) << c.what;
    }
}

// The selection alone decides: the locked note is redescribed too, unlike in a deletion, and the
// third note stays absolute although it has the same pitch as the first. The selected and locked
// flags must survive.
TEST(NoteRedescription, SelectedAbsoluteNotesOfTheOwnPhrases)
{
    Editor editor(nullptr, Editor::kOptionOwnsPhrases, 3);
    PhraseInstance* phrase = LoosePhrase(0, 1024);
    phrase->noteKind = 1; // chord note and semitones
    for (int16 note : {64, 67, 64}) {
        PhraseNoteEvent event;
        event.Set(0, 100, note, 100);
        phrase->def.notes.AddEvent(event);
    }
    phrase->def.notes.events[0].flags |= NOTE_SELECTED;
    phrase->def.notes.events[1].flags |= NOTE_SELECTED | NOTE_LOCKED;
    editor.AddPhrase(phrase);
    // Checks the starting state, because the later test for a cleared NOTE_ABSOLUTE would prove
    // nothing if the flag had never been set.
    ASSERT_NE(phrase->def.notes.events[0].flags & NOTE_ABSOLUTE, 0u);
    editor.RedescribeSelectedNotes();
    const PhraseNoteList& notes = phrase->def.notes;
    for (int32 i : {0, 1}) {
        EXPECT_EQ(notes.events[i].flags & NOTE_ABSOLUTE, 0u) << i;
        EXPECT_NE(notes.events[i].flags & NOTE_CHORD, 0u) << i;
        EXPECT_NE(notes.events[i].flags & NOTE_SELECTED, 0u) << i;
    }
    EXPECT_NE(notes.events[1].flags & NOTE_LOCKED, 0u);
    EXPECT_NE(notes.events[2].flags & NOTE_ABSOLUTE, 0u);
    // In C major E is the triad's second note, G its third.
    EXPECT_EQ(notes.events[0].note_index, 1);
    EXPECT_EQ(notes.events[1].note_index, 2);
}

// A song with one track of two phrases (at 1024 and 3072, 1024 long), notes at 0, 100 and
// 300 in each, shown in display kind 1 over a test window.
struct MoveFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    Song song;
    Track* track;
    Editor* editor;
    PhraseInstance* phrase[2] = {};
    explicit MoveFixture(uint64 options)
    {
        // Has to come before the track gets its phrases, since an unshaped song wouldn't take
        // them.
        shapeSong(song);
        track = song.AddTrack(nullptr, false);
        editor = new Editor(nullptr, options, 1);
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false,
            true, false);
        window->RootElement()->AddChild(editor);
        editor->SetFrame(PRect(0, 0, 400, 200));
        editor->AddTrack(track);
        // Gives phrases at 1024 and 3072. The pitches 60, 61 and 63 differ within a phrase, so a
        // moved note can be recognised by its pitch.
        for (int32 i = 0; i < 2; ++i) {
            phrase[i] = PlacePhrase(*track, 1024 + 2048 * i, 1024);
            for (int32 start : {0, 100, 300})
                AddNote(phrase[i]->workingNotes, start, 50, int16(60 + start / 100));
        }
    }
    // A destructor's body runs before the members are destroyed, so the window goes while the song
    // and its track still exist.
    ~MoveFixture() { delete window; }
};

// An empty selection must not leave an empty phrase behind or call the selection handler.
TEST(MoveToNewPhrase, NothingSelectedChangesNothing)
{
    MoveFixture f(0);
    int32 heard = 0;
    f.editor->SetHandler(Editor::kSelectionChanged, [&](Editor*, PhraseEditorCall&) { ++heard; });
    f.editor->MoveSelectionToNewPhrase();
    EXPECT_EQ(f.track->CountPhrases(), 2);
    EXPECT_EQ(f.editor->phrases.Count(), 0);
    EXPECT_EQ(f.phrase[0]->workingNotes.CountEvents(), 3);
    EXPECT_EQ(heard, 0);
}

// Selected notes of several phrases end up in one new phrase and leave their old ones. The notes
// at 1124 and 3072 keep their song time: the new phrase starts at 1024, so they stand at 100 and
// 2048 in it.
TEST(MoveToNewPhrase, TheNotesLandInAPhraseOnTheFirstGivingTrack)
{
    struct Case {
        const char* what;
        uint64 options;
        bool listedInPhrases;
    };
    const std::vector<Case> cases = {
        {"an element that owns nothing lists it", 0, true},
        {"an owning element leaves it to the track", Editor::kOptionOwnsPhrases, false},
    };
    for (const Case& c : cases) {
        MoveFixture f(c.options);
        f.phrase[0]->workingNotes.events[1].flags |= NOTE_SELECTED; // 1124
        f.phrase[1]->workingNotes.events[0].flags |= NOTE_SELECTED; // 3072
        PhraseInstance* heardPhrase = nullptr;
        f.editor->SetHandler(Editor::kSelectionChanged,
            [&](Editor*, PhraseEditorCall& call) { heardPhrase = call.phrase; });
        f.editor->MoveSelectionToNewPhrase();
        // Stops the test here if no phrase was added, because the loop below reads three of them.
        ASSERT_EQ(f.track->CountPhrases(), 3) << c.what;
        PhraseInstance* moved = nullptr;
        // The new phrase is found by ruling out the two known ones. It shares position 1024 with
        // the first, so its index isn't taken for granted.
        for (int32 i = 0; i < 3; ++i) {
            if (f.track->GetPhrase(i) != f.phrase[0] && f.track->GetPhrase(i) != f.phrase[1])
                moved = f.track->GetPhrase(i);
        }
        ASSERT_NE(moved, nullptr) << c.what;
        EXPECT_EQ(moved->GetTrack(), f.track) << c.what;
        EXPECT_STREQ(moved->def.name.String(), "New") << c.what;
        EXPECT_NE(moved->def.flags & PhraseDefFlags::NeedsRegeneration, 0u) << c.what;
        // From the first note floored to a quarter (1024) to the last end rounded up.
        EXPECT_EQ(moved->GetPosition(), 1024) << c.what;
        // The last note ends at 3072 + 50 = 3122, which rounds up to 3328, and 3328 - 1024 = 2304.
        EXPECT_EQ(moved->GetLength(), 2304) << c.what;
        EXPECT_EQ(spansOf(moved->workingNotes), (std::vector<Span>{{100, 50}, {2048, 50}})) << c.what;
        // On a track the notes go into the definition as well as the shown list.
        EXPECT_EQ(spansOf(moved->def.notes), spansOf(moved->workingNotes)) << c.what;
        EXPECT_EQ(moved->def.notes.events[0].note_rendered, 61) << c.what;
        EXPECT_EQ(spansOf(f.phrase[0]->workingNotes), (std::vector<Span>{{0, 50}, {300, 50}})) << c.what;
        EXPECT_EQ(spansOf(f.phrase[1]->workingNotes), (std::vector<Span>{{100, 50}, {300, 50}})) << c.what;
        EXPECT_EQ(f.editor->phrases.Count(), c.listedInPhrases ? 1 : 0) << c.what;
        EXPECT_EQ(heardPhrase, moved) << c.what;
        EXPECT_EQ(f.editor->editPhrase, moved) << c.what;
    }
}

// Notes taken from a loose phrase give another loose phrase in the editor's own list, and its
// definition isn't marked for regeneration. The note at 512 + 600 = 1112 gives a start of 1024 and
// a note start of 88; its end at 1212 rounds up to 1280, so the length is 256.
TEST(MoveToNewPhrase, OwnPhrasesGiveAnOwnPhrase)
{
    Editor editor(nullptr, Editor::kOptionOwnsPhrases, 2);
    PhraseInstance* phrase = LoosePhrase(512, 1024);
    AddNote(phrase->baseNotes, 300, 100, 60);
    AddNote(phrase->baseNotes, 600, 100, 62);
    phrase->baseNotes.events[1].flags |= NOTE_SELECTED;
    editor.AddPhrase(phrase);
    editor.MoveSelectionToNewPhrase();
    ASSERT_EQ(editor.phrases.Count(), 2);
    PhraseInstance* moved = editor.PhraseAt(1);
    EXPECT_EQ(moved->GetTrack(), nullptr);
    EXPECT_EQ(moved->GetPosition(), 1024);
    EXPECT_EQ(moved->GetLength(), 256);
    EXPECT_EQ(spansOf(moved->baseNotes), (std::vector<Span>{{88, 100}}));
    EXPECT_EQ(moved->def.flags & PhraseDefFlags::NeedsRegeneration, 0u);
    EXPECT_EQ(spansOf(phrase->baseNotes), (std::vector<Span>{{300, 100}}));
}

// The move changes notes and phrases only while it holds the window's lock, so a call from another
// thread has to wait until this one lets go.
TEST(MoveToNewPhrase, WaitsForTheWindowLock)
{
    MoveFixture f(Editor::kOptionOwnsPhrases);
    f.phrase[0]->workingNotes.events[0].flags |= NOTE_SELECTED;
    std::atomic<bool> done{false};
    // Taken before the thread starts, so the move can't get ahead of it. A failed ASSERT returns
    // from the test, which is harmless only while no thread is waiting to be joined.
    ASSERT_TRUE(f.window->LockWindow());
    std::thread gesture([&] {
        f.editor->MoveSelectionToNewPhrase();
        done = true;
    });
    // Gives the thread time to reach the lock. A move that didn't wait would have taken the note
    // out by now.
    Snooze(30000);
    EXPECT_FALSE(done.load());
    EXPECT_EQ(f.phrase[0]->workingNotes.CountEvents(), 3);
    // Has to come before join, or both threads would wait for each other forever.
    f.window->UnlockWindow();
    gesture.join();
    EXPECT_EQ(f.phrase[0]->workingNotes.CountEvents(), 2);
    EXPECT_EQ(f.track->CountPhrases(), 3);
}

} // namespace
