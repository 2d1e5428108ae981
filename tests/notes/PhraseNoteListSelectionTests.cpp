// PhraseNoteList's selection operations, duplicating, splitting, joining and merging repeated
// notes, each as a table of cases; an empty list leaves every one without effect.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhraseNoteListTestHelpers.h"

namespace {

// The flags of a TestEvent become the whole flag word of its event, so the absolute bit is
// repeated here. A selected event then differs from a default one by its selection alone.
constexpr uint32 kSelected = NOTE_ABSOLUTE | NOTE_SELECTED;

// Gives one mark per event in list order, deleted events included, so comparing the result also
// catches a wrong number of events.
std::vector<bool> selectionOf(const PhraseNoteList& list)
{
    std::vector<bool> out;
    for (const PhraseNoteEvent& event : list.events)
        out.push_back((event.flags & NOTE_SELECTED) != 0);
    return out;
}

// `after` and `selected` describe the same events index by index and must have equal sizes. `edit`
// may hold expectations of its own on the answer of the call; those fail without the case name,
// which is only streamed in runEditCases.
struct EditCase {
    const char* name;
    std::vector<TestEvent> before;
    std::function<void(PhraseNoteList&)> edit;
    EventTimes after;
    std::vector<bool> selected;
};

void runEditCases(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        // Each case edits a fresh list, so the cases don't depend on their order. The length 8192
        // lies beyond the latest end in the tables, 4096 + 256 = 4352, and has to come out of
        // every edit unchanged.
        PhraseNoteList list = MakePhraseList(8192, c.before);
        c.edit(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
        EXPECT_EQ(selectionOf(list), c.selected) << c.name;
        EXPECT_EQ(list.len, 8192) << c.name;
    }
}

TEST(PhraseNoteListSelection, SelectionQueriesAndMarks)
{
    // The steps below share this list and build on the marks the earlier ones left, so their order
    // matters.
    PhraseNoteList list = MakePhraseList(1024, {{0, 10, 60, kSelected}, {10, 10, 61}, {20, 10, 62, kSelected}});
    EXPECT_EQ(list.SingleSelectedIndex(), -1) << "two selected";
    EXPECT_EQ(list.CountSelected(), 2);
    EXPECT_TRUE(list.AnySelected());
    // The answer tells whether a mark was really removed: true for the two selected events, false
    // on the second call.
    EXPECT_TRUE(list.DeselectAll());
    EXPECT_FALSE(list.DeselectAll()) << "nothing was selected any more";
    EXPECT_EQ(list.SingleSelectedIndex(), -1) << "none selected";
    EXPECT_FALSE(list.AnySelected());
    // Only index 1 exists. 3 and -1 lie outside the three events and are ignored, not clamped: a
    // clamped 3 would also mark event 2, and SingleSelectedIndex would then answer -1 for two
    // marks.
    list.SelectEvent(1);
    list.SelectEvent(3);
    list.SelectEvent(-1);
    EXPECT_EQ(list.SingleSelectedIndex(), 1);
    EXPECT_EQ(selectionOf(list), (std::vector<bool>{false, true, false}));

    list.LockUnselected();
    std::vector<bool> locked;
    for (const PhraseNoteEvent& event : list.events)
        locked.push_back((event.flags & NOTE_LOCKED) != 0);
    EXPECT_EQ(locked, (std::vector<bool>{true, false, true})) << "the selected event is left alone";
    // Locking the selected event by hand shows that UnlockUnselected skips it: 0 and 2 lose their
    // locks while 1 keeps its own.
    list.events[1].flags |= NOTE_LOCKED;
    list.UnlockUnselected();
    locked.clear();
    for (const PhraseNoteEvent& event : list.events)
        locked.push_back((event.flags & NOTE_LOCKED) != 0);
    EXPECT_EQ(locked, (std::vector<bool>{false, true, false}));

    list.events[0].flags |= NOTE_NO_PICK;
    // The bit this call clears is the one named NOTE_NO_PICK; it was set just above so that there
    // is something to clear.
    list.ClearFlagBit11();
    EXPECT_EQ(list.events[0].flags & NOTE_NO_PICK, 0u);
    list.SelectAll();
    EXPECT_EQ(list.CountSelected(), 3);

    // A deleted event keeps its mark through the flag edits.
    PhraseNoteList withDeleted = MakePhraseList(1024, {{0, 10, 60, NOTE_DELETED}, {10, 10, 61}});
    // The whole flag word is compared afterwards, not a single bit, because a deleted event is
    // recognised by its word being equal to NOTE_DELETED. Clearing one bit of that mark would
    // bring the event back to life.
    withDeleted.DeselectAll();
    withDeleted.ClearFlagBit11();
    withDeleted.UnlockUnselected();
    EXPECT_EQ(withDeleted.events[0].flags, NOTE_DELETED);

    PhraseNoteList empty(1024);
    EXPECT_EQ(empty.SingleSelectedIndex(), -1);
    EXPECT_FALSE(empty.DeselectAll());
    EXPECT_EQ(empty.CountSelected(), 0);
}

TEST(PhraseNoteListSelection, DuplicateAndSplit)
{
    // DuplicateSelected puts each copy right behind its original and moves the selection to the
    // copy, so events 0 and 2 of three get copies at 1 and 4. SplitEvent takes a position in the
    // list, not an offset into the event: 164 in an event from 100 to 356 leaves parts of 64 and
    // 192. Both parts keep the selection unless the last argument deselects the first.
    const std::vector<EditCase> cases = {
        {"one selected event becomes a pair, the second selected", {{0, 256, 60, kSelected}},
            [](PhraseNoteList& l) { l.DuplicateSelected(); }, {{0, 256, 60}, {0, 256, 60}}, {false, true}},
        {"selected events inside the list", {{0, 10, 60, kSelected}, {10, 10, 61}, {20, 10, 62, kSelected}},
            [](PhraseNoteList& l) { l.DuplicateSelected(); },
            {{0, 10, 60}, {0, 10, 60}, {10, 10, 61}, {20, 10, 62}, {20, 10, 62}}, {false, true, false, false, true}},
        {"split at 64 of 256", {{0, 256, 60, kSelected}}, [](PhraseNoteList& l) { l.SplitEvent(0, 64, false); },
            {{0, 64, 60}, {64, 192, 60}}, {true, true}},
        {"split and deselect the first part", {{100, 256, 60, kSelected}, {500, 10, 61}},
            [](PhraseNoteList& l) { l.SplitEvent(0, 164, true); }, {{100, 64, 60}, {164, 192, 60}, {500, 10, 61}},
            {false, true, false}},
        {"a split at the start does nothing", {{0, 256, 60}}, [](PhraseNoteList& l) { l.SplitEvent(0, 0, false); },
            {{0, 256, 60}}, {false}},
        {"a split at the end does nothing", {{0, 256, 60}}, [](PhraseNoteList& l) { l.SplitEvent(0, 256, false); },
            {{0, 256, 60}}, {false}},
        {"an index past the end is clamped", {{0, 10, 60}, {100, 256, 61}},
            [](PhraseNoteList& l) { l.SplitEvent(9, 200, false); }, {{0, 10, 60}, {100, 100, 61}, {200, 156, 61}},
            {false, false, false}},
        {"SplitAtPositions over two selected events, then sorted",
            {{0, 256, 60, kSelected}, {64, 256, 61, kSelected}, {100, 256, 62}},
            [](PhraseNoteList& l) { EXPECT_TRUE(l.SplitAtPositions(TArray<int32>{128}, true)); },
            {{0, 128, 60}, {64, 64, 61}, {100, 256, 62}, {128, 128, 60}, {128, 192, 61}},
            {true, true, false, true, true}},
        {"SplitAtPositions over every event at two positions",
            {{0, 256, 60}, {64, 256, 61}},
            [](PhraseNoteList& l) { EXPECT_TRUE(l.SplitAtPositions(TArray<int32>{128, 192}, false)); },
            {{0, 128, 60}, {64, 64, 61}, {128, 64, 60}, {128, 64, 61}, {192, 64, 60}, {192, 128, 61}},
            {false, false, false, false, false, false}},
    };
    // Only positions strictly inside an event split it. With 128 and selected events only, 0..256
    // gives 128 + 128 and 64..320 gives 64 + 192, while the unselected 100..356 stays whole
    // although it spans 128. The new parts are sorted in by start, so they don't stand next to
    // their first parts.
    runEditCases(cases);

    PhraseNoteList curves = MakePhraseList(1024, {{0, 256, 60}});
    curves.events[0].articulation_id = 5;
    curves.SplitEvent(0, 100, false);
    EXPECT_EQ(curves.events[1].articulation_id, 5) << "both parts keep every other field";
}

TEST(PhraseNoteListSelection, JoinAndRepeats)
{
    // A forward join passes over same notes that start before the event ends, such as 256 under
    // 0..512, and reaches the end of the next one: 4096 + 256 = 4352. A backward join lengthens
    // the earlier event and allows a gap of at most 256: 356 - 100 joins, 357 - 100 doesn't.
    const std::vector<EditCase> cases = {
        {"forward with a same note four bars later", {{0, 256, 60}, {4096, 256, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(0, false); }, {{0, 4352, 60}}, {false}},
        {"forward past an overlapping same note and another note",
            {{0, 512, 60}, {256, 100, 60}, {600, 10, 61}, {4096, 256, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(0, false); }, {{0, 4352, 60}, {256, 100, 60}, {600, 10, 61}},
            {false, false, false}},
        {"forward without a later same note", {{0, 256, 60}, {300, 10, 61}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(0, false); }, {{0, 256, 60}, {300, 10, 61}}, {false, false}},
        {"backwards within 256", {{0, 100, 60}, {356, 100, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(1, true); }, {{0, 456, 60}}, {false}},
        {"backwards beyond 256", {{0, 100, 60}, {357, 100, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(1, true); }, {{0, 100, 60}, {357, 100, 60}}, {false, false}},
        {"backwards takes the nearest", {{0, 100, 60}, {150, 100, 60}, {300, 100, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(2, true); }, {{0, 100, 60}, {150, 250, 60}}, {false, false}},
        {"backwards from the first event does nothing", {{0, 100, 60}, {150, 100, 60}},
            [](PhraseNoteList& l) { l.JoinWithNeighbour(0, true); }, {{0, 100, 60}, {150, 100, 60}}, {false, false}},
        {"MergeRepeatedNotes 0 and 128 into 256", {{0, 128, 60}, {128, 128, 60}},
            [](PhraseNoteList& l) { EXPECT_EQ(l.MergeRepeatedNotes(false, 0), 0); }, {{0, 256, 60}}, {false}},
        {"MergeRepeatedNotes within the tolerance, a chain", {{0, 128, 60}, {130, 128, 60}, {260, 10, 60}, {0, 5, 62}},
            [](PhraseNoteList& l) { EXPECT_EQ(l.MergeRepeatedNotes(false, 2), 1); }, {{0, 270, 60}, {0, 5, 62}},
            {false, false}},
        {"MergeRepeatedNotes of selected events only", {{0, 128, 60, kSelected}, {128, 128, 60}},
            [](PhraseNoteList& l) { EXPECT_EQ(l.MergeRepeatedNotes(true, 0), 1); }, {{0, 128, 60}, {128, 128, 60}},
            {true, false}},
        {"MergeRepeatedNotesExcept spares a listed position", {{0, 128, 60}, {128, 128, 60}, {256, 128, 60}},
            [](PhraseNoteList& l) { EXPECT_EQ(l.MergeRepeatedNotesExcept(TArray<int32>{256}, 0), 1); },
            {{0, 256, 60}, {256, 128, 60}}, {false, false}},
        {"MergeRepeatedNotesExcept never merges notes below 0", {{0, 128, -1000}, {128, 128, -1000}},
            [](PhraseNoteList& l) { EXPECT_EQ(l.MergeRepeatedNotesExcept(TArray<int32>{}, 0), 1); },
            {{0, 128, -1000}, {128, 128, -1000}}, {false, false}},
    };
    // The tolerance is measured from the end of the merged event, so chains work: 0..128 takes 130
    // and ends at 258, then takes 260 and ends at 270. In these cases the answer is the index of
    // the last event left, one less than the count. MergeRepeatedNotesExcept keeps an event that
    // starts at a listed position, even if it touches the one before.
    runEditCases(cases);

    // Notes at or below 0 merge when the whole description and flag word agree.
    PhraseNoteList described = MakePhraseList(1024, {{0, 128, -1000}, {128, 128, -1000}, {256, 128, -1000}});
    // The third event now differs in its description, so it stays separate although it starts
    // exactly where the merged one ends.
    described.events[2].semi = 1;
    EXPECT_EQ(described.MergeRepeatedNotes(false, 0), 1);
    EXPECT_EQ(TimesOf(described), (EventTimes{{0, 256, -1000}, {256, 128, -1000}}));

    struct Repeat {
        std::vector<TestEvent> events;
        int32 index;
        bool backwards;
        bool answer;
    };
    // The gap runs from the end of the earlier note to the start of the later one, and 256 still
    // counts as close: 356 - 100 does, 357 - 100 doesn't. Overlapping same notes are passed over
    // forwards and don't count backwards. Index 7 is clamped to the last event.
    const std::vector<Repeat> repeats = {
        {{{0, 100, 60}, {356, 10, 60}}, 0, false, true},
        {{{0, 100, 60}, {357, 10, 60}}, 0, false, false},
        {{{0, 100, 60}, {50, 10, 60}, {300, 10, 60}}, 0, false, true},
        {{{0, 100, 60}, {200, 10, 61}}, 0, false, false},
        {{{0, 100, 60}, {356, 10, 60}}, 1, true, true},
        {{{0, 100, 60}, {357, 10, 60}}, 1, true, false},
        {{{0, 100, 60}, {50, 10, 60}}, 1, true, false},
        {{{0, 100, 60}, {356, 10, 60}}, 0, true, false},
        {{{0, 100, 60}, {356, 10, 60}}, 7, true, true},
    };
    for (const Repeat& r : repeats) {
        EXPECT_EQ(MakePhraseList(1024, r.events).HasCloseRepeat(r.index, r.backwards), r.answer)
            << r.index << (r.backwards ? " backwards" : " forward") << " over " << r.events.size();
    }
}

TEST(PhraseNoteListSelection, EmptyListsAreLeftAlone)
{
    // There is no last event to clamp an index to here, so even index 0 has to be harmless.
    // Nothing may be added either, which CountEvents checks at the end.
    PhraseNoteList list(1024);
    list.SelectAll();
    list.SelectEvent(0);
    list.ClearFlagBit11();
    list.LockUnselected();
    list.UnlockUnselected();
    list.DuplicateSelected();
    list.SplitEvent(0, 10, true);
    EXPECT_FALSE(list.SplitAtPositions(TArray<int32>{0, 10}, false));
    list.JoinWithNeighbour(0, false);
    list.JoinWithNeighbour(3, true);
    EXPECT_FALSE(list.HasCloseRepeat(0, false));
    EXPECT_FALSE(list.HasCloseRepeat(0, true));
    // -1 fits the answers for filled lists: the index of the last event left, with none left.
    EXPECT_EQ(list.MergeRepeatedNotes(false, 10), -1);
    EXPECT_EQ(list.MergeRepeatedNotesExcept(TArray<int32>{5}, 10), -1);
    EXPECT_EQ(list.CountEvents(), 0);
    EXPECT_FALSE(list.AnySelected());
}

} // namespace
