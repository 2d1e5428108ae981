// NoteList: the rhythm mapping. The pitches, velocities and identities come from this list,
// the positions and lengths from a rhythm list. All time arithmetic is single precision, as
// the stored melodies were made with it.
#include <algorithm>

#include "core/Saturate.h"
#include "music/notes/NoteList.h"

namespace {

// The time is scaled by the inverse of the source length and then by the target span. With source
// 0 to 256, time 128 and a target at 1024 of length 512: 128 * (1/256) * 512 + 1024 = 1280.
// Dividing directly or regrouping the factors can change the last float bit, and the truncation
// can turn that into a whole tick.
int32 mapTime(int64 time, int32 sourceStart, float inverse, float span, int32 targetStart)
{
    return TruncateToInt32((float(time) - float(sourceStart)) * inverse * span + float(targetStart));
}

} // namespace

// Start and end of a note are mapped separately and the scaled length is their difference, so a
// note that ended where the next one began still does so after the mapping. kMapScale takes that
// length, kMapClip only shortens a note that runs past the target's end, and with another mode the
// length stays. A note at 256 of length 256, mapped from 0..512 to 1024..1280, starts at 1152 and
// scales to length 128.
void NoteList::MapTimeRange(TArray<Note>& notes, int32 sourceStart, int32 sourceLength, int32 targetStart,
    int32 targetLength, int32 mode)
{
    const int64 targetEnd = int64(targetStart) + targetLength;
    const float sourceSpan = float(int64(sourceStart) + sourceLength) - float(sourceStart);
    const float span = float(targetEnd) - float(targetStart);
    for (Note& note : notes) {
        // The old end has to be taken before note.pos is overwritten below, and in 64 bits, as
        // position plus length can pass the 32-bit range.
        const int64 oldEnd = int64(note.pos) + note.len;
        int32 pos = targetStart;
        // A source span of no length has nothing to divide by: the notes go to the target's
        // start and, scaled, end at its end.
        int32 scaledEnd = SaturateToInt32(targetEnd);
        // The test is on the float difference, which can be zero for a length that is not: from
        // 16777216 with length 1 both ends round to the same float.
        if (sourceSpan != 0.0f) {
            const float inverse = 1.0f / sourceSpan;
            pos = mapTime(note.pos, sourceStart, inverse, span, targetStart);
            scaledEnd = mapTime(oldEnd, sourceStart, inverse, span, targetStart);
        }
        note.pos = pos;
        if (mode == kMapScale)
            note.len = SaturateToInt32(int64(scaledEnd) - pos);
        else if (mode == kMapClip && int64(pos) + note.len > targetEnd)
            note.len = SaturateToInt32(targetEnd - pos);
    }
}

// The onset's source span is its duration up to the next onset, not the length of its longest
// note. An index without an onset, such as the -1 that MatchOnsets can store, leaves the local
// array empty and adds nothing to out.
void NoteList::MapOnsetGroupToRhythmNote(int32 s, const NoteList& mergedRhythm, int32 t, int32 mode, NoteList& out)
{
    TArray<Note> onset;
    int32 position = 0;
    const int32 duration = CopyOnsetNotes(s, onset, &position);
    const Note& target = mergedRhythm.notes.ItemClamped(t);
    MapTimeRange(onset, position, duration, target.pos, target.len, mode);
    for (const Note& note : onset)
        out.notes.Add(note);
}

