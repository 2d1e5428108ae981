// Arranging melody segments: appending, splitting, joining, finding, decorating, resetting and
// clearing selections.
#include <gtest/gtest.h>

#include <vector>

#include "MelodyTestSupport.h"
#include "NoteListTestHelpers.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;
using Motive = MelodyEditorSettings::Motive;

// Appends a segment that uses one motive for both melody and rhythm. Motive numbers start at 1.
// The segment is handed to the settings, and the returned pointer is for use by the test only.
MelodySegment* addSegment(MelodyEditorSettings& settings, int32 motive, int32 length)
{
    MelodySegment* segment = new MelodySegment;
    segment->melody_motive = motive;
    segment->rhythm_motive = motive;
    segment->length = length;
    settings.segments.Add(segment);
    return segment;
}

// Copies the notes into a new motive, so the caller's list stays independent of what later edits
// do to the motive.
void addMotive(MelodyEditorSettings& settings, const NoteList& notes)
{
    settings.AddMotive(new Motive(new NoteList(notes)));
}

std::vector<int32> lengthsOf(const MelodyEditorSettings& settings)
{
    std::vector<int32> lengths;
    for (const MelodySegment* segment : settings.segments)
        lengths.push_back(segment->length);
    return lengths;
}

// Turns off the random transposition, inversion and variations, so a test can switch on just the
// one it needs. The ending chance is not touched.
void noChances(MelodyEditorSettings& settings)
{
    settings.transpose_chance = 0.0f;
    settings.inversion_chance = 0.0f;
    for (float& chance : settings.variation_chances)
        chance = 0.0f;
}

} // namespace

TEST(MelodySegmentEditing, AppendSegment)
{
    MelodyEditorSettings settings;
    settings.time_signature = {3, 4};
    // The new segment lasts one bar: three quarters of 256 ticks make 768. A signature of 0/0
    // falls back to 256 ticks. The return value is the index of the new segment.
    EXPECT_EQ(settings.AppendSegment(), 0);
    settings.time_signature = {0, 0};
    EXPECT_EQ(settings.AppendSegment(), 1);
    EXPECT_EQ(lengthsOf(settings), std::vector<int32>({768, 256}));
    EXPECT_EQ(settings.segments.ItemAt(1)->scale_size, 7);
    // The rest goes in directly after the given segment, and motive 0 marks it as a rest.
    settings.InsertRestSegment(settings.segments.ItemAt(0), 100);
    EXPECT_EQ(lengthsOf(settings), std::vector<int32>({768, 100, 256}));
    EXPECT_EQ(settings.segments.ItemAt(1)->melody_motive, 0);
    settings.RepeatSegments();
    EXPECT_EQ(lengthsOf(settings), std::vector<int32>({768, 100, 256, 768, 100, 256}));
    MelodySegment outside;
    // A segment that is not in the list must leave the list unchanged. The test deletes the result
    // itself, which is harmless if it is null.
    delete settings.DuplicateSegment(&outside, true);
    settings.InsertRestSegment(&outside, 5);
    EXPECT_EQ(settings.segments.Count(), 6);
    // For a segment that is not found the start is the sum of all lengths, here twice 768 + 100 +
    // 256.
    EXPECT_EQ(settings.GetSegmentStart(&outside), 2248);
}

TEST(MelodySegmentEditing, SplitAndJoin)
{
    MelodyEditorSettings settings;
    addMotive(settings, MakeNoteList(1024, {{0, 256, 0}, {256, 512, 1}, {768, 256, 2}}));
    MelodySegment* segment = addSegment(settings, 1, 1024);
    // The note from 256 to 768 crosses the cut. Its first 256 ticks stay in motive 1, and the rest
    // becomes a note at the start of motive 2. The note at 768 moves to 768 - 512 = 256.
    ASSERT_TRUE(settings.SplitSegment(*segment, 512));
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), (NoteTimes{{0, 256, 0}, {256, 256, 1}}));
    EXPECT_EQ(settings.GetMotiveNotes(1)->length, 512);
    EXPECT_EQ(Times(*settings.GetMotiveNotes(2)), (NoteTimes{{0, 256, 1}, {256, 256, 2}}));
    EXPECT_EQ(settings.GetMotiveNotes(2)->length, 512);
    ASSERT_EQ(lengthsOf(settings), std::vector<int32>({512, 512}));
    EXPECT_EQ(settings.segments.ItemAt(1)->melody_motive, 2);
    // Ticks outside the segment: true without a change.
    EXPECT_TRUE(settings.SplitSegment(*segment, 0));
    // The segment is now 512 ticks long, so 512 is its end and no longer a tick inside it.
    EXPECT_TRUE(settings.SplitSegment(*segment, 512));
    EXPECT_EQ(settings.segments.Count(), 2);

    // Joining: motive 1 gets motive 2's notes from its end; motive 2 stays.
    settings.current_segment = settings.segments.ItemAt(1);
    ASSERT_TRUE(settings.JoinWithNextSegment(segment));
    EXPECT_EQ(settings.current_segment, nullptr);
    EXPECT_EQ(lengthsOf(settings), std::vector<int32>({1024}));
    // Motive 2's notes are added 512 ticks later. The note divided by the split stays in two
    // parts, so joining does not restore the original list.
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), (NoteTimes{{0, 256, 0}, {256, 256, 1}, {512, 256, 1}, {768, 256, 2}}));
    EXPECT_EQ(Times(*settings.GetMotiveNotes(2)), (NoteTimes{{0, 256, 1}, {256, 256, 2}}));
    // Only one segment is left, so there is no next one to join with.
    EXPECT_FALSE(settings.JoinWithNextSegment(segment));
}

