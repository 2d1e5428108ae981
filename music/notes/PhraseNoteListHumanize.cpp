// PhraseNoteList: humanising starts, lengths and velocities, and laying note groups out again
// with another rhythm's rests.
#include <utility>

#include "core/RandomNumbers.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/RhythmModifierFrame.h"

namespace {

// Each pass's own start when no state is given, so that humanising repeats exactly.
constexpr rnd_context kTimingState = {0x1969FEB6C001DA7EULL, 0x758305720785445AULL};
constexpr rnd_context kLengthState = {0x1969FEB6C001DA7EULL, 0xF58B05B2078D445AULL};
constexpr rnd_context kVelocityState = {0x1969FEB6C001DA7EULL, 0x5B2078D445AF58B0ULL};

constexpr float kTimingScale = 0.384f;
constexpr int32 kShortestHumanizedLength = 8;
constexpr int32 kRespaceTolerance = 16;

// A draw around 0, in [-0.5, 0.5].
float centredDraw(rnd_context* state)
{
    return float(RandomDouble(state)) - 0.5f;
}

void humanizeTiming(TArray<PhraseNoteEvent>& events, float amount, rnd_context* state)
{
    float previous = 0;
    for (PhraseNoteEvent& event : events) {
        const float drawn = centredDraw(state);
        const int32 shift = TruncateToInt32((previous + drawn) * amount * kTimingScale);
        event.start = SaturateToInt32(int64(event.start) + shift);
        event.offset = SaturateToInt32(int64(event.offset) + shift);
        if (event.start < 0) {
            event.start = 0;
            event.offset = 0;
        }
        previous = drawn;
    }
}

void humanizeLengths(TArray<PhraseNoteEvent>& events, float amount, rnd_context* state)
{
    for (PhraseNoteEvent& event : events) {
        const float change = amount * 0.01f * centredDraw(state) * float(event.length);
        event.length = SaturateToInt32(int64(event.length) + TruncateToInt32(change));
        if (event.length < 0)
            event.length = kShortestHumanizedLength;
    }
}

void humanizeVelocities(TArray<PhraseNoteEvent>& events, float amount, rnd_context* state)
{
    for (PhraseNoteEvent& event : events) {
        const int32 velocity = AccentToVelocity(event.level);
        event.expr = 1.0f;
        event.level = ClampVelocity(int64(velocity) + TruncateToInt32(amount * 1.27f * centredDraw(state)));
    }
}

// The state a pass draws from: the caller's, or a fresh copy of the pass's own.
rnd_context* passState(rnd_context* given, rnd_context& own, const rnd_context& fixed)
{
    if (given != nullptr)
        return given;
    own = fixed;
    return &own;
}

// Swaps each rest with one picked by a draw (never itself); two rests simply swap.
void shuffleRests(TArray<int32>& rests, rnd_context state)
{
    const int32 count = rests.Count();
    if (count == 2) {
        std::swap(rests[0], rests[1]);
        return;
    }
    if (count < 2)
        return;
    for (int32 i = 0; i < count; ++i) {
        int32 picked = int32(PickFromFraction(count, RandomDouble(&state)));
        if (picked == i)
            picked = i + 1 < count ? i + 1 : i - 1;
        std::swap(rests[i], rests[picked]);
    }
}

} // namespace

void PhraseNoteList::Humanize(float timing, float length, float velocity, rnd_context* random)
{
    rnd_context own;
    if (timing > 0)
        humanizeTiming(events, timing, passState(random, own, kTimingState));
    if (length > 0)
        humanizeLengths(events, length, passState(random, own, kLengthState));
    if (velocity > 0)
        humanizeVelocities(events, velocity, passState(random, own, kVelocityState));
}

PhraseNoteList PhraseNoteList::RespaceGroups(const PhraseNoteList& rhythm, const rnd_context* random) const
{
    PhraseNoteList copy(*this);
    const TArray<PhraseNoteEvent>& beats = rhythm.events;
    if (beats.Count() < 2)
        return copy;
    TArray<NoteGroup> groups;
    TArray<int32> unusedRests;
    copy.GetNoteGroups(groups, unusedRests, 0, kRespaceTolerance);

    TArray<int32> rests;
    rests.Reserve(beats.Count() - 1);
    for (int32 i = 0; i + 1 < beats.Count(); ++i)
        rests.Add(SaturateToInt32(int64(beats[i + 1].start) - EventEnd(beats[i])));
    if (random != nullptr)
        shuffleRests(rests, *random);

    int64 position = beats[0].start;
    for (int32 k = 0; k < groups.Count(); ++k) {
        const NoteGroup& group = groups[k];
        const int64 shift = position - group.sourceStart;
        for (int32 index : group.eventIndices) {
            PhraseNoteEvent& event = copy.events[index];
            event.start = SaturateToInt32(event.start + shift);
        }
        position += int64(group.end) - group.sourceStart + rests[k % rests.Count()];
    }
    // Negative rests (overlapping rhythm notes) can lay a group before the one it follows.
    copy.SortEvents();
    return copy;
}
