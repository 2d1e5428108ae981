// The melody note search, kept on its own stack of slots so that long melodies cannot exhaust a
// worker thread's stack.
#include "music/generators/bodies/MelodyNoteSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/chords/Scale.h"

namespace {

// Finds one note per slot by depth-first search with backtracking. Choosing a note at one slot
// builds the working list of the next from the allowed intervals; a slot that runs out of choices
// hands control back to the one before it, which goes on with its unused candidates. Used
// candidates are overwritten in place, so each slot's list, its counters and its tried notes must
// change together. If no full melody is found, the best dead end noted on the way supplies a
// partial one.
constexpr int32 kMostTriesPerSlot = 12;
// Moves of five semitones or more count as leaps, both in choosing a move and in triggering the
// after-leap rule.
constexpr int32 kLeap = 5;
constexpr int32 kFallbackReach = 11;
// Far above every MIDI note, so it loses each comparison for the lowest note.
constexpr int32 kNoCandidate = 20000;
// Must exceed the distance from a note to kNoCandidate. A dead end at note 60 without a closing
// note has distance 19940, and is still kept when nothing better is known.
constexpr int16 kNoDistance = 30000;
// Tries of one search: enough for any melody with a way through, short of the exponential walk
// of one without.
constexpr int64 kBaseTryBudget = 200000;
// The budget grows with length: 100 slots allow 206400 tries.
constexpr int64 kTryBudgetPerSlot = 64;

enum class Move { StepUp, StepDown, LeapUp, LeapDown };

// Indexed by the first move in the enum's order, then 0 for up and 1 for down. Each row begins
// with its own move and holds all four, so the later entries are fallbacks.
constexpr Move kMoveOrders[4][2][4] = {
    {{Move::StepUp, Move::StepDown, Move::LeapUp, Move::LeapDown},
        {Move::StepUp, Move::StepDown, Move::LeapDown, Move::LeapUp}},
    {{Move::StepDown, Move::LeapUp, Move::StepUp, Move::LeapDown},
        {Move::StepDown, Move::LeapDown, Move::StepUp, Move::LeapUp}},
    {{Move::LeapUp, Move::StepUp, Move::StepDown, Move::LeapDown},
        {Move::LeapUp, Move::StepUp, Move::StepDown, Move::LeapDown}},
    {{Move::LeapDown, Move::StepDown, Move::LeapUp, Move::StepUp},
        {Move::LeapDown, Move::StepDown, Move::StepUp, Move::LeapUp}},
};

int32 randomIndex(int32 count, double x)
{
    // A count of 0 can give -1, so callers count the candidates first.
    if (std::isnan(x) || x < 0.0)
        return 0;
    if (x > 0.99)
        return count - 1;
    return std::min(int32(std::floor(count * x)), count - 1);
}

int32 positiveModulo(int32 value, int32 modulus)
{
    const int32 rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

// The lowest unused entry of the list; kNoCandidate without one.
int32 lowestOf(const std::vector<int16>& notes)
{
    int32 lowest = kNoCandidate;
    for (int16 note : notes) {
        if (note != kUsedCandidate)
            lowest = std::min<int32>(lowest, note);
    }
    return lowest;
}

// What one try at a slot leads to.
enum class TryOutcome { SlotFails, NextTry, Descend, Complete };

class MelodySearch {
public:
    // Needs at least one slot, and keeps references to the options and the random state, which
    // must outlive the search.
    MelodySearch(std::span<MelodyNoteSlot> slots, const MelodySearchOptions& options, rnd_context& random)
        : fSlots(slots), fOptions(options), fRandom(random)
    {
        const MelodyNoteSlot& last = slots.back();
        // Only a fixed last slot gives a pitch to steer towards; 0 stands for no target.
        fTarget = last.fixed ? lowestOf(last.candidates) : 0;
        fBudget = kBaseTryBudget + kTryBudgetPerSlot * int64(slots.size());
        fDirectionUp.assign(slots.size(), true);
    }

    bool Run()
    {
        int32 i = 0;
        enter(0);
        // Each try costs one unit, forward or back, so the loop ends even when the combinations
        // would take far too long to exhaust.
        while (fBudget-- > 0) {
            switch (tryOnce(i)) {
            case TryOutcome::Complete: return true;
            case TryOutcome::NextTry: break;
            // The next slot's working list was filled by the try that led here, and enter only
            // resets its counters.
            case TryOutcome::Descend: enter(++i); break;
            case TryOutcome::SlotFails:
                if (i == 0)
                    return false;
                // The earlier slot is not entered again: its used marks and try count remain, so
                // its next try goes on from where it stopped. Failing at the first slot leaves
                // nothing to go back to.
                i--;
                break;
            }
        }
        return false;
    }

    void KeepBestPartialMelody()
    {
        for (size_t i = 0; i < fSlots.size(); i++) {
            // Slots past the partial melody are left without a tried note, which the caller takes
            // as the point where the melody stops.
            fSlots[i].tried.clear();
            if (i < fBest.size())
                fSlots[i].tried.push_back(fBest[i]);
        }
    }

private:
    void enter(int32 i)
    {
        MelodyNoteSlot& slot = fSlots[size_t(i)];
        slot.remaining = int32(slot.working.size());
        slot.tries = 0;
        slot.tried.clear();
        fDirectionUp[size_t(i)] = true;
    }

    double draw() { return RandomDouble(&fRandom); }

    void choose(MelodyNoteSlot& slot, const int16* entry)
    {
        // The note is stored before its entry is overwritten, because `entry` points into the
        // slot's own working list.
        slot.tried.push_back(*entry);
        slot.tries++;
        *const_cast<int16*>(entry) = kUsedCandidate;
        slot.remaining--;
    }

    // One of the unused entries the test accepts, at a random index among them.
    template <typename Accept>
    const int16* randomEntry(const MelodyNoteSlot& slot, Accept accept)
    {
        int32 count = 0;
        for (int16 note : slot.working)
            count += note != kUsedCandidate && accept(note) ? 1 : 0;
        if (count == 0)
            return nullptr;
        // The same test is used for counting and for picking, so the index always falls on an
        // accepted entry.
        int32 wanted = randomIndex(count, draw());
        for (const int16& note : slot.working) {
            // The decrement comes last in the condition, so only accepted entries are counted
            // down.
            if (note != kUsedCandidate && accept(note) && wanted-- == 0)
                return &note;
        }
        return nullptr;
    }

    // The unused entry that the comparison prefers among those the test accepts.
    template <typename Accept, typename Better>
    static const int16* bestEntry(const MelodyNoteSlot& slot, Accept accept, Better better)
    {
        const int16* best = nullptr;
        for (const int16& note : slot.working) {
            // A later entry must be strictly preferred to win, so a comparison that returns false
            // for every pair yields the first accepted entry.
            if (note != kUsedCandidate && accept(note) && (best == nullptr || better(note, *best)))
                best = &note;
        }
        return best;
    }

    const int16* find(Move move, const MelodyNoteSlot& slot, int32 p)
    {
        switch (move) {
        // A step takes the nearest candidate on its side with no upper limit: from 60 with only 67
        // above, it moves a fifth.
        case Move::StepUp:
            return bestEntry(slot, [p](int16 c) { return c > p; }, [](int16 a, int16 b) { return a < b; });
        case Move::StepDown:
            return bestEntry(slot, [p](int16 c) { return c < p; }, [](int16 a, int16 b) { return a > b; });
        // A leap picks at random among the candidates at least five semitones away, where a step
        // has just one possible result.
        case Move::LeapUp: return slot.FindCandidateAtOrAbove(p + kLeap, randomIndex(countAtOrAbove(slot, p + kLeap), draw()));
        case Move::LeapDown: return slot.FindCandidateAtOrBelow(p - kLeap, randomIndex(countAtOrBelow(slot, p - kLeap), draw()));
        }
        return nullptr;
    }

    static int32 countAtOrAbove(const MelodyNoteSlot& slot, int32 note)
    {
        return int32(std::count_if(slot.working.begin(), slot.working.end(),
            [note](int16 c) { return c != kUsedCandidate && c >= note; }));
    }
    static int32 countAtOrBelow(const MelodyNoteSlot& slot, int32 note)
    {
        return int32(std::count_if(slot.working.begin(), slot.working.end(),
            [note](int16 c) { return c != kUsedCandidate && c <= note; }));
    }

    // The first move of the order that finds a candidate; null when none does.
    const int16* moveWithFallbacks(Move first, bool up, const MelodyNoteSlot& slot, int32 p)
    {
        for (Move move : kMoveOrders[int32(first)][up ? 0 : 1]) {
            // An empty side is skipped before `find` is called, which would otherwise use up a
            // random draw and ask for index -1.
            const int16* entry = (move == Move::LeapUp && countAtOrAbove(slot, p + kLeap) == 0)
                    || (move == Move::LeapDown && countAtOrBelow(slot, p - kLeap) == 0)
                ? nullptr
                : find(move, slot, p);
            if (entry != nullptr)
                return entry;
        }
        return nullptr;
    }

    // The after-leap rule's choice; null when no candidate fits, which fails the slot.
    const int16* afterLeap(const MelodyNoteSlot& slot, int32 p, int32 pp)
    {
        // The previous two notes are at least a leap apart here, so they are never equal and the
        // direction is clear.
        const bool downward = p < pp;
        switch (fOptions.afterLeapRule) {
        case 0:
            return downward ? bestEntry(slot, [p](int16 c) { return c > p && c - p <= 3; },
                                  [](int16 a, int16 b) { return a < b; })
                            : bestEntry(slot, [p](int16 c) { return c < p && p - c <= 3; },
                                  [](int16 a, int16 b) { return a > b; });
        case 1: {
            // Candidates within two semitones are preferred, and three are allowed only when there
            // are none. The loop counts them by asking for one index after another until null.
            for (int32 reach : {2, 3}) {
                int32 count = 0;
                while (slot.FindCandidateNear(p, -reach, reach, count) != nullptr)
                    count++;
                if (count > 0)
                    return slot.FindCandidateNear(p, -reach, reach, randomIndex(count, draw()));
            }
            return nullptr;
        }
        case 2:
            // The move turns back but not beyond the note the leap began on: after 67 down to 60,
            // candidates from 61 to 67 qualify.
            return downward ? randomEntry(slot, [p, pp](int16 c) { return p < c && c <= pp; })
                            : randomEntry(slot, [p, pp](int16 c) { return pp <= c && c < p; });
        case 3:
            return downward ? randomEntry(slot, [p](int16 c) { return c >= p + kLeap; })
                            : randomEntry(slot, [p](int16 c) { return c <= p - kLeap; });
        default: return nullptr;
        }
    }

    // The note one unstable degree is expected to move to; -1 for none.
    int32 expectedNote(int32 p)
    {
        const Scale* scale = fOptions.scale;
        if (scale == nullptr || scale->CountNotes() == 0)
            return -1;
        int8 offset = 0;
        const int32 degree = scale->DegreeIndexOf(p, &offset, nullptr);
        // A note between scale degrees has no expected movement, and leaves before any random
        // number is drawn.
        if (offset != 0)
            return -1;
        // The draw comes before the tonic test, so a tonic also uses up one random number. The
        // order matters for repeating a melody from the same seed.
        if (draw() > fOptions.expectedMovement || degree == 0)
            return -1;
        int32 steps = 0;
        // Degrees count from 0, so 3 is the fourth and 6 the seventh: in C major 65 moves to 64,
        // and 71 to 72. The draws inside the cases let some degrees stay free part of the time.
        switch (degree) {
        case 1: steps = draw() < 0.5 ? -1 : 1; break;
        case 2:
            if (draw() >= 0.8)
                return -1;
            steps = -1;
            break;
        case 3: steps = -1; break;
        case 4:
            if (draw() >= 0.6)
                return -1;
            // Both choices reach a tonic in a scale of seven notes: 4 - 4 is degree 0, and 4 + 3
            // is the tonic an octave above it.
            steps = draw() < 0.5 ? -4 : 3;
            break;
        case 5:
            if (draw() >= 0.8)
                return -1;
            steps = draw() < 0.5 ? -1 : 2;
            break;
        case 6: steps = 1; break;
        default: return -1;
        }
        return scale->PitchStepsAway(p, steps);
    }

    // Steps 2 to 5 of a try: the note chosen for the slot, or null for a round that finds none.
    // Sets `fails` when the slot fails at once.
    const int16* chooseNote(int32 i, MelodyNoteSlot& slot, bool& taken, bool& fails)
    {
        const int32 p = i >= 1 ? fSlots[size_t(i) - 1].CurrentNote() : 0;
        // Rule 4 sets no limit after a leap. The other rules override target steering, repetition
        // and expected movement, and need two earlier notes to see the leap.
        if (i >= 2 && fOptions.afterLeapRule != 4) {
            const int32 pp = fSlots[size_t(i) - 2].CurrentNote();
            if (std::abs(p - pp) >= kLeap) {
                const int16* entry = afterLeap(slot, p, pp);
                // No fitting candidate fails the slot at once, so the search goes back and changes
                // an earlier note.
                fails = entry == nullptr;
                return entry;
            }
        }
        if (slot.remaining <= 0) {
            fails = true;
            return nullptr;
        }
        // The first slot has no previous note to move from: its first candidate.
        if (slot.remaining == 1 || i == 0)
            return bestEntry(slot, [](int16) { return true; }, [](int16, int16) { return false; });
        if (fTarget != 0) {
            const int32 after = std::max<int32>(int32(fSlots.size()) - 1 - i, 1);
            // The average semitones per remaining move. With 8 slots, i of 3, a previous note of
            // 55 and a target of 72, it is 17 / 4 = 4.25, so a step up is tried first.
            const float g = float(std::abs(fTarget - p)) / float(after);
            const bool up = fDirectionUp[size_t(i)];
            if (fTarget > p) {
                if (g >= 12.0f) {
                    const int16* highest = bestEntry(slot, [](int16) { return true; },
                        [](int16 a, int16 b) { return a > b; });
                    // The value is copied because `choose` overwrites the entry it points to.
                    const int16 note = *highest;
                    choose(slot, highest);
                    // A lower note would fall further behind the target, so all other candidates
                    // are used up as well. A later try here finds none remaining and fails the
                    // slot.
                    for (int16& c : slot.working) {
                        if (c != kUsedCandidate && c <= note) {
                            c = kUsedCandidate;
                            slot.remaining--;
                        }
                    }
                    // The note has been recorded here already; the flag keeps tryOnce from taking
                    // the null as a round that found nothing.
                    taken = true;
                    return nullptr;
                }
                if (g > 6.0f)
                    return moveWithFallbacks(Move::LeapUp, up, slot, p);
                if (g > 2.5f)
                    return moveWithFallbacks(Move::StepUp, up, slot, p);
            } else {
                if (g >= 12.0f)
                    return bestEntry(slot, [](int16) { return true; }, [](int16 a, int16 b) { return a < b; });
                if (g > 6.0f)
                    return moveWithFallbacks(Move::LeapDown, up, slot, p);
                if (g > 2.0f)
                    return moveWithFallbacks(Move::StepDown, up, slot, p);
            }
        }
        // All three numbers are drawn whether or not they are used, so the sequence up to this
        // point does not depend on the option values.
        const double x1 = draw();
        const double x2 = draw();
        const double x3 = draw();
        const bool up = x3 < 0.5;
        fDirectionUp[size_t(i)] = up;
        if (x2 < fOptions.repetition) {
            const bool chordHolds
                = std::find(slot.chordClasses.begin(), slot.chordClasses.end(), positiveModulo(p, 12))
                != slot.chordClasses.end();
            if (!fOptions.chordRepetition || chordHolds) {
                // A repetition uses up no candidate and need not be in the working list. It still
                // counts as a try, which keeps repeated attempts bounded.
                slot.tried.push_back(int16(p));
                slot.tries++;
                taken = true;
                return nullptr;
            }
        }
        if (fOptions.expectedMovement > 0.0f) {
            const int32 expected = expectedNote(p);
            // A non-negative result implies a scale, which makes the pointer valid here. The note
            // is used only if it is also an unused candidate.
            if (expected >= 0 && fOptions.scale->Contains(expected)) {
                const int16* entry
                    = bestEntry(slot, [expected](int16 c) { return c == expected; }, [](int16, int16) { return false; });
                if (entry != nullptr)
                    return entry;
            }
        }
        // A step proportion of 0.7 makes about seven in ten of these free choices start with a
        // step.
        const Move first = x1 < fOptions.stepProportion ? (up ? Move::StepUp : Move::StepDown)
                                                        : (up ? Move::LeapUp : Move::LeapDown);
        return moveWithFallbacks(first, up, slot, p);
    }

    TryOutcome tryOnce(int32 i)
    {
        MelodyNoteSlot& slot = fSlots[size_t(i)];
        // Without this cap, repetitions could go on at one slot, as they leave the remaining count
        // unchanged.
        if (slot.tries >= kMostTriesPerSlot)
            return TryOutcome::SlotFails;
        bool alreadyTaken = false;
        bool fails = false;
        const int16* entry = chooseNote(i, slot, alreadyTaken, fails);
        if (fails)
            return TryOutcome::SlotFails;
        if (entry != nullptr)
            choose(slot, entry);
        else if (!alreadyTaken) {
            // Every remaining candidate equals the previous note: a try that found nothing.
            slot.tries++;
            return TryOutcome::NextTry;
        }
        const int32 w = slot.CurrentNote();
        // The rejected note is not put back, so the next try at this slot picks among the others.
        if (w < fOptions.lowest || w > fOptions.highest)
            return TryOutcome::NextTry;
        if (size_t(i) + 1 == fSlots.size())
            return TryOutcome::Complete;
        MelodyNoteSlot& next = fSlots[size_t(i) + 1];
        // Two neighbouring fixed notes, as in a phrase of two events, are joined whatever the
        // interval, since neither can give way.
        if (slot.fixed && next.fixed)
            next.working = next.candidates;
        else
            CollectNextNoteCandidates(next, w, next.fixed ? 0 : fOptions.ceiling, fOptions);
        if (next.working.empty()) {
            noteDeadEnd(i, w, next);
            return TryOutcome::NextTry;
        }
        return TryOutcome::Descend;
    }

    // Keeps the melody up to the slot, closed by the successor's nearest candidate, when it is
    // the deepest and nearest dead end yet.
    void noteDeadEnd(int32 i, int32 w, const MelodyNoteSlot& next)
    {
        // A dead end replaces the stored one only if it lies deeper and, below, closes at a
        // smaller distance. Starting from 0, this also means a dead end at the first slot is never
        // stored.
        if (i <= fDeepestFailing)
            return;
        int32 closing = kNoCandidate;
        if (next.fixed) {
            closing = lowestOf(next.candidates);
        } else {
            // A pitch class closes the melody in an octave inside the note range, as every note
            // the search chooses lies; without one it closes nothing.
            for (int16 pitchClass : next.candidates) {
                // For w of 62 and pitch class 11 the base is 71, so 59, 71 and 83 are compared; 59
                // is nearest, three semitones away.
                const int32 base = w - positiveModulo(w, 12) + positiveModulo(pitchClass, 12);
                for (int32 note : {base - 12, base, base + 12}) {
                    if (note < fOptions.lowest || note > fOptions.highest)
                        continue;
                    if (closing == kNoCandidate || std::abs(note - w) < std::abs(closing - w))
                        closing = note;
                }
            }
        }
        const int32 distance = std::abs(w - closing);
        if (distance >= fBestDistance)
            return;
        fDeepestFailing = i;
        fBestDistance = distance;
        fBest.clear();
        for (int32 k = 0; k <= i; k++)
            fBest.push_back(fSlots[size_t(k)].CurrentNote());
        // This note belongs to the slot after the dead end, so the partial melody has i + 2 notes
        // with it and i + 1 without.
        if (closing != kNoCandidate)
            fBest.push_back(int16(closing));
    }

    std::span<MelodyNoteSlot> fSlots;
    const MelodySearchOptions& fOptions;
    rnd_context& fRandom;
    int32 fTarget = 0;
    int64 fBudget = 0;
    std::vector<bool> fDirectionUp;
    int32 fBestDistance = kNoDistance;
    int32 fDeepestFailing = 0;
    std::vector<int16> fBest;
};

} // namespace

const int16* MelodyNoteSlot::FindCandidateNear(int32 c, int32 a, int32 b, int32 n) const
{
    for (const int16& note : working) {
        // The last test counts n down on matching entries only, so n is an index from 0 among the
        // matches. The note c itself is excluded, since staying on it is no move.
        if (note != kUsedCandidate && note >= c + a && note <= c + b && note != c && n-- == 0)
            return &note;
    }
    return nullptr;
}

const int16* MelodyNoteSlot::FindCandidateAtOrAbove(int32 note, int32 n) const
{
    // The result points into the working list and lets the caller mark that entry as used; it is
    // valid only until the list is filled again.
    for (const int16& c : working) {
        if (c != kUsedCandidate && c >= note && n-- == 0)
            return &c;
    }
    return nullptr;
}

const int16* MelodyNoteSlot::FindCandidateAtOrBelow(int32 note, int32 n) const
{
    for (const int16& c : working) {
        if (c != kUsedCandidate && c <= note && n-- == 0)
            return &c;
    }
    return nullptr;
}

void CollectNextNoteCandidates(MelodyNoteSlot& next, int32 note, int32 ceiling, const MelodySearchOptions& options)
{
    std::vector<int16> kept;
    for (std::span<const int16> list : {options.upIntervals, options.downIntervals}) {
        for (int16 interval : list) {
            const int32 c = note + interval;
            if (ceiling != 0 && c >= ceiling)
                continue;
            if (c < options.lowest || c > options.highest)
                continue;
            // A fixed slot matches through the full pitch and an ordinary one through the pitch
            // class, so one test covers both kinds of list.
            const bool reaches = std::any_of(next.candidates.begin(), next.candidates.end(),
                [c](int16 candidate) { return candidate == c || candidate == positiveModulo(c, 12); });
            if (reaches)
                kept.push_back(interval);
        }
    }
    // Smaller intervals come first, and being stable the sort keeps up before down at equal size.
    // From 60, with pitch classes 0, 4, 5 and 7, the default motions and the range 43 to 65, the
    // list becomes 64, 65, 55, 53, 52.
    std::stable_sort(kept.begin(), kept.end(), [](int16 a, int16 b) { return std::abs(a) < std::abs(b); });
    next.working.clear();
    for (int16 interval : kept)
        next.working.push_back(int16(note + interval));
    // When no allowed interval leads to a candidate, the rest drops the interval rule and the
    // ceiling and takes candidates up to 11 semitones away, the same note included.
    if (!next.working.empty())
        return;
    const auto keep = [&](int32 c) {
        if (c >= options.lowest && c <= options.highest && std::abs(c - note) <= kFallbackReach)
            next.working.push_back(int16(c));
    };
    const int32 base = note - positiveModulo(note, 12);
    for (int16 candidate : next.candidates) {
        if (next.fixed) {
            keep(candidate);
        } else {
            // From 60, pitch class 7 gives 55, 67 and 79; the last is 19 away and is dropped, and
            // the other two stay if the range allows.
            for (int32 c : {base + candidate - 12, base + candidate, base + candidate + 12})
                keep(c);
        }
    }
}

bool FindMelodyNotes(std::span<MelodyNoteSlot> slots, const MelodySearchOptions& options, rnd_context& random)
{
    if (slots.empty())
        return true;
    // The first slot has no earlier note to derive octaves from, so its candidates are used as
    // they stand and must be full pitches.
    slots.front().working = slots.front().candidates;
    MelodySearch search(slots, options, random);
    if (search.Run())
        return true;
    // Reached both when every way was tried and when the budget ran out; the slots then hold the
    // partial melody, or no notes if no dead end was stored.
    search.KeepBestPartialMelody();
    return false;
}
