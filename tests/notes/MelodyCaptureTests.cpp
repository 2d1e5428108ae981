// Rendering a melody into phrase events and capturing edited events back into its motives.
#include <gtest/gtest.h>

#include <vector>

#include "MelodyTestSupport.h"
#include "NoteListTestHelpers.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;
using Motive = MelodyEditorSettings::Motive;

// Motive numbers count from 1 and 0 stands for none, so melody 0 with rhythm 0 makes a silent
// segment. The segment joins the settings' list, and the returned pointer lets a test change it
// afterwards; the tests never delete it themselves.
MelodySegment* addSegment(MelodyEditorSettings& settings, int32 melody, int32 rhythm, int32 length)
{
    MelodySegment* segment = new MelodySegment;
    segment->melody_motive = melody;
    segment->rhythm_motive = rhythm;
    segment->length = length;
    settings.segments.Add(segment);
    return segment;
}

// The motive gets its own heap copy of the notes, so the caller's list can be a temporary. Its
// number follows from the order of the calls: the first one added is motive 1.
void addMotive(MelodyEditorSettings& settings, const NoteList& notes)
{
    settings.AddMotive(new Motive(new NoteList(notes)));
}

std::vector<int32> startsOf(const TArray<PhraseNoteEvent>& events)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : events)
        starts.push_back(event.start);
    return starts;
}

Scale cMajor()
{
    Scale scale;
    scale.SetMajor();
    scale.SetRoot(0);
    return scale;
}

// The pitch goes into note_rendered, after Init has been given zeros for its last three arguments;
// capturing has to find the step from that pitch. The flags are or-ed in, so that whatever Init
// set is kept.
PhraseNoteEvent renderedEvent(int32 start, int32 length, int32 pitch, uint32 flags = 0)
{
    PhraseNoteEvent event;
    event.Init(start, length, 0, 0, 0);
    event.note_rendered = int16(pitch);
    event.level = 127;
    event.flags |= flags;
    return event;
}

} // namespace

TEST(MelodyEvents, Emitting)
{
    MelodyEditorSettings settings;
    settings.octave_offset = 1;
    addMotive(settings, MakeNoteList(1024, {{0, 256, 0}, {256, 256, 2}, {512, 256, 4}, {768, 256, 5}}));
    addMotive(settings, MakeNoteList(1024, {{0, 1024, 7}}));
    addSegment(settings, 1, 1, 1024);
    TArray<PhraseNoteEvent> events;
    // The second argument is the index of a segment to leave out, and -1 leaves out none. The
    // return value is the summed length of the segments, not the number of events.
    EXPECT_EQ(settings.GenerateMotive(events, -1), 1024);
    EXPECT_EQ(startsOf(events), std::vector<int32>({0, 256, 512, 768}));
    for (const PhraseNoteEvent& event : events) {
        EXPECT_EQ(event.level, 127);
        EXPECT_EQ(event.oct, 1);
    }
    EXPECT_EQ(events[1].note_index, 2);

    // A second segment, a silent third, and motive 2's pitch on motive 1's rhythm.
    addSegment(settings, 2, 1, 1024);
    // The silent segment adds no event but still takes its time: 1024 + 1024 + 256 = 2304.
    addSegment(settings, 0, 0, 256);
    EXPECT_EQ(settings.GenerateMotive(events, -1), 2304);
    // Eight starts rather than twelve: the call replaces the four events of the first run instead
    // of appending to them.
    EXPECT_EQ(startsOf(events), std::vector<int32>({0, 256, 512, 768, 1024, 1280, 1536, 1792}));
    // Motive 2 has a single note of value 7, so each of the four rhythm notes borrowed from motive
    // 1 sounds that same value.
    for (int32 i = 4; i < 8; i++)
        EXPECT_EQ(events[i].note_index, 7);
    // With rhythm_motive 0 it plays motive 2 as it is.
    settings.segments.ItemAt(1)->rhythm_motive = 0;
    settings.GenerateMotive(events, -1);
    EXPECT_EQ(startsOf(events), std::vector<int32>({0, 256, 512, 768, 1024}));
}

TEST(MelodyEvents, SwingVelocityAndSelection)
{
    MelodyEditorSettings settings;
    settings.rhythm_feel = 2;
    NoteList notes = MakeNoteList(1024, {{0, 128, 0}, {128, 128, 1}});
    notes.NoteAt(0).flags = NoteList::kSelectedFlag;
    notes.NoteAt(1).velo = 2.0f;
    addMotive(settings, notes);
    addSegment(settings, 1, 1, 1024);
    MelodySegment* second = addSegment(settings, 1, 1, 1024);
    TArray<PhraseNoteEvent> events;
    settings.GenerateMotive(events, -1);
    ASSERT_EQ(events.Count(), 4);
    // Swing gives the first of two equal notes two thirds of their common span: of 256 ticks, 170
    // go to the first and the remaining 86 to the second, so the pair still ends at 256.
    EXPECT_EQ(events[0].start, 0);
    EXPECT_EQ(events[0].length, 170);
    EXPECT_EQ(events[1].start, 170);
    EXPECT_EQ(events[1].length, 86);
    // A stored velocity of 2.0 is full velocity, not an accent code.
    EXPECT_EQ(events[1].level, 127);
    // The first note is marked as selected in the motive, yet with no current segment the mark
    // reaches no event.
    for (const PhraseNoteEvent& event : events)
        EXPECT_EQ(event.flags & NOTE_SELECTED, 0u);
    settings.current_segment = second;
    settings.GenerateMotive(events, -1);
    // Both segments play the same motive, so the mark must show only in the current one: events 0
    // and 1 come from the first segment, 2 and 3 from the second, and only event 2 is its marked
    // note.
    EXPECT_EQ(events[0].flags & NOTE_SELECTED, 0u);
    EXPECT_NE(events[2].flags & NOTE_SELECTED, 0u);
    EXPECT_EQ(events[3].flags & NOTE_SELECTED, 0u);
}

