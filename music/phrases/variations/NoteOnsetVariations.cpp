// The note-length variations that decide which onsets remain: "Make Monophonic", "Rests" and
// "Simplify Phrase".
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Saturate.h"
#include "core/Signature.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/NoteLengthVariations.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// MakeMonophonic's end for a list that may sound to its last note.
constexpr int32 kNoEnd = -256;
// An eighth of the 256-tick beat.
constexpr int32 kRestUnit = 32;
// Onsets less than this many ticks from a beat count as being on it, so slightly early or late
// notes keep the weight of their beat.
constexpr int32 kNearBeat = 16;
constexpr int32 kBeat = 256;
// The starting minimum of the search for the lightest onset. An onset this heavy or heavier is
// never chosen.
constexpr int32 kNoWeightYet = 100000000;

// An option counting eighths of a beat, as ticks.
int32 eighthsAt(const PhraseController& controller, int32 slot, int32 tick)
{
    // The added 0.1 lets a value just under a whole number count as that number: 7.95 becomes 8,
    // or 256 ticks, while 7.5 still becomes 7.
    const double eighths = std::floor(double(ReadOption(controller, slot, tick)) + 0.1);
    return SaturateToInt32(int64(TruncateToInt32(eighths)) * kRestUnit);
}

// The tick says where the options are read, the offset where the span lies relative to the phrase.
// They are separate because range mode reads all bars of a phrase at the phrase's position but
// moves the span from bar to bar.
void clearRestAt(const PhraseController& controller, PhraseInstance& phrase, int32 tick, int32 offset)
{
    const int32 start = eighthsAt(controller, 0, tick);
    const int32 length = eighthsAt(controller, 1, tick);
    const bool restart = ReadOptionInt(controller, 2, tick) > 0;
    phrase.workingNotes.ClearSpan(SaturateToInt32(int64(start) + offset), length, restart, false);
}

int64 latestEnd(const PhraseNoteList& notes)
{
    // An empty list returns this minimum, so the caller checks for an empty list before adding to
    // it. Negative lengths count as 0.
    int64 latest = INT64_MIN;
    for (const PhraseNoteEvent& event : notes.events)
        latest = std::max(latest, int64(event.start) + std::max(event.length, 0));
    return latest;
}

// The kind of an onset's events for its weight: 2 when one is a chord or scale note with a
// semitone offset, 1 when one is a chord or scale note, else 0 (absolute notes, the bass).
int32 onsetKind(const PhraseNoteList& notes, const TArray<int32>& indices)
{
    bool relative = false;
    for (int32 index : indices) {
        const PhraseNoteEvent& event = notes.events[index];
        if ((event.flags & (NOTE_CHORD | NOTE_SCALE)) == 0)
            continue;
        // One altered note settles the kind for the whole onset, so the search can stop; a plain
        // chord or scale note has to wait for the rest.
        if (event.semi != 0)
            return 2;
        relative = true;
    }
    return relative ? 1 : 0;
}

int32 positionWeight(int32 start, int32 span)
{
    // A start of 250 has remainder 250 and moves up to 256; 260 moves down to 256. Remainders of
    // exactly 16 and 240 count as off the beat.
    const int32 remainder = start % kBeat;
    int32 nearest = start;
    if (remainder < kNearBeat)
        nearest = start - remainder;
    else if (remainder > kBeat - kNearBeat)
        nearest = start + kBeat - remainder;
    // With a span of 256 an onset off the beat weighs 128, the phrase's first beat 384, tick 512
    // weighs 320 and any other beat 256. Only the phrase's own ticks 0 and 512 get the extra
    // weight, not the same places in later bars.
    if (nearest % kBeat != 0)
        return span >> 1;
    if (nearest == 0)
        return span + (span >> 1);
    if (nearest == 2 * kBeat)
        return span + (span >> 2);
    return span;
}

// One simplification step; false when there is nothing left to simplify.
bool simplifyOnce(PhraseInstance& phrase)
{
    PhraseNoteList& notes = phrase.workingNotes;
    if (notes.CountEvents() < 2)
        return false;
    // Weighed anew at every step, because removing an onset lengthens the span of the one before
    // it.
    const TArray<SimplifyOnset> onsets = WeighSimplifyOnsets(notes, phrase.GetLength());
    if (onsets.Count() < 2)
        return false;
    int32 chosen = -1;
    int32 lightest = kNoWeightYet;
    for (int32 i = 0; i < onsets.Count(); i++) {
        // The strict comparison picks the earliest of equally light onsets.
        if (onsets[i].weight < lightest) {
            lightest = onsets[i].weight;
            chosen = i;
        }
    }
    if (chosen < 0)
        return false;
    const SimplifyOnset removed = onsets[chosen];
    notes.RemoveEventsAt(removed.start);
    // No onset comes before the first one, so there is nothing to let sound on.
    if (chosen == 0)
        return true;
    const bool last = chosen == onsets.Count() - 1;
    // Testing for the last onset first also keeps the read of the following onset inside the list.
    // When the onset before is at least as heavy as the one after, nothing is lengthened and the
    // removed time stays silent.
    if (last || onsets[chosen - 1].weight < onsets[chosen + 1].weight) {
        TArray<int32> ending;
        // Only notes that end within the beat before the removed onset are extended. With an onset
        // of span 256 removed at 512, a note from 256 to 512 grows to 512 ticks and ends at 768,
        // where the removed one gave way to the next.
        notes.CollectEndingIn(ending, removed.start - kBeat, removed.start);
        for (int32 index : ending)
            notes.events[index].length = SaturateToInt32(int64(notes.events[index].length) + removed.span);
        notes.RemoveDuplicates();
    }
    return true;
}

} // namespace

