/*
 * Turns a rhythm into a melody by a seeded random walk, and replays the recorded shape of such a
 * walk on a rhythm. Both paths draw a start pitch, write it into the first note, and then choose
 * each move from the chord that sounds at the next note. Generation goes through MelodyWalk, which
 * tries moves in order of preference within the options' range; the replay follows letters and is
 * held just by the byte range of degrees. The two share the chord searches and leap weights.
 * Random draws come from options.random, reset from the seed at the start, so adding, removing or
 * reordering a draw changes the melody a stored seed gives.
 */
#include "music/notes/MelodyNoteGenerator.h"

#include <algorithm>

#include "core/RandomNumbers.h"
#include "core/WeightedPick.h"

namespace {

constexpr int32 kLeapSizes = MelodyOptions::kLeapSizes;
// The replay follows its letters without a range.
constexpr int32 kReplayBound = 1048576;

// Degrees are wider here than the note's byte, so a move past the byte range can be clamped
// instead of wrapping. A negative alteration is a flat, a positive one a sharp.
struct Pitch {
    int32 degree = 0;
    int32 alteration = 0;
};

int32 clampDegree(int32 degree)
{
    return std::clamp(degree, kLowestMelodyDegree, kHighestMelodyDegree);
}

void writePitch(NoteList::Note& note, Pitch pitch)
{
    note.note = int8(clampDegree(pitch.degree));
    note.semi = int8(pitch.alteration);
}

Pitch pitchOf(const NoteList::Note& note)
{
    return {note.note, note.semi};
}

// The options' chords, when they are in use and there are any.
bool usesChords(const MelodyOptions& options)
{
    return options.useChords && options.chordSpans != nullptr && options.chordSpans->Count() > 0;
}

bool isChordTone(const TArray<int16>* tones, Pitch pitch)
{
    if (tones == nullptr)
        return false;
    for (const int16 tone : *tones) {
        if (MelodyPitchDegree(tone) == pitch.degree && MelodyPitchAlteration(tone) == pitch.alteration)
            return true;
    }
    return false;
}

// Start candidates as packed pitches; the chord lookups come first.
TArray<int16> startCandidates(const MelodyOptions& options, int32 tick, bool weighDegrees)
{
    // The root flag wins over the chord tone flag, and either one bypasses the start mask. Without
    // them, mask bit d admits degree d: bits 0, 2 and 4 allow degrees 0, 2 and 4, if their weights
    // are above zero when weighDegrees is set.
    TArray<int16> candidates;
    if (usesChords(options) && (options.chordFlags & 1) != 0) {
        int16 root = 0;
        options.GetChordTonesAt(tick, &root);
        candidates.Add(root);
        return candidates;
    }
    if (usesChords(options) && (options.chordFlags & 2) != 0) {
        if (const TArray<int16>* tones = options.GetChordTonesAt(tick, nullptr))
            candidates = *tones;
        return candidates;
    }
    for (int32 degree = 0; degree < MelodyOptions::kDegrees; degree++) {
        if ((options.startDegreeMask & (1 << degree)) != 0 && (!weighDegrees || options.degreeWeights[degree] > 0.0f))
            candidates.Add(PackMelodyPitch(int8(degree), 0));
    }
    return candidates;
}

Pitch drawStart(const TArray<int16>& candidates, rnd_context& random)
{
    // The list must not be empty. The min keeps the index valid when rounding to float reaches
    // count; t = 0.5 with three candidates gives index 1.
    const double t = RandomDouble(&random);
    const int32 count = candidates.Count();
    const int32 index = t > 0.999 ? count - 1 : std::min(int32(float(count) * float(t)), count - 1);
    const int16 chosen = candidates[index];
    return {MelodyPitchDegree(chosen), MelodyPitchAlteration(chosen)};
}

Pitch startPitch(MelodyOptions& options, const NoteList& rhythm, int32 startTick, bool generating)
{
    // The chord lookup uses the first note's own tick, which need not be startTick. An empty
    // candidate list falls back to fixed degrees, with one more of them for the replay, and the
    // message is set just when generating.
    const int32 tick = int32(int64(startTick) + rhythm.NoteAt(0).pos);
    TArray<int16> candidates = startCandidates(options, tick, generating);
    if (candidates.IsEmpty()) {
        if (generating)
            options.message = kNoStartNoteMessage;
        for (const int8 degree : {0, 2, 4})
            candidates.Add(PackMelodyPitch(degree, 0));
        if (!generating)
            candidates.Add(PackMelodyPitch(5, 0));
    }
    return drawStart(candidates, options.random);
}

// Names the distance really covered, not the move that was tried: a step 'u' that a chord search
// carries two degrees up is recorded as 'U'.
char letterOfMove(int32 z)
{
    if (z == 0)
        return 'r';
    if (z == 1)
        return 'u';
    if (z == -1)
        return 'd';
    return z > 0 ? 'U' : 'D';
}

// One walk of the generator: the options, the chord of the move being made.
class MelodyWalk {
public:
    MelodyWalk(MelodyOptions& options) : options(options), size(MelodyScaleSize(options))
    {
        // The options may ask for a wider range than a note can store, so it is narrowed to the
        // byte range once, here.
        lowest = std::max(options.lowestStep, kLowestMelodyDegree);
        highest = std::min(options.highestStep, kHighestMelodyDegree);
    }

