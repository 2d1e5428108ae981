/*
 * Edits a NoteList of scale steps in place, one function per variation. The random variations draw
 * from the caller's rnd_context, so a result depends on the order of the draws as well as on the
 * list. Onsets are looked up by index through the list's own queries, and the edit then goes
 * through the list or through Note pointers into it. The merge, split and grace note loops count
 * their candidates again each round, because the round before changed them, and they stop early
 * when too few are left.
 */
#include "music/notes/MelodyVariations.h"

#include <algorithm>

#include "core/RandomNumbers.h"
#include "core/TickGrid.h"
#include "music/notes/MelodyNoteGenerator.h"

namespace {

using Note = NoteList::Note;

// RandomInt(0, count) may answer count itself: an index stays inside.
int32 drawIndex(int32 count, rnd_context* state)
{
    // With a count of 4, a draw of 4 becomes 3. The inner max keeps the clamp's bounds in order
    // for a count of 0, which gives 0, so callers rule out an empty range first.
    return std::clamp(RandomInt(0, count, state), 0, std::max(count - 1, 0));
}

int32 automaticAmount(int32 duration, int32 factor)
{
    // Largest first: the answer is the biggest amount that fits factor times into the duration. A
    // duration of 200 gives 128 with factor 1 and 64 with factor 2; below 32 * factor the result
    // is 0, which callers take as no change.
    for (const int32 amount : {256, 128, 64, 32}) {
        if (duration >= amount * factor)
            return amount;
    }
    return 0;
}

// The stability of a step for the onset merges, by the scale's size.
float stabilityOf(int32 note, int32 size)
{
    static constexpr float kSevenSteps[12] = {1.0f, 0.3f, 0.8f, 0.3f, 1.0f, 0.3f, 0.6f, 0.1f, 0.3f, 0.3f, 0.1f, 0.0f};
    static constexpr float kOtherSizes[12] = {1.0f, 0.1f, 0.3f, 0.1f, 0.8f, 0.3f, 0.1f, 1.0f, 0.1f, 0.3f, 0.1f, 0.2f};
    const int32 index = MelodyDegreeClass(note, ClampMelodyScaleSize(size));
    return size == 7 ? kSevenSteps[index] : kOtherSizes[index];
}

// A mean rather than a sum, so a chord does not win over a single note by its size.
float meanStability(const TArray<Note*>& notes, int32 size)
{
    if (notes.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const Note* note : notes)
        sum += stabilityOf(note->note, size);
    return sum / float(notes.Count());
}

float meanNote(const NoteList& notes, int32 pos)
{
    float sum = 0.0f;
    int32 count = 0;
    for (const Note& note : notes.notes) {
        if (note.pos == pos) {
            sum += float(note.note);
            count++;
        }
    }
    return count == 0 ? 0.0f : sum / float(count);
}

} // namespace

void ApplyRhythmChange(NoteList& notes, int32 p1, int32 p2, int32 p3, rnd_context* state)
{
    if (notes.CountNotes() == 0)
        return;
    if (p1 == 0 && p2 == 0) {
        const int32 longOnsets = notes.CountLongOnsets(256);
        if (longOnsets == 0)
            return;
        const int32 k = drawIndex(longOnsets, state);
        TArray<Note*> members;
        int32 s = 0;
        const int32 d = notes.GetSoundingOnset(k, 256, &members, &s);
        if (d == 0 || members.IsEmpty())
            return;
        // Automatic cuts begin as far into the onset as they are long and take at most half of it.
        // An onset at 1000 lasting 600 loses 256 ticks from 1256, so both its start and its tail
        // remain.
        int32 at = s + 128;
        int32 amount = 128;
        if (p3 > 0) {
            at = s + p3;
            amount = p3;
        } else if (d >= 1024) {
            at = s + 512;
            amount = 512;
        } else if (d >= 512) {
            at = s + 256;
            amount = 256;
        }
        notes.DeleteTime(at, amount, true);
        return;
    }
    const int32 onsets = notes.CountOnsets();
    if (onsets == 0)
        return;
    const int32 k = drawIndex(onsets, state);
    TArray<Note*> members;
    int32 s = 0;
    const int32 d = notes.GetOnsetNotes(k, members, &s);
    if (d == 0 || members.IsEmpty())
        return;
    if (p1 != 0 && p2 == 0) {
        // Factor 1 is enough here since time is added; the two boundary moves below use factor 2,
        // so an automatic amount takes no more than half of the onset.
        const int32 amount = p3 > 0 ? p3 : automaticAmount(d, 1);
        if (amount != 0)
            notes.InsertTime(s, amount, false, false);
    } else if (p1 != 0) {
        const int32 amount = p3 > 0 ? p3 : automaticAmount(d, 2);
        if (amount != 0)
            notes.MoveBoundary(s, amount);
    } else {
        const int32 amount = p3 > 0 ? p3 : automaticAmount(d, 2);
        // The boundary is the onset's end, moved earlier by the negative amount. The sum is formed
        // in 64 bits because an int32 overflow would be undefined.
        if (amount != 0)
            notes.MoveBoundary(int32(std::min<int64>(int64(s) + d, INT32_MAX)), -amount);
    }
}

