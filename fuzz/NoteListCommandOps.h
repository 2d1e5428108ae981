// The editing commands of the phrase tools for the note_list_ops fuzz target, with what each
// promises: the pitch commands leave every event in place and the locked and unselected ones
// as they were, humanised starts of edited events are not before 0, varied velocities stay in
// 0..127, thinning keeps no short or excluded event, freezing and rendering to absolute notes
// leave only sounding absolute notes, and re-describing keeps every event's selection and lock.
#pragma once

#include <vector>

#include "FuzzCheck.h"
#include "core/RandomNumbers.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/progressions/ChordProgression.h"

inline bool CommandMayEdit(const PhraseNoteEvent& event, bool selectedOnly)
{
    return (event.flags & NOTE_LOCKED) == 0 && (!selectedOnly || (event.flags & NOTE_SELECTED) != 0);
}

// The events a command may not edit are the same before and after it, in place.
inline void CheckUneditedStay(const PhraseNoteList& before, const PhraseNoteList& after, bool selectedOnly)
{
    FuzzCheck(before.CountEvents() == after.CountEvents());
    for (int32 i = 0; i < before.CountEvents(); ++i) {
        const PhraseNoteEvent& was = before.events[i];
        const PhraseNoteEvent& is = after.events[i];
        FuzzCheck(was.start == is.start && was.length == is.length && was.flags == is.flags);
        if (!CommandMayEdit(was, selectedOnly))
            FuzzCheck(was.note_index == is.note_index && was.steps == is.steps && was.semi == is.semi
                && was.level == is.level);
    }
}

inline void CheckKeptFlags(const PhraseNoteList& before, const PhraseNoteList& after)
{
    FuzzCheck(before.CountEvents() == after.CountEvents());
    const uint32 kept = NOTE_SELECTED | NOTE_LOCKED;
    for (int32 i = 0; i < before.CountEvents(); ++i)
        FuzzCheck((before.events[i].flags & kept) == (after.events[i].flags & kept));
}

inline void CheckSoundingAbsolute(const PhraseNoteList& list)
{
    for (const PhraseNoteEvent& event : list.events) {
        if (event.flags == NOTE_DELETED)
            continue;
        FuzzCheck((event.flags & NOTE_ABSOLUTE) != 0 && event.note_rendered >= 0 && event.note_rendered <= 127);
        FuzzCheck(event.level == 255 && event.note_index == int8(event.note_rendered));
    }
}

// A harmony picked by the bits of small: C major or a pentatonic scale on D, a triad or a
// seventh chord.
struct CommandHarmony {
    explicit CommandHarmony(int32 small)
        : scale((small & 1) != 0 ? Scale("noname", 5, kPentatonic) : Scale("Major", 0, nullptr)),
          chord((small & 2) != 0 ? BasicChord("7", 4, kSeventh, 0, -1, true) : BasicChord("Major", 3, kTriad, 0, -1, true))
    {
        if ((small & 1) != 0)
            scale.SetRoot(2);
    }

    static constexpr int16 kPentatonic[] = {0, 2, 4, 7, 9};
    static constexpr int16 kTriad[] = {60, 64, 67};
    static constexpr int16 kSeventh[] = {67, 71, 74, 77};
    Scale scale;
    BasicChord chord;
};