    // The moves to try after the last move z.
    const char* movesToTry(int32 z)
    {
        // The returned letters are tried from left to right and the first that works is taken.
        // After a repeat or a step, or in mode 4, both directions are open; after a leap the other
        // modes decide how far the line should turn back.
        const bool small = z >= -1 && z <= 1;
        const int32 mode = options.contourMode;
        if (small || mode == 4) {
            // r1 picks the direction to try first and r2 whether steps come before leaps. A step
            // probability of 0.8 puts steps first in about 80 percent of the draws.
            const double r1 = draw();
            const double r2 = draw();
            if (r2 < options.stepProbability)
                return r1 > 0.5 ? "udUD" : "duDU";
            return r1 > 0.5 ? "UDud" : "DUdu";
        }
        const bool down = z < 0;
        switch (mode) {
        case 0:
            return down ? "uU" : "dD";
        case 1:
            return draw() >= 0.5 ? "duDU" : "udUD";
        case 2:
            // 's' and 'S' are small leaps up and down. After a leap down this mode tries a small
            // leap or a step up first, and a step down last.
            if (down)
                return draw() >= options.stepProbability ? "sUud" : "uUd";
            return draw() >= options.stepProbability ? "SDdu" : "dDu";
        case 3:
            return down ? "UudD" : "DduU";
        default:
            return "";
        }
    }

    // The pitch a move reaches from the current one, if any.
    bool tryMove(char move, Pitch from, const TArray<int16>* tones, Pitch& to)
    {
        switch (move) {
        case 'u':
            if (tones != nullptr)
                return FindAllowedDegreeUp(*tones, from.degree, from.alteration, highest, size, &to.degree,
                    &to.alteration);
            if (from.alteration < 0) {
                to = {from.degree, 0};
                return true;
            }
            // A degree of weight 0 blocks the step instead of being skipped: if degree 3 has
            // weight 0, 'u' from 2 fails and the caller tries its next letter.
            if (from.degree + 1 <= highest && weightOf(from.degree + 1) > 0.0f) {
                to = {from.degree + 1, 0};
                return true;
            }
            return false;
        case 'd':
            if (tones != nullptr)
                return FindAllowedDegreeDown(*tones, from.degree, from.alteration, lowest, size, &to.degree,
                    &to.alteration);
            if (from.alteration > 0) {
                to = {from.degree, 0};
                return true;
            }
            if (from.degree - 1 >= lowest && weightOf(from.degree - 1) > 0.0f) {
                to = {from.degree - 1, 0};
                return true;
            }
            return false;
        case 'U':
        case 's':
            return tryLeap(true, move == 's', from, tones, to);
        case 'D':
        case 'S':
            return tryLeap(false, move == 'S', from, tones, to);
        default:
            return false;
        }
    }

    double draw() { return RandomDouble(&options.random); }

private:
    float weightOf(int32 degree) const { return options.degreeWeights[MelodyDegreeClass(degree, size)]; }

