// The beat plan of a fitted progression: whole beats handed out by harmony value, excess beats
// taken back in pairs of neighbouring chords.
#include "music/song/ProgressionBeatPlan.h"

#include "music/progressions/ProgressionPicks.h"
#include "ui/platform/MessageBox.h"

namespace {

// Bounds the loop in reduce, where a pick that lands on a chord already cut below the step takes
// nothing away and could otherwise repeat without end.
constexpr int32 kMostPicks = 10000;

struct Planner {
    int32 numerator;
    std::vector<float> harmony;
    BeatPlan plan;

    int32 count() const { return int32(plan.beats.size()); }
    int32& beats(int32 i) { return plan.beats[size_t(i)]; }

    // Hands out whole steps only, so it may overshoot: a remainder of 3 with step 2 adds 4 beats.
    // The surplus is cut off when the chords are placed.
    void add(int32 remainder, int32 step)
    {
        while (remainder > 0 && step > 0) {
            beats(PickHighestWeight(harmony.data(), count())) += step;
            remainder -= step;
        }
    }

    // The first chord holding more than `more` beats, upwards from chord 1 for the first chord,
    // else downwards from the one before and then upwards from 0; -1 when none.
    int32 donorFor(int32 picked, int32 more)
    {
        if (picked == 0) {
            for (int32 i = 1; i < count(); ++i) {
                if (beats(i) > more)
                    return i;
            }
            return -1;
        }
        for (int32 i = picked - 1; i >= 0; --i) {
            if (beats(i) > more)
                return i;
        }
        for (int32 i = 0; i < count(); ++i) {
            if (i != picked && beats(i) > more)
                return i;
        }
        return -1;
    }

    // Two chords of step beats each are left with step beats between them, so every branch frees
    // exactly one step. In 4/4 a step of 4 becomes 2 and 2, or 1 for the picked chord and 3 for
    // its neighbour. In 3/4 a step of 3 gives the earlier chord 2 and the later 1, whichever was
    // picked.
    void givePairUp(int32 picked, int32 neighbour, int32 step)
    {
        if (numerator == 4) {
            if (step == 2) {
                beats(picked) = beats(neighbour) = 1;
            } else if (PickFraction() >= 0.5f) {
                beats(picked) = beats(neighbour) = step / 2;
            } else {
                beats(picked) = 1;
                beats(neighbour) = step - 1;
            }
        } else if (numerator == 3 && step == 3) {
            beats(picked < neighbour ? picked : neighbour) = 2;
            beats(picked < neighbour ? neighbour : picked) = 1;
        } else if (step % 2 == 0) {
            beats(picked) = beats(neighbour) = step / 2;
        } else {
            beats(picked) = step - step / 2;
            beats(neighbour) = step / 2;
        }
    }

    void reduce(int32 excess, int32 step)
    {
        // Outside 4/4 the part of the excess that is no whole bar comes off the last chord first.
        // In 3/4 an excess of 5 takes 2 from it and leaves 3 for the pairs.
        if (numerator != 4) {
            const int32 rest = excess % numerator;
            if (rest > 0) {
                beats(count() - 1) -= rest;
                excess -= rest;
            }
        }
        int32 picks = 0;
        while (excess > 0) {
            if (picks == kMostPicks) {
                plan.failed = true;
                break;
            }
            ++picks;
            const int32 picked = PickLowestWeight(harmony.data(), count());
            // All chords start at step beats, so a smaller count means this chord has already
            // given some up.
            if (beats(picked) < step)
                continue;
            const int32 neighbour = picked == 0 ? 1 : picked - 1;
            if (beats(neighbour) >= step) {
                givePairUp(picked, neighbour, step);
                excess -= step;
                continue;
            }
            if (numerator == 4)
                continue;
            // Chord and donor together still free one step: with step 3 the chord drops from 3 to
            // 1 and the donor loses 1; with step 6 each loses 3.
            const int32 share = step % 2 == 1 ? 1 : step / 2;
            beats(picked) = share;
            const int32 donor = donorFor(picked, share);
            if (donor < 0)
                break;
            // donorFor asks for more than share beats, so the donor keeps at least one.
            beats(donor) -= share;
            excess -= step;
        }
        // In 4/4 the last step can take more than was left, making excess negative; that counts as
        // nothing remaining.
        plan.remained = excess > 0 ? excess : 0;
    }
};

} // namespace

// Starts from an equal count per chord near the total, then adds or takes back whole steps. The
// numerator must be above 0, since the doubling below would never end from 0.
BeatPlan PlanBeats(int32 numerator, int32 totalBeats, std::vector<float> harmony)
{
    Planner planner{numerator, std::move(harmony), {}};
    const int32 count = int32(planner.harmony.size());
    planner.plan.beats.assign(size_t(count), 1);
    if (count == 0 || count >= totalBeats)
        return planner.plan;
    auto all = [&](int32 value) { planner.plan.beats.assign(size_t(count), value); };
    if (numerator == 4) {
        int32 u = 1;
        while (int64(u) * count <= totalBeats)
            u *= 2;
        const int32 v = u / 2;
        // Starts from the larger power of two when the smaller fills less than about three
        // quarters of the beats. For 16 beats, 5 chords at 2 fill only 10, so all get 4 and one
        // pair gives 4 back; 7 chords at 2 fill 14, so 2 beats are added.
        if (v * count - totalBeats / 2 < totalBeats / 4) {
            all(u);
            planner.reduce(u * count - totalBeats, u);
        } else {
            all(v);
            planner.add(totalBeats - v * count, v);
        }
        return planner.plan;
    }
    // A full bar per chord is already too much, so beats are only taken away: 5 chords in 3/4 on
    // 12 beats start at 15 and one pair gives up 3.
    if (numerator * count > totalBeats) {
        all(numerator);
        planner.reduce(numerator * count - totalBeats, numerator);
        return planner.plan;
    }
    int32 v = numerator;
    while (int64(v) * count <= totalBeats)
        v *= 2;
    const int32 h = v / 2;
    const int32 remainder = totalBeats - h * count;
    // Takes the side needing fewer whole steps, adding on a tie. In 3/4 with 2 chords, 9 beats
    // start at 3 each and add 3; 11 beats start at 6 each and the last chord loses 1.
    if (remainder / h <= (2 * h * count - totalBeats) / h) {
        all(h);
        planner.add(remainder, h);
    } else {
        all(2 * h);
        planner.reduce(2 * h * count - totalBeats, 2 * h);
    }
    return planner.plan;
}

void ReportProgressionError(const char* text)
{
    ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "Progression Error", text, nullptr);
}
