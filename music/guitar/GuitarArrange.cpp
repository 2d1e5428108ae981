// ArrangeGuitarPositions: notes moved into the guitar's range, then window by window the best
// position sequence is chosen and its first part committed to the current guitar.
#include "music/guitar/GuitarPositions.h"

namespace {

constexpr float kWorstAcceptedScore = 999.0f;
// Scores differ by 0.2 or more; a branch is dropped only when even its best completion lies
// clearly above the best score so far, whatever the rounding.
constexpr float kScoreMargin = 0.05f;

int32 raisedTo(int32 note, int32 bound)
{
    return note + (bound - note + 11) / 12 * 12;
}

int32 loweredTo(int32 note, int32 bound)
{
    return note - (note - bound + 11) / 12 * 12;
}

// The note moved by octaves into the guitar's range, the crossed limits' bits collected.
int32 noteInRange(int32 note, const guitar_tuning& tuning, guitar_error_t& bits)
{
    const int32 lowest = tuning.openNotes[0];
    const int32 highest = tuning.openNotes[tuning.stringCount - 1];
    const struct {
        bool below;
        int32 bound;
        guitar_error_t bit;
    } limits[] = {
        {true, lowest + tuning.capo, kGuitarBelowTuning},
        {true, lowest + tuning.fromFret, kGuitarBelowFromFret},
        {false, highest + 24, kGuitarAboveTuning},
        {false, highest + tuning.toFret, kGuitarAboveToFret},
    };
    for (const auto& limit : limits) {
        if (limit.below && note < limit.bound) {
            note = raisedTo(note, limit.bound);
            bits |= limit.bit;
        } else if (!limit.below && note > limit.bound) {
            note = loweredTo(note, limit.bound);
            bits |= limit.bit;
        }
    }
    return note;
}

// Moves every note into range and finds each note-on's candidates; false when one has none.
bool prepareEvents(GuitarNoteEventList& events, guitar_error_t& bits)
{
    const guitar_tuning& tuning = CurrentGuitar().tuning;
    for (GuitarNoteEvent& event : events) {
        event.candidates.SetCount(0);
        if (tuning.stringCount <= 0) {
            if (!event.IsRelease())
                return false;
            continue;
        }
        // A release is moved as its note-on was, so that it frees the string that note took.
        guitar_error_t ignored = 0;
        event.note = int16(noteInRange(event.note, tuning, event.IsRelease() ? ignored : bits));
        if (event.IsRelease())
            continue;
        if (event.HasFixedPosition() && event.fixedPosition.string < tuning.stringCount) {
            // It carries the note so that the note's release frees the string.
            event.candidates.Add(guitar_position{event.fixedPosition.string, event.fixedPosition.fret, 255,
                uint8(event.note)});
        } else {
            FindPositionsForNote(event.note, event.candidates);
        }
        if (event.candidates.IsEmpty())
            return false;
    }
    return true;
}

// Keeps the lowest-scoring sequence of a window (the earlier of equals). A sequence scores the
// hand's travel over the look-back note-ons and its own sounding entries, less a bonus for pairs
// of its entries on one fret and on one fret and string.
class BestSequence : public GuitarSequenceVisitor {
public:
    BestSequence(const GuitarNoteEventList& events, int32 lookBackStart, int32 start)
    {
        for (int32 i = lookBackStart; i < start; ++i) {
            const guitar_position& chosen = events[i].chosenPosition;
            if (events[i].IsRelease() || chosen.fret < 0)
                continue;
            if (fLookBackLastFret >= 0)
                fLookBackTravel += distance(chosen.fret, fLookBackLastFret);
            fLookBackLastFret = chosen.fret;
            fLowestLookBackFret = chosen.fret < fLowestLookBackFret ? chosen.fret : fLowestLookBackFret;
        }
    }

    void Visit(const GuitarPositionSequence& sequence) override
    {
        const float score = scoreOf(sequence, nullptr);
        if (!fFound || score < fBestScore) {
            fFound = true;
            fBestScore = score;
            fBest = sequence;
        }
    }

    // Each further note-on can at best pair with the entries already on its fret and with the
    // further note-ons before it, and adds no travel.
    bool Wants(const GuitarPositionSequence& partial, int32 remainingNoteOns) override
    {
        if (!fFound)
            return true;
        int32 largestFretGroup = 0;
        const float score = scoreOf(partial, &largestFretGroup);
        const int32 r = remainingNoteOns;
        const float bestBonus = 0.6f * float(r * largestFretGroup + r * (r - 1) / 2);
        return score - bestBonus <= fBestScore + kScoreMargin;
    }

