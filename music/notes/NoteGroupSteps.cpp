// The group-wise editing steps of a phrase note list: timing offsets, cutting a group to its
// span, group velocities, smoothing melodic turns and finding repeated chords.
#include "music/notes/NoteGroupSteps.h"

#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The indexed event when it exists and is a note the step may edit; null otherwise.
PhraseNoteEvent* editableEvent(PhraseNoteList& list, int32 index, bool selectedOnly)
{
    if (index < 0 || index >= list.CountEvents())
        return nullptr;
    PhraseNoteEvent& event = list.events[index];
    if (event.flags == NOTE_DELETED || !TakesEdit(event, selectedOnly))
        return nullptr;
    return &event;
}

void cutToGroupEnd(PhraseNoteEvent& event, int32 groupStart, int32 groupLength)
{
    // Added in 64 bits, so a group near the end of the int32 range cannot overflow.
    CutEventAt(event, int64(groupStart) + groupLength);
}

int32 atLeast(int64 length, int32 minimum)
{
    // The minimum is applied before narrowing, so a negative length also ends up at the minimum.
    return SaturateToInt32(std::max<int64>(length, minimum));
}

} // namespace

void GetCommandGroups(const PhraseNoteList& list, int32 tolerance, TObjectList<NoteList::event_info*>& groups)
{
    NoteList notes = list.ToNoteList();
    notes.GetEventInfos(groups, tolerance, 0, true);
    for (NoteList::event_info* group : groups) {
        // GetEventInfos numbers the members by their place in the local notes, which mean nothing
        // to the caller. They are replaced by the event indices held in id while notes still
        // exists.
        for (int32& member : group->members)
            member = notes.notes[member].id;
    }
}

void OffsetGroupTiming(PhraseNoteList& list, const TArray<int32>& indices, bool selectedOnly, int32 mode, int32 d1,
    int32 minimumLength, int32 d2)
{
    if (mode < 0 || mode > 2)
        return;
    for (int32 index : indices) {
        PhraseNoteEvent* event = editableEvent(list, index, selectedOnly);
        if (event == nullptr)
            continue;
        // Start and length are limited separately. In mode 2, a start of 50 moved by -80 stops at
        // 0, yet the length still changes by the whole d2.
        if (mode == 0 || mode == 2)
            event->start = SaturateToInt32(std::max<int64>(int64(event->start) + d1, 0));
        if (mode == 1)
            event->length = atLeast(int64(event->length) + d1, minimumLength);
        else if (mode == 2)
            event->length = atLeast(int64(event->length) + d2, minimumLength);
    }
}

void ClipGroupFindHighest(PhraseNoteList& list, const TArray<int32>& indices, int32 groupStart, int32 groupLength,
    bool selectedOnly, int32& bestIndex, int16& bestNote)
{
    for (int32 index : indices) {
        // Passing false lets unselected events through to be cut as well; selectedOnly counts only
        // for the choice of the highest.
        PhraseNoteEvent* event = editableEvent(list, index, false);
        if (event == nullptr)
            continue;
        cutToGroupEnd(*event, groupStart, groupLength);
        // The strict comparison keeps the earlier event on a tie. Both results carry over from the
        // caller, so a start value above every note leaves them unchanged.
        if (TakesEdit(*event, selectedOnly) && event->note_rendered > bestNote) {
            bestNote = event->note_rendered;
            bestIndex = index;
        }
    }
}

void ClipGroupCollectUnlocked(PhraseNoteList& list, const TArray<int32>& indices, int32 groupStart,
    int32 groupLength, bool selectedOnly, TArray<int32>& out)
{
    for (int32 index : indices) {
        // As in ClipGroupFindHighest, the selection is ignored for the cut and applied only to
        // what is collected.
        PhraseNoteEvent* event = editableEvent(list, index, false);
        if (event == nullptr)
            continue;
        cutToGroupEnd(*event, groupStart, groupLength);
        if (TakesUnlockedEdit(*event, selectedOnly))
            out.Add(index);
    }
}

