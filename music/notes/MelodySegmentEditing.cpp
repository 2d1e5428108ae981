// MelodyEditorSettings: arranging the segments and their motives, decorating segments at
// random, finding segments, and clearing selections.
#include <algorithm>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// A value in [low, high): RandomInt may answer high itself when its draw rounds up.
int32 drawBelow(rnd_context* state, int32 low, int32 high)
{
    return std::min(RandomInt(low, high, state), high - 1);
}

// A chance taken: no draw at all for a chance of 0 or less.
bool takeChance(rnd_context* state, float chance)
{
    return chance > 0.0f && RandomDouble(state) < chance;
}

int32 drawNoteLength(rnd_context* state)
{
    constexpr int32 kLengths[] = {256, 128, 64};
    return kLengths[drawBelow(state, 0, 3)];
}

int32 drawTransposition(rnd_context* state)
{
    // The direction is drawn before the size, which is 1 or 2, so the result is -2, -1, 1 or 2 and
    // never 0.
    const bool up = RandomDouble(state) >= 0.5;
    const int32 steps = drawBelow(state, 1, 3);
    return up ? steps : -steps;
}

} // namespace

int32 MelodyEditorSettings::AppendSegment()
{
    MelodySegment* segment = new MelodySegment;
    // One bar long. The motive numbers stay as the constructor sets them.
    segment->length = time_signature.GetTicksPerBar();
    segment->scale_size = scale_size;
    segments.Add(segment);
    return segments.Count() - 1;
}

void MelodyEditorSettings::InsertRestSegment(MelodySegment* after, int32 length)
{
    const int32 index = segments.IndexOf(after);
    // Without a known segment to follow, nothing is inserted.
    if (index < 0)
        return;
    MelodySegment* segment = new MelodySegment;
    // Motive 0 stands for silence: RenderSegments leaves an empty list for it, and the length
    // still moves the following segments on.
    segment->melody_motive = 0;
    segment->rhythm_motive = 0;
    segment->length = length;
    segment->scale_size = scale_size;
    segments.AddItem(segment, index + 1);
}

MelodySegment* MelodyEditorSettings::DuplicateSegment(MelodySegment* segment, bool behind)
{
    // The copy keeps the motive numbers, so both segments play the same motive and an edit of it
    // is heard in both. If the segment is not in the list, the copy is not inserted and the
    // returned pointer is the one reference to it.
    MelodySegment* copy = new MelodySegment(*segment);
    const int32 index = segments.IndexOf(segment);
    if (index >= 0)
        segments.AddItem(copy, behind ? index + 1 : index);
    return copy;
}

void MelodyEditorSettings::RemoveSegment(MelodySegment* segment)
{
    if (!segments.HasItem(segment))
        return;
    // Cleared before the removal, so current_segment does not keep pointing at a segment that has
    // left the list.
    if (current_segment == segment)
        current_segment = nullptr;
    segments.RemoveItem(segment);
}

void MelodyEditorSettings::RepeatSegments()
{
    // Taken before the loop, because the list grows with each pass and a live count would never be
    // reached.
    const int32 count = segments.Count();
    for (int32 i = 0; i < count; i++)
        segments.Add(new MelodySegment(*segments.ItemAt(i)));
}

bool MelodyEditorSettings::SplitSegment(MelodySegment& segment, int32 tick)
{
    // The tick counts from the segment's start. At or beyond an edge there is nothing to split,
    // which counts as success.
    if (tick <= 0 || tick >= segment.length)
        return true;
    Motive* motive = GetMotive(segment.melody_motive);
    // Checked before anything is changed, so a false result leaves the segment and its motive as
    // they were.
    if (motive == nullptr || motive->notes == nullptr || CountMotives() >= kMaxMotives)
        return false;
    // Copied before the head is cut below, while the motive still holds the notes after the tick.
    Motive* tail = new Motive(*motive);
    tail->notes->DeleteTime(0, tick, true);
    // A length that would fall below 0 becomes 256: 128 with a tick of 256 would give -128.
    tail->notes->length = tail->notes->length - tick < 0 ? 256 : tail->notes->length - tick;
    const int32 position = AddMotive(tail);
    NoteList& head = *motive->notes;
    head.DeleteTime(tick, SaturateToInt32(int64(head.length) - tick), false);
    head.length = tick;
    // Kept because the segment is shortened next and the new segment is copied from the shortened
    // one. Splitting 1024 ticks at 256 gives segments of 256 and 768.
    const int32 oldLength = segment.length;
    segment.length = tick;
    // Takes over the transforms and variations, so both halves go on being played the same way.
    MelodySegment* next = new MelodySegment(segment);
    // Both numbers name the tail, so the new segment uses its own rhythm.
    next->melody_motive = position;
    next->rhythm_motive = position;
    next->length = oldLength - tick;
    segments.AddItem(next, segments.IndexOf(&segment) + 1);
    return true;
}