    bool tryLeap(bool upward, bool smallOnly, Pitch from, const TArray<int16>* tones, Pitch& to)
    {
        float weights[kLeapSizes];
        ComputeLeapWeights(weights, from.degree, size, upward, upward ? options.upLeapWeights : options.downLeapWeights,
            options.degreeWeights, upward ? highest : lowest);
        // Index k stands for a leap of k + 2 steps, so clearing from index 2 leaves leaps of 2 and
        // 3 steps.
        if (smallOnly)
            std::fill(weights + 2, weights + kLeapSizes, 0.0f);
        if (!(Sum(weights, kLeapSizes) > 0.0f))
            return false;
        const int32 k = PickWeightedIndex(weights, kLeapSizes, &options.random, -1);
        const int32 target = upward ? from.degree + k + 2 : from.degree - k - 2;
        if (tones == nullptr) {
            to = {target, 0};
            return true;
        }
        // The search looks beyond the target unless an alteration resolves on it: a leap from 2 to
        // 4 with natural tones 0, 2 and 4 in a seven-step scale lands on 7.
        if (upward)
            return FindAllowedDegreeUp(*tones, target, from.alteration, highest, size, &to.degree, &to.alteration);
        return FindAllowedDegreeDown(*tones, target, from.alteration, lowest, size, &to.degree, &to.alteration);
    }

    MelodyOptions& options;
    int32 size;
    int32 lowest;
    int32 highest;
};

// Null means the move is free. When a chord tone is required the span list is not empty, so the
// lookup returns a tone list.
const TArray<int16>* chordOfMove(const MelodyOptions& options, int32 tick)
{
    if (!IsMelodyChordMove(options, tick))
        return nullptr;
    return options.GetChordTonesAt(tick, nullptr);
}

int32 nextTick(const NoteList& rhythm, int32 index, int32 startTick)
{
    return int32(std::clamp<int64>(int64(startTick) + rhythm.NoteAt(index).pos, INT32_MIN, INT32_MAX));
}

// The replay bound lies far outside the byte range, so the searches stop at the lowest or highest
// storable degree, not at the options' range.
bool searchChord(bool upward, const TArray<int16>& tones, Pitch from, int32 size, Pitch& to)
{
    if (upward)
        return FindAllowedDegreeUp(tones, from.degree, from.alteration, kReplayBound, size, &to.degree,
            &to.alteration);
    return FindAllowedDegreeDown(tones, from.degree, from.alteration, -kReplayBound, size, &to.degree,
        &to.alteration);
}

} // namespace

int32 MelodyDegreeClass(int32 degree, int32 size)
{
    if (size <= 0)
        return 0;
    // The C++ remainder takes the sign of the degree, so negative ones are shifted up: -1 in a
    // seven-step scale gives -1, then 6.
    const int32 remainder = degree % size;
    return remainder < 0 ? remainder + size : remainder;
}

int32 ClampMelodyScaleSize(int32 size)
{
    return std::clamp(size, 1, MelodyOptions::kDegrees);
}

int32 MelodyScaleSize(const MelodyOptions& options)
{
    return ClampMelodyScaleSize(options.scaleSize);
}

bool IsMelodyChordMove(const MelodyOptions& options, int32 tick)
{
    if (!usesChords(options))
        return false;
    // 0x10 asks for a chord tone on every note, 0x4 at the start of a bar, 0x8 in the middle of
    // bars with numerator 4 or 8. With a unit of 256 and a bar of 1024 in 4/4, tick 1536 is 512
    // into its bar and matches 0x8.
    const uint32 flags = uint32(options.chordFlags);
    if ((flags & 0x10) != 0)
        return true;
    const int32 bar = options.signature.GetTicksPerBar();
    const int32 unit = options.signature.GetDenominatorTicks();
    const int32 inBar = tick % bar;
    if ((flags & 0x4) != 0 && inBar == 0)
        return true;
    if ((flags & 0x8) != 0) {
        if (options.signature.numerator == 4 && inBar == 2 * unit)
            return true;
        if (options.signature.numerator == 8 && inBar == 4 * unit)
            return true;
    }
    return false;
}

