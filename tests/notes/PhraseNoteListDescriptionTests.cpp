// The note-description transforms of PhraseNoteList (transposing, taking details away,
// inversion, compacting chord indices, turning notes into a rhythm) and DescribeInterval.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "music/notes/IntervalDescription.h"

namespace {

// One description: flags, note index, steps, semitones, octaves.
struct Description {
    // Values left out of a braced case keep these defaults, so {NOTE_CHORD, 2} is chord index 2
    // with no steps, semitones or octaves.
    uint32 flags = NOTE_CHORD;
    int32 index = 0;
    int32 steps = 0;
    int32 semi = 0;
    int32 oct = 0;
};

using Descriptions = std::vector<std::tuple<int32, int32, int32, int32>>;

// Starts lie 120 ticks apart with lengths of 100, so the events neither overlap nor share a start
// and stay in table order. That lets the expected tuples be compared by position.
PhraseNoteList describedList(const std::vector<Description>& descriptions)
{
    PhraseNoteList list(1920);
    int32 start = 0;
    for (const Description& d : descriptions) {
        PhraseNoteEvent event;
        event.start = start;
        event.length = 100;
        event.flags = d.flags;
        // The description fields are narrowed to 8 bits here, so a table value has to lie in -128
        // to 127 to arrive unchanged.
        event.note_index = int8(d.index);
        event.steps = int8(d.steps);
        event.semi = int8(d.semi);
        event.oct = int8(d.oct);
        // The same rendered note goes to each event. descriptionsOf leaves it out, so these tables
        // say nothing about what a transform does to it.
        event.note_rendered = 60;
        list.AddEvent(event);
        start += 120;
    }
    return list;
}

// Index, steps, semitones and octaves of each event.
Descriptions descriptionsOf(const PhraseNoteList& list)
{
    Descriptions out;
    for (const PhraseNoteEvent& e : list.events)
        out.emplace_back(e.note_index, e.steps, e.semi, e.oct);
    return out;
}

struct TransformCase {
    const char* name;
    std::vector<Description> before;
    std::function<void(PhraseNoteList&)> transform;
    Descriptions after;
};

// With these flags the index field holds a note number rather than a chord or scale position,
// which is why 12 semitones turn index 60 into 72.
constexpr uint32 kAbsolute = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;

TEST(PhraseNoteListDescriptions, Transforms)
{
    const uint32 fixed = kAbsolute | NOTE_FIXED_PITCH;
    const uint32 top = NOTE_CHORD | NOTE_FROM_TOP;
    const auto selected = [](uint32 flags) { return flags | NOTE_SELECTED; };
    // Whole octaves go to the octave field (12 adds 1, -24 takes an octave of 1 to -1), other
    // amounts to semitones (3 + 7 = 10). Sums wrap in 8 bits: 120 + 13 = 133 is stored as -123.
    // Inversion maps a value to lowest + highest - value, so scale indices 1 and 5 swap.
    // Compacting holds the first event's index and closes at most one free index between
    // neighbours: 4, 1, 6 becomes 4, 2, 5.
    const std::vector<TransformCase> cases = {
        {"12 semitones on a chord note are an octave", {{NOTE_CHORD, 1, 0, 3, 0}},
            [](PhraseNoteList& l) { l.AddSemitones(12); }, {{1, 0, 3, 1}}},
        {"7 semitones on a chord note", {{NOTE_CHORD, 1, 0, 3, 0}}, [](PhraseNoteList& l) { l.AddSemitones(7); },
            {{1, 0, 10, 0}}},
        {"-24 semitones on a scale note", {{NOTE_SCALE, 4, 0, 0, 1}}, [](PhraseNoteList& l) { l.AddSemitones(-24); },
            {{4, 0, 0, -1}}},
        {"semitones move an absolute note", {{kAbsolute, 60}}, [](PhraseNoteList& l) { l.AddSemitones(12); },
            {{72, 0, 0, 0}}},
        {"a fixed-pitch absolute note stays", {{fixed, 60}, {fixed, 60}},
            [](PhraseNoteList& l) {
                // Two calls in a row, because a whole octave and another amount are stored in
                // different fields. A fixed-pitch note has to ignore both.
                l.AddSemitones(12);
                l.AddSemitones(7);
            },
            {{60, 0, 0, 0}, {60, 0, 0, 0}}},
        {"semitones wrap at 8 bits", {{kAbsolute, 120}, {NOTE_BASS, 0, 0, 125, 0}},
            [](PhraseNoteList& l) { l.AddSemitones(13); }, {{-123, 0, 0, 0}, {0, 0, -118, 0}}},
        {"scale steps on every kind", {{kAbsolute, 60}, {NOTE_CHORD, 2, 1}},
            [](PhraseNoteList& l) { l.AddScaleSteps(-3); }, {{60, -3, 0, 0}, {2, -2, 0, 0}}},
        {"details taken away", {{NOTE_CHORD, 2, 1, 2, 3}},
            [](PhraseNoteList& l) { l.SubtractNoteDetails(1, 2, 3); }, {{2, -1, -1, 2}}},
        {"absolute values set", {{kAbsolute, 60}, {NOTE_CHORD, 2}},
            [](PhraseNoteList& l) { l.SetAbsoluteValues(-5); }, {{-5, 0, 0, 0}, {2, 0, 0, 0}}},
        {"chord notes 0 1 2 invert to 2 1 0", {{NOTE_CHORD, 0}, {NOTE_CHORD, 1}, {NOTE_CHORD, 2}},
            [](PhraseNoteList& l) { l.InvertPitches(false); }, {{2, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
        {"a top note -1 inverts to 0, offsets change sign, octaves reflect",
            {{top, -1, 1, 2, 0}, {NOTE_CHORD, 3, 0, 0, 2}},
            [](PhraseNoteList& l) { l.InvertPitches(false); }, {{0, -1, -2, 2}, {3, 0, 0, 0}}},
        {"scale notes reflect within their range, absolute ones within theirs",
            {{NOTE_SCALE, 1, 0, 0, 1}, {NOTE_SCALE, 5}, {kAbsolute, 60, 1, -1}, {kAbsolute, 72}},
            [](PhraseNoteList& l) { l.InvertPitches(false); },
            {{5, 0, 0, 0}, {1, 0, 0, 1}, {72, -1, 1, 0}, {60, 0, 0, 0}}},
        {"locked notes take no part", {{NOTE_CHORD, 0}, {NOTE_CHORD | NOTE_LOCKED, 4}, {NOTE_CHORD, 2}},
            [](PhraseNoteList& l) { l.InvertPitches(false); }, {{2, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}}},
        {"only the selected ones", {{selected(NOTE_CHORD), 0}, {NOTE_CHORD, 4}, {selected(NOTE_CHORD), 2}},
            [](PhraseNoteList& l) { l.InvertPitches(true); }, {{2, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}}},
        {"one selected is too few", {{selected(NOTE_CHORD), 0, 1}, {NOTE_CHORD, 4}},
            [](PhraseNoteList& l) { l.InvertPitches(true); }, {{0, 1, 0, 0}, {4, 0, 0, 0}}},
        {"a deleted event is no second selected one", {{selected(NOTE_CHORD), 0, 1}, {NOTE_DELETED, 4}},
            [](PhraseNoteList& l) { l.InvertPitches(true); }, {{0, 1, 0, 0}, {4, 0, 0, 0}}},
        {"compacting 0 2 3", {{NOTE_CHORD, 0}, {NOTE_CHORD, 2}, {NOTE_CHORD, 3}},
            [](PhraseNoteList& l) { l.CompactChordIndices(); }, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}},
        {"compacting 0 3 closes one of the two free indices", {{NOTE_CHORD, 0}, {NOTE_CHORD, 3}},
            [](PhraseNoteList& l) { l.CompactChordIndices(); }, {{0, 0, 0, 0}, {2, 0, 0, 0}}},
        {"compacting downwards from the first", {{NOTE_CHORD, 4}, {NOTE_CHORD, 1}, {NOTE_CHORD, 6}},
            [](PhraseNoteList& l) { l.CompactChordIndices(); }, {{4, 0, 0, 0}, {2, 0, 0, 0}, {5, 0, 0, 0}}},
        {"compacting a single event", {{NOTE_CHORD, 3}}, [](PhraseNoteList& l) { l.CompactChordIndices(); },
            {{3, 0, 0, 0}}},
    };
    for (const TransformCase& c : cases) {
        // A new list per case keeps one transform's marks and edits out of the next.
        PhraseNoteList list = describedList(c.before);
        c.transform(list);
        EXPECT_EQ(descriptionsOf(list), c.after) << c.name;
    }
}

// Three events share start 0, one stands alone at 480 and one is deleted at 960. The two doubles
// at 0 go, while the deleted event stays and is counted, which makes three.
TEST(PhraseNoteListDescriptions, ConvertToRhythmKeepsOneEventPerStart)
{
    PhraseNoteList list(1920);
    for (int32 note : {60, 64, 67}) {
        PhraseNoteEvent event;
        event.Init(0, 480, note - 60, 1, 2, 1);
        // The rendered notes differ, so the check for 60 below shows that the first event added at
        // a start is the one kept.
        event.note_rendered = int16(note);
        list.AddEvent(event);
    }
    PhraseNoteEvent later;
    later.Init(480, 240, 4, 0, 1);
    // These marks are added to what Init set. After the conversion this event has the same flags
    // word as the one at 0, which never had them.
    later.flags |= NOTE_LOCKED | NOTE_SELECTED;
    later.note_rendered = 76;
    list.AddEvent(later);
    PhraseNoteEvent deleted(960, 10, 50, 100);
    // The mark replaces the whole flags word instead of being added to it, and the last check
    // compares the whole word too.
    deleted.flags = NOTE_DELETED;
    list.AddEvent(deleted);

    list.ConvertToRhythm();
    // An assertion that stops the test, since the checks below index events 0 to 2.
    ASSERT_EQ(list.CountEvents(), 3);
    // The index becomes 60 whatever the event sounded: the one at 480 has 60 here although its
    // rendered note is still 76.
    EXPECT_EQ(descriptionsOf(list), (Descriptions{{60, 0, 0, 0}, {60, 0, 0, 0}, {60, 0, 0, 0}}));
    EXPECT_EQ(list.events[0].start, 0);
    EXPECT_EQ(list.events[0].flags, 0x4010u);
    EXPECT_EQ(list.events[0].note_rendered, 60);
    EXPECT_EQ(list.events[1].start, 480);
    EXPECT_EQ(list.events[1].flags, 0x4010u);
    EXPECT_EQ(list.events[1].note_rendered, 76) << "the rendered note stays";
    EXPECT_EQ(list.events[2].flags, NOTE_DELETED) << "a deleted event keeps its mark";
}

struct IntervalCase {
    const char* name;
    int16 note;
    bool bass;
    // Semitones above the reference, ascending within one octave. An empty list is passed on as a
    // count of 0 and a null pointer.
    std::vector<int16> intervals;
    bool described;
    int32 flags;
    int32 amount;
};

// The reference is 60 throughout. 67 lies 7 semitones up, which is entry 4 of the major intervals.
// 55 is an octave down plus 7, so 4 - 7 = -3 steps, and 74 is an octave plus 2, so 7 + 1 = 8. 66
// lies 6 up, which is no entry, so the result is false with amount 0, though the flags are still
// set.
TEST(DescribeInterval, ByScaleStepsOrSemitones)
{
    const std::vector<int16> major = {0, 2, 4, 5, 7, 9, 11};
    const std::vector<IntervalCase> cases = {
        {"67 is four steps up in C major", 67, false, major, true, 0x41, 4},
        {"66 is not in C major", 66, false, major, false, 0x41, 0},
        {"55 is three steps down", 55, false, major, true, 0x41, -3},
        {"the reference itself", 60, false, major, true, 0x41, 0},
        {"an octave and a step up", 74, false, major, true, 0x41, 8},
        {"steps of a bass note", 64, true, major, true, 0xC0, 2},
        {"pentatonic steps skip the gaps", 69, false, {0, 2, 4, 7, 9}, true, 0x41, 4},
        {"no intervals: semitones", 67, false, {}, true, 0x11, 7},
        {"no intervals for a bass note", 67, true, {}, true, 0x90, 7},
        {"semitones down", 48, false, {}, true, 0x11, -12},
    };
    for (const IntervalCase& c : cases) {
        // No case expects -1, so an output the function leaves unwritten fails its check, also
        // where it returns false.
        int32 flags = -1;
        int32 detail = -1;
        int32 amount = -1;
        const bool described = DescribeInterval(c.note, c.bass, 60, flags, detail, amount,
            int32(c.intervals.size()), c.intervals.empty() ? nullptr : c.intervals.data());
        EXPECT_EQ(described, c.described) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(detail, 0) << c.name;
        EXPECT_EQ(amount, c.amount) << c.name;
    }
    // Either a count of 0 or a null array is enough to fall back to semitones: 67 gives 7 here,
    // not the 4 steps it has in the major scale.
    int32 flags = 0;
    int32 detail = 0;
    int32 amount = 0;
    EXPECT_TRUE(DescribeInterval(67, false, 60, flags, detail, amount, 0, major.data())) << "a count of 0";
    EXPECT_EQ(amount, 7);
    EXPECT_TRUE(DescribeInterval(67, false, 60, flags, detail, amount, 7, nullptr)) << "no array";
    EXPECT_EQ(flags, 0x11);
}

} // namespace
