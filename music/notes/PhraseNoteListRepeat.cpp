// PhraseNoteList: repeating the events every period up to an end, plainly or with rhythm
// variations, and fitting a list from its old length to a new one.
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/RhythmVariation.h"

namespace {

constexpr int32 kClearedRangeEnd = 0x7FFF0000;
constexpr int32 kVariantCount = 5;
constexpr uint32 kNibble = 0xF;

// InsertSorted without replacing; a copy that starts at or after a last event that is not
// deleted is appended at once, as InsertSorted would, without its scan.
void insertInStartOrder(PhraseNoteList& list, const PhraseNoteEvent& copy)
{
    const int32 count = list.CountEvents();
    if (count == 0 || (list.events[count - 1].start <= copy.start && list.events[count - 1].flags != NOTE_DELETED))
        list.AppendEvent(copy);
    else
        list.InsertSorted(copy, false);
}

uint8 codeByte(int32 codes, int32 index)
{
    return uint8(uint32(codes) >> (8 * index));
}

} // namespace

void PhraseNoteList::RepeatOrCut(int32 period, int32 end)
{
    if (period <= 0)
        return;
    if (end < period) {
        RemoveFrom(end);
        for (PhraseNoteEvent& event : events)
            CutEventAt(event, end);
        return;
    }
    const int32 count = events.Count();
    for (int64 shift = period; shift < end; shift += period) {
        for (int32 i = 0; i < count; ++i) {
            const int64 start = shift + events[i].start;
            if (start >= end)
                return;
            PhraseNoteEvent copy(events[i]);
            copy.start = int32(start);
            CutEventAt(copy, end);
            events.Add(std::move(copy));
        }
    }
}

// The variants: 1 the events, 2 and 3 a variation of them by the first and second code byte,
// 4 a variation of 2 by the third byte, 5 of 3 by the fourth. From the pattern's low nibble
// on, each section plays the variant its nibble names; a nibble outside 1-5 plays variant 1 and
// makes the pattern restart at 1. The pattern moves on by a nibble while the next one is set,
// else starts over: 0x21 plays 1, 2, 1, 2...; 0x3 plays 3 throughout.
void PhraseNoteList::RepeatWithVariations(int32 period, int32 end, int32 codes, int32 pattern, rnd_context* random)
{
    if (period <= 0)
        return;
    rnd_context unseeded;
    rnd_context* given = random != nullptr ? random : &unseeded;
    if (given->s0 == 0 && given->s1 == 0)
        RandomSeed(given);
    // The caller's state (a definition's stored one) never advances, so the same settings give
    // the same phrase.
    rnd_context state = *given;

    PhraseNoteList variants[kVariantCount];
    variants[0].len = period;
    variants[0].events = events;
    variants[1] = variants[0];
    ApplyRhythmVariation(&state, variants[1], codeByte(codes, 0));
    variants[2] = variants[0];
    ApplyRhythmVariation(&state, variants[2], codeByte(codes, 1));
    variants[3] = variants[1];
    ApplyRhythmVariation(&state, variants[3], codeByte(codes, 2));
    variants[4] = variants[2];
    ApplyRhythmVariation(&state, variants[4], codeByte(codes, 3));

    events.FreeStorage();
    uint32 current = uint32(pattern);
    uint32 restart = uint32(pattern);
    for (int64 section = 0; section < end; section += period) {
        const uint32 chosen = current & kNibble;
        const bool named = chosen >= 1 && chosen <= kVariantCount;
        if (!named)
            restart = 1;
        for (const PhraseNoteEvent& event : variants[named ? chosen - 1 : 0].events) {
            const int64 start = section + event.start;
            if (start >= end)
                break;
            PhraseNoteEvent copy(event);
            copy.start = int32(start);
            insertInStartOrder(*this, copy);
        }
        current = ((current >> 4) & kNibble) != 0 ? current >> 4 : restart;
    }
}

void PhraseNoteList::Fit(int32 oldLength, int32 newLength, int32 codes, int32 pattern, rnd_context* random)
{
    if (oldLength <= 0)
        return;
    ClipToLength(oldLength, false);
    MarkDeletedInRange(oldLength, kClearedRangeEnd);
    PurgeDeleted();
    if (newLength > oldLength && pattern != 0 && codes != 0)
        RepeatWithVariations(oldLength, newLength, codes, pattern, random);
    else
        RepeatOrCut(oldLength, newLength);
}