// code picks the command; a and b are ticks, small a small signed argument.
inline void RunCommandOperation(PhraseNoteList& list, uint8 code, int32 a, int32 b, int32 small, rnd_context& random)
{
    const bool selectedOnly = (code & 0x80) != 0;
    const bool flag = (code & 0x40) != 0;
    rnd_context* state = flag ? &random : nullptr;
    const PhraseNoteList before = list;
    const int32 count = list.CountEvents();
    CommandHarmony harmony(small);
    switch (code % 21) {
    case 0: list.MoveNoteIndex(selectedOnly, small); CheckUneditedStay(before, list, selectedOnly); break;
    case 1: list.AddSteps(selectedOnly, a); CheckUneditedStay(before, list, selectedOnly); break;
    case 2: list.AddSemitonesToEvents(selectedOnly, b); CheckUneditedStay(before, list, selectedOnly); break;
    case 3: {
        const float factor = flag ? float(a) * 1e30f : float(small) / 16.0f;
        list.ScaleNoteIndex(selectedOnly, factor, (b & 8) != 0 ? PhraseNoteList::kFirstIndexCentre : b / 8);
        CheckUneditedStay(before, list, selectedOnly);
        break;
    }
    case 4:
        list.RandomizeNotes(selectedOnly, small % 8, (b & 8) != 0, uint32(a), uint32(b), state);
        CheckUneditedStay(before, list, selectedOnly);
        break;
    case 5: list.VaryRepeatedGroups(selectedOnly, small % 6, b / 8); CheckUneditedStay(before, list, selectedOnly); break;
    case 6: FuzzCheck(list.SmoothMelodicTurns(selectedOnly) == false || count > 0); break;
    case 7:
        list.FreezeRenderedNotes();
        FuzzCheck(list.CountEvents() <= count);
        CheckSoundingAbsolute(list);
        break;
    case 8:
    case 9: {
        const int32 mode = small % 5 - 1;
        if (code % 21 == 8)
            list.HumanizeEvents(selectedOnly, mode, float(a), state);
        else
            list.HumanizeGroups(selectedOnly, mode, float(a), b / 8, state);
        FuzzCheck(list.CountEvents() <= count);
        // Event by event, every start an edit may move ends at 0 or later (the same-note pass
        // after it moves no start).
        if (code % 21 == 8 && a != 0 && mode != 1 && mode >= 0) {
            for (const PhraseNoteEvent& event : list.events)
                FuzzCheck(event.start >= 0 || !CommandMayEdit(event, selectedOnly));
        }
        break;
    }
    case 10:
    case 11: {
        const float amount = float(small) / 32.0f;
        if (code % 21 == 10)
            list.RandomizeVelocities(selectedOnly, amount, state);
        else
            list.RandomizeGroupVelocities(selectedOnly, amount, b / 8, state);
        FuzzCheck(list.CountEvents() == count);
        for (int32 i = 0; i < count; ++i) {
            if (list.events[i].level != before.events[i].level)
                FuzzCheck(list.events[i].level <= 127 && CommandMayEdit(before.events[i], selectedOnly));
        }
        break;
    }
    case 12:
        list.AccentGroups(selectedOnly, small, int16(a % 256), int16(b % 256), b / 8);
        FuzzCheck(list.CountEvents() == count);
        break;
    case 13:
        list.AccentByPosition(selectedOnly, a / 8, int16(a % 128), int16(b % 128), small);
        CheckUneditedStay(before, list, selectedOnly);
        break;
    case 14:
        list.RemoveRandomEvent(state);
        FuzzCheck(list.CountEvents() == (count > 0 ? count - 1 : 0));
        break;
    case 15: {
        const int32 left = list.RemoveShortEvents(selectedOnly, a);
        FuzzCheck(left == list.CountEvents() && left <= count);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(!CommandMayEdit(event, selectedOnly) || event.length >= a);
        break;
    }
    case 16:
        list.KeepHighestOfGroups(selectedOnly, b / 8);
        FuzzCheck(list.CountEvents() <= count);
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            FuzzCheck((list.events[i].flags & NOTE_EXCLUDED) == 0);
            FuzzCheck(i == 0 || list.events[i - 1].start <= list.events[i].start);
        }
        break;
    case 17: ConvertToScaleNotes(list, flag ? &harmony.scale : nullptr); CheckKeptFlags(before, list); break;
    case 18:
        ConvertAbsoluteNotes(list, small % 9 - 1, flag ? &harmony.chord : nullptr, &harmony.scale);
        CheckKeptFlags(before, list);
        break;
    case 19:
        RedescribeNotes(list, selectedOnly, flag ? &harmony.chord : nullptr, &harmony.scale);
        CheckKeptFlags(before, list);
        break;
    default: {
        ChordProgression progression;
        const BasicChord g("G", 3, CommandHarmony::kSeventh, 0, -1, true);
        progression.AddChord(&harmony.chord, 0, a / 8);
        progression.AddChord(&g, a / 8, b / 8);
        RenderToAbsolute(list, &harmony.scale, flag ? &progression : nullptr);
        FuzzCheck(list.CountEvents() <= count);
        CheckSoundingAbsolute(list);
        break;
    }
    }
}
