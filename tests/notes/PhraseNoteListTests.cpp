// PhraseNoteList: construction and copies, access, the sorted insertion with its replace and
// reuse rules, insertion cutting same notes, the pastes (also from the list itself), the
// conversions with NoteList, octave folding, the dumps, and storage growth that keeps every
// event's curves.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteEventArray.h"

namespace {

// Start, length and note of an event; a note of -1 stands for a deleted event.
using Times = std::vector<std::tuple<int32, int32, int32>>;

constexpr int32 kDeleted = -1;

// Appends the events in the order given, without sorting, so a case can set up deleted slots whose
// starts are out of order. The flags of a deleted event are replaced as a whole, not combined with
// those the constructor set.
PhraseNoteList makeList(int32 length, const Times& times)
{
    PhraseNoteList list(length);
    for (const auto& [start, duration, note] : times) {
        PhraseNoteEvent event(start, duration, note, 100);
        if (note == kDeleted)
            event.flags = NOTE_DELETED;
        list.AddEvent(event);
    }
    return list;
}

// Compares note_index, not note_rendered as TimesOf in the helpers does, because makeList leaves
// note_rendered to the constructor.
Times timesOf(const PhraseNoteList& list)
{
    Times out;
    for (const PhraseNoteEvent& event : list.events)
        out.emplace_back(event.start, event.length, event.flags == NOTE_DELETED ? kDeleted : event.note_index);
    return out;
}

std::vector<bool> selection(const PhraseNoteList& list)
{
    std::vector<bool> out;
    for (const PhraseNoteEvent& event : list.events)
        out.push_back((event.flags & NOTE_SELECTED) != 0);
    return out;
}

TEST(PhraseNoteList, StepConstructorFillsWholeSteps)
{
    struct Case {
        int32 length;
        uint32 step;
        std::vector<int32> starts;
    };
    // Only steps that fit whole into the length are filled: 1000 holds three of 256, and the
    // remaining 232 stay empty. A zero step, a negative length and a step beyond the int32 range
    // give no events. Near INT32_MAX the sum must not overflow: two steps of 0x3FFFFFFF end at
    // 0x7FFFFFFE and fit, while a second 0x40000000 would end at 0x80000000, so only one is
    // placed.
    const std::vector<Case> cases = {
        {1024, 256, {0, 256, 512, 768}},
        {1000, 256, {0, 256, 512}},
        {256, 256, {0}},
        {255, 256, {}},
        {1024, 0, {}},
        {-512, 128, {}},
        {100, 0x80000000u, {}},
        {INT32_MAX, 0x40000000u, {0}},
        {INT32_MAX, 0x3FFFFFFFu, {0, 0x3FFFFFFF}},
    };
    for (const Case& c : cases) {
        const PhraseNoteList list(c.length, c.step);
        // The length is kept as given, even when it is negative or no multiple of the step.
        EXPECT_EQ(list.len, c.length);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : list.events) {
            starts.push_back(event.start);
            EXPECT_EQ(event.length, int32(c.step));
            EXPECT_EQ(event.note_index, 60);
            EXPECT_EQ(event.level, 255);
            EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_BY_SEMITONES);
        }
        EXPECT_EQ(starts, c.starts) << c.length << " by " << c.step;
    }
}

