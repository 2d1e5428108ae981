// PhraseNoteList's cutting, clearing, time spans, scaling, rotation, span fitting, repetition
// and Fit, one table per operation, with zero and negative periods and lengths.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"

namespace {

// One operation over a list and the events and length it leaves.
struct FitCase {
    const char* name;
    int32 length;
    // Start, length and note. An event written without a note appears as 60 in the expected times.
    std::vector<TestEvent> before;
    std::function<void(PhraseNoteList&)> operation;
    EventTimes after;
    // A negative value stands for a length that the operation must leave as it was.
    int32 lengthAfter = -1;
};

// Checks events in list order and then the list's length, so an operation that reorders its events
// must say so in its table.
void runFitCases(const std::vector<FitCase>& cases)
{
    for (const FitCase& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.before);
        c.operation(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
        EXPECT_EQ(list.len, c.lengthAfter < 0 ? c.length : c.lengthAfter) << c.name;
    }
}

// Boundaries count as follows. TruncateAt(500) drops a note starting at 500 and cuts 480 + 100 to
// a length of 20. ClipBeforeZero drops a note ending exactly at 0, while one from -100 with length
// 300 becomes 0 with length 200. A length of 0 is not negative and stays. The remaining events
// keep their order, even where 480 stands before 200.
TEST(PhraseNoteListFit, RemovingAndTruncating)
{
    runFitCases({
        {"RemoveEventsAt takes every event at the position", 1024, {{0, 10}, {480, 10}, {480, 20, 62}, {960, 10}},
            [](PhraseNoteList& l) { l.RemoveEventsAt(480); }, {{0, 10, 60}, {960, 10, 60}}},
        {"RemoveFrom takes the position and after", 1024, {{-10, 10}, {479, 10}, {480, 10}, {960, 10}},
            [](PhraseNoteList& l) { l.RemoveFrom(480); }, {{-10, 10, 60}, {479, 10, 60}}},
        {"TruncateAt cuts notes across it and drops later ones and non-notes", 1024,
            {{0, 600}, {480, 100}, {500, 10}, {700, 5}, {100, 50, -1000}, {200, 10}},
            [](PhraseNoteList& l) { l.TruncateAt(500); }, {{0, 500, 60}, {480, 20, 60}, {200, 10, 60}}},
        {"ClipBeforeZero", 1024, {{-100, 50}, {-100, 100}, {-100, 300}, {10, 10}, {20, 10, 200}},
            [](PhraseNoteList& l) { l.ClipBeforeZero(); }, {{0, 200, 60}, {10, 10, 60}}},
        {"RemoveNegativeLengths", 1024, {{0, -1}, {10, 0}, {20, 5}},
            [](PhraseNoteList& l) { l.RemoveNegativeLengths(); }, {{10, 0, 60}, {20, 5, 60}}},
    });
}

// The two switches are keeping tails and dropping partial notes, in that order. When partial notes
// are dropped, the tail switch makes no difference.
TEST(PhraseNoteListFit, ClearSpan)
{
    // Around the span [480, 960): before it, ending at its start, across it, into it, inside
    // it, out of it, and from its end.
    const std::vector<TestEvent> around = {
        {0, 100}, {380, 100, 61}, {0, 1920, 62}, {400, 200, 63}, {500, 100, 64}, {600, 600, 65}, {960, 100, 66}};
    // Keeping tails, note 65 runs from 600 to 1200 and keeps 960 to 1200, a length of 240. Note 62
    // is split: its head stays in place with length 480, and its tail of 960 becomes a second
    // event behind the others that start at 960. Note 61 ends exactly at 480 and so does not touch
    // the span.
    runFitCases({
        {"a note across the span is split in two", 1920, {{0, 1920}},
            [](PhraseNoteList& l) { l.ClearSpan(480, 480, true, false); }, {{0, 480, 60}, {960, 960, 60}}},
        {"keeping tails (the tail goes in start order)", 1920, around,
            [](PhraseNoteList& l) { l.ClearSpan(480, 480, true, false); },
            {{0, 100, 60}, {380, 100, 61}, {0, 480, 62}, {400, 80, 63}, {960, 240, 65}, {960, 100, 66},
                {960, 960, 62}}},
        {"without tails", 1920, around, [](PhraseNoteList& l) { l.ClearSpan(480, 480, false, false); },
            {{0, 100, 60}, {380, 100, 61}, {0, 480, 62}, {400, 80, 63}, {960, 100, 66}}},
        {"dropping partial notes takes every note touching the span", 1920, around,
            [](PhraseNoteList& l) { l.ClearSpan(480, 480, true, true); },
            {{0, 100, 60}, {380, 100, 61}, {960, 100, 66}}},
        {"dropping partial notes without tails", 1920, around,
            [](PhraseNoteList& l) { l.ClearSpan(480, 480, false, true); },
            {{0, 100, 60}, {380, 100, 61}, {960, 100, 66}}},
        {"an empty span clears nothing", 1920, around, [](PhraseNoteList& l) { l.ClearSpan(480, 0, true, false); },
            TimesOf(MakePhraseList(1920, around))},
        {"a negative span clears nothing", 1920, around,
            [](PhraseNoteList& l) { l.ClearSpan(960, -480, true, false); }, TimesOf(MakePhraseList(1920, around))},
        {"an event that is no note goes too", 1920, {{0, 10, -1000}, {0, 1920}},
            [](PhraseNoteList& l) { l.ClearSpan(480, 480, false, false); }, {{0, 480, 60}}},
    });
}

// An event's grid position is its start minus its offset, and it is this position, not the start,
// that may not lie before 0.
TEST(PhraseNoteListFit, ClipToLength)
{
    struct Case {
        const char* name;
        int32 length;
        bool dropLeading;
        std::vector<TestEvent> before;
        int32 offset;  // of the first event
        EventTimes after;
        bool changed;
    };
    // Start 10 with offset 20 has grid position -10. Moving the start to 20 brings that to 0, and
    // the length falls to 90 so that the end stays at 110. That end is not checked against a
    // length of 50. With a length of 5 and an offset of 10, the same move leaves -5, and the note
    // goes.
    const std::vector<Case> cases = {
        {"a grid position before 0 is cut to 0", 1000, false, {{10, 100}}, 20, {{20, 90, 60}}, true},
        {"or dropped", 1000, true, {{10, 100}}, 20, {}, true},
        {"the end of a note cut to 0 is not checked", 50, false, {{10, 100}}, 20, {{20, 90, 60}}, true},
        {"a note left without length goes", 1000, false, {{0, 5}}, 10, {}, true},
        {"notes past the length are cut or go", 1000, false, {{900, 200}, {1000, 10}, {0, 1000}}, 0,
            {{900, 100, 60}, {0, 1000, 60}}, true},
        {"nothing to do", 1000, false, {{0, 1000}, {999, 1}}, 0, {{0, 1000, 60}, {999, 1, 60}}, false},
        {"a length of 0 is the list's", 0, false, {{0, 600}, {512, 10}}, 0, {{0, 512, 60}}, true},
        {"a negative length is the list's", -5, false, {{0, 600}}, 0, {{0, 512, 60}}, true},
    };
    for (const Case& c : cases) {
        // The list itself is 512 long, so cases clipping to 1000 show that a positive argument
        // takes precedence over the list's own length.
        PhraseNoteList list = MakePhraseList(512, c.before);
        // Just the first event gets the offset, so a case needs at least one event. The others
        // keep the offset the helper gave them.
        list.events[0].offset = c.offset;
        EXPECT_EQ(list.ClipToLength(c.length, c.dropLeading), c.changed) << c.name;
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }

    // CutToLength clips, then repeats the kept part up to the list's length.
    runFitCases({
        {"CutToLength", 1920, {{0, 100}, {900, 120}, {960, 10}, {1500, 10}},
            [](PhraseNoteList& l) { l.CutToLength(960); },
            {{0, 100, 60}, {900, 60, 60}, {960, 100, 60}, {1860, 60, 60}}},
    });
}

// The list's length stays 1920, so whatever the gap pushes beyond it is cut or removed.
TEST(PhraseNoteListFit, InsertTime)
{
    // The gap of 240 opens at 480 in a 1920-tick list: an event before it, one ending at it,
    // two across it (one growing past the length), one at it, one after it, one moved past the
    // length and one moved to end past it.
    const std::vector<TestEvent> events = {{0, 100, 60}, {380, 100, 61}, {400, 200, 62}, {300, 1550, 63},
        {480, 100, 64}, {960, 100, 65}, {1800, 100, 66}, {1600, 200, 67}};
    struct Case {
        // Decides whether a note starting exactly at 480 moves to 720 or stays and counts as lying
        // across the gap. It also decides whether a note ending exactly at 480 grows.
        bool includePosition;
        bool keepLengths;
        EventTimes after;
    };
    // Without kept lengths, a note across the gap grows by 240: 400 + 200 becomes a length of 440,
    // while 300 + 1550 stops at 1620 because 1920 is the end. The note from 1800 would start at
    // 2040 and goes. The one from 1600 moves to 1840 and is cut to 80 in all four cases, so
    // keeping lengths does not exempt a moved note from the limit.
    const std::vector<Case> cases = {
        {true, false,
            {{0, 100, 60}, {380, 340, 61}, {400, 440, 62}, {300, 1620, 63}, {720, 100, 64}, {1200, 100, 65},
                {1840, 80, 67}}},
        {true, true,
            {{0, 100, 60}, {380, 100, 61}, {400, 200, 62}, {300, 1550, 63}, {720, 100, 64}, {1200, 100, 65},
                {1840, 80, 67}}},
        {false, false,
            {{0, 100, 60}, {380, 100, 61}, {400, 440, 62}, {300, 1620, 63}, {480, 340, 64}, {1200, 100, 65},
                {1840, 80, 67}}},
        {false, true,
            {{0, 100, 60}, {380, 100, 61}, {400, 200, 62}, {300, 1550, 63}, {480, 100, 64}, {1200, 100, 65},
                {1840, 80, 67}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, events);
        list.InsertTime(480, 240, c.includePosition, c.keepLengths);
        EXPECT_EQ(TimesOf(list), c.after) << "include " << c.includePosition << ", keep " << c.keepLengths;
        EXPECT_EQ(list.len, 1920);
    }
}

// Each end inside the span falls back to 480 and each later time moves down by 240, so the note
// from 400 to 800 ends at 560 with a length of 160.
TEST(PhraseNoteListFit, RemoveTime)
{
    // The span [480, 720) closes: an event before it, one ending at its start, one across it,
    // one ending inside it, one inside it, one starting inside and ending after it, one at its
    // end and one after it.
    const std::vector<TestEvent> events = {{0, 100, 60}, {380, 100, 61}, {400, 400, 62}, {400, 200, 63},
        {500, 100, 64}, {600, 300, 65}, {720, 100, 66}, {960, 100, 67}};
    // Note 65 runs from 600 to 900. The 180 ticks after 720 survive and start at 480, where the
    // span closed. Note 64 lies wholly inside and is gone in both tables.
    const EventTimes withTail = {{0, 100, 60}, {380, 100, 61}, {400, 160, 62}, {400, 80, 63}, {480, 180, 65},
        {480, 100, 66}, {720, 100, 67}};
    const EventTimes withoutTail = {
        {0, 100, 60}, {380, 100, 61}, {400, 160, 62}, {400, 80, 63}, {480, 100, 66}, {720, 100, 67}};
    struct Case {
        bool keepTails;
        bool dropInside;
        // A reference, so it has to name a table that outlives the cases. A braced list written in
        // its place would be a temporary that is gone before the loop reads it.
        const EventTimes& after;
    };
    // The tail is lost in one combination only: dropping asked for and keeping not. Keeping tails
    // overrides dropping.
    const std::vector<Case> cases = {
        {false, false, withTail}, {false, true, withoutTail}, {true, false, withTail}, {true, true, withTail}};
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, events);
        list.RemoveTime(480, 240, c.keepTails, c.dropInside);
        EXPECT_EQ(TimesOf(list), c.after) << "keep tails " << c.keepTails << ", drop inside " << c.dropInside;
    }
}

