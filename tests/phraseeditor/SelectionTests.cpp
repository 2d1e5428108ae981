// Selecting phrases and notes over what the phrase editor shows: the own phrases, or the
// phrases of the tracks of a song built in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// Two tracks of a song, two phrases each (at 0 and 1024, 1024 long), every phrase holding
// notes 60 at 0 and 64 at 256, shown in display kind 1.
struct TwoTracks {
    // The song must stay declared before the tracks and the editor: the track initialisers call
    // it, and it is destroyed after the editor that shows its tracks.
    Song song;
    Track* first = song.AddTrack(nullptr, false);
    Track* second = song.AddTrack(nullptr, false);
    Editor editor{nullptr, 0, 1};
    // Indices 0 and 1 are the first track's phrases, 2 and 3 the second's; even ones start at 0,
    // odd ones at 1024.
    PhraseInstance* phrase[4] = {};
    TwoTracks()
    {
        editor.AddTrack(first);
        editor.AddTrack(second);
        for (int32 i = 0; i < 4; ++i) {
            phrase[i] = PlacePhrase(i < 2 ? *first : *second, (i % 2) * 1024, 1024);
            AddNote(phrase[i]->workingNotes, 0, 128, 60);
            AddNote(phrase[i]->workingNotes, 256, 128, 64);
        }
    }
    PhraseNoteEvent& note(int32 p, int32 index) { return phrase[p]->workingNotes.events[index]; }
    // Sets the flag on the note itself, so a test can prepare a selection without relying on the
    // editor methods it checks.
    void selectNote(int32 p, int32 index) { note(p, index).flags |= NOTE_SELECTED; }
    // Returns the indices in ascending order, so the expected lists of the cases must be ascending
    // too.
    std::vector<int32> selectedPhrases() const
    {
        std::vector<int32> selected;
        for (int32 i = 0; i < 4; ++i) {
            if (phrase[i]->selected)
                selected.push_back(i);
        }
        return selected;
    }
};

// Own phrases at the positions, 512 long, each with one note at 0.
struct OwnPhrases {
    // The editor is created as the owner of its phrases; the vector below only keeps pointers for
    // the tests to reach them, and nothing here deletes them.
    Editor editor{nullptr, Editor::kOptionOwnsPhrases, 1};
    std::vector<PhraseInstance*> phrase;
    explicit OwnPhrases(const std::vector<int32>& positions)
    {
        for (int32 position : positions) {
            phrase.push_back(LoosePhrase(position, 512));
            AddNote(phrase.back()->workingNotes, 0, 64, 60);
            editor.AddPhrase(phrase.back());
        }
    }
};

// The answer covers only what was to be deselected: a selection on the kept track alone gives
// false, even though it is still there afterwards.
TEST(Selection, DeselectingAllSaysWhetherAnythingWasSelected)
{
    struct Case {
        const char* what;
        int32 selectedPhrase; // -1 none
        int32 selectedNotePhrase; // -1 none
        // A function instead of a pointer, because each case builds its own TwoTracks and the
        // track to keep exists only then.
        Track* (*kept)(TwoTracks&);
        bool answer;
        bool keptSelectionStays;
    };
    auto none = [](TwoTracks&) -> Track* { return nullptr; };
    auto second = [](TwoTracks& f) { return f.second; };
    const std::vector<Case> cases = {
        {"nothing selected", -1, -1, none, false, false},
        {"a phrase selected", 1, -1, none, true, false},
        {"a note selected", -1, 3, none, true, false},
        {"only the kept track's note", -1, 3, second, false, true},
        {"the kept track's phrase, another's note", 2, 0, second, true, true},
    };
    for (const Case& c : cases) {
        TwoTracks f;
        if (c.selectedPhrase >= 0)
            f.phrase[c.selectedPhrase]->selected = 1;
        if (c.selectedNotePhrase >= 0)
            f.selectNote(c.selectedNotePhrase, 1);
        Track* kept = c.kept(f);
        EXPECT_EQ(kept ? f.editor.DeselectAllExceptTrack(kept) : f.editor.DeselectAll(), c.answer) << c.what;
        // The sum is formed before the comparison. Phrase 2 is the only phrase of the second track
        // that a case selects, so its flag and the selected notes cover all that may remain. In
        // the last case that is 0 notes + 1 phrase, while phrase 0's note is gone.
        EXPECT_EQ(f.editor.CountSelectedEvents(nullptr) + f.phrase[2]->selected > 0, c.keptSelectionStays) << c.what;
        EXPECT_EQ(f.phrase[0]->selected + f.phrase[1]->selected, 0) << c.what;
    }
}

