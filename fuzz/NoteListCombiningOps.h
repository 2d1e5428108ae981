// The operations that build a phrase note list from another, the note-description transforms
// and the group-wise steps, for the note_list_ops fuzz target, with what each promises. The
// second list they need (a pattern, a rhythm, a melody, a source) is part of the list or the
// list itself, so that aliasing is exercised too. Operations that can multiply the events run
// on a copy that is kept only while it stays small.
#pragma once

#include <algorithm>
#include <vector>

#include "FuzzCheck.h"
#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "core/TObjectList.h"
#include "music/chords/Scale.h"
#include "music/notes/IntervalDescription.h"
#include "music/notes/NoteGroupSteps.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteList.h"

// What the operations may leave in the list for the next ones; the same bound as the target's.
constexpr int32 kCombiningMostEvents = 160;

// Inserting reuses deleted events before the insertion place, so the insertions are counted
// in events that are not deleted.
inline int32 LiveEvents(const PhraseNoteList& list)
{
    // An event counts as deleted when its flags equal NOTE_DELETED exactly; one that carries other
    // bits as well counts as live. The selection and pointer counts in cases 9 and 11 use the same
    // test, so the sums agree.
    return int32(std::count_if(
        list.events.begin(), list.events.end(), [](const PhraseNoteEvent& e) { return e.flags != NOTE_DELETED; }));
}

// An index may lie outside the array, as ItemClamped resolves it, and one listed twice counts
// twice. Case 8 skips the call for an empty array, where there is no event to clamp to.
inline int32 LiveEventsAt(const TArray<PhraseNoteEvent>& events, const TArray<int32>& indices)
{
    int32 live = 0;
    for (int32 index : indices)
        live += events.ItemClamped(index).flags != NOTE_DELETED ? 1 : 0;
    return live;
}

// Equal starts pass, so chords are in order. Lists of no event or one pass without a comparison.
inline void CheckCombinedInOrder(const PhraseNoteList& list)
{
    for (int32 i = 1; i < list.CountEvents(); ++i)
        FuzzCheck(list.events[i - 1].start <= list.events[i].start);
}

// NOTE_EXCLUDED is a working mark: the tails that FitMatchingEventsToRhythmEvent appends carry it
// until PurgeExcluded runs. A complete operation must not leave it on an event.
inline void CheckNothingExcluded(const PhraseNoteList& list)
{
    for (const PhraseNoteEvent& event : list.events)
        FuzzCheck((event.flags & NOTE_EXCLUDED) == 0);
}

// Every step-th event from the first, at most most of them, in a list of the given length.
inline PhraseNoteList EveryNthEvent(const PhraseNoteList& list, int32 step, int32 most, int32 length)
{
    PhraseNoteList part(length);
    // A step below 1 counts as 1, or the loop would not advance. Step 3 with most 4 on 20 events
    // takes the events 0, 3, 6 and 9.
    for (int32 i = 0; i < list.CountEvents() && part.CountEvents() < most; i += std::max(1, step))
        part.AddEvent(list.events[i]);
    return part;
}

// Gives 0 for an empty list and for one whose lengths are all negative, so callers can halve the
// result and still have a lower bound of 0.
inline int64 LongestEvent(const PhraseNoteList& list)
{
    int64 longest = 0;
    for (const PhraseNoteEvent& event : list.events)
        longest = std::max<int64>(longest, event.length);
    return longest;
}

// A pattern of a few of the list's events whose period is long enough that no event spans
// more than a few periods, so that the pieces stay few.
inline PhraseNoteList TilingPattern(const PhraseNoteList& list, int32 period)
{
    // With a longest event of 1000 ticks the period is at least 501, so no event is as long as two
    // periods.
    const int64 shortest = LongestEvent(list) / 2 + 1;
    // A period of 0 or less passes through unchanged, so that the operations also meet a pattern
    // without a usable length. The cases that use it then expect no pieces, or an unchanged event
    // count.
    const int32 length = period <= 0 ? period : int32(std::min<int64>(INT32_MAX, std::max<int64>(period, shortest)));
    return EveryNthEvent(list, 3, 4, length);
}