TEST(PhraseNoteListFit, ShiftScaleAndRotate)
{
    // ScaleTimes takes the old measure first and the new one second: 100 * 2 / 3 is 66, and 1023
    // halves to 511, both truncated. Start and length saturate separately, so 10000000 * 1000
    // stops at INT32_MAX while 100 becomes 100000. The argument of ScaleTimesTo is the length the
    // times were written for: from 1024 to the list's 512 takes 256 to 128.
    runFitCases({
        {"ShiftFrom an index", 1024, {{0, 10}, {100, 10}, {200, 10}}, [](PhraseNoteList& l) { l.ShiftFrom(1, 50); },
            {{0, 10, 60}, {150, 10, 60}, {250, 10, 60}}},
        {"ShiftFrom a negative index shifts all", 1024, {{0, 10}, {100, 10}},
            [](PhraseNoteList& l) { l.ShiftFrom(-3, -50); }, {{-50, 10, 60}, {50, 10, 60}}},
        {"ShiftFrom saturates", 1024, {{INT32_MAX - 5, 10}}, [](PhraseNoteList& l) { l.ShiftFrom(0, 50); },
            {{INT32_MAX, 10, 60}}},
        {"ScaleTimes(3, 2) truncates 66.67", 1024, {{100, 100}}, [](PhraseNoteList& l) { l.ScaleTimes(3, 2); },
            {{66, 66, 60}}},
        {"ScaleTimes halves", 1024, {{1023, 3}, {512, 512}}, [](PhraseNoteList& l) { l.ScaleTimes(1024, 512); },
            {{511, 1, 60}, {256, 256, 60}}},
        {"ScaleTimes from 0 does nothing", 1024, {{100, 100}}, [](PhraseNoteList& l) { l.ScaleTimes(0, 512); },
            {{100, 100, 60}}},
        {"ScaleTimes saturates", 1024, {{10000000, 100}}, [](PhraseNoteList& l) { l.ScaleTimes(1, 1000); },
            {{INT32_MAX, 100000, 60}}},
        {"Stretch is ScaleTimes", 1024, {{10, 11}}, [](PhraseNoteList& l) { l.Stretch(2, 1); }, {{5, 5, 60}}},
        {"ScaleTimesTo the list's length", 512, {{256, 256}}, [](PhraseNoteList& l) { l.ScaleTimesTo(1024); },
            {{128, 128, 60}}},
    });

    struct Case {
        const char* name;
        int32 amount;
        int32 length;
        int32 grid;
        std::vector<int32> starts;
        // Tells whether the starts had to be reordered, not whether they moved: 0 and 10 become
        // 256 and 266, and the result is false.
        bool result;
        std::vector<int32> after;
    };
    // The amount is rounded to the grid, and a grid of 0 leaves it as it is. The new starts agree
    // with (start + amount + 8 * length) % length. For 800 + 256 with length 1024 that gives 32,
    // and for 0 - 512 it gives 512. From -1050 - 1000 with length 100 the sum is still -1250, and
    // since a C++ remainder takes the sign of the dividend, the result is -50. With a length of
    // INT32_MAX the sum needs more than 32 bits.
    const std::vector<Case> cases = {
        {"an amount rounding to 0 changes nothing and does not sort", 10, 1024, 256, {500, 0}, false, {500, 0}},
        {"starts wrap past the length and are sorted", 256, 1024, 256, {0, 800, 900}, true, {32, 132, 256}},
        {"negative starts wrap from eight lengths down", -512, 1024, 256, {0, 256, 600}, true, {88, 512, 768}},
        {"a start below eight lengths stays negative", -1000, 100, 0, {0, -1050}, true, {-50, 0}},
        {"nothing to sort", 256, 1024, 256, {0, 10}, false, {256, 266}},
        {"a length of 0", 256, 0, 256, {500, 0}, false, {500, 0}},
        {"a negative length", 256, -1024, 256, {500, 0}, false, {500, 0}},
        {"the largest length", 256, INT32_MAX, 256, {0, INT32_MAX - 100}, true, {156, 256}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list(1024);
        for (int32 start : c.starts)
            list.AddEvent(PhraseNoteEvent(start, 10, 60, 100));
        EXPECT_EQ(list.RotateStarts(c.amount, c.length, c.grid), c.result) << c.name;
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : list.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.after) << c.name;
    }
}