TEST(Selection, SelectAllThenCount)
{
    TwoTracks f;
    f.editor.SelectAll();
    TList<PhraseNoteEvent*> events;
    // SelectAll marks notes as well as phrases: 4 phrases of 2 notes make 8.
    EXPECT_EQ(f.editor.CountSelectedEvents(&events), 8);
    // The list follows tracks, then phrases, then notes: items 0 and 1 belong to phrase 0, so item
    // 2 is the first note of phrase 1.
    EXPECT_EQ(events.ItemAt(2), &f.note(1, 0));
    for (PhraseInstance* phrase : f.phrase)
        EXPECT_EQ(phrase->selected, 1);
    EXPECT_TRUE(f.editor.DeselectPhrases(f.first));
    EXPECT_EQ(f.phrase[0]->selected + f.phrase[1]->selected, 0);
    EXPECT_EQ(f.phrase[2]->selected + f.phrase[3]->selected, 2);
    // Null stands for the phrases of both tracks. The first call still finds phrases 2 and 3
    // selected; the second finds nothing and answers false.
    EXPECT_TRUE(f.editor.DeselectPhrases(nullptr));
    EXPECT_FALSE(f.editor.DeselectPhrases(nullptr));
}

// The range includes from and excludes to, and only a phrase's start counts, not its length.
// Phrases 1 and 3 start at 1024, so they are left out with to = 1024 and taken with 1025. A
// reversed range is not swapped but selects nothing.
TEST(Selection, PhrasesStartingInARange)
{
    struct Case {
        const char* what;
        int32 from, to;
        bool onlySecondTrack;
        std::vector<int32> selected; // phrases of TwoTracks
    };
    const std::vector<Case> cases = {
        {"from = to selects nothing", 1024, 1024, false, {}},
        {"the start is inside", 0, 1, false, {0, 2}},
        {"the end is outside", 0, 1024, false, {0, 2}},
        {"both starts", 0, 1025, false, {0, 1, 2, 3}},
        {"one track", 0, 1025, true, {2, 3}},
        {"reversed", 1025, 0, false, {}},
    };
    for (const Case& c : cases) {
        TwoTracks f;
        f.editor.SelectPhrasesStartingIn(c.onlySecondTrack ? f.second : nullptr, c.from, c.to);
        EXPECT_EQ(f.selectedPhrases(), c.selected) << c.what;
    }
}

TEST(Selection, PhrasesByName)
{
    struct Case {
        const char* what;
        const char* name;
        bool skipMuted;
        std::vector<int32> selected;
    };
    // Phrases 0 and 2 are named "Verse"; the second track is greyed.
    const std::vector<Case> cases = {
        {"by name", "Verse", false, {0, 2}},
        {"no name: all", nullptr, false, {0, 1, 2, 3}},
        {"an unknown name", "Chorus", false, {}},
        {"greyed track skipped by the song's setting", "Verse", true, {0}},
        {"no name, greyed track skipped", nullptr, true, {0, 1}},
    };
    for (const Case& c : cases) {
        TwoTracks f;
        f.phrase[0]->def.name = "Verse";
        f.phrase[2]->def.name = "Verse";
        // The second track is muted in every case, so the song's setting alone decides whether it
        // is skipped: "Verse" gives phrases 0 and 2 without the setting, only 0 with it.
        f.second->SetMuteState(1);
        f.song.nameSelectionSkipsMutedTracks = c.skipMuted ? 1 : 0;
        f.editor.SelectPhrasesByName(nullptr, c.name);
        EXPECT_EQ(f.selectedPhrases(), c.selected) << c.what;
    }
}

TEST(Selection, CollectingSelectedPhrasesAndTheNearest)
{
    TwoTracks f;
    // A phrase with ghostOf set counts as a ghost: it is collected when ghosts are asked for and
    // left out otherwise, though it is selected in both calls.
    f.phrase[1]->ghostOf = f.phrase[0];
    f.phrase[1]->selected = 1;
    f.phrase[3]->selected = 1;
    TList<PhraseInstance*> withGhosts;
    f.editor.CollectSelectedPhrases(&withGhosts, true);
    EXPECT_EQ(withGhosts.Count(), 2);
    TList<PhraseInstance*> originals;
    f.editor.CollectSelectedPhrases(&originals, false);
    ASSERT_EQ(originals.Count(), 1);
    EXPECT_EQ(originals.ItemAt(0), f.phrase[3]);
    // Only the first track is searched with tracks.
    EXPECT_EQ(f.editor.NearestSelectedPhrase(f.phrase[0]), f.phrase[1]);
    f.phrase[1]->selected = 0;
    // Phrase 3 is still selected, but it lies on the second track, so the answer is null.
    EXPECT_EQ(f.editor.NearestSelectedPhrase(f.phrase[0]), nullptr);

    struct Case {
        const char* what;
        std::vector<int32> selected; // of own phrases at 0, 1024, 4096 (512 long)
        int32 referencePosition;
        int32 nearest; // -1 none
    };
    // The reference is 256 long and the gap runs between facing ends. At 2000 the gaps are 2000 -
    // 1536 = 464 to phrase 1 and 2000 - 512 = 1488 to phrase 0. At 640 both are 128: 640 - 512 and
    // 1024 - 896, and the earlier phrase wins.
    const std::vector<Case> cases = {
        {"none selected", {}, 2000, -1},
        {"the gap after the earlier one's end", {0, 1}, 2000, 1},
        {"the reference before both", {1, 2}, 600, 1},
        {"a tie takes the first", {0, 1}, 640, 0},
        {"an overlap still measures the gap", {2}, 4000, 2},
    };
    for (const Case& c : cases) {
        OwnPhrases own({0, 1024, 4096});
        for (int32 i : c.selected)
            own.phrase[i]->selected = 1;
        // The reference is not added to the editor, so the test has to free it itself.
        std::unique_ptr<PhraseInstance> reference(LoosePhrase(c.referencePosition, 256));
        PhraseInstance* nearest = own.editor.NearestSelectedPhrase(reference.get());
        EXPECT_EQ(nearest, c.nearest < 0 ? nullptr : own.phrase[c.nearest]) << c.what;
    }
}

