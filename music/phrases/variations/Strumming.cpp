// "Strumming": the notes that begin together are spread out as a guitarist's stroke would.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/TimingVariations.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// Notes sharing a grid position are gathered into groups, sorted by pitch and delayed step by
// step, with an optional change of velocity along the stroke. Groups refer to notes by list index,
// so the list must not be purged or sorted while they are in use. That fixes the order in
// ApplyStrumming: gather, strum, set the remaining velocities, then cut and purge, and sort last.
constexpr int32 kHighestIndex = 0xFFFF;
constexpr int32 kAutomaticWindow = 256;

enum Direction : int32 { kDown = 0, kUp = 1, kDownUp = 2, kUpDown = 3, kAutomatic = 4 };

// An entry packs the event index into the upper 16 bits and the note into the lower: index 3 with
// note 60 is 196668.
int32 noteOf(int32 entry)
{
    return entry & 0xFFFF;
}

// Shifts as unsigned, so an index of 0x8000 or more doesn't come out negative.
int32 indexOf(int32 entry)
{
    return int32(uint32(entry) >> 16);
}

int32 gridOf(const PhraseNoteEvent& event)
{
    // An event at 100 with offset 4 belongs to grid tick 96. Strumming moves start and offset by
    // the same amount, so this value stays put.
    return SaturateToInt32(int64(event.start) - event.offset);
}

// A group and the run of events [first, end) it was gathered from.
struct GatheredGroup {
    StrumGroup group;
    int32 first = 0;
    int32 end = 0;
};

// The groups of the phrase: each run of two or more events that share the grid position of an
// event with a note and a strum delay there. At most StrumGroup::kMaxEntries notes of a run
// are strummed; the others stay where they are.
std::vector<GatheredGroup> gatherGroups(const PhraseController& controller, PhraseInstance& phrase)
{
    std::vector<GatheredGroup> groups;
    groups.reserve(128);
    const PhraseNoteList& notes = phrase.workingNotes;
    int32 j = 0;
    while (j < notes.CountEvents()) {
        const PhraseNoteEvent& opener = notes.events[j];
        // A note without a pitch can't open a group, though it may lie inside the run of another
        // opener.
        if (opener.note_rendered < 0) {
            j++;
            continue;
        }
        const int32 tick = SaturateToInt32(int64(phrase.GetPosition()) + opener.start);
        const float delay = ReadOption(controller, 1, tick);
        int32 end = j + 1;
        while (end < notes.CountEvents() && gridOf(notes.events[end]) == gridOf(opener))
            end++;
        // Moves on by one event, not past the run, so the next event at the same grid position
        // gets its own try as opener.
        if (delay == 0.0f || end - j < 2) {
            j++;
            continue;
        }
        GatheredGroup& gathered = groups.emplace_back();
        gathered.first = j;
        gathered.end = end;
        StrumGroup& group = gathered.group;
        group.time = gridOf(opener);
        // Truncated to whole ticks: 10 becomes 6, and 1 becomes 0, which forms a group whose notes
        // don't move.
        group.delay = TruncateToInt32(double(delay) * 0.64);
        group.velocityChange = ReadOptionInt(controller, 2, tick);
        group.firstVelocity = ReadOptionInt(controller, 3, tick);
        // The index limit keeps k within the 16 bits an entry has for it.
        for (int32 k = j; k < end && group.count < StrumGroup::kMaxEntries && k <= kHighestIndex; k++) {
            const int16 note = notes.events[k].note_rendered;
            if (note >= 0 && note <= 127)
                group.entries[group.count++] = int32((uint32(k) << 16) | uint32(note));
        }
        std::qsort(group.entries, size_t(group.count), sizeof(int32), CompareStrumEntries);
        // Skipping the whole run keeps groups apart and in list order, which setUnstrummedVelocity
        // depends on.
        j = end;
    }
    return groups;
}

uint8 strummedLevel(int32 base, int32 step, int32 change)
{
    // Base 100 with a change of -10 gives 70 at step 3 and stops at 0 from step 10 on.
    return uint8(std::clamp<int64>(int64(base) + int64(step) * change, 0, 127));
}

int32 velocityBase(uint8 level)
{
    // Levels 253 to 255 stand for fixed velocities here, so arithmetic must start from 80, 100 or
    // 120 and not from the raw number.
    switch (level) {
    case 255: return 120;
    case 254: return 100;
    case 253: return 80;
    default: return int8(level);
    }
}

void strikeEntry(PhraseNoteList& notes, const StrumGroup& group, int32 entry, int32 step)
{
    const int32 index = indexOf(entry);
    PhraseNoteEvent& event = notes.events[index];
    const int64 shift = int64(group.delay) * step;
    event.start = SaturateToInt32(event.start + shift);
    event.offset = SaturateToInt32(event.offset + shift);
    // Marked but not removed, because removal would shift the indices held by the other entries.
    if (event.length < 1)
        notes.MarkDeleted(index);
    // A first velocity above 0 replaces the note's own level as the base; at 0 the note's own
    // level is changed, or left alone when there is no change per step.
    if (group.firstVelocity > 0) {
        event.expr = 1.0f;
        event.level = strummedLevel(group.firstVelocity, step, group.velocityChange);
    } else if (group.velocityChange != 0) {
        event.expr = 1.0f;
        event.level = strummedLevel(velocityBase(event.level), step, group.velocityChange);
    }
}