// Sums are taken in 64 bits because a start plus a length can exceed int32. The pieces may overlap
// or leave gaps; what must hold is that none reaches outside the event, and that the level is kept
// when keepVelocity is set.
inline void CheckPiecesLieInTheEvent(const PhraseNoteEvent& event, const TList<PhraseNoteEvent*>& pieces,
    bool keepVelocity)
{
    for (const PhraseNoteEvent* piece : pieces) {
        FuzzCheck(piece->start >= event.start);
        FuzzCheck(int64(piece->start) + piece->length <= int64(event.start) + event.length);
        FuzzCheck(!keepVelocity || piece->level == event.level);
    }
}

// The high four bits of code pick the transform.
inline void RunDescriptionOperation(PhraseNoteList& list, uint8 code, int32 a, int32 b, int32 small)
{
    // The transforms change the list in place, so count, starts and flags are copied first to
    // compare against.
    const int32 count = list.CountEvents();
    std::vector<int32> starts;
    std::vector<uint32> flags;
    for (const PhraseNoteEvent& event : list.events) {
        starts.push_back(event.start);
        flags.push_back(event.flags);
    }
    // The count is compared first because the loop indexes the list and both copies up to the old
    // count. The list is captured by reference, so the check sees it as the transform left it.
    const auto checkTimesAndFlags = [&]() {
        FuzzCheck(list.CountEvents() == count);
        for (int32 i = 0; i < count; ++i)
            FuzzCheck(list.events[i].start == starts[size_t(i)] && list.events[i].flags == flags[size_t(i)]);
    };
    // The top bit doubles as an argument in some cases, and both values still reach them: code
    // 0x2C inverts with false and 0x8C with true, since 2 and 8 both leave 2 modulo 6.
    switch ((code >> 4) % 6) {
    case 0:
        list.AddSemitones(a);
        list.AddScaleSteps(small);
        checkTimesAndFlags();
        break;
    case 1:
        list.SubtractNoteDetails(small, a, b);
        list.SetAbsoluteValues(int8(small));
        checkTimesAndFlags();
        break;
    case 2:
        list.InvertPitches((code & 0x80) != 0);
        checkTimesAndFlags();
        break;
    case 3: {
        // The range covers every event, whatever its flags, and is taken before compacting, which
        // may move indices inside it but not widen it. In an empty list the starting values are
        // never compared with anything.
        int32 lowest = 127;
        int32 highest = -128;
        for (const PhraseNoteEvent& event : list.events) {
            lowest = std::min<int32>(lowest, event.note_index);
            highest = std::max<int32>(highest, event.note_index);
        }
        list.CompactChordIndices();
        checkTimesAndFlags();
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.note_index >= lowest && event.note_index <= highest);
        break;
    }
    case 4:
        // Events may be merged away but not added. Neighbours left in the list must have different
        // starts, deleted ones included, so each onset stands once in a run.
        list.ConvertToRhythm();
        FuzzCheck(list.CountEvents() <= count);
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const PhraseNoteEvent& event = list.events[i];
            FuzzCheck(event.note_index == 60 && (event.flags == 0x4010 || event.flags == NOTE_DELETED));
            FuzzCheck(i == 0 || list.events[i - 1].start != event.start);
        }
        break;
    default: {
        std::vector<int16> intervals;
        // At most 12 intervals are taken. A negative small gives a remainder of 0 or less, so the
        // loop does not run and the case without a scale is tested. The pitches come straight from
        // the events and may repeat or be out of order.
        for (int32 i = 0; i < small % 13 && i < count; ++i)
            intervals.push_back(int16(list.events[i].note_rendered));
        int32 describedFlags = 0;
        // Starts at -1 so that the check for 0 below proves DescribeInterval wrote it.
        int32 detail = -1;
        int32 amount = 0;
        const int16 note = int16(a / 8);
        const int16 reference = int16(b / 8);
        const bool bass = (code & 0x80) != 0;
        const bool described = DescribeInterval(note, bass, reference, describedFlags, detail, amount,
            int32(intervals.size()), intervals.empty() ? nullptr : intervals.data());
        FuzzCheck(detail == 0);
        // Without intervals each note can be described, and the amount is the plain difference:
        // note 64 against reference 60 gives 4, with the flags 0x11, or 0x90 for a bass.
        if (intervals.empty()) {
            FuzzCheck(described && amount == note - reference);
            FuzzCheck(describedFlags == (bass ? 0x90 : 0x11));
        } else {
            // With intervals, a note is described if it is the reference itself or belongs to the
            // scale. The amount then is 0 for the reference and no other note, and its sign
            // follows the direction. For a note that is not described, 0 is accepted too.
            const Scale scale("noname", int32(intervals.size()), intervals.data());
            FuzzCheck(described == (note == reference || scale.Contains(note)));
            FuzzCheck(!described || (amount == 0) == (note == reference));
            FuzzCheck(amount == 0 || (amount > 0) == (note > reference));
            FuzzCheck(describedFlags == (bass ? 0xC0 : 0x41));
        }
        break;
    }
    }
}

