// RhythmModifierSettings: switching the passes off, and applying everything in order.
#include "music/notes/RhythmModifierSettings.h"

#include "music/notes/PhraseNoteList.h"

namespace {

// Humanize takes percentages.
constexpr float kHumanizeScale = 100.0f;

} // namespace

void RhythmModifierSettings::DisableAll()
{
    // The random states are kept, so setting an amount again brings back the same draws.
    randomOffsetAmount = 0;
    durationOffsetAmount = 0;
    lengthAmount = 0;
    restAmount = 0;
    setRestAmount = 0;
    breakAmount = 0;
    joinAmount = 0;
}

status_t RhythmModifierSettings::Apply(PhraseNoteList& list) const
{
    // The results are joined with &= and not &&, so a pass that did not finish does not keep the
    // later ones from running. The accents read each event's start, so they follow the passes that
    // rebuild the onsets and come before swing and humanisation.
    bool finished = ApplyRandomOffsets(list);
    finished &= ApplyDurationOffsets(list);
    finished &= ApplyNoteLengths(list);
    finished &= ApplyRests(list);
    finished &= ApplySetRests(list);
    finished &= ApplyBreakNotes(list);
    finished &= ApplyJoinNotes(list);
    ApplyAccents(list);
    ApplySwing(list);
    ApplyHumanize(list);
    return finished ? P_OK : P_ERROR;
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
    // The call advances this copy, leaving the stored state for the next run.
    rnd_context state = humanizeRandom;
    list.Humanize(humanizeTiming * kHumanizeScale, humanizeLength * kHumanizeScale, humanizeVelocity * kHumanizeScale,
        &state);
    // Skipped along with the humanisation when all three amounts are 0.
    list.RemoveDuplicates();
}
