// The length, velocity, humanising, field and timing operations of the phrase note list for
// the note_list_ops fuzz target, with what each promises: the sorting ones end sorted,
// humanised timing leaves no start before 0 and humanised velocities none above 127, respacing
// keeps every event, misalignment is a mean penalty, and beat corrections are whole beats.
#pragma once

#include "FuzzCheck.h"
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"

inline void CheckStartsInOrder(const PhraseNoteList& list)
{
    for (int32 i = 1; i < list.CountEvents(); ++i)
        FuzzCheck(list.events[i - 1].start <= list.events[i].start);
}

inline bool AnyEditable(const PhraseNoteList& list)
{
    int32 first = -1;
    int32 last = -1;
    list.FirstAndLastEditable(first, last);
    return first >= 0;
}

// code picks the operation; a and b are ticks, small a small signed argument.
inline void RunTimingOperation(PhraseNoteList& list, uint8 code, int32 a, int32 b, int32 small, rnd_context& random)
{
    const bool selectedOnly = (code & 0x80) != 0;
    rnd_context* state = (code & 0x40) != 0 ? &random : nullptr;
    switch (code % 32) {
    case 0: list.LegatoToNext(); break;
    case 1: list.SetLengths(a, selectedOnly); break;
    case 2: list.ExtendLongNotesToEnd(a); break;
    case 3: list.SetEventLengths(a, selectedOnly); break;
    case 4: list.AddToLengths(a, state != nullptr, b, selectedOnly); break;
    case 5: list.RandomizeLengthsInUnits(small, state); break;
    case 6: list.AdjustLengths(float(small) * 2.5f - 100.0f, selectedOnly); break;
    case 7: list.ScaleVelocities(float(small) / 16.0f); break;
    case 8: list.AddToVelocities(int16(a), int16(b), selectedOnly); break;
    case 9:
        list.SetVelocities(int16(a), selectedOnly);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.level <= 127 || event.flags == NOTE_DELETED || (event.flags & NOTE_LOCKED) != 0
                || (selectedOnly && (event.flags & NOTE_SELECTED) == 0));
        break;
    case 10: {
        const float timing = float(small);
        const float velocity = float(b % 300);
        list.Humanize(timing, float(a % 300), velocity, state);
        for (const PhraseNoteEvent& event : list.events) {
            FuzzCheck(timing <= 0 || event.start >= 0);
            FuzzCheck(velocity <= 0 || event.level <= 127);
        }
        break;
    }
    case 11: {
        PhraseNoteList rhythm(list.len);
        for (int32 i = 0; i < list.CountEvents() && i < 12; i += 2)
            rhythm.AddEvent(list.events[i]);
        const PhraseNoteList respaced = list.RespaceGroups(rhythm, state);
        FuzzCheck(respaced.CountEvents() == list.CountEvents());
        FuzzCheck(respaced.len == list.len);
        break;
    }
    case 12:
        list.ResetExpression();
        list.SetExpression(float(small) / 8.0f);
        list.ClearSemitones();
        list.ClearFlagBit15();
        list.ClearArticulations();
        list.SetSelfLinks();
        list.NumberEvents();
        list.SetClassIndexes(uint8(small));
        break;
    case 13: list.ClearEventMark(small % 3); break;
    case 14: list.LockEvents(selectedOnly); break;
    case 15: {
        list.UnlockEvents(selectedOnly);
        break;
    }
    case 16: list.SnapStartsUpToQuarters(small); break;
    case 17: list.SetOffsetsToGrid(a, small); break;
    case 18: list.Quantize(small % 16, float(b % 64) / 32.0f, a, selectedOnly); break;
    case 19: {
        static const int32 kModes[] = {1, 2, 3, -2, -3, 7};
        const int32 startMode = kModes[uint32(small) % 6];
        const int32 lengthMode = kModes[uint32(small / 6) % 6];
        list.ScaleTiming(startMode, lengthMode, selectedOnly);
        if (startMode != 1 || lengthMode != 1)
            CheckStartsInOrder(list);
        break;
    }
    case 20: list.ApplyGrooveCurve(a, float(small) / 64.0f, b); break;
    case 21: list.SwingPairs(small % 10); break;
    case 22: list.NormalizeBeatSpacing(selectedOnly); break;
    case 23: {
        const float misalignment = list.GridMisalignment(a, selectedOnly);
        FuzzCheck(misalignment >= 0 && (misalignment <= 4096 || misalignment == float(PhraseNoteList::kNoSmallest)));
        break;
    }
    case 24: {
        const int32 correction = list.AlignStartsToBeats(selectedOnly);
        FuzzCheck(correction == 0 || (!selectedOnly && (correction == 256 || correction == -256)));
        break;
    }
    case 25: {
        const int32 correction = list.ShiftStarts(a, selectedOnly);
        FuzzCheck(correction == 0 || (!selectedOnly && (correction == 256 || correction == -256)));
        break;
    }
    case 26: {
        const bool around = state != nullptr;
        const bool anySelected = list.AnySelected();
        list.Reverse(selectedOnly, around);
        if (!around || anySelected)
            CheckStartsInOrder(list);
        break;
    }
    case 27: list.MirrorAroundSelection(); break;
    case 28: {
        const bool sorts = !selectedOnly || AnyEditable(list);
        list.Mirror(selectedOnly);
        if (sorts)
            CheckStartsInOrder(list);
        break;
    }
    default: list.RandomizeLengthsInUnits(b, state); break;
    }
}