void ComputeLeapWeights(float* out, int32 degree, int32 size, bool upward, const float* base,
    const float* degreeWeights, int32 bound)
{
    // out must hold kLeapSizes values. With the default weights, seven steps and degree 0 going
    // up, the first three entries are 0.9 * 1.0, 0.5 * 0.6 and 1.0 * 0.2, for the targets 2, 3 and
    // 4.
    const int32 steps = ClampMelodyScaleSize(size);
    for (int32 m = 0; m < kLeapSizes; m++) {
        const int32 target = upward ? degree + m + 2 : degree - m - 2;
        const bool inside = upward ? target <= bound : target >= bound;
        out[m] = inside ? degreeWeights[MelodyDegreeClass(target, steps)] * base[m] : 0.0f;
    }
}

bool FindAllowedDegreeUp(const TArray<int16>& tones, int32 degree, int32 alteration, int32 bound, int32 size,
    int32* outDegree, int32* outAlteration)
{
    size = ClampMelodyScaleSize(size);
    if (alteration < 0) {
        for (const int16 tone : tones) {
            if (MelodyPitchDegree(tone) == MelodyDegreeClass(degree, size) && MelodyPitchAlteration(tone) == 0) {
                *outDegree = degree;
                *outAlteration = 0;
                return true;
            }
        }
    }
    // Going outward one degree at a time makes the nearest match win: from 4 with tones 0, 2 and 4
    // in seven steps, 5 and 6 fail and 7 is found. If two tones share a degree, the first in the
    // list gives the alteration. On failure the outputs are not written.
    const int32 last = std::min(bound, kHighestMelodyDegree);
    for (int32 x = degree + 1; x <= last; x++) {
        for (const int16 tone : tones) {
            if (MelodyPitchDegree(tone) == MelodyDegreeClass(x, size)) {
                *outDegree = x;
                *outAlteration = MelodyPitchAlteration(tone);
                return true;
            }
        }
    }
    return false;
}

bool FindAllowedDegreeDown(const TArray<int16>& tones, int32 degree, int32 alteration, int32 bound, int32 size,
    int32* outDegree, int32* outAlteration)
{
    size = ClampMelodyScaleSize(size);
    if (alteration > 0) {
        for (const int16 tone : tones) {
            if (MelodyPitchDegree(tone) == MelodyDegreeClass(degree, size) && MelodyPitchAlteration(tone) == 0) {
                *outDegree = degree;
                *outAlteration = 0;
                return true;
            }
        }
    }
    // The same search downward: from 0 with tones 0, 2 and 4 in seven steps, -1 and -2 fail and
    // -3, of class 4, is found.
    const int32 last = std::max(bound, kLowestMelodyDegree);
    for (int32 x = degree - 1; x >= last; x--) {
        for (const int16 tone : tones) {
            if (MelodyPitchDegree(tone) == MelodyDegreeClass(x, size)) {
                *outDegree = x;
                *outAlteration = MelodyPitchAlteration(tone);
                return true;
            }
        }
    }
    return false;
}