// Both operations return how far the events were moved down, so adding the result to a new start
// gives the old one: 44 + 256 = 300.
TEST(PhraseNoteListFit, SpanFitting)
{
    struct Case {
        const char* name;
        std::vector<TestEvent> before;
        bool quarters;
        int32 moved;
        std::vector<int32> starts;
        int32 length;
    };
    // Quarters are 256 ticks. The earliest start, 300, rounds down to 256 and the latest end,
    // 1000, up to 1024, so the length becomes 768. Below 0 the rounding still goes down: -300
    // gives -512, and the end at -200 goes up to 0. Fitting to notes uses 300 and 1000 as they
    // are, hence 700. The earliest and latest are found without relying on order, and the events
    // are not sorted.
    const std::vector<Case> cases = {
        {"quarters", {{300, 100}, {500, 500}, {400, 50}}, true, 256, {44, 244, 144}, 768},
        {"quarters from before 0", {{-300, 100}}, true, -512, {212}, 512},
        {"quarters on the lines", {{256, 256}}, true, 256, {0}, 256},
        {"notes", {{300, 100}, {500, 500}, {400, 50}}, false, 300, {0, 200, 100}, 700},
        {"no events", {}, true, 0, {}, 999},
        {"no events, notes", {}, false, 0, {}, 999},
    };
    for (const Case& c : cases) {
        // No fitted length in the table is 999, so finding it afterwards means that the length was
        // not touched, as expected for an empty list.
        PhraseNoteList list = MakePhraseList(999, c.before);
        EXPECT_EQ(c.quarters ? list.FitSpanToQuarters() : list.FitSpanToNotes(), c.moved) << c.name;
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : list.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(list.len, c.length) << c.name;
    }
}