void ApplyNoteShifts(NoteList& notes, int32 count, int32 direction, int32 steps, rnd_context* state)
{
    if (notes.CountNotes() == 0 || count <= 0)
        return;
    const int32 amount = steps > 0 ? steps : 1;
    for (int32 n = 0; n < count; n++) {
        // Notes are drawn with replacement: one note can be shifted several times, and opposite
        // shifts cancel out.
        const int32 index = drawIndex(notes.CountNotes(), state);
        int32 shift = direction == 1 ? -amount : amount;
        // Only these directions make a second draw per shift, after the one for the index. A draw
        // of 1 goes down, any other up.
        if (direction >= 2)
            shift = RandomInt(0, 2, state) == 1 ? -amount : amount;
        notes.NoteAt(index).note += shift;
    }
}

void ApplyOnsetMerges(MelodyEditorSettings::MelodySegment& segment, NoteList& notes, int32 count,
    rnd_context* state)
{
    for (int32 step = 0; step < count; step++) {
        const int32 onsets = notes.CountOnsets();
        if (onsets < 2)
            return;
        int64 shortest = INT64_MAX;
        TArray<int32> pairs;
        for (int32 k = 0; k + 1 < onsets; k++) {
            // A smaller sum empties the candidates and equal sums join them: sums of 256, 128, 128
            // leave pairs 1 and 2. With two onsets or more, pairs is therefore never empty at the
            // draw.
            const int64 sum = int64(notes.GetOnsetDuration(k)) + notes.GetOnsetDuration(k + 1);
            if (sum < shortest) {
                shortest = sum;
                pairs.SetCount(0);
            }
            if (sum == shortest)
                pairs.Add(k);
        }
        const int32 b = pairs[drawIndex(pairs.Count(), state)];
        // Set only once a merge is certain, so a segment with fewer than two onsets keeps its 0.
        if (segment.scale_size == 0)
            segment.scale_size = 7;
        TArray<Note*> first;
        TArray<Note*> second;
        int32 t = 0;
        int32 g = 0;
        const int32 o1 = notes.GetOnsetNotes(b, first, &t);
        const int32 o2 = notes.GetOnsetNotes(b + 1, second, &g);
        // Compared before the list is edited, as both arrays point into it. On a tie the first
        // onset is the one taken out.
        if (meanStability(first, segment.scale_size) > meanStability(second, segment.scale_size)) {
            notes.DeleteTime(g, o2, false);
            notes.InsertTime(g, o2, true, false);
        } else {
            notes.DeleteTime(t, o1, false);
            // With the first onset's time deleted, the second starts at t and ends at t + o2,
            // which is where the same amount of time is put back.
            notes.InsertTime(int32(std::min<int64>(int64(t) + o2, INT32_MAX)), o1, true, false);
        }
        notes.PurgeRemoved();
    }
}

void ApplyNoteSplits(NoteList& notes, int32 count, rnd_context* state)
{
    for (int32 step = 0; step < count; step++) {
        const int32 longest = notes.GetLongestGap();
        if (longest == 0)
            return;
        // Using the longest gap as the minimum leaves just the onsets that tie for longest.
        const int32 longOnsets = notes.CountLongOnsets(longest);
        if (longOnsets == 0)
            return;
        const int32 k = drawIndex(longOnsets, state);
        TArray<Note*> members;
        int32 s = 0;
        notes.GetSoundingOnset(k, longest, &members, &s);
        if (members.IsEmpty())
            return;
        const int32 half = longest >> 1;
        const int32 grid = half >= 512 ? 256 : (half >= 256 ? 128 : 64);
        // The split point is half the length, floored to a grid that coarsens with it: 600 gives
        // half 300, grid 128 and a split at 256. Below a length of 128 it comes to 0 and the round
        // splits nothing.
        const int32 e = FloorTickToGrid(half, grid);
        if (e > 0)
            notes.SplitAt(int32(std::min<int64>(int64(s) + e, INT32_MAX)));
    }
}