// The onset groups of the list as the chord-wise commands make them (the list sorted first,
// so that the groups' members are event indices).
inline void GroupsOf(PhraseNoteList& list, TObjectList<NoteList::event_info*>& groups, int32 tolerance)
{
    // The member indices stay valid while events are neither reordered nor removed. That is why
    // the rhythm step below purges its tails last.
    list.SortEvents();
    NoteList notes = list.ToNoteList();
    notes.GetEventInfos(groups, tolerance, 0, true);
}

// The high four bits of code pick the step.
inline void RunGroupStep(PhraseNoteList& list, uint8 code, int32 a, int32 b, int32 small, rnd_context& random)
{
    // This bit is also part of the step number, yet each step runs both ways: 0x1D clips with
    // selectedOnly off and 0xBD with it on, as 1 and 11 both leave 1 modulo 5.
    const bool selectedOnly = (code & 0x80) != 0;
    TObjectList<NoteList::event_info*> groups;
    GroupsOf(list, groups, std::max(0, small));
    const int32 count = list.CountEvents();
    switch ((code >> 4) % 5) {
    case 0:
        // The remainder of small lies in -3..3, so negative values are passed as well.
        for (const NoteList::event_info* group : groups)
            OffsetGroupTiming(list, group->members, selectedOnly, small % 4, a, 32, b);
        FuzzCheck(list.CountEvents() == count);
        break;
    case 1:
        for (const NoteList::event_info* group : groups) {
            // The search reports "nothing found" as index -1 with note 0. Otherwise the index must
            // be a member of this group and the note its rendered pitch, above 0.
            int32 bestIndex = -1;
            int16 bestNote = 0;
            ClipGroupFindHighest(list, group->members, group->position, group->gap, selectedOnly, bestIndex, bestNote);
            if (bestIndex == -1) {
                FuzzCheck(bestNote == 0);
            } else {
                FuzzCheck(std::find(group->members.begin(), group->members.end(), bestIndex) != group->members.end());
                FuzzCheck(bestNote > 0 && list.events[bestIndex].note_rendered == bestNote);
            }
            TArray<int32> unlocked;
            ClipGroupCollectUnlocked(list, group->members, group->position, group->gap, selectedOnly, unlocked);
            for (int32 index : unlocked)
                FuzzCheck((list.events[index].flags & NOTE_LOCKED) == 0);
        }
        break;
    case 2:
        // Setting one level needs a group to work on, while the randomiser is also run with no
        // groups. Its amount is small in 64ths, so 32 gives 0.5 and a negative small a negative
        // amount.
        if (!groups.IsEmpty())
            SetGroupLevel(list, groups.ItemAt(0)->members, selectedOnly, int16(a));
        RandomizeGroupLevels(list, groups, float(small) / 64.0f, &random, selectedOnly);
        break;
    case 3: {
        SmoothMelodicTurns(list, selectedOnly);
        TArray<int32> repeats;
        FindRepeatedGroups(list, groups, repeats);
        // The result holds group numbers, not event indices, and names no group twice.
        for (int32 i = 0; i < repeats.Count(); ++i) {
            FuzzCheck(repeats[i] >= 0 && repeats[i] < groups.Count());
            FuzzCheck(std::count(repeats.begin(), repeats.end(), repeats[i]) == 1);
        }
        break;
    }
    default: {
        // Without groups the remainder below would divide by zero. The remainder by count relies
        // on the caller, which enters this function with at least one event.
        if (groups.IsEmpty())
            break;
        const NoteList::event_info* group = groups.ItemAt(std::abs(small) % groups.Count());
        // The rhythm event is one of the list's own, whose storage the tails move.
        const PhraseNoteEvent& rhythm = list.events[std::abs(a) % count];
        // The checks after the call need the rhythm event's times, and by then the reference may
        // point into storage that has been replaced, so they read this copy.
        const PhraseNoteEvent rhythmCopy(rhythm);
        FitMatchingEventsToRhythmEvent(list, group->members, list.events[group->members[0]].note_rendered, rhythm,
            (small & 1) != 0, (small & 2) != 0, (small & 4) != 0);
        FuzzCheck(list.CountEvents() <= count + group->members.Count());
        // Each member leaves at most one tail, appended behind the old events and marked excluded.
        // It starts where the rhythm event ends: start 100 and length 50 give 150, and a sum
        // beyond int32 is held at the limit.
        for (int32 i = count; i < list.CountEvents(); ++i) {
            FuzzCheck((list.events[i].flags & NOTE_EXCLUDED) != 0);
            FuzzCheck(list.events[i].start == SaturateToInt32(int64(rhythmCopy.start) + rhythmCopy.length));
        }
        // Removes the marked tails, which would otherwise fail CheckNothingExcluded in a later
        // operation.
        list.PurgeExcluded();
        break;
    }
    }
}

