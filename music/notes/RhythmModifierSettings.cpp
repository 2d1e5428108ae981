// RhythmModifierSettings: switching the passes off, and applying everything in order.
#include "music/notes/RhythmModifierSettings.h"

#include "music/notes/PhraseNoteList.h"

namespace {

// Humanize takes percentages.
constexpr float kHumanizeScale = 100.0f;

} // namespace

void RhythmModifierSettings::DisableAll()
{
    randomOffsetAmount = 0;
    durationOffsetAmount = 0;
    lengthAmount = 0;
    restAmount = 0;
    setRestAmount = 0;
    breakAmount = 0;
    joinAmount = 0;
}

void RhythmModifierSettings::Apply(PhraseNoteList& list) const
{
    ApplyRandomOffsets(list);
    ApplyDurationOffsets(list);
    ApplyNoteLengths(list);
    ApplyRests(list);
    ApplySetRests(list);
    ApplyBreakNotes(list);
    ApplyJoinNotes(list);
    ApplyAccents(list);
    ApplySwing(list);
    ApplyHumanize(list);
}

void RhythmModifierSettings::ApplySwing(PhraseNoteList& list) const
{
    if (swing != 1.0f)
        list.ApplyGrooveCurve(0, swing, swingPeriod);
}

void RhythmModifierSettings::ApplyHumanize(PhraseNoteList& list) const
{
    if (humanizeTiming == 0 && humanizeLength == 0 && humanizeVelocity == 0)
        return;
    rnd_context state = humanizeRandom;
    list.Humanize(humanizeTiming * kHumanizeScale, humanizeLength * kHumanizeScale, humanizeVelocity * kHumanizeScale,
        &state);
    list.RemoveDuplicates();
}