// The target runs from the start of rhythm note b to the end of the last rhythm note before the
// next entry of cuts, with the rests in between included; FitNotesToRhythm cuts those out
// afterwards.
void NoteList::MapOnsetGroupToRhythmSpan(int32 s, const NoteList& mergedRhythm, int32 b, const TArray<int32>& cuts,
    int32 mode, NoteList& out)
{
    TArray<Note> onset;
    int32 position = 0;
    const int32 duration = CopyOnsetNotes(s, onset, &position);
    const TArray<Note>& rhythm = mergedRhythm.notes;
    // With cuts {0, 2} and four rhythm notes, b = 0 stops at next = 2 and ends with note 1, while
    // b = 2 runs to next = 4 and ends with the last note.
    int32 next = b + 1;
    while (next < rhythm.Count() && std::find(cuts.begin(), cuts.end(), next) == cuts.end())
        ++next;
    // The onset stretches over the rhythm notes up to the next one that starts a matched onset.
    const Note& until = rhythm.ItemClamped(next < rhythm.Count() ? next - 1 : rhythm.Count() - 1);
    const int32 targetStart = rhythm.ItemClamped(b).pos;
    MapTimeRange(onset, position, duration, targetStart, SaturateToInt32(until.End() - targetStart), mode);
    for (const Note& note : onset)
        out.notes.Add(note);
}

// The onset counts of the two merged lists choose the way: equal counts pair one to one, surplus
// onsets of this list are dropped, and too few are stretched over several rhythm notes. If either
// side is empty the result has this list's length and no notes.
NoteList NoteList::FitNotesToRhythm(NoteList& rhythm, int32 mode)
{
    NoteList result(length);
    const NoteList merged = rhythm.MergeOnsets(8);
    const NoteList own = MergeOnsets(8);
    const int32 rhythmCount = merged.notes.Count();
    const int32 ownCount = own.notes.Count();
    if (rhythmCount == 0 || ownCount == 0)
        return result;
    if (ownCount == rhythmCount) {
        for (int32 k = 0; k < rhythmCount; ++k)
            MapOnsetGroupToRhythmNote(k, merged, k, mode, result);
        return result;
    }
    TArray<int32> matching;
    // The rhythm is the shorter side here, so matching[k] is an onset of this list for rhythm note
    // k. Below the roles are swapped and matching[k] is a rhythm note for onset k.
    if (ownCount > rhythmCount) {
        MatchOnsets(merged.positions(), own.positions(), matching);
        for (int32 k = 0; k < rhythmCount; ++k)
            MapOnsetGroupToRhythmNote(matching[k], merged, k, mode, result);
        return result;
    }
    MatchOnsets(own.positions(), merged.positions(), matching);
    for (int32 k = 0; k < ownCount; ++k)
        MapOnsetGroupToRhythmSpan(k, merged, matching[k], matching, mode, result);
    // The rests of the rhythm are cut into the stretched onsets.
    const TArray<Note>& r = merged.notes;
    // This has to follow the mapping, as it works on the stretched notes. A rhythm that starts at
    // 0 gives an amount of 0, which ClearRange ignores.
    result.ClearRange(0, r[0].pos, true);
    for (int32 j = 1; j < rhythmCount; ++j) {
        // Rhythm notes that touch split a held note, so that it is struck again. A gap is cleared:
        // after a note from 0 to 128 with the next at 192, the ticks 128 to 192 go and the tail
        // resumes at 192. Overlapping rhythm notes give a negative amount and change nothing.
        const int64 end = r[j - 1].End();
        if (r[j].pos == end)
            result.SplitAt(r[j].pos);
        else
            result.ClearRange(SaturateToInt32(end), SaturateToInt32(r[j].pos - end), true);
    }
    const int64 lastEnd = r[rhythmCount - 1].End();
    if (lastEnd < length)
        result.ClearRange(SaturateToInt32(lastEnd), SaturateToInt32(length - lastEnd), true);
    return result;
}

