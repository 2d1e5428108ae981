// PhraseInstance: automatic regeneration at the end of a loop pass or at STOP, and its switch.
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"

namespace {

// Fields of autoRegeneration above its flag bits.
constexpr uint32 kKeptStatesShift = 3;
constexpr uint32 kKeptStatesMask = 0xF;
constexpr uint32 kIntervalShift = 16;
constexpr uint32 kCounterShift = 24;
constexpr uint32 kByteMask = 0xFF;

} // namespace

// Returns true only when a pass regenerated the phrase. Each early exit leaves the definition
// alone, and only the skip branch writes anything, namely the raised counter.
bool PhraseInstance::StepAutoRegeneration(bool atLoopEnd)
{
    if ((autoRegeneration & AutoRegeneration::Enabled) == 0)
        return false;
    const bool atStop = (autoRegeneration & AutoRegeneration::AtStop) != 0;
    // One moment suits each setting: with AtStop set only calls with atLoopEnd false pass, with it
    // clear only calls with atLoopEnd true.
    if (atStop == atLoopEnd)
        return false;
    const uint32 counter = (autoRegeneration >> kCounterShift) & kByteMask;
    const uint32 skipped = (autoRegeneration >> kIntervalShift) & kByteMask;
    // An interval byte of 2 lets two matching calls just raise the counter to 1 and 2; the third
    // goes on and clears it. The counter stays below a byte value here, so adding 1 cannot spill
    // out of its field.
    if (counter < skipped) {
        autoRegeneration = (autoRegeneration & ~(kByteMask << kCounterShift)) | ((counter + 1) << kCounterShift);
        return false;
    }

    bool regenerated = false;
    if (def.IsGenerator()) {
        const int32 keptStates = int32((autoRegeneration >> kKeptStatesShift) & kKeptStatesMask);
        if (keptStates > 0) {
            std::lock_guard<std::recursive_mutex> locker(historyLock);
            // An empty history first receives the present definition, which would otherwise be
            // lost when the new melody replaces it.
            if (history.Count() == 0)
                AppendDefinitionToHistory();
        }
        def.flags |= PhraseDefFlags::NeedsRegeneration;
        // A ghost is only flagged; its own melody is not generated here.
        if (ghostOf == nullptr) {
            const bool keepShape = (autoRegeneration & AutoRegeneration::KeepShape) != 0;
            const bool keepRhythm = (autoRegeneration & AutoRegeneration::KeepRhythm) != 0;
            if (!keepShape && def.generator != nullptr)
                def.generator->Reseed();
            if (!keepRhythm && (def.flags & PhraseDefFlags::HasRhythm) != 0 && def.rhythmGenerator != nullptr)
                def.rhythmGenerator->Reseed();
            if (!keepShape && def.generator != nullptr)
                def.generator->RandomizePattern();
            GenerateDefinitionMelody(def);
        }
        if (track != nullptr) {
            track->InvalidateAll(false);
            track->Refresh();
        }
        if (keptStates > 0)
            AppendDefinitionToHistory();
        // Three kept states give 4: the three plus the one just appended.
        TrimDefinitionHistory(keptStates + 1);
        regenerated = true;
    }
    // The count starts over even when the definition has no generator and nothing was regenerated.
    autoRegeneration &= ~(kByteMask << kCounterShift);
    return regenerated;
}

// With a selection, the switch goes to the track's selected phrases instead of this one alone.
// Only the Enabled bit changes, so interval, counter and kept states survive switching off and on.
void PhraseInstance::SetAutoRegeneration(bool on)
{
    auto apply = [on](PhraseInstance* phrase) {
        if (on)
            phrase->autoRegeneration |= AutoRegeneration::Enabled;
        else
            phrase->autoRegeneration &= ~AutoRegeneration::Enabled;
    };
    if (selected != 0 && track != nullptr) {
        for (PhraseInstance* phrase : track->ListOfSelectedPhrases())
            apply(phrase);
        track->InvalidateRange(0, kWholeTrackEnd, false);
        return;
    }
    apply(this);
}
