// PhraseNoteList::GetNoteGroups: groups by tolerance from a run's first onset, lengths to the
// next onset or to the notes' end, rests of 16 ticks and more, legato and not, the fields of
// each group, both forms alike, and the group's ownership of its arrays.
#include "music/notes/NoteGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/TList.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// What the grouping table compares for each group. The remaining fields of NoteGroup, such as the
// locked and first or last marks, are checked in FieldsOfEachGroup.
struct GroupShape {
    int32 start;
    int32 length;
    // Not simply start plus length. In legato the length runs to the next onset while the end
    // stays where the notes stop: events of 100 ticks at 0 and 10, with the next onset at 20, give
    // length 20 and end 110.
    int32 end;
    std::vector<int32> indices;

    bool operator==(const GroupShape&) const = default;
};

std::vector<GroupShape> shapesOf(const TArray<NoteGroup>& groups)
{
    std::vector<GroupShape> out;
    for (const NoteGroup& group : groups)
        out.push_back({group.start, group.length, group.end, IndicesOf(group.eventIndices)});
    return out;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails. The indices are left
// out, so two shapes that differ only there print the same.
void PrintTo(const GroupShape& shape, std::ostream* out)
{
    *out << "{" << shape.start << ", " << shape.length << ", " << shape.end << "}";
}

TEST(NoteGroups, GroupsAndRests)
{
    struct Case {
        const char* name;
        int32 length;
        std::vector<TestEvent> events;
        bool legato;
        std::vector<GroupShape> groups;
        std::vector<int32> rests;
    };
    // Events are position and length. Joining is measured from the group's first onset, not from
    // the previous note: with onsets at 0, 10 and 20 the last is 10 from its neighbour but 20 from
    // the anchor, so it starts a new group. Without legato the end is cut back to the next onset,
    // as 400 becomes 256, or drawn out over a gap under 16, as 241 becomes 256. The expected
    // indices count in sorted order, so the unsorted case still lists 0 before 1.
    const std::vector<Case> cases = {
        {"an empty list", 1024, {}, false, {}, {}},
        {"the window runs from the run's first onset", 1024, {{0, 100}, {10, 100}, {20, 100}}, true,
            {{0, 20, 110, {0, 1}}, {20, 1004, 120, {2}}}, {}},
        {"16 ticks after the anchor joins it", 1024, {{0, 100}, {16, 100}}, true, {{0, 1024, 116, {0, 1}}}, {}},
        {"17 ticks starts a new group", 1024, {{0, 100}, {17, 100}}, true,
            {{0, 17, 100, {0}}, {17, 1007, 117, {1}}}, {}},
        {"a gap of 16 is a rest", 512, {{0, 240}, {256, 256}}, false, {{0, 240, 240, {0}}, {256, 256, 512, {1}}},
            {16}},
        {"a gap of 15 is no rest", 512, {{0, 241}, {256, 256}}, false, {{0, 256, 256, {0}}, {256, 256, 512, {1}}},
            {}},
        {"overlapping the next onset", 512, {{0, 400}, {256, 100}}, false, {{0, 256, 256, {0}}, {256, 100, 356, {1}}},
            {156}},
        {"a leading rest", 1024, {{256, 100}}, false, {{256, 100, 356, {0}}}, {256, 668}},
        {"a leading rest also in legato", 1024, {{256, 100}}, true, {{256, 768, 356, {0}}}, {256}},
        {"legato records no rest between groups", 1024, {{0, 100}, {512, 100}}, true,
            {{0, 512, 100, {0}}, {512, 512, 612, {1}}}, {}},
        {"a last note ending at the length", 1024, {{0, 100}, {512, 512}}, false,
            {{0, 100, 100, {0}}, {512, 512, 1024, {1}}}, {412}},
        {"a trailing gap of 15 reaches the length", 1024, {{0, 1009}}, false, {{0, 1024, 1024, {0}}}, {}},
        {"unsorted events are sorted first", 1024, {{512, 100}, {0, 100}}, false,
            {{0, 100, 100, {0}}, {512, 100, 612, {1}}}, {412, 412}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.events);
        TArray<NoteGroup> groups;
        TArray<int32> rests;
        list.GetNoteGroups(groups, rests, c.legato ? 1 : 0, 16);
        EXPECT_EQ(shapesOf(groups), c.groups) << c.name;
        EXPECT_EQ(IndicesOf(rests), c.rests) << c.name;
    }
}

TEST(NoteGroups, FieldsOfEachGroup)
{
    PhraseNoteList list = MakePhraseList(2048,
        {{0, 100, 60}, {4, 300, 64, NOTE_ABSOLUTE | NOTE_LOCKED}, {10, 50, 67}, {512, 100, 60}, {1024, 100, 62}});
    // The first three levels belong to the chord, 100 to the group at 512 and 50 to the last
    // group.
    const uint8 levels[] = {255, 254, 253, 100, 50};
    for (int32 i = 0; i < 5; ++i)
        list.events[i].level = levels[i];
    TArray<NoteGroup> groups;
    TArray<int32> rests;
    list.GetNoteGroups(groups, rests, 1, 16);
    // An assertion rather than an expectation, since the lines below index all three groups.
    ASSERT_EQ(groups.Count(), 3);
    const NoteGroup& chord = groups[0];
    EXPECT_EQ(chord.skip, 0);
    EXPECT_EQ(chord.start, 0);
    EXPECT_EQ(chord.sourceStart, 0);
    EXPECT_EQ(chord.lastStart, 10);
    // The latest end in the group, which comes from the middle event (4 + 300) and not from the
    // one that starts last (10 + 50).
    EXPECT_EQ(chord.end, 304);
    EXPECT_EQ(chord.length, 512);
    EXPECT_EQ(chord.previousLength, 0);
    // One locked event among the three is enough to mark the whole group.
    EXPECT_EQ(chord.hasLocked, 1);
    EXPECT_EQ(chord.isFirst, 1);
    EXPECT_EQ(chord.isLast, 0);
    EXPECT_EQ(chord.previousHasLocked, 0);
    // Accent codes read as signed bytes: -1, -2 and -3.
    EXPECT_FLOAT_EQ(chord.averageVelocity, -2.0f / 127.0f);
    EXPECT_EQ(IndicesOf(chord.eventIndices), (std::vector<int32>{0, 1, 2}));
    // GetNoteGroups fills in indices only; the array of note copies stays empty.
    EXPECT_EQ(chord.notes.Count(), 0);
    // The previous-group fields repeat what the chord reported as its own length and locked mark.
    EXPECT_EQ(groups[1].previousLength, 512);
    EXPECT_EQ(groups[1].previousHasLocked, 1);
    EXPECT_EQ(groups[1].hasLocked, 0);
    EXPECT_FLOAT_EQ(groups[1].averageVelocity, 100.0f / 127.0f);
    EXPECT_EQ(groups[2].isLast, 1);
    // With no onset after it, the last legato group runs to the list's length: 2048 - 1024.
    EXPECT_EQ(groups[2].length, 1024);
    EXPECT_EQ(groups[2].previousLength, 512);

    // The heap form gives the same groups.
    TList<NoteGroup*> heap;
    TArray<int32> heapRests;
    list.GetNoteGroups(heap, heapRests, 1, 16);
    ASSERT_EQ(heap.Count(), 3);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(heap.ItemAt(i)->start, groups[i].start);
        EXPECT_EQ(heap.ItemAt(i)->length, groups[i].length);
        EXPECT_EQ(heap.ItemAt(i)->end, groups[i].end);
        EXPECT_EQ(IndicesOf(heap.ItemAt(i)->eventIndices), IndicesOf(groups[i].eventIndices));
        // This form hands out groups allocated one by one, and the caller deletes them once they
        // have been read.
        delete heap.ItemAt(i);
    }
}