bool MelodyEditorSettings::JoinWithNextSegment(MelodySegment* segment)
{
    const int32 index = segments.IndexOf(segment);
    // The last segment has no successor to join, and a segment outside the list has index -1.
    if (index < 0 || index + 1 >= segments.Count())
        return false;
    MelodySegment* next = segments.ItemAt(index + 1);
    Motive* motive = GetMotive(segment->melody_motive);
    const Motive* following = GetMotive(next->melody_motive);
    if (motive == nullptr || following == nullptr || motive->notes == nullptr || following->notes == nullptr)
        return false;
    // A copy: the motive may be joined with itself.
    const NoteList appended(*following->notes);
    // Appended at the end of the motive's list, which need not be the segment's length. The
    // following motive stays among the motives; the transforms of its segment go with that
    // segment.
    motive->notes->InsertList(appended, motive->notes->length);
    segment->length = SaturateToInt32(int64(segment->length) + next->length);
    if (current_segment == next)
        current_segment = nullptr;
    segments.RemoveItem(next);
    return true;
}

int32 MelodyEditorSettings::DuplicateSegmentMotive(MelodySegment& segment)
{
    const Motive* motive = GetMotive(segment.melody_motive);
    if (motive == nullptr || motive->notes == nullptr)
        return -1;
    Motive* copy = new Motive(*motive);
    const int32 position = AddMotive(copy);
    // A negative position means the motive was not taken, so the copy is still owned here and has
    // to be deleted.
    if (position < 0) {
        delete copy;
        return -1;
    }
    // This segment alone moves to the copy; others that play the old motive keep it. Setting both
    // numbers also makes the segment use the copy's rhythm.
    segment.melody_motive = position;
    segment.rhythm_motive = position;
    return position;
}

int32 MelodyEditorSettings::NewSegmentMotive(MelodySegment& segment, const Scale* scale)
{
    Motive* motive = new Motive(new NoteList(0));
    PropagateSettings(scale);
    FillRhythmOptions(motive->rhythm_options);
    FillMelodyOptions(motive->melody_options);
    motive->rhythm_generated = true;
    // The list starts empty, so the rhythm has to come first: the melody step works on the notes
    // it leaves.
    GenerateMotiveRhythm(segment.length, *motive->notes, motive->rhythm_options, nullptr);
    GenerateMotiveMelody(*motive->notes, motive->melody_options, 0);
    const int32 position = AddMotive(motive);
    if (position < 0) {
        delete motive;
        return -1;
    }
    segment.melody_motive = position;
    segment.rhythm_motive = position;
    // The old transforms were set for another motive. They are reset once the new one is in place,
    // so a failure above leaves the segment unchanged.
    segment.ResetTransforms();
    return position;
}

void MelodyEditorSettings::DecorateSegment(MelodySegment& segment)
{
    // The choices come from the settings' own state, so the order of draws is part of the result:
    // an added or moved draw changes the choices after it. The seeds made in AddVariation come
    // from the process-wide state instead.
    rnd_context* state = &random;
    if (takeChance(state, shift_chance))
        segment.shift = RandomDouble(state) < 0.5 ? 256 : 128;
    if (takeChance(state, retrograde_chance))
        segment.flags |= MelodySegment::kRetrograde;
    // Testing the global chords first means that no draw is spent on a transposition when they are
    // in use.
    if (!use_global_chords && takeChance(state, transpose_chance))
        segment.transposition = drawTransposition(state);
    if (takeChance(state, stretch_chance)) {
        const bool up = RandomDouble(state) >= 0.5;
        const float factor = RandomFloat(0.5f, 2.0f, state);
        // A negative factor also turns the intervals over around the first note: at -1.5, a note 2
        // steps above it ends up 3 steps below.
        segment.interval_scale = up ? factor : -factor;
    }
    if (!use_global_chords && takeChance(state, inversion_chance))
        segment.flags |= MelodySegment::kInversion;
    // Drawn even if the segment is too short for an ending, so the length does not shift the draw
    // that decides it.
    const double ending = RandomDouble(state);
    const float endingChance = ending_rest_chance + ending_hold_chance;
    // One draw decides between both endings: with a rest chance of 0.2 and a hold chance of 0.3,
    // below 0.2 is a rest, from there to 0.5 a hold, and above that neither. Lengths over 512 keep
    // the ending's start above 0.
    if (segment.length > 512 && endingChance > 0.0f && ending < endingChance) {
        segment.ending_mode = ending < ending_rest_chance ? MelodySegment::kEndingRest : MelodySegment::kEndingHold;
        segment.ending_end = segment.length;
        segment.ending_start = segment.length - (RandomDouble(state) < 0.5 ? 256 : 512);
    }
    // The chances are not in the order of the kinds: entries 0 to 5 belong to 100, 800, 600, 400,
    // 500 and 700.
    if (takeChance(state, variation_chances[0])) {
        const double x = RandomDouble(state);
        const double y = RandomDouble(state);
        segment.AddVariation(100, y >= 0.5 ? 1 : 0, x >= 0.5 ? 1 : 0, 0, 0.0f, 0.0f);
    }
    if (takeChance(state, variation_chances[1])) {
        // Drawn in separate statements because C++ leaves the order of evaluating arguments open;
        // draws inside the call could come out differently between compilers.
        const int32 length = drawNoteLength(state);
        const int32 count = drawBelow(state, 1, 3);
        segment.AddVariation(800, count, length, 0, 0.0f, 0.0f);
    }
    if (takeChance(state, variation_chances[2]))
        segment.AddVariation(600, drawBelow(state, 1, 4), 0, 0, 0.0f, 0.0f);
    if (takeChance(state, variation_chances[3])) {
        const int32 steps = drawBelow(state, 1, 3);
        const int32 direction = drawBelow(state, 0, 3);
        const int32 count = drawBelow(state, 1, 3);
        segment.AddVariation(400, count, direction, steps, 0.0f, 0.0f);
    }
    if (takeChance(state, variation_chances[4]))
        segment.AddVariation(500, drawBelow(state, 1, 3), 0, 0, 0.0f, 0.0f);
    if (takeChance(state, variation_chances[5])) {
        const int32 length = drawNoteLength(state);
        const int32 type = drawBelow(state, 0, 4);
        const int32 count = drawBelow(state, 1, 4);
        segment.AddVariation(700, count, type, length, 0.0f, 0.0f);
    }
}