TEST(PhraseNoteListFit, RepeatOrCutAndFit)
{
    // Shared by the Fit cases, which capture it by reference. A draw from it in any of them would
    // show in the two checks after the table.
    rnd_context state{0x1234, 0x5678};
    // Copies follow in passes, one period apart: 480 gives 1440, and 0 gives 1920, cut to 80 by
    // the end at 2000. Order matters, because the first copy at or past the end stops the whole
    // run: with 480 listed before 0 and an end at 1200, the copy at 1440 ends it and 0 is never
    // copied to 960. In the 32-bit case a second copy would start at 2147483648, one more than an
    // int32 holds, so the position has to be compared before it is narrowed.
    runFitCases({
        {"repeats every period, the last copy cut at the end", 2000, {{0, 200}, {480, 200}},
            [](PhraseNoteList& l) { l.RepeatOrCut(960, 2000); },
            {{0, 200, 60}, {480, 200, 60}, {960, 200, 60}, {1440, 200, 60}, {1920, 80, 60}}},
        {"an end before the period cuts", 2000, {{0, 600}, {480, 100}, {700, 10}},
            [](PhraseNoteList& l) { l.RepeatOrCut(960, 500); }, {{0, 500, 60}, {480, 20, 60}}},
        {"a copy at or after the end stops every pass", 2000, {{480, 10}, {0, 10}},
            [](PhraseNoteList& l) { l.RepeatOrCut(960, 1200); }, {{480, 10, 60}, {0, 10, 60}}},
        {"an end equal to the period adds nothing", 2000, {{0, 1000}},
            [](PhraseNoteList& l) { l.RepeatOrCut(960, 960); }, {{0, 1000, 60}}},
        {"a period of 0 does nothing", 2000, {{0, 10}}, [](PhraseNoteList& l) { l.RepeatOrCut(0, 2000); },
            {{0, 10, 60}}},
        {"a negative period does nothing", 2000, {{0, 10}}, [](PhraseNoteList& l) { l.RepeatOrCut(-960, 2000); },
            {{0, 10, 60}}},
        {"copies near the 32-bit end", 2000, {{0, 10}},
            [](PhraseNoteList& l) { l.RepeatOrCut(INT32_MAX / 2 + 1, INT32_MAX); },
            {{0, 10, 60}, {INT32_MAX / 2 + 1, 10, 60}}},
        {"Fit(960, 1920) cuts to 960, then repeats", 1920, {{0, 100}, {900, 120}, {1000, 10}},
            [&](PhraseNoteList& l) { l.Fit(960, 1920, 0, 0, &state); },
            {{0, 100, 60}, {900, 60, 60}, {960, 100, 60}, {1860, 60, 60}}},
        {"Fit(1920, 960) cuts and removes", 960, {{0, 100}, {900, 120}, {960, 10}, {1500, 600}},
            [&](PhraseNoteList& l) { l.Fit(1920, 960, 0x01010101, 0x21, &state); }, {{0, 100, 60}, {900, 60, 60}}},
        {"Fit with a pattern but no codes repeats plainly", 1920, {{0, 300}},
            [&](PhraseNoteList& l) { l.Fit(960, 1920, 0, 0x21, &state); }, {{0, 300, 60}, {960, 300, 60}}},
        {"Fit from 0 does nothing", 1920, {{0, 3000}}, [&](PhraseNoteList& l) { l.Fit(0, 1920, 0, 0, &state); },
            {{0, 3000, 60}}},
        {"Fit from a negative length does nothing", 1920, {{0, 3000}},
            [&](PhraseNoteList& l) { l.Fit(-960, 1920, 0, 0, &state); }, {{0, 3000, 60}}},
    });
    EXPECT_EQ(state.s0, 0x1234u) << "Fit draws from a copy of the state";
    EXPECT_EQ(state.s1, 0x5678u);
}

} // namespace