PString GenerateMelodyNotes(NoteList& rhythm, MelodyOptions& options, int32 startTick)
{
    options.random = options.seed;
    options.message = "";
    PString contour;
    const int32 count = rhythm.CountNotes();
    if (count == 0)
        return contour;
    MelodyWalk walk(options);
    Pitch current = startPitch(options, rhythm, startTick, true);
    int32 lastMove = 0;
    for (int32 i = 0; i < count; i++) {
        writePitch(rhythm.NoteAt(i), current);
        // Reads back the clamped degree, so the walk goes on from the pitch the note really holds.
        current.degree = rhythm.NoteAt(i).note;
        if (i == count - 1)
            break;
        // A move is judged by the chord at the note it lands on, hence the tick of note i + 1.
        const TArray<int16>* tones = chordOfMove(options, nextTick(rhythm, i + 1, startTick));
        const bool chordMove = IsMelodyChordMove(options, nextTick(rhythm, i + 1, startTick));
        Pitch next = current;
        char letter = 'r';
        // The repeat draw comes first and is made for every move; the return draw follows just
        // when no repeat was taken and there is an earlier note. Where a chord tone is required,
        // both need their pitch to be one.
        if (walk.draw() < options.repeatProbability && (!chordMove || isChordTone(tones, current))) {
            letter = 'r';
        } else if (i > 0 && walk.draw() < options.returnProbability
            && (!chordMove || isChordTone(tones, pitchOf(rhythm.NoteAt(i - 1))))) {
            next = pitchOf(rhythm.NoteAt(i - 1));
            letter = 'R';
        } else {
            const char* moves = walk.movesToTry(lastMove);
            bool moved = false;
            for (const char* move = moves; *move != 0 && !moved; move++)
                moved = walk.tryMove(*move, current, chordMove ? tones : nullptr, next);
            if (moved) {
                letter = letterOfMove(clampDegree(next.degree) - current.degree);
            } else if (i > 0) {
                // With no possible move the line goes back one note, or repeats at the very start,
                // without checking the chord, so a note is still filled when the range or weights
                // leave no way out.
                next = pitchOf(rhythm.NoteAt(i - 1));
                letter = 'R';
            } else {
                next = current;
                letter = 'r';
            }
        }
        // A return counts with its full distance, so going back over a leap is treated as a leap
        // by the contour mode of the next move.
        lastMove = clampDegree(next.degree) - current.degree;
        if (letter == 'r')
            lastMove = 0;
        contour.AppendChar(letter);
        current = next;
    }
    return contour;
}

int32 ApplyMelodyContour(PString contour, NoteList& rhythm, MelodyOptions& options, int32 startTick)
{
    options.random = options.seed;
    const int32 count = rhythm.CountNotes();
    if (count == 0)
        return 0;
    const int32 size = MelodyScaleSize(options);
    const int32 letters = contour.Length();
    const char* text = contour.String();
    Pitch current = startPitch(options, rhythm, startTick, false);
    for (int32 o = 0; o < count; o++) {
        writePitch(rhythm.NoteAt(o), current);
        current.degree = rhythm.NoteAt(o).note;
        // Tested before the letters are read, so one note needs no contour and surplus letters are
        // ignored.
        if (o == count - 1)
            return 0;
        // Notes up to this one are already written: four notes with the contour "uu" get three new
        // pitches and then -1.
        if (o >= letters)
            return -1;
        const TArray<int16>* tones = chordOfMove(options, nextTick(rhythm, o + 1, startTick));
        Pitch next = current;
        switch (text[o]) {
        case 'r':
            break;
        case 'R':
            if (o == 0)
                return -1;
            next = pitchOf(rhythm.NoteAt(o - 1));
            break;
        case 'u':
        case 'd': {
            const bool upward = text[o] == 'u';
            if (tones != nullptr) {
                if (!searchChord(upward, *tones, current, size, next))
                    next = current;
            } else if (upward ? current.alteration < 0 : current.alteration > 0) {
                // Without a chord, a flat going up or a sharp going down first resolves to the
                // natural on the same degree. Otherwise the step moves one degree, without regard
                // to degree weights or the options' range.
                next.alteration = 0;
            } else {
                next.degree = clampDegree(current.degree + (upward ? 1 : -1));
            }
            break;
        }
        case 'U':
        case 'D': {
            const bool upward = text[o] == 'U';
            float weights[kLeapSizes];
            ComputeLeapWeights(weights, current.degree, size, upward,
                upward ? options.upLeapWeights : options.downLeapWeights, options.degreeWeights,
                upward ? kReplayBound : -kReplayBound);
            // The letter holds just the direction, so the size is drawn again from the weights.
            // The generator also spends draws on its other choices, so the leap may differ in size
            // from the one that was recorded.
            const int32 k = PickWeightedIndex(weights, kLeapSizes, &options.random, -1);
            const Pitch target{clampDegree(upward ? current.degree + k + 2 : current.degree - k - 2),
                current.alteration};
            if (tones == nullptr)
                next = {target.degree, 0};
            else if (!searchChord(upward, *tones, target, size, next))
                next = current;
            break;
        }
        default:
            return -1;
        }
        current = next;
    }
    return 0;
}
