// PhraseNoteList: the timing commands of the phrase tools: starts and lengths moved at random
// event by event or note group by note group.
#include <algorithm>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "core/TObjectList.h"
#include "music/notes/NoteGroupSteps.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"

namespace {

constexpr int32 kShortestHumanizedLength = 32;
constexpr int32 kHighestMode = 2;

// Modes above the highest fall back to 0, but negative ones pass through unchanged.
int32 humanizeMode(int32 mode)
{
    return mode > kHighestMode ? 0 : mode;
}

// A whole number of ticks in [-amount, amount).
int32 drawOffset(float amount, rnd_context* random)
{
    // Truncation goes towards zero, so an amount below 1 always draws 0.
    return TruncateToInt32(RandomFloat(-amount, amount, random));
}

} // namespace

void PhraseNoteList::HumanizeEvents(bool selectedOnly, int32 mode, float amount, rnd_context* random)
{
    if (amount == 0.0f)
        return;
    mode = humanizeMode(mode);
    if (mode < 0)
        return;
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        // Drawn after the test, so skipped events use up no random numbers.
        const int32 offset = drawOffset(amount, random);
        if (mode == 0 || mode == 2)
            event.start = SaturateToInt32(std::max<int64>(int64(event.start) + offset, 0));
        // Mode 2 draws separately for start and length; mode 0 moves only the start and mode 1
        // only the length, each with a single draw.
        const int32 lengthOffset = mode == 2 ? drawOffset(amount, random) : offset;
        if (mode == 1 || mode == 2)
            event.length
                = SaturateToInt32(std::max<int64>(int64(event.length) + lengthOffset, kShortestHumanizedLength));
    }
    RemoveSameNoteOverlaps();
}

void PhraseNoteList::HumanizeGroups(bool selectedOnly, int32 mode, float amount, int32 tolerance,
    rnd_context* random)
{
    if (amount == 0.0f)
        return;
    TObjectList<NoteList::event_info*> groups;
    GetCommandGroups(*this, tolerance, groups);
    for (const NoteList::event_info* group : groups) {
        if (group->hasFixed)
            continue;
        // Both values are drawn once per group and in every mode, so the members of a chord share
        // the same offsets.
        const int32 first = drawOffset(amount, random);
        const int32 second = drawOffset(amount, random);
        OffsetGroupTiming(*this, group->members, selectedOnly, humanizeMode(mode), first, kShortestHumanizedLength,
            second);
    }
    // Sorting waits until all groups are done because their members are indices into events, which
    // a sort would make point elsewhere.
    SortEvents();
    RemoveSameNoteOverlaps();
}
