// PhraseNoteList's timing transforms as tables of cases: grid offsets and snapping up to
// quarters, quantising on every grid (the odd grids on both sides of a block boundary),
// scaling in every mode pair, swung pairs, the groove curve, beat spacing, misalignment and
// alignment, shifting by whole beats, reversing and mirroring.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "PhraseNoteListTestHelpers.h"

namespace {

constexpr uint32 kAbs = NOTE_ABSOLUTE;
// Both combinations keep NOTE_ABSOLUTE, so selecting or locking an event in a case adds a bit and
// drops none. Or-ing NOTE_LOCKED onto kSelected gives an event that is selected and locked at
// once.
constexpr uint32 kSelected = NOTE_ABSOLUTE | NOTE_SELECTED;
constexpr uint32 kLocked = NOTE_ABSOLUTE | NOTE_LOCKED;

// Start and offset of each event.
using StartsAndOffsets = std::vector<std::pair<int32, int32>>;

// The pairs come out in list order, so a comparison also fails when an edit leaves the right
// events in the wrong order.
StartsAndOffsets startsAndOffsetsOf(const PhraseNoteList& list)
{
    StartsAndOffsets out;
    for (const PhraseNoteEvent& event : list.events)
        out.emplace_back(event.start, event.offset);
    return out;
}

// Works on its own copy of the list and returns it, matching offsets to events by index. There
// must be no more offsets than events; with fewer, the remaining events keep the offset they had.
PhraseNoteList withOffsets(PhraseNoteList list, const std::vector<int32>& offsets)
{
    for (size_t i = 0; i < offsets.size(); ++i)
        list.events[int32(i)].offset = offsets[i];
    return list;
}

// SetOffsetsToGrid leaves the start alone and stores start minus grid line as the offset: 250 is 6
// ticks before 256 and gets -6, 270 is 14 after it and gets 14. 300 is 44 away, beyond the
// tolerance of 24, so its old offset of 9 is replaced by 0 and not kept.
TEST(PhraseNoteListTiming, GridOffsets)
{
    struct Case {
        const char* name;
        std::vector<int32> starts;
        std::vector<int32> offsetsBefore;
        // A callable per row lets one table drive different methods. For SnapStartsUpToQuarters
        // the tolerance is exclusive: 1000 is exactly 24 ticks short of 1024 and stays, while 1001
        // is 23 short and gets the offset -23.
        std::function<void(PhraseNoteList&)> edit;
        StartsAndOffsets after;
    };
    const std::vector<Case> cases = {
        {"offsets onto the nearer quarter within 24 ticks", {250, 270, 300}, {9, 9, 9},
            [](PhraseNoteList& l) { l.SetOffsetsToGrid(256, 24); }, {{250, -6}, {270, 14}, {300, 0}}},
        {"grid 0 and a negative tolerance are 256 and 24", {250, 270, 300}, {9, 9, 9},
            [](PhraseNoteList& l) { l.SetOffsetsToGrid(0, -1); }, {{250, -6}, {270, 14}, {300, 0}}},
        {"a tie takes the lower line", {128}, {0}, [](PhraseNoteList& l) { l.SetOffsetsToGrid(256, 200); },
            {{128, 128}}},
        {"a finer grid", {70, 100}, {0, 0}, [](PhraseNoteList& l) { l.SetOffsetsToGrid(64, 24); }, {{70, 6}, {100, 0}}},
        {"grid positions just ahead of a quarter move up to it", {1000, 1001, 1024, 1279}, {0, 0, 0, 5},
            [](PhraseNoteList& l) { l.SnapStartsUpToQuarters(24); }, {{1000, 0}, {1001, -23}, {1024, 0}, {1279, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<TestEvent> events;
        for (int32 start : c.starts)
            events.push_back({start, 10});
        // The offsets go in after the list is built, because a TestEvent here gives only start and
        // length.
        PhraseNoteList list = withOffsets(MakePhraseList(4096, events), c.offsetsBefore);
        c.edit(list);
        EXPECT_EQ(startsAndOffsetsOf(list), c.after) << c.name;
    }
}

TEST(PhraseNoteListTiming, QuantizeOnEveryGrid)
{
    struct Case {
        int32 index;
        // The share of the way to the line that the start travels. At 0.5 a start of 100 covers 14
        // of the 28 ticks to 128 and lands on 114.
        float strength;
        // Added to the start before the line is looked up and taken off again afterwards: 658 +
        // 100 is 758, which goes to 768, and 768 - 100 gives 668.
        int32 position;
        int32 start;
        int32 quantized;
    };
    // The odd grids (5 to 13) are laid from the start of their block of 3, 2, 1, 1, 3, 3, 4, 4
    // and 6 beats: 10 ticks after a boundary goes back to it, 10 ticks before it goes to the
    // block's own last line, which for most grids is short of the boundary.
    const std::vector<Case> cases = {
        {1, 0.5f, 0, 100, 114},
        {0, 1.0f, 0, 130, 256},
        {4, 1.0f, 0, 7, 0},
        {4, 1.0f, 0, 8, 16},
        {5, 1.0f, 0, 758, 768},
        {5, 1.0f, 0, 778, 768},
        {6, 1.0f, 0, 502, 510},
        {6, 1.0f, 0, 522, 512},
        {7, 1.0f, 0, 246, 255},
        {7, 1.0f, 0, 266, 256},
        {8, 1.0f, 0, 246, 252},
        {8, 1.0f, 0, 266, 256},
        {9, 1.0f, 0, 758, 768},
        {9, 1.0f, 0, 778, 768},
        {10, 1.0f, 0, 758, 765},
        {10, 1.0f, 0, 778, 768},
        {11, 1.0f, 0, 1014, 1020},
        {11, 1.0f, 0, 1034, 1024},
        {12, 1.0f, 0, 1014, 1022},
        {12, 1.0f, 0, 1034, 1024},
        {13, 1.0f, 0, 1526, 1533},
        {13, 1.0f, 0, 1546, 1536},
        // The block is found from start + position, the line taken back by the position.
        {5, 1.0f, 100, 658, 668},
        {6, 0.5f, 0, 502, 506},
        // Below 0 the start stops at 0.
        {0, 1.0f, 0, -200, 0},
        // Outside 0..13 nothing happens.
        {14, 1.0f, 0, 100, 100},
        {-1, 1.0f, 0, 100, 100},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(4096, {{c.start, 10}});
        list.Quantize(c.index, c.strength, c.position, false);
        EXPECT_EQ(list.events[0].start, c.quantized) << "index " << c.index << " from " << c.start;
    }

    PhraseNoteList selection = MakePhraseList(4096, {{100, 10, 60, kSelected}, {100, 10, 62}});
    // Both events start at 100, so only the selection decides which one moves. The moved event is
    // still expected first although it now starts later: quantising doesn't sort the list.
    selection.Quantize(1, 1.0f, 0, true);
    EXPECT_EQ(TimesOf(selection), (EventTimes{{128, 10, 60}, {100, 10, 62}}));
}

// Modes 2 and 3 multiply, -2 and -3 divide, and 1 and 5 leave a value as it is. Lengths are also
// held to at least 16 ticks: half of 20 becomes 16, not 10. The floor applies even when only the
// starts are scaled, so modes 2 and 1 raise the length 10 to 16, while modes 1 and 1 change
// nothing and leave it at 10.
TEST(PhraseNoteListTiming, ScaleTimingInEveryModePair)
{
    struct Case {
        int32 startMode;
        int32 lengthMode;
        EventTimes after;
    };
    // Events 3/20, 300/90 and 600/10 around the anchor 0.
    const std::vector<Case> cases = {
        {2, 2, {{6, 40, 60}, {600, 180, 62}, {1200, 20, 64}}},
        {3, 3, {{9, 60, 60}, {900, 270, 62}, {1800, 30, 64}}},
        {-2, -2, {{1, 16, 60}, {150, 45, 62}, {300, 16, 64}}},
        {-3, -3, {{1, 16, 60}, {100, 30, 62}, {200, 16, 64}}},
        {1, 2, {{3, 40, 60}, {300, 180, 62}, {600, 20, 64}}},
        {2, 1, {{6, 20, 60}, {600, 90, 62}, {1200, 16, 64}}},
        {-2, 3, {{1, 60, 60}, {150, 270, 62}, {300, 30, 64}}},
        {5, -2, {{3, 16, 60}, {300, 45, 62}, {600, 16, 64}}},
        {1, 1, {{3, 20, 60}, {300, 90, 62}, {600, 10, 64}}},
    };
    for (const Case& c : cases) {
        // The start 3 doesn't divide evenly by 2, which exposes the rounding (3 / 2 gives 1), and
        // the lengths 20 and 10 lie on either side of the 16 tick floor.
        PhraseNoteList list = MakePhraseList(4096, {{3, 20, 60}, {300, 90, 62}, {600, 10, 64}});
        list.ScaleTiming(c.startMode, c.lengthMode, false);
        EXPECT_EQ(TimesOf(list), c.after) << c.startMode << ", " << c.lengthMode;
    }

    // Selected events scale around the first selected start; the list is sorted again.
    PhraseNoteList selected = MakePhraseList(4096, {{100, 40, 60, kSelected}, {200, 40, 62, kSelected}, {150, 40, 64}});
    // The anchor is 100, so 200 moves to 100 + 2 * 100 = 300. That carries it past the unselected
    // event at 150, which is why the order changes.
    selected.ScaleTiming(2, 2, true);
    EXPECT_EQ(TimesOf(selected), (EventTimes{{100, 80, 60}, {150, 40, 64}, {300, 80, 62}}));
    // Halving rounds toward minus infinity, thirds toward zero.
    PhraseNoteList before = MakePhraseList(4096, {{100, 40, 60, kSelected}, {95, 40, 62, kSelected}});
    // The copy has to be taken before the halving below changes the first list. The anchor is the
    // first selected event in the list, 100, not the earliest one, 95. The distance of -5 halves
    // to -3, giving 97, and a third of it is -1, giving 99.
    PhraseNoteList thirds(before);
    before.ScaleTiming(-2, 1, true);
    EXPECT_EQ(TimesOf(before), (EventTimes{{97, 40, 62}, {100, 40, 60}}));
    thirds.ScaleTiming(-3, 1, true);
    EXPECT_EQ(TimesOf(thirds), (EventTimes{{99, 40, 62}, {100, 40, 60}}));
}

// A swing lengthens the first note of a pair and shortens the second by the same amount, so the
// pair still ends where it did: 128 + 128 becomes 192 + 64. Both notes must have the length that
// the kind expects, and the pair must start on the swing grid; eighths at 128 and 256 are left
// alone.
TEST(PhraseNoteListTiming, SwingPairs)
{
    struct Case {
        const char* name;
        // Sets the note length that is looked for and how far the second note moves. Kind 2 moves
        // it from 128 to 192, kind 4 from 256 to 448, and kind 7 takes half notes and moves it by
        // 256. An unlisted kind such as 9 moves 256 to 384.
        int32 kind;
        std::vector<TestEvent> before;
        EventTimes after;
    };
    const std::vector<Case> cases = {
        {"two eighths", 2, {{0, 128, 60}, {128, 128, 62}}, {{0, 192, 60}, {192, 64, 62}}},
        {"a dotted quarter swing", 4, {{0, 256, 60}, {256, 256, 62}}, {{0, 448, 60}, {448, 64, 62}}},
        {"four eighths swing twice", 2, {{0, 128, 60}, {128, 128, 62}, {256, 128, 64}, {384, 128, 65}},
            {{0, 192, 60}, {192, 64, 62}, {256, 192, 64}, {448, 64, 65}}},
        {"a pair off the swing grid", 2, {{128, 128, 60}, {256, 128, 62}}, {{128, 128, 60}, {256, 128, 62}}},
        {"a pair of other lengths", 2, {{0, 100, 60}, {128, 128, 62}}, {{0, 100, 60}, {128, 128, 62}}},
        {"kind 0 does nothing", 0, {{0, 128, 60}, {128, 128, 62}}, {{0, 128, 60}, {128, 128, 62}}},
        {"any other kind swings quarters by half", 9, {{0, 256, 60}, {256, 256, 62}}, {{0, 384, 60}, {384, 128, 62}}},
        {"half notes", 7, {{1024, 512, 60}, {1536, 512, 62}}, {{1024, 768, 60}, {1792, 256, 62}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(4096, c.before);
        list.SwingPairs(c.kind);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

// With a period of 256 the cycle is 512 ticks. At shape 0.5 the fraction of the cycle is squared:
// 128 is a quarter of it, and a sixteenth of 512 is 32. Shape 1.5 does the same measured from the
// cycle's end, so 128 goes to 224. Shapes of 0 and 2 are already outside the usable range and
// change nothing.
TEST(PhraseNoteListTiming, GrooveCurve)
{
    struct Case {
        const char* name;
        float shape;
        int32 period;
        // Added before bending and removed after: start 0 with position 128 is bent from 128 to
        // 32, and 32 - 128 gives -96. Results below 0 are kept, not cut off.
        int32 position;
        std::vector<int32> starts;
        std::vector<int32> after;
    };
    // Comparisons such as less-than are false for a NaN, so a plain range check can let it
    // through; its row expects the starts to stay untouched.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // A period of a quarter bends each half note: its quarter points move by a fraction of it.
    const std::vector<Case> cases = {
        {"below 1 pulls towards each cycle's start", 0.5f, 256, 0, {0, 128, 256, 384, 512, 640},
            {0, 32, 128, 288, 512, 544}},
        {"above 1 pushes towards its end", 1.5f, 256, 0, {0, 128, 256, 384, 512, 640}, {0, 224, 384, 480, 512, 736}},
        {"before 0 is bent like a cycle later", 0.5f, 256, 0, {-64, 448}, {-120, 392}},
        {"the position shifts the cycle", 0.5f, 256, 128, {0}, {-96}},
        {"straight", 1.0f, 256, 0, {0, 128, 300}, {0, 128, 300}},
        {"no number", notANumber, 256, 0, {0, 128, 300}, {0, 128, 300}},
        {"a shape of 0", 0.0f, 256, 0, {0, 128, 300}, {0, 128, 300}},
        {"a shape of 2", 2.0f, 256, 0, {0, 128, 300}, {0, 128, 300}},
        {"no period", 0.5f, 0, 0, {0, 128, 300}, {0, 128, 300}},
    };
    for (const Case& c : cases) {
        std::vector<TestEvent> events;
        int32 note = 60;
        for (int32 start : c.starts)
            events.push_back({start, 10, note++});
        PhraseNoteList list = MakePhraseList(4096, events);
        list.ApplyGrooveCurve(c.position, c.shape, c.period);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : list.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.after) << c.name;
    }

    // The grid position is bent; the offset stays.
    PhraseNoteList offset = withOffsets(MakePhraseList(4096, {{138, 10}}), {10});
    // Start 138 less offset 10 is the grid position 128, which bends to 32; adding the offset back
    // gives 42.
    offset.ApplyGrooveCurve(0, 0.5f, 256);
    EXPECT_EQ(startsAndOffsetsOf(offset), (StartsAndOffsets{{42, 10}}));
}

// The most common distance between onsets is brought to a beat of 256 ticks, and starts and
// lengths are scaled by the same factor. A distance of 512 halves everything. A distance of 100 is
// first doubled to 200, so the factor is 256 / 200 = 1.28 and 100 becomes 128, half a beat. If no
// distance repeats, as with 300 and 700, nothing changes.
TEST(PhraseNoteListTiming, BeatSpacing)
{
    struct Case {
        const char* name;
        std::vector<TestEvent> before;
        // With this set, unselected events neither count nor move, and the list isn't sorted
        // again: the event at 700 stays ahead of the one that went from 1024 to 512.
        bool selectedOnly;
        EventTimes after;
    };
    const std::vector<Case> cases = {
        {"half notes become quarters", {{0, 400, 60}, {512, 400, 62}, {1024, 400, 64}, {1536, 400, 65}}, false,
            {{0, 200, 60}, {256, 200, 62}, {512, 200, 64}, {768, 200, 65}}},
        {"short distances are doubled first", {{0, 100, 60}, {100, 100, 62}, {200, 100, 64}, {300, 100, 65}}, false,
            {{0, 128, 60}, {128, 128, 62}, {256, 128, 64}, {384, 128, 65}}},
        {"chord notes within 64 ticks are one onset", {{0, 400, 60}, {30, 400, 64}, {512, 400, 62}, {1024, 400, 65}},
            false, {{0, 200, 60}, {15, 200, 64}, {256, 200, 62}, {512, 200, 65}}},
        {"the most common distance is already a beat", {{0, 10, 60}, {256, 10, 62}, {512, 10, 64}, {1280, 10, 65}},
            false, {{0, 10, 60}, {256, 10, 62}, {512, 10, 64}, {1280, 10, 65}}},
        {"no distance is common", {{0, 10, 60}, {300, 10, 62}, {1000, 10, 64}}, false,
            {{0, 10, 60}, {300, 10, 62}, {1000, 10, 64}}},
        {"selected events only",
            {{0, 400, 60, kSelected}, {512, 400, 62, kSelected}, {700, 400, 63}, {1024, 400, 64, kSelected}}, true,
            {{0, 200, 60}, {256, 200, 62}, {700, 400, 63}, {512, 200, 64}}},
        {"fewer than three selected", {{0, 400, 60, kSelected}, {512, 400, 62, kSelected}, {1024, 400, 64}}, true,
            {{0, 400, 60}, {512, 400, 62}, {1024, 400, 64}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(4096, c.before);
        list.NormalizeBeatSpacing(c.selectedOnly);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }

    PhraseNoteList offsets = withOffsets(MakePhraseList(4096, {{0, 10}, {512, 10}, {1024, 10}}), {20, -30, 7});
    // Offsets are halved along with the starts, and fractions are dropped: 7 becomes 3.
    offsets.NormalizeBeatSpacing(false);
    EXPECT_EQ(startsAndOffsetsOf(offsets), (StartsAndOffsets{{0, 10}, {256, -15}, {512, 3}}));
}

TEST(PhraseNoteListTiming, MisalignmentAndShifts)
{
    struct MisalignmentCase {
        std::vector<TestEvent> events;
        int32 offset;
        bool selectedOnly;
        float misalignment;
    };
    // The measure averages the squared distance to the nearest beat: starts 1, 2 and 4 give (1 + 4
    // + 16) / 3 = 7, and 192 is 64 from 256, giving 4096. A start exactly halfway, at 128, costs
    // just 1024. The offset is added to the start first, so 182 with 10 counts as 192. With no
    // events to measure the result is 10000000, so an empty choice scores far worse than a real
    // one.
    const std::vector<MisalignmentCase> misalignments = {
        {{{192, 10}}, 0, false, 4096},
        {{{64, 10}}, 0, false, 4096},
        {{{128, 10}}, 0, false, 1024},
        {{{0, 10}}, 0, false, 0},
        {{{182, 10}}, 10, false, 4096},
        {{{0, 10}, {128, 10}}, 0, false, 512},
        {{{1, 10}, {2, 10}, {4, 10}}, 0, false, 7},
        {{{-64, 10}}, 0, false, 4096},
        {{{0, 10}, {128, 10, 60, kSelected}}, 0, true, 1024},
        {{}, 0, false, 10000000},
        {{{0, 10}}, 0, true, 10000000},
    };
    for (const MisalignmentCase& c : misalignments) {
        const PhraseNoteList list = MakePhraseList(4096, c.events);
        // Exact comparison of floats works here because the expected values are whole numbers
        // small enough for a float to hold exactly.
        EXPECT_EQ(list.GridMisalignment(c.offset, c.selectedOnly), c.misalignment) << c.events.size();
    }

    struct ShiftCase {
        const char* name;
        std::vector<TestEvent> before;
        std::function<int32(PhraseNoteList&)> shift;
        std::vector<int32> starts;
        // The ticks taken off the starts to bring the first one back into the first beat, so a
        // positive value means earlier. Shifting 250 by 10 gives 260, which becomes 4 and returns
        // 256; shifting 10 by -20 gives -10, which becomes 246 and returns -256.
        int32 correction;
    };
    const std::vector<ShiftCase> shifts = {
        {"aligned to the beats", {{10, 10}, {266, 10}, {522, 10}}, [](PhraseNoteList& l) { return l.AlignStartsToBeats(false); },
            {0, 256, 512}, 0},
        {"aligned past the first beat comes back a beat", {{250, 10}, {506, 10}},
            [](PhraseNoteList& l) { return l.AlignStartsToBeats(false); }, {0, 256}, 256},
        {"aligned selected only", {{10, 10, 60, kSelected}, {100, 10}},
            [](PhraseNoteList& l) { return l.AlignStartsToBeats(true); }, {0, 100}, 0},
        {"aligning nothing", {}, [](PhraseNoteList& l) { return l.AlignStartsToBeats(false); }, {}, 0},
        {"shifted before 0 moves a beat later", {{10, 10}, {300, 10}},
            [](PhraseNoteList& l) { return l.ShiftStarts(-20, false); }, {246, 536}, -256},
        {"shifted past the first beat moves a beat earlier", {{250, 10}, {600, 10}},
            [](PhraseNoteList& l) { return l.ShiftStarts(10, false); }, {4, 354}, 256},
        {"shifted within the first beat", {{100, 10}}, [](PhraseNoteList& l) { return l.ShiftStarts(100, false); },
            {200}, 0},
        {"shifted selected only, never corrected", {{10, 10, 60, kSelected}, {20, 10}},
            [](PhraseNoteList& l) { return l.ShiftStarts(-20, true); }, {-10, 20}, 0},
    };
    for (const ShiftCase& c : shifts) {
        PhraseNoteList list = MakePhraseList(4096, c.before);
        EXPECT_EQ(c.shift(list), c.correction) << c.name;
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : list.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.starts) << c.name;
    }
}

// Reversing in time puts an event at length - start - its own length, so 512 with length 200 in
// 1024 ticks lands on 312. Keeping the rhythm leaves the starts in place and hands the notes and
// lengths out in reverse. Around a selection, the span's two ends replace 0 and the list length:
// 256 + 712 = 968, and unselected events are mirrored too, so 0 with length 100 goes to 868.
TEST(PhraseNoteListTiming, ReverseAndMirror)
{
    struct Case {
        const char* name;
        // The list's own length is the far edge of the mirror, so unlike in the other tables it
        // varies by row: 1000 - 0 - 100 puts the single event at 900.
        int32 length;
        std::vector<TestEvent> before;
        std::function<void(PhraseNoteList&)> edit;
        EventTimes after;
    };
    const std::vector<TestEvent> three = {{0, 100, 60}, {256, 50, 64}, {512, 200, 67}};
    // The same three events with the last two selected, so the selected span runs from 256 to 712.
    // Mirror(true) differs from these rows: only selected, unlocked events set the span and move,
    // so the locked event at 300 doesn't stretch a span ending at 306.
    const std::vector<TestEvent> selected = {{0, 100, 60}, {256, 50, 64, kSelected}, {512, 200, 67, kSelected}};
    const std::vector<Case> cases = {
        {"one event to the end", 1000, {{0, 100, 60}}, [](PhraseNoteList& l) { l.Reverse(false, false); },
            {{900, 100, 60}}},
        {"in time", 1024, three, [](PhraseNoteList& l) { l.Reverse(false, false); },
            {{312, 200, 67}, {718, 50, 64}, {924, 100, 60}}},
        {"keeping the rhythm", 1024, three, [](PhraseNoteList& l) { l.Reverse(true, false); },
            {{0, 200, 67}, {256, 50, 64}, {512, 100, 60}}},
        {"an even count keeping the rhythm", 1024, {{0, 100, 60}, {300, 50, 64}},
            [](PhraseNoteList& l) { l.Reverse(true, false); }, {{0, 50, 64}, {300, 100, 60}}},
        {"around the selection", 1024, selected, [](PhraseNoteList& l) { l.Reverse(true, true); },
            {{256, 200, 67}, {662, 50, 64}, {868, 100, 60}}},
        {"mirrored around the selection", 1024, selected, [](PhraseNoteList& l) { l.MirrorAroundSelection(); },
            {{256, 200, 67}, {662, 50, 64}, {868, 100, 60}}},
        {"around no selection, not even sorted", 1024, {{512, 10, 60}, {0, 10, 62}},
            [](PhraseNoteList& l) { l.Reverse(false, true); }, {{512, 10, 60}, {0, 10, 62}}},
        {"mirrored but for locked events", 1024, {{0, 100, 60}, {256, 50, 64, kLocked}},
            [](PhraseNoteList& l) { l.Mirror(false); }, {{256, 50, 64}, {924, 100, 60}}},
        {"mirrored within the selected unlocked span", 1024,
            {{0, 100, 60, kSelected}, {256, 50, 64, kSelected}, {300, 10, 67, kSelected | NOTE_LOCKED}, {600, 10, 69}},
            [](PhraseNoteList& l) { l.Mirror(true); }, {{0, 50, 64}, {206, 100, 60}, {300, 10, 67}, {600, 10, 69}}},
        {"mirrored selected with nothing editable", 1024, {{512, 10, 60, kSelected | NOTE_LOCKED}, {0, 10, 62}},
            [](PhraseNoteList& l) { l.Mirror(true); }, {{512, 10, 60}, {0, 10, 62}}},
        {"reversing nothing", 1024, {}, [](PhraseNoteList& l) { l.Reverse(false, false); }, {}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.before);
        c.edit(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

} // namespace
