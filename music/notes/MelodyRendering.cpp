// MelodyEditorSettings: the rhythm generator hook, rendering the segments into phrase events,
// and capturing edited events back into the motives.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Saturate.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// Process-wide and null until SetMelodyRhythmGenerator is called. Being atomic, it can be replaced
// on one thread while another reads it without a torn pointer.
std::atomic<MelodyRhythmGenerator> gRhythmGenerator{nullptr};

// A note's velocity as an event's velocity byte: stored settings may hold any float, and
// anything above 1 would become an accent code.
uint8 velocityByte(float velo)
{
    // Written as a negated test so that a NaN also gives 0. It would pass a plain velo <= 0 test
    // and std::min, and converting it to uint8 is undefined.
    if (!(velo > 0.0f))
        return 0;
    // The fraction is cut off: 1.0 gives 127 and 0.5 gives 63.
    return uint8(std::min(velo, 1.0f) * 127.0f);
}

// A rendered list holds only notes that start inside it: a shift onto the length itself, the
// retrograde of a note longer than its segment, or approach notes longer than the list would
// put notes into the neighbouring segments' time. Notes starting before 0 are cut to start
// there (as a shift cuts them), notes starting at or after the length go.
void keepInside(NoteList& list)
{
    // Notes are marked here and purged after the loop, because removing one inside it would
    // disturb the iteration. A note at -64 with length 256 ends at 192 and so becomes position 0,
    // length 192; one at -300 with the same length ends before 0 and goes.
    for (NoteList::Note& note : list.notes) {
        if (note.pos >= list.length) {
            note.len = NoteList::kRemovedLength;
        } else if (note.pos < 0) {
            const int64 end = note.End();
            note.len = end > 0 ? int32(end) : NoteList::kRemovedLength;
            note.pos = 0;
        }
    }
    list.PurgeRemoved();
}

} // namespace

void SetMelodyRhythmGenerator(MelodyRhythmGenerator generator)
{
    gRhythmGenerator.store(generator);
}

MelodyRhythmGenerator GetMelodyRhythmGenerator()
{
    return gRhythmGenerator.load();
}

void MelodyEditorSettings::GenerateRhythm(NoteList& notes, int32 noteCount, int32 grouping,
    RhythmOptions& options) const
{
    // The hook is loaded once into a local, so a replacement between the test and the call cannot
    // turn it null. Without a hook, notes and options stay as they were passed in.
    if (const MelodyRhythmGenerator generator = GetMelodyRhythmGenerator())
        generator(notes, noteCount, grouping, options);
}

void MelodyEditorSettings::RenderSegment(MelodySegment& segment, const NoteList& source, NoteList& out, int32 index,
    bool applyVariations, bool applyApproach)
{
    // Works on a copy, so the transforms below leave the motive's own notes alone.
    out = source;
    // The segment's length replaces the source's, since a segment may be shorter or longer than
    // its motive. Shift limits, retrograde and keepInside depend on the list they get.
    out.length = segment.length;
    // Only the notes past the length go here: notes the source marked for removal stay until
    // the final purge.
    TArray<NoteList::Note> kept;
    // Only the start decides: in a segment of 1024 ticks a note at 1024 goes, while one at 960
    // with length 128 stays at full length.
    for (const NoteList::Note& note : out.notes) {
        if (note.pos < out.length)
            kept.Add(note);
    }
    // Read before the assignment and put back after it, so the list keeps its growth step whatever
    // the assignment does to it.
    const int32 growth = out.notes.GrowthStep();
    out.notes = kept;
    out.notes.SetGrowthStep(growth);
    NoteList* previous = index >= 1 && index - 1 < rendered_segments.Count() ? rendered_segments.ItemAt(index - 1)
                                                                              : nullptr;
    // May also add this segment's approach notes to the previous list, which is why that list is
    // passed along.
    segment.ApplyTransforms(out, previous, applyVariations, applyApproach);
    keepInside(out);
    // The previous list was trimmed in its own turn, but approach notes may have been added to it
    // since, so it is trimmed again.
    if (previous != nullptr && applyApproach)
        keepInside(*previous);
}

void MelodyEditorSettings::RenderSegments(int32 excluded)
{
    rendered_segments.MakeEmpty();
    for (int32 i = 0; i < segments.Count(); i++) {
        MelodySegment& segment = *segments.ItemAt(i);
        NoteList* out = new NoteList(segment.length);
        // Added before the checks that can skip the segment, so that list i belongs to segment i.
        // The lookup of the previous list and EmitSegmentEvents both rely on this; a rest or a
        // missing motive leaves an empty list.
        rendered_segments.Add(out);
        Motive* melody = segment.melody_motive != 0 ? GetMotive(segment.melody_motive) : nullptr;
        if (melody == nullptr || melody->notes == nullptr)
            continue;
        const bool ownRhythm = segment.rhythm_motive == 0 || segment.rhythm_motive == segment.melody_motive;
        if (ownRhythm) {
            // Approach notes land in the segment before, so they depend on i - 1. With excluded =
            // 2, segment 2 is rendered without variations and segment 3 adds no approach notes to
            // it.
            RenderSegment(segment, *melody->notes, *out, i, i != excluded, i - 1 != excluded);
            continue;
        }
        const Motive* rhythm = GetMotive(segment.rhythm_motive);
        if (rhythm == nullptr || rhythm->notes == nullptr)
            continue;
        NoteList source;
        // The melody's notes are put on the other motive's rhythm first; the segment's transforms
        // then treat the result like a motive of its own.
        FitNotesToRhythm(*rhythm->notes, *melody->notes, source);
        RenderSegment(segment, source, *out, i, i != excluded, i - 1 != excluded);
    }
}