TEST(PhraseNoteList, AccessAndRemoval)
{
    PhraseNoteList list(1024);
    // An empty list has no event to clamp to, so callers of GetEvent must expect null.
    EXPECT_EQ(list.GetEvent(0), nullptr);
    EXPECT_EQ(list.GetEvent(-1), nullptr);
    list.RemoveEvent(0);

    list = makeList(1024, {{0, 10, 60}, {100, 10, 61}, {200, 10, 62}});
    EXPECT_EQ(list.GetEvent(1)->note_index, 61);
    // In a filled list GetEvent clamps to the nearest end, so -5 gives the first event and 7 the
    // last.
    EXPECT_EQ(list.GetEvent(-5)->note_index, 60);
    EXPECT_EQ(list.GetEvent(7)->note_index, 62);
    EXPECT_EQ(list.AddEvent(PhraseNoteEvent(50, 1, 70, 1)), 3) << "appended in no order";
    // RemoveEvent ignores an index out of range where GetEvent clamps it. With clamping, these two
    // calls would delete the last and the first event.
    list.RemoveEvent(4);
    list.RemoveEvent(-1);
    EXPECT_EQ(list.CountEvents(), 4);
    list.RemoveEvent(1);
    EXPECT_EQ(timesOf(list), (Times{{0, 10, 60}, {200, 10, 62}, {50, 1, 70}}));

    // Clear gives the storage back and drops the events, but keeps the length of the list.
    list.Clear();
    EXPECT_EQ(list.CountEvents(), 0);
    EXPECT_EQ(list.events.Capacity(), 0);
    EXPECT_EQ(list.GetEvent(0), nullptr) << "no freed slot is handed out";
    EXPECT_EQ(list.len, 1024);
    // A negative length leaves the current one in place; 512 replaces it.
    list.Reset(-1);
    EXPECT_EQ(list.len, 1024);
    list.Reset(512);
    EXPECT_EQ(list.len, 512);
}

TEST(PhraseNoteList, CopiesAreDeep)
{
    PhraseNoteList list = makeList(2048, {{0, 256, 60}, {256, 256, 62}});
    // Both kinds of curves are attached because copying treats them differently: the set is
    // cloned, the expression curve is not taken along.
    list.events[1].curves = std::make_unique<MIDICCCurveSet>();
    list.events[1].curves->AddCurve(1, 1, false, -1)->InsertPoint(0, 0.5f, 1.0f, 0, false);
    list.events[0].MakeExpressionCurve(0);

    PhraseNoteList copy(list);
    // The assignment goes to a list that already exists, so copy constructor and assignment
    // operator are both checked against the same source.
    PhraseNoteList assigned;
    assigned = list;
    for (const PhraseNoteList* other : {&copy, &assigned}) {
        EXPECT_EQ(other->len, 2048);
        EXPECT_EQ(timesOf(*other), timesOf(list));
        ASSERT_NE(other->events[1].curves, nullptr);
        // Another address proves that the copy has its own set. Each event owns its set through a
        // unique_ptr, so a shared one would be freed twice.
        EXPECT_NE(other->events[1].curves.get(), list.events[1].curves.get());
        // The points of an expression curve refer back to their event through noteEvent, and the
        // copied event starts without such a curve.
        EXPECT_EQ(other->events[0].expression_curve, nullptr);
    }
}