TEST(MelodySegmentEditing, FullPoolAndMissingMotives)
{
    MelodyEditorSettings settings;
    // Eight motives fill the pool, so neither a split nor a duplicate can get another one.
    for (int32 i = 0; i < 8; i++)
        addMotive(settings, MakeNoteList(1024, {{0, 1024, i}}));
    MelodySegment* segment = addSegment(settings, 1, 1024);
    EXPECT_FALSE(settings.SplitSegment(*segment, 512));
    EXPECT_EQ(settings.segments.Count(), 1);
    // A failed split must not have shortened the first motive already, so the room for a new
    // motive has to be settled before any notes are cut.
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), (NoteTimes{{0, 1024, 0}}));
    EXPECT_EQ(settings.DuplicateSegmentMotive(*segment), -1);
    EXPECT_EQ(segment->melody_motive, 1);
    // A segment whose motive is missing changes nothing.
    MelodyEditorSettings sparse;
    MelodySegment* orphan = addSegment(sparse, 3, 1024);
    // A following segment exists, so the join below fails because of the missing motives and not
    // for want of a neighbour.
    addSegment(sparse, 4, 1024);
    EXPECT_EQ(sparse.DuplicateSegmentMotive(*orphan), -1);
    EXPECT_FALSE(sparse.SplitSegment(*orphan, 512));
    EXPECT_FALSE(sparse.JoinWithNextSegment(orphan));
    EXPECT_EQ(lengthsOf(sparse), std::vector<int32>({1024, 1024}));
    // The failed calls must not leave a new empty motive behind either.
    EXPECT_EQ(sparse.CountMotives(), 0);
}

TEST(MelodySegmentEditing, FindSegmentAt)
{
    MelodyEditorSettings settings;
    MelodySegment* first = addSegment(settings, 1, 1024);
    MelodySegment* empty = addSegment(settings, 1, 0);
    MelodySegment* third = addSegment(settings, 1, 512);
    EXPECT_EQ(settings.FindSegmentAt(0), first);
    // The first segment ends before 1024, and the empty one is found at its own start although it
    // covers no ticks. From 1025 on the third segment answers.
    EXPECT_EQ(settings.FindSegmentAt(1024), empty);
    EXPECT_EQ(settings.FindSegmentAt(1030), third);
    EXPECT_EQ(settings.FindSegmentAt(1536), nullptr);
    EXPECT_EQ(settings.FindSegmentAt(-1), nullptr);
    // All three segments use motive 1, and the first in order is returned.
    EXPECT_EQ(settings.FindSegmentByMotive(1), first);
    EXPECT_EQ(settings.FindSegmentByMotive(2), nullptr);
    settings.current_segment = third;
    // The removed segment is also the current one, so the pointer to it has to be cleared.
    settings.RemoveSegment(third);
    EXPECT_EQ(settings.current_segment, nullptr);
}