void MelodyEditorSettings::VarySegment(MelodySegment& segment)
{
    // Draws from the process-wide state, so the settings' own state does not move. Retrograde and
    // inversion are decided afresh on each call, while a transposition stays when its chance
    // fails.
    if (takeChance(nullptr, retrograde_chance))
        segment.flags |= MelodySegment::kRetrograde;
    else
        segment.flags &= ~MelodySegment::kRetrograde;
    if (takeChance(nullptr, transpose_chance))
        segment.transposition = drawTransposition(nullptr);
    if (takeChance(nullptr, stretch_chance))
        segment.interval_scale *= RandomFloat(0.6f, 1.5f, nullptr);
    if (takeChance(nullptr, inversion_chance))
        segment.flags |= MelodySegment::kInversion;
    else
        segment.flags &= ~MelodySegment::kInversion;
    segment.RandomizeVariations();
}

void MelodyEditorSettings::RandomizeSegment(MelodySegment& segment, bool reset)
{
    // Without reset the present transforms are varied; with it they are dropped and drawn anew.
    if (!reset) {
        VarySegment(segment);
        return;
    }
    segment.ResetTransforms();
    DecorateSegment(segment);
}

MelodySegment* MelodyEditorSettings::FindSegmentByMotive(int32 motive) const
{
    // Several segments may play the motive; the first in order is returned.
    for (MelodySegment* segment : segments) {
        if (segment->melody_motive == motive)
            return segment;
    }
    return nullptr;
}

MelodySegment* MelodyEditorSettings::FindSegmentAt(int32 tick) const
{
    int64 start = 0;
    for (MelodySegment* segment : segments) {
        const int64 end = start + segment->length;
        // The end is exclusive, so a tick on a border belongs to the later segment. An empty
        // segment is found at its own start: with lengths 512, 0 and 512, tick 512 gives the
        // middle one.
        if (segment->length != 0 ? (start <= tick && tick < end) : start == tick)
            return segment;
        start = end;
    }
    return nullptr;
}

int32 MelodyEditorSettings::GetSegmentStart(const MelodySegment* segment) const
{
    int64 start = 0;
    // A segment that is not in the list gives the total length, since the loop runs to the end.
    for (const MelodySegment* present : segments) {
        if (present == segment)
            break;
        start += present->length;
    }
    return SaturateToInt32(start);
}

void MelodyEditorSettings::DeselectOutsideSegment(PhraseNoteList& events, int32 tick)
{
    int64 keptStart = 0;
    int64 keptEnd = 0;
    const MelodySegment* kept = current_segment;
    // The current segment takes precedence; the tick counts only without one, and a negative tick
    // names no segment.
    if (kept == nullptr && tick >= 0)
        kept = FindSegmentAt(tick);
    if (kept != nullptr) {
        keptStart = GetSegmentStart(kept);
        keptEnd = keptStart + kept->length;
    }
    int64 start = 0;
    for (const MelodySegment* segment : segments) {
        const int64 end = start + segment->length;
        // Rests are passed over, but their length still counts towards the start of the next
        // segment.
        if (segment->melody_motive > 0) {
            TArray<int32> indices;
            events.CollectStartingIn(indices, SaturateToInt32(start), SaturateToInt32(end));
            for (const int32 index : indices) {
                PhraseNoteEvent& event = events.events[index];
                // An empty kept segment has no range to test, so events exactly at its start stay
                // selected.
                const bool outside = keptStart == keptEnd ? event.start != keptStart
                                                          : (event.start < keptStart || event.start >= keptEnd);
                if (outside)
                    event.flags &= ~NOTE_SELECTED;
            }
        }
        start = end;
    }
}

void MelodyEditorSettings::DeselectMotiveNotes()
{
    // Clears the flags in the motives; events already rendered keep theirs until the next
    // rendering.
    for (Motive* motive : motives) {
        if (motive->notes != nullptr)
            motive->notes->DeselectAll();
    }
}