TEST(PhraseNoteList, SortedInsertion)
{
    // `index` is the expected answer of InsertSorted, the place where the event ended up. The
    // inserted event has note 64, which no event in `before` uses, so it can be told apart in
    // `after`.
    struct Case {
        const char* name;
        Times before;
        int32 start;
        int32 length;
        bool replace;
        int32 index;
        Times after;
    };
    // A new event goes behind those with an equal start. With replace it overwrites a live event
    // with the same start, or cuts one still sounding: 0..512 becomes 0..256 for an insertion at
    // 256. A run of deleted events directly before the insertion place is reused from its first
    // slot, whatever starts the deleted events hold; one followed by an earlier live event is not.
    const std::vector<Case> cases = {
        {"into an empty list", {}, 100, 50, false, 0, {{100, 50, 64}}},
        {"after equal starts", {{0, 10, 60}, {100, 10, 61}, {100, 10, 62}, {200, 10, 63}}, 100, 5, false, 3,
            {{0, 10, 60}, {100, 10, 61}, {100, 10, 62}, {100, 5, 64}, {200, 10, 63}}},
        {"before every event", {{100, 10, 60}}, 50, 5, false, 0, {{50, 5, 64}, {100, 10, 60}}},
        {"at the end", {{0, 10, 60}, {100, 10, 61}}, 300, 5, false, 2, {{0, 10, 60}, {100, 10, 61}, {300, 5, 64}}},
        {"without replace nothing is cut", {{0, 512, 60}}, 256, 5, false, 1, {{0, 512, 60}, {256, 5, 64}}},
        {"replace overwrites the event with its start", {{0, 256, 60}, {256, 256, 61}}, 256, 64, true, 1,
            {{0, 256, 60}, {256, 64, 64}}},
        {"replace overwrites inside the list", {{0, 256, 60}, {256, 256, 61}, {512, 8, 62}}, 256, 64, true, 1,
            {{0, 256, 60}, {256, 64, 64}, {512, 8, 62}}},
        {"replace cuts the event sounding at the end", {{0, 512, 60}}, 256, 5, true, 1, {{0, 256, 60}, {256, 5, 64}}},
        {"replace cuts the event sounding inside", {{0, 500, 60}, {600, 10, 61}}, 300, 5, true, 1,
            {{0, 300, 60}, {300, 5, 64}, {600, 10, 61}}},
        {"replace leaves an event ending there", {{0, 256, 60}}, 256, 5, true, 1, {{0, 256, 60}, {256, 5, 64}}},
        {"a deleted run is reused", {{0, 10, 60}, {50, 0, kDeleted}, {60, 0, kDeleted}, {500, 10, 61}}, 100, 5, false,
            1, {{0, 10, 60}, {100, 5, 64}, {60, 0, kDeleted}, {500, 10, 61}}},
        {"a deleted run at the end is reused", {{0, 300, 60}, {5, 0, kDeleted}}, 200, 5, true, 1,
            {{0, 200, 60}, {200, 5, 64}}},
        {"a reused run with replace overwrites the event before", {{100, 300, 60}, {5, 0, kDeleted}, {500, 1, 61}},
            100, 7, true, 0, {{100, 7, 64}, {5, 0, kDeleted}, {500, 1, 61}}},
        {"deleted events before a live one are not reused", {{10, 0, kDeleted}, {20, 5, 60}}, 100, 5, false, 2,
            {{10, 0, kDeleted}, {20, 5, 60}, {100, 5, 64}}},
        {"a deleted run at the start is reused", {{999, 0, kDeleted}, {500, 5, 60}}, 100, 5, false, 0,
            {{100, 5, 64}, {500, 5, 60}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = makeList(1024, c.before);
        // Read before the insertion, since it is compared with the capacity afterwards.
        const int32 capacity = list.events.Capacity();
        const int32 index = list.InsertSorted(PhraseNoteEvent(c.start, c.length, 64, 100), c.replace);
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(timesOf(list), c.after) << c.name;
        // An unchanged count means that a slot was overwritten or reused, which must not touch the
        // storage. When the count grows, the capacity may change.
        if (c.after.size() == c.before.size()) {
            EXPECT_EQ(list.events.Capacity(), capacity) << c.name;
        }
    }
}

TEST(PhraseNoteList, InsertingCutsSameNotes)
{
    // `index` is -1 when the insertion is refused, and the list must then be unchanged. `minimum`
    // is the shortest length a same note may be cut down to.
    struct Case {
        const char* name;
        Times before;
        int32 start;
        int32 length;
        int32 minimum;
        int32 index;
        Times after;
    };
    // Starting at 300 would leave 44 of the note at 256, below the minimum of 64, so nothing is
    // inserted. Starting at 256 would leave 0, below 1. The new event is shortened as well: from
    // 256 it reaches the same note at 600, so 344 remain of 512. A note ending exactly at the
    // start isn't cut, so its length of 256 passes despite a minimum of 300.
    const std::vector<Case> cases = {
        {"a same note at the same tick", {{256, 256, 64}}, 256, 100, 1, -1, {{256, 256, 64}}},
        {"a same note sounding too short", {{256, 256, 64}}, 300, 100, 64, -1, {{256, 256, 64}}},
        {"the one sounding ends at the start", {{0, 512, 64}}, 256, 512, 16, 1, {{0, 256, 64}, {256, 512, 64}}},
        {"the new one ends where the next begins", {{600, 100, 64}}, 256, 512, 16, 0, {{256, 344, 64}, {600, 100, 64}}},
        {"both", {{0, 512, 64}, {600, 100, 64}}, 256, 512, 16, 1, {{0, 256, 64}, {256, 344, 64}, {600, 100, 64}}},
        {"other notes are not cut", {{0, 512, 60}, {600, 100, 61}}, 256, 512, 16, 1,
            {{0, 512, 60}, {256, 512, 64}, {600, 100, 61}}},
        {"a same note ending at the start is left", {{0, 256, 64}}, 256, 100, 300, 1, {{0, 256, 64}, {256, 100, 64}}},
        {"a same note starting at the end is left", {{356, 10, 64}}, 256, 100, 1, 0, {{256, 100, 64}, {356, 10, 64}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = makeList(1024, c.before);
        EXPECT_EQ(list.InsertCuttingSameNote(PhraseNoteEvent(c.start, c.length, 64, 100), c.minimum), c.index)
            << c.name;
        EXPECT_EQ(timesOf(list), c.after) << c.name;
    }
}

TEST(PhraseNoteList, PastesSelectWhatTheyInsert)
{
    // The selected first event shows whether a paste drops the old selection, and the deleted last
    // one offers a slot for reuse. Every paste below works on its own copy, so they all start from
    // this state.
    PhraseNoteList list = makeList(1024, {{0, 100, 60}, {500, 100, 61}, {50, 0, kDeleted}});
    list.events[0].flags |= NOTE_SELECTED;
    const PhraseNoteList source = makeList(4096, {{0, 10, 70}, {512, 10, 71}, {800, 10, 72}, {100, 10, 73}});

    PhraseNoteList pasted(list);
    pasted.PasteEvents(source, 300);
    // 800 + 300 passes the length: the pasting stops there, so the event at 100 never comes.
    EXPECT_EQ(timesOf(pasted), (Times{{0, 100, 60}, {300, 10, 70}, {500, 100, 61}, {812, 10, 71}}))
        << "the deleted event's slot at the end took the second one";
    // PasteEvents drops the old selection and marks what it inserted, so the pasted events can be
    // edited at once.
    EXPECT_EQ(selection(pasted), (std::vector<bool>{false, true, false, true}));

    PhraseNoteList shifted(list);
    // The last argument is the end the shifted starts must not pass: 0 + 300 and 512 + 300 fit
    // under 1000, 800 + 300 stops the insertion.
    shifted.InsertShiftedEvents(source.events, 300, 1000);
    EXPECT_EQ(timesOf(shifted), (Times{{0, 100, 60}, {300, 10, 70}, {500, 100, 61}, {812, 10, 71}}));
    EXPECT_EQ(selection(shifted), (std::vector<bool>{true, false, false, false})) << "the selection stays";

    PhraseNoteList array(list);
    // Takes a pointer and a count, and keeps the starts as they are. The event at 800 comes first
    // and takes the deleted slot at the end; the one at 100 is then sorted in before 500.
    array.PasteEventArray(source.events.Items() + 2, 2);
    EXPECT_EQ(timesOf(array), (Times{{0, 100, 60}, {100, 10, 73}, {500, 100, 61}, {800, 10, 72}}));
    EXPECT_EQ(selection(array), (std::vector<bool>{false, true, false, true}));

    // Unselecting leaves a deleted event deleted.
    PhraseNoteList withDeleted = makeList(1024, {{0, 0, kDeleted}, {10, 5, 60}});
    // The deleted event stands before a live one, so its slot isn't reused and it remains at index
    // 0 to be checked.
    withDeleted.PasteEventArray(source.events.Items() + 3, 1);
    EXPECT_EQ(withDeleted.events[0].flags, NOTE_DELETED);
}

TEST(PhraseNoteList, PastesFromTheListItself)
{
    // Enough events that pasting grows the storage under the source.
    Times times;
    // The starts run from 0 to 1990 in steps of 10, so copies shifted by 1 fall between the
    // originals.
    for (int32 i = 0; i < 200; ++i)
        times.emplace_back(i * 10, 5, 60 + i % 12);
    const int32 length = 4000;
    struct Case {
        const char* name;
        void (*paste)(PhraseNoteList&);
        int32 count;
        int32 secondStart;
    };
    // Shifted by 1 with an end of 1000, the events up to 990 + 1 fit and 1000 + 1 doesn't, so 100
    // copies join the 200 originals. PasteEventArray doesn't shift, so its first copy lands behind
    // the original at 0 and index 1 also starts at 0.
    const std::vector<Case> cases = {
        {"PasteEvents", [](PhraseNoteList& l) { l.PasteEvents(l, 1); }, 400, 1},
        {"InsertShiftedEvents", [](PhraseNoteList& l) { l.InsertShiftedEvents(l.events, 1, 4000); }, 400, 1},
        {"InsertShiftedEvents up to an end", [](PhraseNoteList& l) { l.InsertShiftedEvents(l.events, 1, 1000); },
            300, 1},
        {"PasteEventArray", [](PhraseNoteList& l) { l.PasteEventArray(l.events.Items(), l.CountEvents()); }, 400, 0},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = makeList(length, times);
        // With room for 400 events beforehand, the full pastes would never move the storage, and a
        // source pointer left dangling by a move would go unnoticed.
        ASSERT_LT(list.events.Capacity(), 400) << "the storage must grow under the source";
        c.paste(list);
        // The exact count also shows that a paste takes the events present at its start and
        // doesn't go on with its own copies.
        ASSERT_EQ(list.CountEvents(), c.count) << c.name;
        for (int32 i = 1; i < list.CountEvents(); ++i)
            ASSERT_LE(list.events[i - 1].start, list.events[i].start) << c.name << " " << i;
        EXPECT_EQ(list.events[1].start, c.secondStart) << c.name;
        EXPECT_EQ(list.events[1].note_index, 60) << c.name;
        // The last event is number 199 or its copy, with note 60 + 199 % 12 = 67.
        EXPECT_EQ(list.events[c.count - 1].note_index, 60 + 199 % 12) << c.name;
    }
}

TEST(PhraseNoteList, ConversionsWithNoteList)
{
    PhraseNoteList list(1536);
    struct Case {
        uint8 level;
        float velocity;
        uint32 flags;
        int32 noteFlags;
    };
    // Levels up to 127 are plain velocities, so 64 gives 64 / 127. Above that they are accent
    // codes: 255, 254 and 253 give 1, 100 / 127 and 76 / 127, and 200 gives the same as 254. In
    // the note flags, 1 stands for selected and 2 for locked. A deleted event isn't dropped but
    // becomes a note with both bits.
    const std::vector<Case> cases = {
        {255, 1.0f, NOTE_CHORD, 0},
        {254, 100 / 127.0f, NOTE_CHORD | NOTE_SELECTED, 1},
        {253, 76 / 127.0f, NOTE_SCALE | NOTE_LOCKED, 2},
        {64, 64 / 127.0f, NOTE_CHORD | NOTE_FROM_TOP | NOTE_SELECTED | NOTE_LOCKED, 3},
        {200, 100 / 127.0f, NOTE_DELETED, 3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        PhraseNoteEvent event;
        // Index, semitones and octave get different values, so fields that were mixed up in the
        // conversion would show.
        event.Init(int32(i) * 256, 128, -2, 1, 3, -1);
        event.level = cases[i].level;
        event.flags = cases[i].flags;
        list.AddEvent(event);
    }
    const NoteList notes = list.ToNoteList();
    EXPECT_EQ(notes.length, 1536);
    ASSERT_EQ(notes.CountNotes(), int32(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const NoteList::Note& note = notes.NoteAt(int32(i));
        EXPECT_EQ(note.pos, int32(i) * 256);
        EXPECT_EQ(note.len, 128);
        EXPECT_EQ(note.note, -2);
        EXPECT_EQ(note.semi, 3);
        EXPECT_EQ(note.octave, -1);
        EXPECT_FLOAT_EQ(note.velo, cases[i].velocity) << int(cases[i].level);
        // The id of a note is the index of its event.
        EXPECT_EQ(note.id, int32(i));
        EXPECT_EQ(note.flags, cases[i].noteFlags) << i;
    }

    NoteList source(768);
    for (const auto& [pos, len, value, velo, flags] : std::vector<std::tuple<int32, int32, int32, float, int32>>{
             {0, 100, 60, 1.0f, 0}, {100, 50, 64, 0.5f, 1}, {200, 25, 67, 0.999f, 2}, {300, 5, 300, 1.5f, 3},
             {400, 5, 48, -0.5f, 0}}) {
        NoteList::Note note;
        note.pos = pos;
        note.len = len;
        note.note = value;
        note.velo = velo;
        note.flags = flags;
        source.AddNote(note);
    }
    // The list still holds the five events and the length 1536 from the first half. Five events
    // and 768 afterwards show that the conversion replaces both instead of adding to them.
    list.FromNoteList(source);
    EXPECT_EQ(list.len, 768);
    ASSERT_EQ(list.CountEvents(), 5);
    // Each event gets the same base word; note flag 1 adds NOTE_SELECTED and 2 adds NOTE_LOCKED,
    // the reverse of ToNoteList.
    const std::vector<uint32> flags = {0xC000, 0xC000 | NOTE_SELECTED, 0xC000 | NOTE_LOCKED,
        0xC000 | NOTE_SELECTED | NOTE_LOCKED, 0xC000};
    // Velocities outside 0..1 stay velocities: 128 and above would be accent codes.
    const std::vector<uint8> levels = {127, 63, 126, 127, 0};
    for (int32 i = 0; i < 5; ++i) {
        const PhraseNoteEvent& event = list.events[i];
        EXPECT_EQ(event.start, source.NoteAt(i).pos);
        EXPECT_EQ(event.length, source.NoteAt(i).len);
        EXPECT_EQ(event.note_rendered, source.NoteAt(i).note);
        EXPECT_EQ(event.note_source, source.NoteAt(i).note);
        EXPECT_EQ(event.flags, flags[i]) << i;
        EXPECT_EQ(event.level, levels[i]) << i;
    }
    // note_index is a signed byte and keeps only the low eight bits, 300 - 256 = 44, while
    // note_rendered and note_source hold the full 300.
    EXPECT_EQ(list.events[3].note_index, int8(300 & 0xFF));
}

TEST(PhraseNoteList, FoldOctavesMovesOffsetsIntoTheIndex)
{
    Scale major;
    major.SetMajor();
    BasicChord triad("tmp");
    struct Case {
        const char* name;
        uint32 flags;
        int32 index, steps, octave;
        bool withScale, withChord;
        int32 newIndex, newSteps, newOctave;
    };
    // An octave is worth 7 scale notes, 12 semitones or the 3 notes of the triad. A scale note
    // folds its steps too: 2 + 1 + 7 = 10. Absolute and chord notes keep theirs: 60 + 12 = 72, and
    // 1 + 2 * 3 = 7. The absolute bit wins over the chord bit. Without the scale or chord a note
    // needs, it is left alone, as a bass note is. 120 + 12 = 132 wraps to -124 in the signed byte.
    const std::vector<Case> cases = {
        {"scale note", NOTE_SCALE, 2, 1, 1, true, true, 10, 0, 0},
        {"scale note down", NOTE_SCALE, 0, -1, -1, true, false, -8, 0, 0},
        {"scale note without a scale", NOTE_SCALE, 2, 1, 1, false, true, 2, 1, 1},
        {"absolute note", NOTE_ABSOLUTE, 60, 2, 1, false, false, 72, 2, 0},
        {"absolute before chord", NOTE_ABSOLUTE | NOTE_CHORD, 60, 0, -2, true, true, 36, 0, 0},
        {"chord note", NOTE_CHORD, 1, 1, 2, false, true, 7, 1, 0},
        {"chord note without a chord", NOTE_CHORD, 1, 1, 2, true, false, 1, 1, 2},
        {"bass", NOTE_BASS, 0, 0, 1, true, true, 0, 0, 1},
        {"wraps as a byte", NOTE_ABSOLUTE, 120, 0, 1, false, false, -124, 0, 0},
    };
    for (const Case& c : cases) {
        TArray<PhraseNoteEvent> events;
        PhraseNoteEvent event;
        event.flags = c.flags;
        event.note_index = int8(c.index);
        event.steps = int8(c.steps);
        event.oct = int8(c.octave);
        events.Add(event);
        // A null scale or chord means that none is known; notes depending on it must then keep
        // their octave, or the offset would be lost.
        FoldOctaves(events, c.withScale ? &major : nullptr, c.withChord ? &triad : nullptr);
        EXPECT_EQ(events[0].note_index, c.newIndex) << c.name;
        EXPECT_EQ(events[0].steps, c.newSteps) << c.name;
        EXPECT_EQ(events[0].oct, c.newOctave) << c.name;
    }
}

TEST(PhraseNoteList, Dumps)
{
    // Times are dumped in units of 256: start 384 reads 1.500, offset -32 reads -0.125. The level
    // is shown as a signed byte, so 254 reads -2.
    PhraseNoteList list(0x600);
    PhraseNoteEvent absolute(384, 128, 62, 254);
    // With both bits set the dump names the event ABS, so the absolute bit is looked at before the
    // chord bit.
    absolute.flags |= NOTE_CHORD;
    absolute.offset = -32;
    absolute.expr = 0.5f;
    absolute.note_rendered = 62;
    absolute.steps = -1;
    absolute.semi = 2;
    absolute.oct = 1;
    absolute.note_class = 1;
    list.AddEvent(absolute);
    PhraseNoteEvent chord;
    // With six arguments Init makes a chord note, with the five used for `scale` below a scale
    // note, as the flags 0x1 and 0x2 in the dump show.
    chord.Init(0, 256, 1, 0, 0, 0);
    chord.note_class = 2;
    list.AddEvent(chord);
    PhraseNoteEvent scale;
    scale.Init(0, 256, 1, 0, 0);
    // No note class has the number 7, so the dump says "error" instead of a name.
    scale.note_class = 7;
    list.AddEvent(scale);
    PhraseNoteEvent bass;
    bass.flags = NOTE_BASS;
    list.AddEvent(bass);
    list.AddEvent(PhraseNoteEvent());

    const std::string dump = list.Dump().String();
    char head[64];
    // The text of %p depends on the platform, so the expected head is formatted with the address
    // of this list and compared apart from the fixed rest.
    std::snprintf(head, sizeof head, "PhraseNoteList(%p) : len=0x600, 5 events:\n", static_cast<void*>(&list));
    EXPECT_EQ(dump.substr(0, std::strlen(head)), head);
    // The escaped question marks in the last event keep the compiler from reading two of them and
    // the closing parenthesis as a trigraph.
    EXPECT_EQ(dump.substr(std::strlen(head)),
        "    [0]: PhraseNoteEvent start=1.500 (-0.125)  length=0.500  expr=0.500 (level=-2)  flags=0x4011 (ABS)  "
        "note_rendered=62  note_index=62 (-1 steps, +2 semi, +1 oct)  note_class=scale note\n"
        "    [1]: PhraseNoteEvent start=0.000 (+0.000)  length=1.000  expr=1.000 (level=-1)  flags=0x1 (CHD+)  "
        "note_rendered=0  note_index=1 (+0 steps, +0 semi, +0 oct)  note_class=chord note\n"
        "    [2]: PhraseNoteEvent start=0.000 (+0.000)  length=1.000  expr=1.000 (level=-1)  flags=0x2 (SCL+)  "
        "note_rendered=0  note_index=1 (+0 steps, +0 semi, +0 oct)  note_class=error\n"
        "    [3]: PhraseNoteEvent start=0.000 (+0.000)  length=0.000  expr=1.000 (level=-1)  flags=0x80 (BASS+)  "
        "note_rendered=0  note_index=0 (+0 steps, +0 semi, +0 oct)  note_class=out-of-scale note\n"
        "    [4]: PhraseNoteEvent start=0.000 (+0.000)  length=0.000  expr=1.000 (level=-1)  flags=0x0 (?\?\?)  "
        "note_rendered=0  note_index=0 (+0 steps, +0 semi, +0 oct)  note_class=out-of-scale note\n");

    // A length of 0 is reported only while there are events. Clear keeps the length at 0, so the
    // second dump differs in having no events.
    list.len = 0;
    EXPECT_NE(std::string(list.Dump().String()).find(
                  " : len=0x0, 5 events:\n!!! LENGTH IS 0 !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n    [0]: "),
        std::string::npos);
    list.Clear();
    EXPECT_EQ(std::string(list.Dump().String()).find("!!!"), std::string::npos) << "an empty list has no warning";
}

TEST(PhraseNoteList, GrowingKeepsEveryEventsCurves)
{
    PhraseNoteList list(300 * 64);
    // Plain pointers to the curves, which the events go on owning. They are kept to show that
    // moving an event hands over the very same objects; cloned or dropped curves would fail the
    // comparison.
    std::vector<MIDICCCurve*> expressions;
    std::vector<MIDICCCurveSet*> sets;
    for (int32 i = 0; i < 300; ++i) {
        const int32 index = list.AddEvent(PhraseNoteEvent(i * 64, 64, 60, i % 128));
        // This reference holds only until the next AddEvent, which may move the storage, so the
        // event is finished within this pass.
        PhraseNoteEvent& event = list.events[index];
        expressions.push_back(event.MakeExpressionCurve(uint8(i)));
        event.curves = std::make_unique<MIDICCCurveSet>();
        event.curves->AddCurve(1, 1, false, -1)->InsertPoint(i, 0.5f, 1.0f, 0, false);
        sets.push_back(event.curves.get());
    }
    // Without growth the events would have stayed in place and the checks below would prove
    // little.
    ASSERT_GT(list.events.Capacity(), PhraseNoteList::kGrowthStep) << "the storage grew";
    // An insertion at the front moves every event once more.
    list.InsertSorted(PhraseNoteEvent(-64, 64, 50, 1), false);
    ASSERT_EQ(list.CountEvents(), 301);
    for (int32 i = 0; i < 300; ++i) {
        // The event inserted at the front shifted the others up by one, so number i now stands at
        // i + 1.
        const PhraseNoteEvent& event = list.events[i + 1];
        ASSERT_EQ(event.expression_curve.get(), expressions[i]) << i;
        ASSERT_EQ(event.curves.get(), sets[i]) << i;
        // The flags hold only a byte, so from 256 on the number wraps: event 299 carries 43.
        EXPECT_EQ(event.expression_curve->flags, uint8(i));
        // The point holds the address of its event, so each move has to renew it; otherwise it
        // would point to the old slot.
        EXPECT_EQ(event.expression_curve->points[0].noteEvent, &event) << "the tie follows the event";
        // The first point carries the level as a fraction of 127; event 200 has level 200 % 128 =
        // 72 and so 72 / 127.
        EXPECT_FLOAT_EQ(event.expression_curve->points[0].value, float(i % 128) / 127.0f);
    }
    // Removing moves the later events down with their curves.
    list.RemoveEvent(0);
    // Event 0 is the first of the loop again, now at another address, with its own curve and a
    // renewed tie.
    EXPECT_EQ(list.events[0].expression_curve.get(), expressions[0]);
    EXPECT_EQ(list.events[0].expression_curve->points[0].noteEvent, &list.events[0]);
}

} // namespace
