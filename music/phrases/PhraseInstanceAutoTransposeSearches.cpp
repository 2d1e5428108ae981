// The automatic transpositions a track applies to a phrase that follows another one or a
// pitch curve: the least note difference to the phrase before, the mean note moved to a
// pitch, and notes made from a controller's values.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/TArray.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Furthest amount tried in each direction, so a search covers -47 to 47 and costs at most 94
// renders after the one at amount 0.
constexpr int32 kSearchBound = 47;
constexpr int32 kRhythmGrouping = 16;

// Note 0 counts as sounding here, so silence has to be a value outside 0..127.
bool sounds(int16 note)
{
    return note >= 0 && note <= 127;
}

// The mean of the rendered notes in 0..127; none when no note sounds.
std::optional<float> meanNote(const PhraseNoteList& notes)
{
    int64 sum = 0;
    int32 count = 0;
    for (const PhraseNoteEvent& event : notes.events) {
        if (sounds(event.note_rendered)) {
            sum += event.note_rendered;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // Notes 60, 64 and 67 sum to 191 and give about 63.67; the fraction is kept so that close
    // candidates can still be told apart.
    return float(double(sum) / count);
}

// The indices whose events sound, in the order of their rendered notes.
void keepSoundingSorted(TArray<int32>& indices, const PhraseNoteList& notes)
{
    TArray<int32> kept;
    for (const int32 index : indices) {
        if (sounds(notes.events[index].note_rendered))
            kept.Add(index);
    }
    std::stable_sort(kept.begin(), kept.end(),
        [&](int32 a, int32 b) { return notes.events[a].note_rendered < notes.events[b].note_rendered; });
    indices = kept;
}

// Steps of +3 and -3 give a total of 6 but a signedSum of 0: total measures how far the voices
// move, signedSum whether the group as a whole sits above or below the other.
struct Difference {
    int32 total = 0;
    int32 signedSum = 0;
};

} // namespace

// Pairs the notes ending the other phrase with those starting this one, then tries amounts upwards
// and downwards from 0. The other phrase is read as already rendered and is not rendered here.
void PhraseInstance::AutoTransposeForMagnet_MinimizeNoteDifference(PhraseInstance* other,
    const BasicChord* chordInForce, const Scale* scaleInForce)
{
    if (other == nullptr)
        return;
    TArray<int32> ending;
    other->workingNotes.CollectEndingAround(ending, other->GetLength(), 0);
    transposeAmount = 0;
    if (track == nullptr || track->GetSong() == nullptr)
        return;
    renderForSearch(chordInForce, scaleInForce);
    if (workingNotes.IsEmpty())
        return;
    TArray<int32> starting;
    workingNotes.CollectAround(starting, 0, 0);
    if (starting.Count() == 0)
        workingNotes.CollectOnsetEvents(starting, 0);
    // Indices are kept rather than pitches because each trial renders new pitches. They are sorted
    // once, at amount 0, so the pairing relies on events keeping their places between renders.
    keepSoundingSorted(ending, other->workingNotes);
    keepSoundingSorted(starting, workingNotes);
    // The lowest notes of the longer side go unpaired.
    const int32 pairs = std::min(ending.Count(), starting.Count());
    // With four ending notes and three starting ones, endingSkip is 1 and startingSkip 0, so the
    // highest notes are paired with each other.
    const int32 endingSkip = ending.Count() - pairs;
    const int32 startingSkip = starting.Count() - pairs;
    auto difference = [&] {
        Difference d;
        for (int32 i = 0; i < pairs; ++i) {
            const int32 step = workingNotes.events[starting[startingSkip + i]].note_rendered
                - other->workingNotes.events[ending[endingSkip + i]].note_rendered;
            d.total += std::abs(step);
            d.signedSum += step;
        }
        return d;
    };
    int32 best = 0;
    Difference bestDifference = difference();
    for (const int32 direction : {1, -1}) {
        for (int32 amount = direction; std::abs(amount) <= kSearchBound; amount += direction) {
            transposeAmount = amount;
            renderForSearch(chordInForce, scaleInForce);
            const Difference d = difference();
            // The total only ends a direction; the signed sum picks the winner. If each amount
            // shifts all notes equally, 65, 69, 72 against 60, 64, 67 starts at 15, stops upwards
            // at 18, and falls to 0 at -5, which wins.
            if (d.total > bestDifference.total)
                break;
            if (std::abs(d.signedSum) < std::abs(bestDifference.signedSum)) {
                best = amount;
                bestDifference = d;
            }
        }
    }
    // Only the amount is settled; workingNotes still hold the last trial until the next render.
    transposeAmount = best;
}

// When no note of the other phrase sounds, the current transposeAmount stays as it is.
void PhraseInstance::TransposeToMeanOf(PhraseInstance* other, const BasicChord* chordInForce, const Scale* scaleInForce)
{
    if (other == nullptr)
        return;
    const std::optional<float> mean = meanNote(other->workingNotes);
    if (mean)
        TransposeMeanToPitch(*mean, chordInForce, scaleInForce);
}

void PhraseInstance::TransposeMeanToPitch(float target, const BasicChord* chordInForce, const Scale* scaleInForce)
{
    transposeAmount = 0;
    if (track == nullptr || track->GetSong() == nullptr)
        return;
    renderForSearch(chordInForce, scaleInForce);
    const std::optional<float> first = meanNote(workingNotes);
    if (!first)
        return;
    int32 best = 0;
    float bestDistance = std::fabs(*first - target);
    for (const int32 direction : {1, -1}) {
        for (int32 amount = direction; std::abs(amount) <= kSearchBound; amount += direction) {
            transposeAmount = amount;
            renderForSearch(chordInForce, scaleInForce);
            const std::optional<float> mean = meanNote(workingNotes);
            if (!mean)
                return;
            const float distance = std::fabs(*mean - target);
            // An equal distance does not stop the search, since neighbouring amounts may render to
            // the same notes. From mean 60 towards 62.5 in even semitones, +2 and +3 are both 0.5
            // away; +2 is kept and +4 ends the direction.
            if (distance > bestDistance)
                break;
            if (distance < bestDistance) {
                best = amount;
                bestDistance = distance;
            }
        }
    }
    transposeAmount = best;
}

void PhraseInstance::AutoTransposeMeanToPitch(float target, const BasicChord* chordInForce, const Scale* scaleInForce)
{
    TransposeMeanToPitch(target, chordInForce, scaleInForce);
}

// The chord and scale passed in are ignored: AutoTranspose takes them from the song fragment at
// the phrase's position, and matches the highest note, not the mean.
void PhraseInstance::AutoTransposeInMode(float target, const BasicChord*, const Scale*)
{
    AutoTranspose(target, transposeMode);
}

void PhraseInstance::SetNotesFromController(const PhraseController* controller)
{
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr || controller == nullptr)
        return;
    PhraseNoteList notes;
    workingNotes.ExtractRhythm(notes, kRhythmGrouping, false, -1);
    if (resizedLength == 0)
        resizedLength = def.length;
    for (PhraseNoteEvent& event : notes.events) {
        const int32 tick = position + event.start;
        // Looked up per note, so a scale change inside the phrase is followed.
        const Scale* scaleInForce = song->GetScaleAt(tick);
        const int32 pitch = int32(std::floor(controller->GetParamValue(0, tick)));
        int8 distance = 0;
        if (scaleInForce != nullptr)
            scaleInForce->DegreeIndexOf(pitch, &distance, nullptr);
        // A value of 61.7 floors to 61; a reported distance of 1 makes it 60. Without a scale the
        // distance stays 0 and the floored pitch is used.
        const int32 note = pitch - distance;
        event.note_index = int8(note);
        event.note_rendered = int16(note);
        // Cleared so that no offset from the notes that supplied the rhythm is carried into the
        // new pitch.
        event.steps = 0;
        event.semi = 0;
        event.oct = 0;
        event.flags = NOTE_ABSOLUTE | NOTE_NO_PICK;
    }
    workingNotes = notes;
    transposeAmount = 0;
}