int32 MelodyEditorSettings::EmitSegmentEvents(TArray<PhraseNoteEvent>& events)
{
    // Summed in 64 bits and saturated when stored, so very long arrangements stop at the int32
    // limit instead of wrapping round.
    int64 tick = 0;
    for (int32 k = 0; k < rendered_segments.Count(); k++) {
        const MelodySegment* segment = k < segments.Count() ? segments.ItemAt(k) : nullptr;
        for (const NoteList::Note& note : rendered_segments.ItemAt(k)->notes) {
            PhraseNoteEvent event;
            event.Init(SaturateToInt32(tick + note.pos), note.len, note.note, note.semi, note.octave);
            event.level = velocityByte(note.velo);
            // Added modulo 256: an oct of 1 with an offset of -1 is 1 + 255 = 256, which becomes
            // 0.
            event.oct = int8(uint8(event.oct) + uint8(octave_offset));
            // Segments can share a motive, and its notes carry one selected flag for all of them,
            // so the flag is passed on for the current segment alone.
            if ((note.flags & NoteList::kSelectedFlag) != 0 && segment != nullptr && segment == current_segment)
                event.flags |= NOTE_SELECTED;
            if (rhythm_feel == 2) {
                // An off-beat eighth starts 42 ticks later and is shortened by as much, so its end
                // stays put: start 128, length 128 becomes start 170, length 86.
                if (event.start >= 0 && event.start % 256 == 128) {
                    event.start = SaturateToInt32(int64(event.start) + 42);
                    event.length = SaturateToInt32(int64(event.length) - 42);
                }
                // Uses the shifted start. A note from 0 to 128 is lengthened to 170 and so still
                // meets the delayed note after it.
                const int64 end = int64(event.start) + event.length;
                if (end >= 0 && end % 256 == 128)
                    event.length = SaturateToInt32(int64(event.length) + 42);
            }
            events.Add(std::move(event));
        }
        if (segment != nullptr)
            tick += segment->length;
    }
    return SaturateToInt32(tick);
}

int32 MelodyEditorSettings::GenerateMotive(TArray<PhraseNoteEvent>& events, int32 excluded)
{
    events.SetCount(0);
    // Done on the motives before RenderSegments copies their notes, so the copies come from
    // numbered lists.
    for (Motive* motive : motives) {
        if (motive->notes != nullptr)
            motive->notes->NumberNotes();
    }
    RenderSegments(excluded);
    return EmitSegmentEvents(events);
}

void MelodyEditorSettings::CaptureMotives(const PhraseNoteList& events, const Scale& scale)
{
    for (MelodySegment* segment : segments) {
        Motive* motive = segment->melody_motive != 0 ? GetMotive(segment->melody_motive) : nullptr;
        if (motive == nullptr || motive->notes == nullptr)
            continue;
        // Emptied for each segment that plays it, so when several share a motive, the events of
        // the last one remain. CaptureEvents relies on values that the last rendering stored in
        // the segment, so a rendering has to come first.
        motive->notes->MakeEmpty();
        const int32 start = GetSegmentStart(segment);
        TArray<int32> indices;
        events.CollectStartingIn(indices, start, SaturateToInt32(int64(start) + segment->length));
        segment->CaptureEvents(indices, *this, events, scale, *motive->notes, start);
    }
}

void MelodyEditorSettings::CaptureMotivesAt(const TArray<int32>& ticks, const TArray<int32>& otherTicks,
    const PhraseNoteList& events, const Scale& scale)
{
    TList<MelodySegment*> collected;
    auto collect = [&collected](MelodySegment* segment) {
        if (segment == nullptr)
            return;
        // Compared by motive, not by segment: the loop below empties a motive before refilling it,
        // so a second segment with the same motive would wipe out the first one's capture.
        for (const MelodySegment* present : collected) {
            if (present->melody_motive == segment->melody_motive)
                return;
        }
        collected.Add(segment);
    };
    for (int32 i = 0; i < ticks.Count(); i++) {
        MelodySegment* a = FindSegmentAt(ticks[i]);
        // Has to come before the lookup below, where an empty list would give the index -1.
        if (otherTicks.IsEmpty()) {
            collect(a);
            continue;
        }
        // A shorter second list repeats its last entry: with three ticks and one other tick, that
        // one is paired with all three.
        MelodySegment* b = FindSegmentAt(otherTicks[std::min(i, otherTicks.Count() - 1)]);
        // When both ticks fall on the same motive, the segment at the other tick is the one
        // offered for capture.
        if (a != nullptr && b != nullptr && a->melody_motive == b->melody_motive) {
            collect(b);
        } else {
            collect(a);
            collect(b);
        }
    }
    for (MelodySegment* segment : collected) {
        Motive* motive = segment->melody_motive != 0 ? GetMotive(segment->melody_motive) : nullptr;
        if (motive == nullptr || motive->notes == nullptr)
            continue;
        motive->notes->MakeEmpty();
        const int32 start = GetSegmentStart(segment);
        TArray<int32> indices;
        events.CollectStartingIn(indices, start, SaturateToInt32(int64(start) + segment->length));
        segment->CaptureEvents(indices, *this, events, scale, *motive->notes, start);
    }
}

void MelodyEditorSettings::FitNotesToRhythm(const NoteList& rhythm, const NoteList& notes, NoteList& out)
{
    // The fitting runs on copies, so the two lists passed in stay as they are.
    NoteList rhythmCopy(rhythm);
    NoteList notesCopy(notes);
    out = notesCopy.FitNotesToRhythm(rhythmCopy, NoteList::kMapClip);
}

void MelodyEditorSettings::ApplyRhythm(const NoteList& rhythm, const NoteList& notes, NoteList& out, bool keepShorter)
{
    out = notes.ApplyRhythm(rhythm, keepShorter);
}