TEST(MelodySegmentEditing, Decoration)
{
    MelodyEditorSettings settings;
    noChances(settings);
    settings.ending_rest_chance = 1.0f;
    settings.random = {0x77, 0x88};
    MelodySegment segment;
    segment.length = 512;
    // Predicts the state after exactly one draw. An additional draw in DecorateSegment would shift
    // every later random choice, even when the segment itself looks the same.
    rnd_context expected = settings.random;
    RandomNext64(&expected);
    settings.DecorateSegment(segment);
    // One draw, no change (a 512-tick segment gets no ending).
    EXPECT_EQ(settings.random.s0, expected.s0);
    EXPECT_EQ(settings.random.s1, expected.s1);
    EXPECT_EQ(segment.ending_start, -1);
    EXPECT_EQ(segment.transposition, 0);
    EXPECT_EQ(segment.flags, 0);
    EXPECT_EQ(segment.variations.Count(), 0);
    // Longer: the ending comes.
    segment.length = 1024;
    settings.DecorateSegment(segment);
    EXPECT_EQ(segment.ending_mode, MelodySegment::kEndingRest);
    // The ending takes up the last 256 or the last 512 ticks of the segment.
    EXPECT_TRUE(segment.ending_start == 768 || segment.ending_start == 512) << segment.ending_start;
    EXPECT_EQ(segment.ending_end, 1024);

    // With global chords nothing is transposed or inverted.
    settings.use_global_chords = true;
    settings.transpose_chance = 1.0f;
    settings.inversion_chance = 1.0f;
    for (int32 i = 0; i < 50; i++) {
        MelodySegment decorated;
        settings.DecorateSegment(decorated);
        EXPECT_EQ(decorated.transposition, 0);
        EXPECT_EQ(decorated.flags & MelodySegment::kInversion, 0);
    }
}

TEST(MelodySegmentEditing, ResetRandomising)
{
    MelodyEditorSettings settings;
    noChances(settings);
    settings.variation_chances[2] = 1.0f;
    MelodySegment segment;
    segment.transposition = 3;
    segment.AddVariation(100, 1, 1, 0, 0, 0);
    segment.AddVariation(700, 1, 1, 64, 0, 0);
    // The second argument asks for a reset first: the transposition of 3 and both old variations
    // go before the new ones are drawn. The one enabled chance, at index 2, then adds a single
    // variation of kind 600.
    settings.RandomizeSegment(segment, true);
    EXPECT_EQ(segment.transposition, 0);
    ASSERT_EQ(segment.variations.Count(), 1);
    EXPECT_EQ(segment.variations[0].kind, 600);
    EXPECT_GE(segment.variations[0].p1, 1);
    // The upper bound 3 is a possible result and belongs to the range.
    EXPECT_LE(segment.variations[0].p1, 3);
}


TEST(MelodySegmentEditing, NoteLengthPicksAtTheirUpperBound)
{
    // The third draw (after the ending draw and the variation's chance) picks the length.
    rnd_context probe = StateBefore(kTopDrawState, 2);
    RandomNext64(&probe);
    RandomNext64(&probe);
    // Confirms that the third draw from this state really gives the upper bound. Otherwise the
    // checks below could pass without reaching the edge case.
    ASSERT_EQ(RandomInt(0, 3, &probe), 3);
    for (const int32 chance : {1, 5}) {
        MelodyEditorSettings settings;
        noChances(settings);
        settings.variation_chances[chance] = 1.0f;
        // Starts each round from the same state that was probed above, so the length pick meets
        // the same third draw.
        settings.random = StateBefore(kTopDrawState, 2);
        MelodySegment segment;
        settings.DecorateSegment(segment);
        ASSERT_EQ(segment.variations.Count(), 1);
        const MelodySegment::Variation& variation = segment.variations[0];
        // The two kinds keep the note length in different fields, p2 for kind 800 and p3 for the
        // other. A draw of 3 has to give 64 in both.
        EXPECT_EQ(variation.kind == 800 ? variation.p2 : variation.p3, 64) << variation.kind;
    }
}

TEST(MelodySegmentEditing, DeselectOutsideSegment)
{
    MelodyEditorSettings settings;
    addSegment(settings, 1, 1024);
    MelodySegment* second = addSegment(settings, 1, 1024);
    PhraseNoteList events;
    // Two events in each segment, one of them exactly on the border at 1024, which belongs to the
    // second.
    for (const int32 start : {0, 512, 1024, 1536}) {
        PhraseNoteEvent event;
        event.Init(start, 100, 0, 0, 0);
        event.flags |= NOTE_SELECTED;
        events.AppendEvent(event);
    }
    settings.current_segment = second;
    // The current segment covers ticks 1024 to 2048, so the events at 1024 and 1536 keep their
    // selection and the two earlier ones lose it.
    settings.DeselectOutsideSegment(events, -1);
    std::vector<bool> selected;
    for (const PhraseNoteEvent& event : events.events)
        selected.push_back((event.flags & NOTE_SELECTED) != 0);
    EXPECT_EQ(selected, std::vector<bool>({false, false, true, true}));

    addSegment(settings, 1, 0);
    settings.AddMotive(new Motive(new NoteList(MakeNoteList(1024, {{0, 10, 0}}))));
    // Motive notes have a selection flag of their own, separate from the one on the events, and
    // DeselectMotiveNotes clears it.
    settings.GetMotiveNotes(1)->NoteAt(0).flags = NoteList::kSelectedFlag;
    settings.DeselectMotiveNotes();
    EXPECT_EQ(settings.GetMotiveNotes(1)->NoteAt(0).flags, 0);
}