TEST(MelodyEvents, ExcludedSegment)
{
    MelodyEditorSettings settings;
    addMotive(settings, MakeNoteList(1024, {{0, 512, 0}, {512, 512, 4}}));
    for (int32 i = 0; i < 3; i++)
        addSegment(settings, 1, 1, 1024)->AddVariation(800, 1, 128, 0, 0, 0);
    TArray<PhraseNoteEvent> events;
    // Segment indices count from 0, unlike motive numbers, so 1 means the middle segment. A list
    // of three notes is the motive's two plus an approach note.
    settings.GenerateMotive(events, 1);
    EXPECT_TRUE(settings.segments.ItemAt(0)->variations_applied);
    EXPECT_FALSE(settings.segments.ItemAt(1)->variations_applied);
    // Segment 1 leads into segment 1 of the list (its approach applies), segment 2 does not
    // touch segment 1's list.
    EXPECT_EQ(settings.rendered_segments.ItemAt(0)->CountNotes(), 3);
    EXPECT_EQ(settings.rendered_segments.ItemAt(1)->CountNotes(), 2);
    settings.GenerateMotive(events, -1);
    EXPECT_EQ(settings.rendered_segments.ItemAt(1)->CountNotes(), 3);
    // The last list keeps its two notes even with nothing left out, since no segment follows it
    // that an approach could lead into.
    EXPECT_EQ(settings.rendered_segments.ItemAt(2)->CountNotes(), 2);
}

TEST(MelodyCapture, FromEvents)
{
    const Scale scale = cMajor();
    MelodyEditorSettings settings;
    settings.octave_offset = 1;
    addMotive(settings, MakeNoteList(1024, {{0, 1024, 0}}));
    addMotive(settings, MakeNoteList(1024, {{0, 1024, 0}}));
    MelodySegment* first = addSegment(settings, 1, 1, 1024);
    addSegment(settings, 1, 1, 1024);
    addSegment(settings, 2, 2, 1024);
    // The segments cover 0-1024, 1024-2048 and 2048-3072, the first two sharing motive 1. With the
    // octave offset at 1, pitches 72, 76, 77 and 79 are steps 0, 2, 3 and 4 of C major. Captured
    // starts count from the segment's own start, so tick 1536 becomes 512.
    PhraseNoteList events;
    events.AppendEvent(renderedEvent(0, 256, 72));
    events.AppendEvent(renderedEvent(1024, 512, 76, NOTE_SELECTED));
    events.AppendEvent(renderedEvent(1536, 256, 77));
    events.AppendEvent(renderedEvent(2048, 256, 79));
    settings.current_segment = settings.segments.ItemAt(1);
    settings.CaptureMotives(events, scale);
    // Motive 1 ends with the second segment's notes.
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), (NoteTimes{{0, 512, 2}, {512, 256, 3}}));
    EXPECT_EQ(settings.GetMotiveNotes(1)->NoteAt(0).flags, NoteList::kSelectedFlag);
    EXPECT_EQ(Times(*settings.GetMotiveNotes(2)), (NoteTimes{{0, 256, 4}}));

    // Two ticks in two segments of motive 1: only the first is captured.
    TArray<int32> ticks{100, 1100};
    // Ticks 100 and 1100 lie in the first and second segment. Had the second been captured too,
    // motive 1 would again hold steps 2 and 3 instead of the single step 0.
    settings.CaptureMotivesAt(ticks, TArray<int32>(), events, scale);
    EXPECT_EQ(Times(*settings.GetMotiveNotes(1)), (NoteTimes{{0, 256, 0}}));
    // A tick in no segment contributes nothing; otherTicks pairs by index.
    settings.GetMotiveNotes(2)->MakeEmpty();
    // Motive 2 was emptied just before, so its note can only come from this capture. Tick 2100
    // lies in the third segment, while 5000 is past the end at 3072.
    TArray<int32> others{2100};
    TArray<int32> outside{5000};
    settings.CaptureMotivesAt(outside, others, events, scale);
    EXPECT_EQ(Times(*settings.GetMotiveNotes(2)), (NoteTimes{{0, 256, 4}}));
    // Capturing rewrites the notes of a motive but leaves the segment pointing at the same motive
    // number.
    EXPECT_EQ(first->melody_motive, 1);
}

TEST(MelodyCapture, MotiveGeneratorRoad)
{
    // The scope is a named local, so it lasts until the test ends and covers the GenerateMelody
    // call below.
    RhythmGeneratorScope scope(EvenRhythm);
    const Scale scale = cMajor();
    MelodyEditorSettings settings;
    settings.random = {0xDEC0DE, 0xC0FFEE};
    settings.time_signature = {4, 4};
    settings.GenerateMelody(4096, 2, 2, &scale);
    // No step range was set above, and generating leaves -7 to 7 in the settings themselves.
    EXPECT_EQ(settings.lowest_step, -7);
    EXPECT_EQ(settings.highest_step, 7);
    TArray<PhraseNoteEvent> events;
    // The segments have to add up to exactly the length asked for, and each event has to start
    // inside it.
    EXPECT_EQ(settings.GenerateMotive(events, -1), 4096);
    EXPECT_GT(events.Count(), 0);
    for (const PhraseNoteEvent& event : events) {
        EXPECT_GE(event.start, 0);
        EXPECT_LT(event.start, 4096);
        EXPECT_EQ(event.level, 127);
    }
}