// code picks the operation; a and b are ticks, small a small signed argument.
inline void RunCombiningOperation(PhraseNoteList& list, uint8 code, int32 a, int32 b, int32 small,
    rnd_context& random)
{
    // The low four bits choose the operation, so code 0x47 is operation 7 with flagA set. Cases 12
    // and 13 read the high four bits themselves.
    const bool flagA = (code & 0x40) != 0;
    const bool flagB = (code & 0x80) != 0;
    const int32 count = list.CountEvents();
    switch (code % 16) {
    case 0: {
        PhraseNoteList rhythm(a);
        // With flagB the list is source and destination at once, and the checks below then run on
        // the list itself.
        PhraseNoteList& destination = flagB ? list : rhythm;
        list.ExtractRhythm(destination, small, flagA, int16(b % 130 - 1));
        FuzzCheck(destination.CountEvents() <= count);
        for (int32 i = 0; i < destination.CountEvents(); ++i) {
            const PhraseNoteEvent& event = destination.events[i];
            FuzzCheck(event.note_index == 60 && (event.flags == 0x4010 || event.flags == 0x804010));
            // Unless the cut lies further back than a length can reach.
            if (i + 1 < destination.CountEvents()) {
                // An event may last until the next one starts, or 16 ticks longer with flagA. If
                // the next starts at 480, one at 400 may last 80 ticks, or 96.
                const int64 next = int64(destination.events[i + 1].start) + (flagA ? 16 : 0);
                FuzzCheck(int64(event.start) + event.length <= next || event.length == INT32_MIN);
            }
        }
        break;
    }
    case 1: {
        const PhraseNoteList pattern = TilingPattern(list, a);
        for (int32 i = 0; i < count && i < 16; ++i) {
            TObjectList<PhraseNoteEvent*> pieces;
            PhraseNoteList::TileAgainstPattern(list.events[i], pattern, pieces, flagA, flagB);
            FuzzCheck(pattern.len > 0 || pieces.Count() == 0);
            CheckPiecesLieInTheEvent(list.events[i], pieces, flagB);
        }
        break;
    }
    case 2: {
        // Every event is cut into pieces that are inserted one by one: a bounded list keeps
        // that quadratic insertion fast.
        if (count > 64)
            break;
        PhraseNoteList joined(list);
        const PhraseNoteList pattern = TilingPattern(list, a);
        // The list as its own pattern, when every event spans few of its periods.
        const bool ownPattern = (small & 1) != 0 && count <= 24 && list.len > LongestEvent(list) / 2;
        // The condition makes list.len at least 1, since the longest length is never below 0, so
        // the own pattern has a usable period and the order check below applies without testing
        // pattern.len.
        if (ownPattern)
            joined.JoinAndTransform(joined, flagA, flagB, (small & 2) != 0);
        else
            joined.JoinAndTransform(pattern, flagA, flagB, (small & 2) != 0);
        if (ownPattern || pattern.len > 0)
            CheckCombinedInOrder(joined);
        else
            FuzzCheck(joined.CountEvents() == count);
        // A result above the limit is dropped and the list keeps its earlier events, which bounds
        // the work of the operations that follow.
        if (joined.CountEvents() <= kCombiningMostEvents)
            list = joined;
        break;
    }
    case 3: {
        PhraseNoteList followed(list);
        const PhraseNoteList rhythm = EveryNthEvent(list, 2, 24, list.len);
        // The list as its own rhythm, when it is short: each rhythm event may leave a tail of
        // every event under it.
        const bool ownRhythm = (small & 1) != 0 && count <= 48;
        // When followed is its own rhythm, the events being read are the ones being changed, and
        // order and marks must still come out right.
        followed.FollowTrackRhythm(ownRhythm ? followed : rhythm, flagA, flagB, (small & 2) != 0);
        CheckCombinedInOrder(followed);
        CheckNothingExcluded(followed);
        if (followed.CountEvents() <= kCombiningMostEvents)
            list = followed;
        break;
    }
    case 4: {
        PhraseNoteList applied(list);
        const PhraseNoteList other = EveryNthEvent(list, 2, 16, list.len);
        // The four branches cover each way the result can alias the arguments: both, the first,
        // the second or neither.
        if (flagA && flagB)
            applied.ApplyMelody(applied, applied);
        else if (flagA)
            applied.ApplyMelody(applied, other);
        else if (flagB)
            applied.ApplyMelody(other, applied);
        else
            applied.ApplyMelody(other, EveryNthEvent(list, 3, 16, list.len));
        CheckCombinedInOrder(applied);
        CheckNothingExcluded(applied);
        if (applied.CountEvents() <= kCombiningMostEvents)
            list = applied;
        break;
    }
    case 5: {
        const int32 unit = a / 64;
        // The unsigned remainder stays in 0..8 for a negative b too: -1 gives 3.
        list.AddApproachNotes(small, int32(uint32(b) % 9), unit, flagA ? &random : nullptr);
        // A unit below 1 leaves the list as it was, sorted or not.
        if (unit >= 1)
            CheckCombinedInOrder(list);
        FuzzCheck(list.CountEvents() <= 3 * count);
        // Unlike cases 2 to 4 this worked on the list itself, so there is no earlier state to
        // keep; the list is cut from the start of the event at index 159.
        if (list.CountEvents() > kCombiningMostEvents)
            list.RemoveFrom(list.events[kCombiningMostEvents - 1].start);
        break;
    }
    case 6: {
        static const int16 kIntervals[] = {0, 3, 5, 7, 10};
        // The interval count is at most 5, the size of kIntervals, and may be negative.
        const Scale scale = flagB ? Scale("Major", 0, nullptr) : Scale("noname", small % 6, kIntervals);
        list.AddEndingApproach(small % 4, int32(uint32(b) % 4), a / 64, flagA ? &random : nullptr, b / 8, scale);
        CheckCombinedInOrder(list);
        FuzzCheck(list.CountEvents() <= count + 2);
        break;
    }
    case 7: {
        // With at most 79 events, doubling the list leaves no more than 158, within the limit.
        if (count >= kCombiningMostEvents / 2)
            break;
        const PhraseNoteList part = EveryNthEvent(list, 2, 40, list.len);
        const TArray<PhraseNoteEvent>& source = flagA ? list.events : part.events;
        // These counts must be taken before the operation, because with flagA source is the list's
        // own array and grows with it.
        const int32 sourceCount = source.Count();
        const int32 sourceLive = flagA ? LiveEvents(list) : LiveEvents(part);
        const int32 live = LiveEvents(list);
        if (flagB) {
            list.InsertShiftedCopies(source, a, b);
            FuzzCheck(LiveEvents(list) >= live && LiveEvents(list) <= live + sourceLive);
        } else if ((small & 1) != 0) {
            list.InsertShifted(source, a);
            FuzzCheck(LiveEvents(list) == live + sourceLive);
        } else {
            // Appending reuses no deleted events, so the full count is compared here, deleted
            // events included, where the insertions compare live ones.
            list.AppendShifted(source, a);
            FuzzCheck(list.CountEvents() == count + sourceCount);
        }
        break;
    }
    case 8: {
        if (count >= kCombiningMostEvents / 2)
            break;
        const PhraseNoteList part = EveryNthEvent(list, 3, 20, list.len);
        const TArray<PhraseNoteEvent>& source = flagA ? list.events : part.events;
        TArray<int32> indices;
        // The indices may be negative, past the end or, with b at 0, repeated. With a 80, b 3 and
        // small 4 they are 10, 13, 16 and 19.
        for (int32 i = 0; i < std::abs(small) % 12; ++i)
            indices.Add(a / 8 + i * b);
        // An empty source has nothing to copy, so no growth is expected, but the index list must
        // still come back empty.
        const int32 asked = source.Count() > 0 ? indices.Count() : 0;
        const int32 liveAsked = source.Count() > 0 ? LiveEventsAt(source, indices) : 0;
        const int32 live = LiveEvents(list);
        if (flagB) {
            list.AppendIndexedWithNote(indices, source, b, int16(small));
            FuzzCheck(list.CountEvents() == count + asked);
        } else {
            list.InsertIndexedShifted(indices, source, b);
            FuzzCheck(LiveEvents(list) == live + liveAsked);
        }
        FuzzCheck(indices.Count() == 0);
        break;
    }
    case 9: {
        if (count >= kCombiningMostEvents / 2)
            break;
        const int32 selected = int32(std::count_if(list.events.begin(), list.events.end(),
            [](const PhraseNoteEvent& e) { return (e.flags & NOTE_SELECTED) != 0 && e.flags != NOTE_DELETED; }));
        PhraseNoteList other(list.len);
        PhraseNoteList& destination = flagA ? list : other;
        // When the list is its own destination, the copies are selected too. The exact count shows
        // that the operation does not go on to copy what it has just appended.
        const int32 before = destination.CountEvents();
        list.AppendSelectedTo(destination);
        FuzzCheck(destination.CountEvents() == before + selected);
        break;
    }
    case 10: {
        const int32 live = LiveEvents(list);
        TObjectList<PhraseNoteEvent*> moved(flagA);
        list.MoveUnselectedTo(moved);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck((event.flags & NOTE_SELECTED) != 0);
        FuzzCheck(list.CountEvents() + moved.Count() == count);
        // Both ways back must restore the same number of live events. The pointers are copied
        // before InsertEvents, which empties moved; without the copy they could not be deleted.
        if (flagA) {
            list.TakeEvents(moved);
        } else {
            // A list that owns nothing: the caller deletes what it handed over.
            std::vector<PhraseNoteEvent*> handed(moved.begin(), moved.end());
            list.InsertEvents(moved);
            for (PhraseNoteEvent* event : handed)
                delete event;
        }
        // The moved events were unselected, so none was deleted: all come back.
        FuzzCheck(LiveEvents(list) == live && moved.Count() == 0);
        break;
    }
    case 11: {
        if (count >= kCombiningMostEvents / 2)
            break;
        TList<PhraseNoteEvent*> own;
        list.CollectOnsetEventPointers(own, small);
        // Counted before the insertion, because the pointers lead into the list's own storage,
        // which may move as it grows.
        const int32 livePointed = int32(
            std::count_if(own.begin(), own.end(), [](const PhraseNoteEvent* e) { return e->flags != NOTE_DELETED; }));
        const int32 live = LiveEvents(list);
        list.InsertEvents(own);
        FuzzCheck(LiveEvents(list) == live + livePointed && own.Count() == 0);
        break;
    }
    case 12: RunDescriptionOperation(list, code, a, b, small); break;
    case 13:
        // RunGroupStep takes remainders by the event count, so an empty list must not reach it.
        if (count > 0)
            RunGroupStep(list, code, a, b, small, random);
        break;
    default: {
        // Two positions cut an event into three pieces at most, so 39 events become no more than
        // 117.
        if (count >= kCombiningMostEvents / 4)
            break;
        TArray<int32> positions;
        // The positions go in as decoded: they may be equal, negative or in descending order.
        positions.Add(a);
        positions.Add(b);
        SplitEventsAtPositions(list, positions, flagA);
        FuzzCheck(list.CountEvents() <= 3 * count);
        break;
    }
    }
}