TEST(NoteGroups, GroupsOwnTheirArrays)
{
    NoteGroup group;
    group.eventIndices.Add(3);
    group.notes.Add(PhraseNoteEvent(0, 10, 60, 100));
    // The curve is what tells the two operations apart below: a copied note comes without it, a
    // moved one keeps it.
    group.notes[0].MakeExpressionCurve(0);

    NoteGroup copy(group);
    EXPECT_NE(copy.eventIndices.Items(), group.eventIndices.Items());
    EXPECT_EQ(copy.notes.Count(), 1);
    EXPECT_EQ(copy.notes[0].expression_curve, nullptr);

    // Taken before the move, so that the same address afterwards proves the storage was handed
    // over and not copied.
    const int32* indices = group.eventIndices.Items();
    NoteGroup moved(std::move(group));
    EXPECT_EQ(moved.eventIndices.Items(), indices);
    EXPECT_EQ(group.eventIndices.Count(), 0);
    EXPECT_NE(moved.notes[0].expression_curve, nullptr);

    // Going through a reference keeps compilers from warning about a plainly written self-move. An
    // assignment that cleared its target before taking the source would lose the arrays here.
    NoteGroup& same = moved;
    moved = std::move(same);
    EXPECT_EQ(moved.eventIndices.Items(), indices) << "a move onto itself keeps the arrays";
    EXPECT_EQ(moved.notes.Count(), 1);
}

} // namespace