void strum(PhraseNoteList& notes, StrumGroup& group, bool up, bool equalNotesShareStep)
{
    if (up)
        std::qsort(group.entries, size_t(group.count), sizeof(int32), CompareStrumEntriesDescending);
    int32 step = 0;
    for (int32 k = 0; k < group.count; k++) {
        // Notes 60, 60, 64 get steps 0, 0, 1 when equal notes share a step, and 0, 1, 2 otherwise.
        if (equalNotesShareStep)
            step += k > 0 && noteOf(group.entries[k]) != noteOf(group.entries[k - 1]) ? 1 : 0;
        else
            step = k;
        strikeEntry(notes, group, group.entries[k], step);
    }
}

void strumGroups(PhraseNoteList& notes, std::vector<GatheredGroup>& groups, int32 direction)
{
    bool previousUp = false;
    for (size_t g = 0; g < groups.size(); g++) {
        StrumGroup& group = groups[g].group;
        switch (direction) {
        case kDown: strum(notes, group, false, true); break;
        case kUp: strum(notes, group, true, false); break;
        case kDownUp:
        // Groups alternate by their number: the first goes down for kDownUp and up for kUpDown.
        case kUpDown: strum(notes, group, (g % 2 == 1) == (direction == kDownUp), false); break;
        case kAutomatic: {
            bool up = false;
            // A group less than 256 ticks after the previous one reverses the stroke; after a
            // longer gap it starts down again. Groups at 0, 128, 256 and 768 go down, up, down,
            // down.
            if (g > 0 && int64(group.time) - groups[g - 1].group.time < kAutomaticWindow)
                up = !previousUp;
            strum(notes, group, up, false);
            previousUp = up;
            break;
        }
        default: return;
        }
    }
}

// Every event that is no entry of a group gets the velocity.
void setUnstrummedVelocity(PhraseNoteList& notes, const std::vector<GatheredGroup>& groups, int32 velocity)
{
    size_t g = 0;
    for (int32 j = 0; j < notes.CountEvents(); j++) {
        // Events and groups are both in list order, so g never has to go back.
        while (g < groups.size() && groups[g].end <= j)
            g++;
        const bool inRun = g < groups.size() && groups[g].first <= j;
        // Notes inside a run that were not taken as entries still get the velocity.
        if (inRun && StrumGroupContains(groups[g].group.count, groups[g].group.entries, j))
            continue;
        notes.events[j].expr = 1.0f;
        notes.events[j].level = uint8(std::min(velocity, 255));
    }
}

// A moved note ends where a later same note begins, and goes when it now begins at or after it.
void cutAtLaterSameNotes(PhraseNoteList& notes)
{
    for (int32 j = 0; j < notes.CountEvents(); j++) {
        PhraseNoteEvent& event = notes.events[j];
        // The conditions are tested again on every pass, so the search ends as soon as the note
        // has been marked deleted.
        for (int32 k = j + 1; k < notes.CountEvents() && event.flags != NOTE_DELETED && event.note_rendered >= 0;
             k++) {
            const PhraseNoteEvent& later = notes.events[k];
            if (later.flags == NOTE_DELETED || later.note_rendered != event.note_rendered)
                continue;
            // A note moved to 300 with the same pitch following at 256 is dropped; one from 200
            // with length 100 is shortened to 56.
            if (event.start >= later.start)
                notes.MarkDeleted(j);
            else if (int64(event.start) + event.length >= later.start)
                event.length = later.start - event.start;
        }
    }
    // The groups' indices are invalid from here on.
    notes.PurgeDeleted();
}

} // namespace

int CompareStrumEntries(const void* a, const void* b)
{
    // Compares pitch alone, so the order among equal notes is left to qsort. Both values fit in 16
    // bits and the difference can't overflow.
    return noteOf(*static_cast<const int32*>(a)) - noteOf(*static_cast<const int32*>(b));
}

int CompareStrumEntriesDescending(const void* a, const void* b)
{
    return CompareStrumEntries(b, a);
}

bool StrumGroupContains(int32 count, const int32* entries, int32 eventIndex)
{
    for (int32 k = 0; k < count; k++) {
        if (indexOf(entries[k]) == eventIndex)
            return true;
    }
    return false;
}

void ApplyStrumming(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    ForEachTargetPhrase(target, [controller](PhraseInstance& phrase) {
        const int32 position = phrase.GetPosition();
        const int32 restVelocity = ReadOptionInt(*controller, 4, position);
        std::vector<GatheredGroup> groups = gatherGroups(*controller, phrase);
        // Direction and rest velocity are read once per phrase, whereas delay and stroke
        // velocities were read at each group's opener.
        strumGroups(phrase.workingNotes, groups, ReadOptionInt(*controller, 0, position));
        if (restVelocity > 0)
            setUnstrummedVelocity(phrase.workingNotes, groups, restVelocity);
        cutAtLaterSameNotes(phrase.workingNotes);
        // A note strummed past the next one takes its place in the order.
        phrase.workingNotes.SortEvents();
    });
}
