// PhraseNoteList: the velocity commands of the phrase tools: velocities varied at random event
// by event or group by group, and accents by group number or by position.
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "core/TObjectList.h"
#include "music/notes/NoteGroupSteps.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr float kLoudest = 127.0f;

// A spread that is not a number would leave expr not a number too.
bool changesVelocities(float amount)
{
    return amount != 0.0f && !std::isnan(amount);
}

} // namespace

void PhraseNoteList::RandomizeVelocities(bool selectedOnly, float amount, rnd_context* random)
{
    if (!changesVelocities(amount))
        return;
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        const int32 current = int8(event.level) < 0 ? AccentToVelocity(event.level) : event.level;
        const float velocity = RandomAround(float(current), amount, 0.0f, kLoudest, random);
        event.level = ClampVelocity(TruncateToInt32(velocity));
        event.expr = velocity / kLoudest;
    }
}

void PhraseNoteList::RandomizeGroupVelocities(bool selectedOnly, float amount, int32 tolerance, rnd_context* random)
{
    if (!changesVelocities(amount))
        return;
    TObjectList<NoteList::event_info*> groups;
    GetCommandGroups(*this, tolerance, groups);
    RandomizeGroupLevels(*this, groups, amount, random, selectedOnly);
}

void PhraseNoteList::AccentGroups(bool selectedOnly, int32 period, int16 accent, int16 other, int32 tolerance)
{
    if (period == 0)
        return;
    TObjectList<NoteList::event_info*> groups;
    GetCommandGroups(*this, tolerance, groups);
    for (int32 number = 0; number < groups.Count(); ++number) {
        const NoteList::event_info* group = groups.ItemAt(number);
        if (!group->hasFixed)
            SetGroupLevel(*this, group->members, selectedOnly, number % period == 0 ? accent : other);
    }
}

void PhraseNoteList::AccentByPosition(bool selectedOnly, int32 period, int16 accent, int16 other, int32 window)
{
    if (period < 1)
        return;
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        // A truncating remainder: a grid position before 0 counts back from its beat.
        const int64 remainder = EventGridPosition(event) % period;
        const bool betweenBeats = window < remainder && remainder < int64(period) - window;
        SetEventVelocity(event, betweenBeats ? other : accent);
    }
}
