// PhraseNoteList: approach notes, one or two scale steps leading into an onset, before picked
// onsets or at the end of the list.
#include <algorithm>

#include "core/RandomNumbers.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The room before an onset must exceed the approach notes by this much.
constexpr int32 kGapMargin = 64;
constexpr uint8 kApproachLevel = 254;

bool isDoubleMode(int32 mode)
{
    return mode >= 4 && mode <= 7;
}

// The scale step of the approach: towards the note before (modes 0, 4), away from it (1, 5),
// from above (2, 6) or from below (3, 7).
int8 approachStep(int32 mode, double before, double target)
{
    switch (mode % 4) {
    case 0: return before < target ? -1 : 1;
    case 1: return before < target ? 1 : -1;
    case 2: return 1;
    default: return -1;
    }
}

// The mean rendered note of the list's events at a grid position; false when none is there.
bool meanNoteAt(const PhraseNoteList& list, int64 grid, double& mean)
{
    int64 sum = 0;
    int32 count = 0;
    for (const PhraseNoteEvent& event : list.events) {
        if (EventGridPosition(event) == grid) {
            sum += event.note_rendered;
            ++count;
        }
    }
    if (count == 0)
        return false;
    mean = double(sum) / count;
    return true;
}

PhraseNoteEvent approachNote(const PhraseNoteEvent& target, int64 start, int32 unit, int32 steps)
{
    PhraseNoteEvent note(target);
    note.start = SaturateToInt32(start);
    note.offset = 0;
    note.length = unit;
    note.steps = int8(note.steps + steps);
    return note;
}

PhraseNoteEvent endingNote(int64 start, int32 unit, int32 degree, int32 octave, int8 steps)
{
    PhraseNoteEvent note;
    note.flags = NOTE_SCALE;
    note.note_index = int8(degree);
    note.oct = int8(octave);
    note.steps = steps;
    note.start = SaturateToInt32(start);
    note.length = unit;
    note.level = kApproachLevel;
    note.expr = 1.0f;
    return note;
}

} // namespace

void PhraseNoteList::AddApproachNotes(int32 repetitions, int32 mode, int32 unit, rnd_context* random)
{
    if (events.Count() == 0 || unit < 1)
        return;
    const int64 room = isDoubleMode(mode) ? 2 * int64(unit) : unit;
    const int32 minimumGap = SaturateToInt32(room + kGapMargin);
    // The copy keeps the onsets that may still be picked: a picked one is condemned there.
    PhraseNoteList onsets(*this);
    for (int32 round = 0; round < repetitions; ++round) {
        const int32 count = onsets.CountOnsetsWithGap(minimumGap);
        if (count < 2)
            break;
        const int32 k = RandomInt(0, count - 1, random);
        TArray<PhraseNoteEvent*> picked;
        int32 position = 0;
        const int32 gap = onsets.FindOnsetGroup(k, minimumGap, &picked, &position);
        // Every round condemns the onset it picks, so the rounds end once none is left to
        // find, however many repetitions were asked for.
        if (picked.Count() == 0)
            break;
        for (PhraseNoteEvent* event : picked)
            event->note_rendered = kCondemnedNote;
        const int64 grid = position;
        // The onset after the picked one; the last onset's gap runs to the end, where there
        // is no note to approach, and that round changes nothing.
        const int64 targetGrid = grid + gap;
        double target = 0;
        if (!meanNoteAt(*this, targetGrid, target))
            continue;
        double before = 0;
        meanNoteAt(*this, grid, before);
        for (PhraseNoteEvent& event : events) {
            if (EventGridPosition(event) == grid)
                event.length = SaturateToInt32(std::min<int64>(event.length, gap - room));
        }
        const int8 step = approachStep(mode, before, target);
        const int32 existing = events.Count();
        for (int32 i = 0; i < existing; ++i) {
            if (EventGridPosition(events[i]) != targetGrid)
                continue;
            // Appending may move the storage: the target is copied first.
            const PhraseNoteEvent targetEvent(events[i]);
            events.Add(approachNote(targetEvent, targetGrid - room, unit, step));
            if (isDoubleMode(mode))
                events.Add(approachNote(targetEvent, targetGrid - unit, unit, -step));
        }
    }
    SortEvents();
}

bool PhraseNoteList::AddEndingApproach(int32 kind, int32 mode, int32 unit, rnd_context* random, int32 target,
    const Scale& scale)
{
    if ((kind != 1 && kind != 2) || unit < 1)
        return SortEvents();
    int32 degree = 0;
    int32 octave = 0;
    scale.LocatePitch(target, &degree, &octave, nullptr);
    const int64 end = len;
    const int64 first = end - int64(kind) * unit;
    ClipToLength(SaturateToInt32(first), false);
    if (events.Count() == 0)
        return SortEvents();
    const int32 last = events[events.Count() - 1].note_rendered;
    const bool below = target < last;
    const bool plannedMode = mode == 0 || mode == 1;
    if (plannedMode && target == last)
        return SortEvents();
    if (kind == 1) {
        int8 steps = 0;
        if (plannedMode)
            steps = (below == (mode == 0)) ? 1 : -1;
        else
            steps = RandomDouble(random) >= 0.5 ? 1 : -1;
        InsertSorted(endingNote(first, unit, degree, octave, steps), true);
        return SortEvents();
    }
    int8 steps = 0;
    if (plannedMode)
        steps = (below == (mode == 0)) ? 1 : -1;
    else
        steps = ((RandomDouble(random) >= 0.5) == below) ? -1 : 1;
    // Planned modes walk in by two steps then one from one side; the random pair leans in
    // from both sides, one step each.
    const int8 firstSteps = plannedMode ? int8(2 * steps) : steps;
    const int8 secondSteps = plannedMode ? steps : int8(-steps);
    InsertSorted(endingNote(first, unit, degree, octave, firstSteps), false);
    InsertSorted(endingNote(end - unit, unit, degree, octave, secondSteps), false);
    return SortEvents();
}