TEST(Selection, CollectingSelectedNotes)
{
    TwoTracks f;
    f.selectNote(0, 1);
    f.selectNote(2, 0);
    f.note(2, 0).flags |= NOTE_LOCKED;
    f.selectNote(3, 1);
    // Assigned, not or-ed, so the note is deleted and nothing else. It keeps its place in the
    // list, which is why the selected note behind it is still reported with index 1 below.
    f.note(3, 0).flags = NOTE_DELETED;
    TArray<SelectedNoteRef> unlocked;
    // Three notes are selected, but the one in phrase 2 is locked and left out, so the results
    // come from phrases 0 and 3.
    EXPECT_EQ(f.editor.CollectSelectedNotes(&unlocked, false), 2);
    ASSERT_EQ(unlocked.Count(), 2);
    EXPECT_EQ(unlocked[0].phrase, f.phrase[0]);
    EXPECT_EQ(unlocked[0].list, &f.phrase[0]->workingNotes);
    EXPECT_EQ(unlocked[0].index, 1);
    EXPECT_EQ(unlocked[1].phrase, f.phrase[3]);
    EXPECT_EQ(unlocked[1].index, 1);
    TArray<SelectedNoteRef> withLocked;
    EXPECT_EQ(f.editor.CollectSelectedNotes(&withLocked, true), 3);
    // The locked note appears at its place in the walk, between those of phrases 0 and 3, not at
    // the end.
    EXPECT_EQ(withLocked[1].phrase, f.phrase[2]);
    // Without an array the method only counts.
    EXPECT_EQ(f.editor.CollectSelectedNotes(nullptr, true), 3);

    // Another display kind shows another list: nothing selected there.
    f.editor.SetDisplayKind(3);
    EXPECT_EQ(f.editor.CollectSelectedNotes(nullptr, true), 0);
    f.editor.SetDisplayKind(77);
    EXPECT_EQ(f.editor.CountSelectedEvents(nullptr), 0);
    // Display kind 77 has no notes to select, yet the phrases themselves are marked; that is why
    // DeselectAll answers true below.
    f.editor.SelectAll();
    EXPECT_EQ(f.editor.CountSelectedEvents(nullptr), 0);
    EXPECT_TRUE(f.editor.DeselectAll()); // the phrases were selected
}

TEST(Selection, AGhostsNotesCountOnlyWithoutTracks)
{
    TwoTracks f;
    f.phrase[1]->ghostOf = f.phrase[0];
    f.selectNote(1, 0);
    f.selectNote(2, 0);
    // With tracks the ghost's selected note is passed over, so of the two selected notes only the
    // one in phrase 2 counts.
    EXPECT_EQ(f.editor.CountSelectedEvents(nullptr), 1);
    EXPECT_EQ(f.editor.CollectSelectedNotes(nullptr, true), 1);

    OwnPhrases own({0, 1024});
    own.phrase[1]->ghostOf = own.phrase[0];
    // Without tracks the ghost is treated like any other phrase: its note can be selected, counted
    // and collected.
    own.editor.SelectNote(own.phrase[1], 0);
    EXPECT_EQ(own.editor.CountSelectedEvents(nullptr), 1);
    EXPECT_EQ(own.editor.CollectSelectedNotes(nullptr, true), 1);
}