void SetGroupLevel(PhraseNoteList& list, const TArray<int32>& indices, bool selectedOnly, int16 velocity)
{
    for (int32 index : indices) {
        PhraseNoteEvent* event = editableEvent(list, index, selectedOnly);
        if (event == nullptr)
            continue;
        SetEventVelocity(*event, velocity);
    }
}

void RandomizeGroupLevels(PhraseNoteList& list, const TList<NoteList::event_info*>& groups, float spread,
    rnd_context* random, bool selectedOnly)
{
    for (const NoteList::event_info* group : groups) {
        // Skipped before the draw, so such a group does not advance the random state.
        if (group == nullptr || group->hasFixed)
            continue;
        const float velocity = RandomAround(group->meanVelocity, spread, 0.0f, 1.0f, random);
        for (int32 index : group->members) {
            PhraseNoteEvent* event = editableEvent(list, index, selectedOnly);
            if (event == nullptr)
                continue;
            // The byte is truncated while expr keeps the full fraction: 0.5 gives level 63 and
            // expr 0.5.
            event->level = ClampVelocity(TruncateToInt32(double(velocity) * 127.0));
            event->expr = velocity;
        }
    }
}

bool SmoothMelodicTurns(PhraseNoteList& list, bool selectedOnly)
{
    bool changed = false;
    // Only the note index changes, so the neighbours' rendered notes read here are those
    // from before the pass.
    for (int32 i = 1; i + 1 < list.CountEvents(); ++i) {
        // Neighbours are the adjacent events in list order, so the list has to be in start order
        // for them to be melodic neighbours. With fewer than three events the loop does not run.
        PhraseNoteEvent& event = list.events[i];
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        const int32 note = event.note_rendered;
        const int32 before = list.events[i - 1].note_rendered;
        const int32 after = list.events[i + 1].note_rendered;
        int32 step = 0;
        // A valley such as 60, 57, 62 steps up and a peak steps down.
        if (note < before && note < after)
            step = 1;
        else if (note > before && note > after)
            step = -1;
        else if ((note == before) != (note == after)) {
            // Exactly one neighbour is equal here, and the note leans towards the other: 60, 60,
            // 64 steps up, while 60, 60, 61 stays because the gap is a single semitone.
            const int32 other = note == before ? after : before;
            if (std::abs(other - note) > 1)
                step = other > note ? 1 : -1;
        }
        if (step != 0) {
            event.note_index = int8(event.note_index + step);
            changed = true;
        }
    }
    return changed;
}

void FindRepeatedGroups(const PhraseNoteList& list, const TList<NoteList::event_info*>& groups, TArray<int32>& out)
{
    // The lookup below clamps its index into the events, which needs at least one of them.
    if (list.CountEvents() == 0)
        return;
    const NoteList::EventNoteLookup noteOf = [&list](int32 index) {
        const PhraseNoteEvent& event = list.events.ItemClamped(index);
        return NoteList::NoteAndOctave{event.note_index, event.oct};
    };
    for (int32 k = 1; k < groups.Count(); ++k) {
        const NoteList::event_info* group = groups.ItemAt(k);
        const NoteList::event_info* before = groups.ItemAt(k - 1);
        // Sizes are compared first, then a null from FindUnmatchedNote means that no note lacks a
        // partner. Notes match by index and octave, not by rendered pitch.
        if (group == nullptr || before == nullptr || group->members.Count() != before->members.Count()
            || group->FindUnmatchedNote(noteOf, *before, nullptr) != nullptr)
            continue;
        // The search keeps a group from being listed twice. With groups 0, 1 and 2 alike and only
        // 2 locked, group 1 is added as a repeat of 0 and would be added again in place of 2.
        if (!group->hasFixed)
            out.Add(k);
        else if (!before->hasFixed && std::find(out.begin(), out.end(), k - 1) == out.end())
            out.Add(k - 1);
    }
}
