// PhraseNoteList: cutting events against a repeating rhythm pattern (the rhythm variations),
// with repeated notes joined first.
#include <algorithm>
#include <vector>

#include "core/TList.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// A repeat that starts this close to a note's end continues it.
constexpr int64 kJoinReach = 32;

// The start of the pattern period that holds the tick: pattern repetitions lie on whole
// periods from 0, before 0 too.
int64 periodStart(int64 tick, int64 period)
{
    const int64 remainder = tick % period;
    return tick - (remainder < 0 ? remainder + period : remainder);
}

bool continues(const PhraseNoteEvent& event, const PhraseNoteEvent& repeat)
{
    if (event.note_rendered <= 0)
        return event.note_index == repeat.note_index && event.steps == repeat.steps && event.semi == repeat.semi
            && event.oct == repeat.oct && event.flags == repeat.flags;
    return event.note_rendered == repeat.note_rendered;
}

int64 gridEnd(const PhraseNoteEvent& event)
{
    return EventGridPosition(event) + event.length;
}

} // namespace

void PhraseNoteList::TileAgainstPattern(const PhraseNoteEvent& event, const PhraseNoteList& pattern,
    TList<PhraseNoteEvent*>& out, bool noCarryOver, bool keepVelocity)
{
    const int64 period = pattern.len;
    if (period <= 0)
        return;
    const int64 start = event.start;
    const int64 end = EventEnd(event);
    for (int64 base = periodStart(start, period); base < end; base += period) {
        for (const PhraseNoteEvent& hit : pattern.events) {
            const int64 hitStart = base + hit.start;
            if (hitStart + hit.length <= start || hitStart >= end)
                continue;
            auto* piece = new PhraseNoteEvent(event);
            if (hitStart >= start) {
                piece->start = SaturateToInt32(hitStart);
                piece->length = SaturateToInt32(std::min<int64>(hit.length, end - hitStart));
            } else if (noCarryOver) {
                delete piece;
                continue;
            }
            if (!keepVelocity)
                piece->level = hit.level;
            out.Add(piece);
        }
    }
}

void PhraseNoteList::JoinAndTransform(const PhraseNoteList& pattern, bool join, bool noCarryOver, bool keepVelocity)
{
    if (pattern.len <= 0)
        return;
    if (&pattern == this) {
        const PhraseNoteList copy(pattern);
        JoinAndTransform(copy, join, noCarryOver, keepVelocity);
        return;
    }
    if (join) {
        // Joined repeats are marked and taken out in one sweep; a marked event takes part in
        // no later join, as if removed at once.
        const int32 count = events.Count();
        std::vector<bool> joined(size_t(count), false);
        for (int32 i = 0; i < count; ++i) {
            if (joined[size_t(i)])
                continue;
            PhraseNoteEvent& event = events[i];
            for (int32 j = i + 1; j < count; ++j) {
                const PhraseNoteEvent& repeat = events[j];
                if (joined[size_t(j)] || std::abs(EventGridPosition(repeat) - gridEnd(event)) > kJoinReach
                    || !continues(event, repeat))
                    continue;
                if (gridEnd(repeat) >= gridEnd(event))
                    event.length = SaturateToInt32(gridEnd(repeat) - EventGridPosition(event));
                joined[size_t(j)] = true;
            }
        }
        RemoveEventsWhere(events, [&](const PhraseNoteEvent&, int32 index) { return joined[size_t(index)]; });
    }
    TList<PhraseNoteEvent*> pieces;
    for (const PhraseNoteEvent& event : events)
        TileAgainstPattern(event, pattern, pieces, noCarryOver, keepVelocity);
    Clear();
    for (PhraseNoteEvent* piece : pieces) {
        InsertSorted(*piece, false);
        delete piece;
    }
    RemoveDuplicates();
}