// Each entry of matching is an index into longer for the same entry of shorter. Pairs are fixed
// from the outside inwards, and both inputs are expected in ascending order with shorter having no
// more entries. For {0, 256, 512} against {0, 100, 260, 500} the outer pair takes 0 and 3, the
// middle one 2, giving {0, 2, 3}.
void NoteList::MatchOnsets(const TArray<int32>& shorter, const TArray<int32>& longer, TArray<int32>& matching)
{
    const int32 n = shorter.Count();
    const int32 m = longer.Count();
    matching.SetCount(0);
    for (int32 i = 0; i < n; ++i)
        matching.Add(0);
    // A single position keeps index 0, whatever its distance.
    if (n == 0 || n == 1)
        return;
    if (n == m) {
        for (int32 j = 0; j < n; ++j)
            matching[j] = j;
        return;
    }
    auto distance = [&](int32 longIndex, int32 shortIndex) {
        return std::abs(int64(longer.ItemClamped(longIndex)) - shorter.ItemClamped(shortIndex));
    };
    // The index in [from, to] whose position is closest to the short position; -1 for an
    // empty range.
    auto closest = [&](int32 from, int32 to, int32 shortIndex) {
        int32 best = -1;
        for (int32 i = from; i <= to; ++i) {
            // The strict comparison keeps the lowest index when two are equally close.
            if (best < 0 || distance(i, shortIndex) < distance(best, shortIndex))
                best = i;
        }
        return best;
    };
    // The pair for the outermost unmatched short positions f and b within [lo, hi].
    auto choosePair = [&](int32 f, int32 b, int32 lo, int32 hi, int32& x, int32& y) {
        // There are exactly as many candidates left as short positions, so the outer two must take
        // the ends.
        if (b - f == hi - lo) {
            x = lo;
            y = hi;
            return;
        }
        if (hi == lo) {
            x = y = lo;
            return;
        }
        const int32 x0 = closest(lo, hi - 1, f);
        const int32 y0 = closest(lo + 1, hi, b);
        // The two independent choices are only good if enough indices lie between them for the
        // short positions still to be matched: f = 0 and b = 3 need y0 - x0 of at least 3.
        // Otherwise the search below pairs each candidate with a partner far enough away and keeps
        // the lowest summed distance.
        if (x0 >= 0 && y0 >= 0 && y0 - x0 >= b - f) {
            x = x0;
            y = y0;
            return;
        }
        x = y = -1;
        int64 bestCost = 0;
        for (int32 candidate = lo; candidate < hi; ++candidate) {
            const int32 partner = closest(candidate + (b - f), hi, b);
            if (partner < 0)
                continue;
            const int64 cost = distance(candidate, f) + distance(partner, b);
            if (x < 0 || cost < bestCost) {
                x = candidate;
                y = partner;
                bestCost = cost;
            }
        }
    };
    int32 lo = 0;
    int32 hi = m - 1;
    for (int32 f = 0, b = n - 1; f <= b; ++f, --b) {
        int32 x = 0;
        int32 y = 0;
        choosePair(f, b, lo, hi, x, y);
        // With an odd count the last round has f == b, and the second write, y, is the one that
        // stays.
        matching[f] = x;
        matching[b] = y;
        // The next round may only use indices strictly inside this pair, which keeps the matches
        // in ascending order.
        hi = std::min(hi, y - 1);
        lo = std::max(lo, x + 1);
    }
}

// Sums the distances of the matched positions and skips negative entries. The matching {0, 2, 3}
// of {0, 256, 512} to {0, 100, 260, 500} costs 0 + 4 + 12 = 16.
int32 NoteList::MatchCost(const TArray<int32>& matching, const TArray<int32>& longer, const TArray<int32>& shorter)
{
    int64 cost = 0;
    for (int32 i = 0; i < matching.Count(); ++i) {
        if (matching[i] >= 0)
            cost += std::abs(int64(longer.ItemClamped(matching[i])) - shorter.ItemClamped(i));
    }
    return SaturateToInt32(cost);
}