void ApplyGraceNotes(NoteList& notes, int32 count, int32 type, int32 length, rnd_context* state)
{
    if (notes.CountNotes() == 0 || count <= 0)
        return;
    // Onsets are drawn from this copy, so added grace notes are never chosen as long notes
    // themselves.
    NoteList choices(notes);
    // The extra 64 ticks are what a long note keeps after giving up the grace note's length.
    const int32 longEnough = int32(std::min<int64>(int64(length) + 64, INT32_MAX));
    for (int32 step = 0; step < count; step++) {
        const int32 longOnsets = choices.CountLongOnsets(longEnough);
        if (longOnsets <= 1)
            return;
        // The last long onset is left out, since nothing may follow it: 5 candidates allow indices
        // 0 to 3.
        const int32 k = std::clamp(RandomInt(0, longOnsets - 1, state), 0, longOnsets - 2);
        TArray<Note*> chosen;
        int32 s = 0;
        const int32 d = choices.GetSoundingOnset(k, longEnough, &chosen, &s);
        const float before = meanNote(notes, s);
        // A distance from s, not a tick, so it compares with note lengths. For an onset at 512
        // lasting 256 and a length of 64, notes are cut to 192 and the grace note starts at 704.
        const int64 graceStart = int64(d) - length;
        for (Note& note : notes.notes) {
            if (note.pos == s && note.len > graceStart)
                note.len = int32(graceStart);
        }
        const int32 following = int32(std::min<int64>(int64(s) + d, INT32_MAX));
        const float after = meanNote(notes, following);
        int32 g = 0;
        if (type == 0)
            g = after > before ? -1 : 1;
        else if (type == 1)
            g = after > before ? 1 : -1;
        else if (type == 2)
            g = 1;
        else if (type == 3)
            g = -1;
        // Fixed before the loop, so notes added in it are not visited.
        const int32 existing = notes.CountNotes();
        for (int32 i = 0; i < existing; i++) {
            if (notes.NoteAt(i).pos != following)
                continue;
            Note grace = notes.NoteAt(i);
            grace.note += g;
            grace.pos = int32(std::max<int64>(int64(grace.pos) - length, INT32_MIN));
            grace.len = length;
            notes.AddNote(grace);
        }
        notes.Sort();
        // Marks the notes in the copy only: later rounds pass over this onset while the edited
        // list keeps its pitches.
        for (Note* note : chosen)
            note->note = NoteList::kNoNote;
    }
}

void ApplyApproachNotes(NoteList& notes, int32 target, int32 count, int32 length)
{
    if (notes.CountNotes() == 0)
        return;
    const int64 cut = int64(count) * length;
    const int32 cutClamped = int32(std::clamp<int64>(cut, 0, INT32_MAX));
    const int32 cutStart = int32(std::clamp<int64>(int64(notes.length) - cut, INT32_MIN, INT32_MAX));
    notes.DeleteTime(cutStart, cutClamped, false);
    const int32 end = notes.length;
    int32 highest = -10000;
    bool any = false;
    for (const Note& note : notes.notes) {
        // Looks for notes ending exactly where the emptied stretch begins. If there are none,
        // highest stays at -10000 and the approach comes from below.
        if (note.End() == int64(end) - cut) {
            highest = any ? std::max(highest, note.note) : note.note;
            any = true;
        }
    }
    auto add = [&](int64 pos, int32 value) {
        Note note;
        note.pos = int32(std::clamp<int64>(pos, INT32_MIN, INT32_MAX));
        note.len = length;
        note.note = value;
        note.velo = 1.0f;
        notes.AddNote(note);
    };
    if (count == 1) {
        add(int64(end) - length, highest > target ? target + 1 : target - 1);
    } else if (count == 2) {
        // From a highest step of 5 into target 3 the notes are 5 and 4. Equal steps approach from
        // above here, but from below with a count of 1. Other counts only empty the stretch.
        const int32 side = highest < target ? -1 : 1;
        add(int64(end) - 2 * int64(length), target + 2 * side);
        add(int64(end) - length, target + side);
    }
    notes.Sort();
}