    bool Found() const { return fFound; }
    float Score() const { return fBestScore; }
    const GuitarPositionSequence& Best() const { return fBest; }

private:
    static int32 distance(int32 a, int32 b) { return a > b ? a - b : b - a; }

    float scoreOf(const GuitarPositionSequence& sequence, int32* largestFretGroup) const
    {
        int32 travel = fLookBackTravel;
        int32 lastFret = fLookBackLastFret;
        int32 sameFret = 0;
        int32 sameFretAndString = 0;
        int32 count = sequence.Count();
        for (int32 i = 0; i < count; ++i) {
            const guitar_position& entry = sequence[i];
            if (entry.fret < 0)
                continue;
            if (lastFret >= 0)
                travel += distance(entry.fret, lastFret);
            lastFret = entry.fret;
            int32 group = 1;
            for (int32 j = 0; j < i; ++j) {
                if (sequence[j].fret != entry.fret)
                    continue;
                ++sameFret;
                ++group;
                sameFretAndString += sequence[j].string == entry.string ? 1 : 0;
            }
            if (largestFretGroup != nullptr && group > *largestFretGroup)
                *largestFretGroup = group;
        }
        return 0.1f * float(fLowestLookBackFret) + float(travel) - 0.4f * float(sameFretAndString)
            - 0.2f * float(sameFret);
    }

    int32 fLookBackTravel = 0;
    int32 fLookBackLastFret = -1;
    int32 fLowestLookBackFret = 100;
    bool fFound = false;
    float fBestScore = 0;
    GuitarPositionSequence fBest;
};

// The index of the count-th note-on before start (start itself for 0; the earliest reached when
// there are fewer).
int32 lookBackStart(const GuitarNoteEventList& events, int32 start, int32 count)
{
    int32 index = start;
    for (int32 i = start - 1; i >= 0 && count > 0; --i) {
        if (!events[i].IsRelease()) {
            index = i;
            --count;
        }
    }
    return index;
}

} // namespace

guitar_error_t ResetGuitarFingeringOptions(GuitarNoteEventList& events)
{
    CurrentGuitarState& guitar = CurrentGuitar();
    guitar.maxJump = 24;
    guitar.window = 8;
    guitar.lookBack = 2;
    guitar.overlap = 2;
    guitar.SilenceAllStrings();
    return ArrangeGuitarPositions(events, 0);
}

guitar_error_t ArrangeGuitarPositions(GuitarNoteEventList& events, int32 firstEvent)
{
    guitar_error_t bits = kGuitarNoError;
    if (!prepareEvents(events, bits))
        return kGuitarNoFingering;
    CurrentGuitarState& guitar = CurrentGuitar();
    int32 start = firstEvent < 0 ? 0 : firstEvent;
    while (start < events.Count()) {
        const int32 lookBack = start < guitar.lookBack ? start : guitar.lookBack;
        BestSequence best(events, lookBackStart(events, start, lookBack), start);
        CurrentGuitarState context = guitar;
        GuitarPositionSequence working;
        working.SetGrowthStep(128);
        const int32 budget = guitar.window - lookBack;
        EnumeratePositionSequences(events, start, budget < 1 ? 1 : budget, best, working, context);
        if (!best.Found() || best.Score() > kWorstAcceptedScore)
            return kGuitarNoFingering;

        // At least one note-on is committed, so every window moves on.
        int32 committable = guitar.window - guitar.overlap - lookBack;
        committable = committable < 1 ? 1 : committable;
        const GuitarPositionSequence& sequence = best.Best();
        int32 next = start + sequence.Count();
        for (int32 i = 0; i < sequence.Count(); ++i) {
            const guitar_position& entry = sequence[i];
            if (events[start + i].IsRelease()) {
                guitar.ReleaseNote(entry.note);
                continue;
            }
            if (committable == 0) {
                next = start + i;
                break;
            }
            guitar.Occupy(entry);
            --committable;
        }
        for (int32 i = 0; i < sequence.Count(); ++i)
            events[start + i].chosenPosition = sequence[i];
        start = next;
    }
    return bits;
}