NoteList NoteList::ApplyRhythm(const NoteList& rhythm, bool clipOnly) const
{
    NoteList result(*this);
    int32 run = -1;
    for (int32 i = 0; i < result.notes.Count(); ++i) {
        // The positions are compared in this list, not in the result, whose earlier notes have
        // already been moved. A run is a stretch of neighbouring equal positions, so an unsorted
        // list can count one position more than once.
        if (i == 0 || notes[i].pos != notes[i - 1].pos)
            ++run;
        Note& note = result.notes[i];
        // Notes of runs beyond the rhythm stay in the list as empty entries, with their old
        // position and length.
        if (run >= rhythm.notes.Count()) {
            note.note = kNoNote;
            continue;
        }
        const Note& beat = rhythm.notes[run];
        note.pos = beat.pos;
        note.len = clipOnly ? std::min(note.len, beat.len) : beat.len;
    }
    return result;
}

// The k-th cluster takes the k-th rhythm note, and clusters beyond the rhythm stay as they were.
// The clusters are gathered once before any note moves, because MapRhythmNoteStep needs their old
// positions to scale the ends.
NoteList NoteList::MapRhythmToNotes2(const NoteList& rhythm, MapOption option, int32 tolerance) const
{
    NoteList result(*this);
    TObjectList<event_info*> clusters;
    result.GetEventInfos(clusters, tolerance, 0, true);
    const NoteList beats(rhythm);
    for (int32 k = 0; k < clusters.Count() && k < beats.notes.Count(); ++k) {
        for (int32 index : clusters.ItemAt(k)->members)
            result.MapRhythmNoteStep(index, k, beats, clusters, option);
    }
    return result;
}

void NoteList::MapRhythmNoteStep(int32 noteIndex, int32 k, const NoteList& rhythm,
    const TObjectList<event_info*>& clusters, MapOption option)
{
    if (noteIndex < 0 || noteIndex >= notes.Count() || rhythm.notes.IsEmpty())
        return;
    Note& note = notes[noteIndex];
    const int32 oldPos = note.pos;
    int32 oldLength = note.len;
    const Note& beat = rhythm.notes.ItemClamped(k);
    note.pos = beat.pos;
    switch (option) {
    case kMapClip:
        note.len = std::min(note.len, beat.len);
        break;
    case kMapTake:
        note.len = beat.len;
        break;
    case kMapScale: {
        const int64 oldEnd = int64(oldPos) + oldLength;
        // The cluster before the first one that starts past the old end is the one in which the
        // note ended; its rhythm note, not that of cluster k, places the new end.
        int32 n = clusters.FindFrom([&](const event_info* c) { return c->position > oldEnd; }, 0);
        if (n < 0)
            n = clusters.Count();
        if (n == 0)
            n = 1;
        // The notes that end past the clusters with a rhythm note keep their length.
        if (n > rhythm.notes.Count() - 1)
            return;
        const event_info* cluster = clusters.ItemAt(n - 1);
        const int64 clusterStart = cluster->position;
        const int64 clusterEnd = clusterStart + cluster->gap;
        const Note& target = rhythm.notes[n - 1];
        // An end beyond the cluster's gap is held at the cluster's end, so the fraction below does
        // not exceed 1.
        if (clusterEnd < oldEnd)
            oldLength = SaturateToInt32(clusterEnd - oldPos);
        int32 newEnd = SaturateToInt32(int64(target.pos) + target.len);
        const float sourceSpan = float(clusterEnd) - float(clusterStart);
        // The end keeps its relative place in the cluster. With a cluster at 256, a gap of 128 and
        // an old end of 320 the fraction is 0.5, and a rhythm note at 512 of length 256 gives 640.
        // A cluster without a gap uses the rhythm note's end.
        if (sourceSpan != 0.0f) {
            const float fraction = (float(int64(oldPos) + oldLength) - float(clusterStart)) / sourceSpan;
            newEnd = TruncateToInt32(fraction * (float(int64(target.pos) + target.len) - float(target.pos))
                + float(target.pos));
        }
        note.len = SaturateToInt32(int64(newEnd) - note.pos);
        break;
    }
    default:
        break;
    }
    // The mapped end can lie before the new start, which gives a negative length; this lifts it,
    // and also very short clipped or taken lengths.
    if (note.len < kShortestMappedLength)
        note.len = kShortestMappedLength;
}