TEST(Selection, SelectNoteIgnoresWhatIsNotThere)
{
    OwnPhrases own({0});
    // The phrase has a single note, so 1 is just past the end and -1 just before the start. Both
    // calls, and the one with a null phrase, must leave the selection empty.
    own.editor.SelectNote(own.phrase[0], 1);
    own.editor.SelectNote(own.phrase[0], -1);
    own.editor.SelectNote(nullptr, 0);
    EXPECT_EQ(own.editor.CountSelectedEvents(nullptr), 0);
    // The valid call shows that the zero above came from the bad arguments and not from a method
    // that selects nothing.
    own.editor.SelectNote(own.phrase[0], 0);
    EXPECT_EQ(own.editor.CountSelectedEvents(nullptr), 1);
}

// The handler gets phrase and note index for a single selected note, null and -1 for none. With
// several, the phrase is the one where the count passes one and the index is 0, which then does
// not say that note 0 is selected: with note 1 selected in phrases 0 and 3, it hears phrase 3 and
// index 0.
TEST(Selection, TheOwnerHearsOfTheSingleSelectedNote)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int32, int32>> selected; // phrase, note
        int32 phrase;                                  // -1 null
        int32 index;
    };
    const std::vector<Case> cases = {
        {"none", {}, -1, -1},
        {"one note", {{2, 1}}, 2, 1},
        {"two notes of one phrase", {{1, 0}, {1, 1}}, 1, 0},
        {"two notes in two phrases report index 0", {{0, 1}, {3, 1}}, 3, 0},
        {"three notes: the walk stops where the count passes one", {{0, 1}, {1, 1}, {3, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        TwoTracks f;
        for (auto [p, n] : c.selected)
            f.selectNote(p, n);
        int32 calls = 0;
        // Starting values that the empty case must not report, so a handler that was called
        // without null and -1 would show.
        PhraseInstance* heardPhrase = f.phrase[0];
        int32 heardIndex = 99;
        f.editor.SetHandler(Editor::kSelectionChanged, [&](Editor*, PhraseEditorCall& call) {
            ++calls;
            heardPhrase = call.phrase;
            heardIndex = call.index;
        });
        f.editor.NotifySelectionChanged();
        // The handler is called once per notification, even when nothing is selected.
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(heardPhrase, c.phrase < 0 ? nullptr : f.phrase[c.phrase]) << c.what;
        EXPECT_EQ(heardIndex, c.index) << c.what;
    }
    TwoTracks unheard;
    // With no handler set the call must simply return.
    unheard.editor.NotifySelectionChanged();
}

// A note's rectangle includes its left and top edges and excludes its right and bottom ones, so
// notes that touch do not both claim the point between them.
TEST(Selection, HitTestingANotesEdges)
{
    OwnPhrases own({0});
    Editor& editor = own.editor;
    // The top of 20 keeps element and window coordinates apart; the rectangle is compared with
    // Frame() below, so both must use the same origin.
    editor.SetFrame(PRect(0, 20, 300, 220));
    editor.SetTimeRange(0, 1024);
    editor.SetNoteRange(71, 48);
    editor.rowHeight = 8;
    editor.zoom = 64;
    PhraseInstance* phrase = own.phrase[0];
    float l = 0, t = 0, r = 0, b = 0;
    editor.GetNoteRect(phrase, phrase->workingNotes.events[0], &l, &t, &r, &b);
    // The cases step up to one pixel inwards from an edge; a smaller rectangle would let such a
    // point fall outside on the far side.
    ASSERT_LT(l + 2, r);
    ASSERT_LT(t + 2, b);
    struct Case {
        const char* what;
        float x, y;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"the top left corner", l, t, true},
        {"just inside the right edge", r - 0.5f, t + 1, true},
        {"on the right edge", r, t + 1, false},
        {"on the bottom edge", l + 1, b, false},
        {"left of it", l - 0.5f, t + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.HitTestPhraseNotes(PPoint(c.x, c.y), phrase), c.hit) << c.what;
    EXPECT_FALSE(editor.HitTestPhraseNotes(PPoint(l, t), nullptr));
    phrase->def.flags |= PhraseDefFlags::AudioPhrase;
    // The same corner hit before, so the flag alone makes the difference: an audio phrase has no
    // notes to hit.
    EXPECT_FALSE(editor.HitTestPhraseNotes(PPoint(l, t), phrase));
    // Cleared again, or the last check would get its false from the flag instead of from the
    // note's position.
    phrase->def.flags &= ~PhraseDefFlags::AudioPhrase;
    // A note whose block lies wholly above the element is passed over.
    const int32 high = AddNote(phrase->workingNotes, 512, 64, 100);
    editor.GetNoteRect(phrase, phrase->workingNotes.events[high], &l, &t, &r, &b);
    ASSERT_LT(b, editor.Frame().top);
    EXPECT_FALSE(editor.HitTestPhraseNotes(PPoint(l, t), phrase));
}

} // namespace