TArray<SimplifyOnset> WeighSimplifyOnsets(const PhraseNoteList& notes, int32 length)
{
    TArray<SimplifyOnset> onsets;
    for (int32 i = 0; i < notes.CountEvents(); i++) {
        // Only neighbours are compared, so events with the same start must stand next to each
        // other in the list or they become separate onsets.
        if (i == 0 || notes.events[i].start != notes.events[i - 1].start) {
            SimplifyOnset onset;
            onset.start = notes.events[i].start;
            onsets.Add(onset);
        }
    }
    for (int32 i = 0; i < onsets.Count(); i++) {
        SimplifyOnset& onset = onsets[i];
        const int64 next = i + 1 < onsets.Count() ? onsets[i + 1].start : length;
        onset.span = SaturateToInt32(next - onset.start);
        int32 weight = positionWeight(onset.start, onset.span);
        TArray<int32> atOnset;
        notes.CollectAround(atOnset, onset.start, 0);
        // A chord note of 256 ticks at tick 512 with span 256 starts at 320, loses an eighth to
        // reach 280 and gains a quarter of its length, ending at 344. An absolute note there gains
        // the eighth and ends at 424.
        switch (onsetKind(notes, atOnset)) {
        case 0: weight += weight >> 3; break;
        case 1: weight -= weight >> 3; break;
        default: weight -= weight >> 2; break;
        }
        // Every note of the onset adds to the sum, so chords weigh more than single notes and are
        // removed later. The sum is kept in 64 bits until it is clamped.
        int64 total = weight;
        for (int32 index : atOnset)
            total += notes.events[index].length >> 2;
        onset.weight = SaturateToInt32(total);
    }
    return onsets;
}

void ApplyMakeMonophonic(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    const int32 mode = ReadOptionInt(*controller, 0, SingleReadTick(target));
    // Working on a copy leaves the controller's own state alone, so applying again makes the same
    // picks. In range mode the phrases share this copy, and the sequence runs on from one phrase
    // to the next.
    rnd_context random = SeededRandomCopy(*controller, 0);
    if (!target.IsRange()) {
        if (target.Instance() != nullptr)
            target.Instance()->workingNotes.MakeMonophonic(mode, kNoEnd, &random);
        return;
    }
    const TList<PhraseInstance*>& phrases = *target.Range()->phrases;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        const int32 index = phrases.IndexOf(&phrase);
        int32 end = kNoEnd;
        // The end is relative to the phrase: phrases at 1024 and 2048 give 1024. A following
        // phrase at the same position sets no end, as a cut there would leave no room for any
        // note.
        if (index + 1 < phrases.Count() && phrases.ItemAt(index + 1)->GetPosition() > phrase.GetPosition())
            end = SaturateToInt32(int64(phrases.ItemAt(index + 1)->GetPosition()) - phrase.GetPosition());
        phrase.workingNotes.MakeMonophonic(mode, end, &random);
    });
}

void ApplyRests(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    if (!target.IsRange()) {
        if (target.Instance() != nullptr)
            clearRestAt(*controller, *target.Instance(), target.Instance()->GetPosition(), 0);
        return;
    }
    const Signature signature = harmony != nullptr ? harmony->TimeSignature : Signature();
    const int32 origin = harmony != nullptr ? harmony->SignatureStart : 0;
    const int32 bar = signature.GetTicksPerBar();
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        const int32 position = phrase.GetPosition();
        // A rest that would begin in the next bar or later is skipped for the whole phrase: in a
        // bar of 1024 ticks, a start of 40 eighths is tick 1280 and clears nothing.
        if (eighthsAt(*controller, 0, position) >= bar)
            return;
        if (phrase.workingNotes.IsEmpty())
            return;
        const int64 first = Signature::RoundToBar(signature, position, origin);
        // Each bar may split a note that sounds across its rest: a damaged length must not ask
        // for millions of them.
        const int64 end = first + std::min(phrase.GetLength(), kMaxGenerationLength);
        // Bars whose rest begins after the last note ends clear nothing.
        const int64 lastSounding = int64(position) + latestEnd(phrase.workingNotes);
        // For a phrase at 1024 with length 2048, a first bar at 1024 and bars of 1024 ticks, the
        // loop visits 1024 and 2048 and passes offsets 0 and 1024. Clearing with restart can add
        // notes, but the last sounding tick was taken before the loop and stays fixed.
        for (int64 barStart = first; barStart < end && barStart + eighthsAt(*controller, 0, position) < lastSounding;
             barStart += bar)
            clearRestAt(*controller, phrase, position, SaturateToInt32(barStart - position));
    });
}

void ApplySimplifyPhrase(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    const int32 steps = ReadOptionInt(*controller, 0, phrase->GetPosition());
    // Ends early once a step finds fewer than two onsets, so a large step count leaves at least
    // one onset in the phrase.
    for (int32 step = 0; step < steps && simplifyOnce(*phrase); step++) {
    }
}
