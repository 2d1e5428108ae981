// Track: gluing phrases into one, splitting every phrase at a tick, and transposing a run of
// phrases so that their highest notes follow a line.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"

namespace {

constexpr int32 kGlueStartLimit = 1000000;
constexpr int32 kDefaultNoteKind = 3;
// Steps of transposition tried each way along a line.
constexpr int32 kLineSearchLimit = 48;

bool holdsAbsoluteNotes(const PhraseInstance* phrase)
{
    for (const PhraseNoteEvent& event : phrase->def.notes.events) {
        if (event.flags != NOTE_DELETED && (event.flags & NOTE_ABSOLUTE) != 0)
            return true;
    }
    return false;
}

} // namespace

// Builds one phrase reaching from the earliest start to the latest end in the list, gaps included,
// and takes the listed phrases off the track. Fewer than two phrases give nullptr.
PhraseInstance* Track::GluePhrases(const TList<PhraseInstance*>& list)
{
    if (list.Count() < 2)
        return nullptr;
    int32 start = kGlueStartLimit;
    int32 end = 0;
    for (PhraseInstance* phrase : list) {
        start = std::min(start, phrase->GetPosition());
        end = std::max(end, phrase->GetPosition() + phrase->GetLength());
    }
    // Phrases at 480 and 1440, each 480 long, give start 480, end 1920 and length 1440; the second
    // one's notes are then shifted by 960.
    const int32 length = end - start;
    auto* glued = new PhraseInstance(nullptr);
    bool absolute = false;
    int32 noteKind = kDefaultNoteKind;
    for (PhraseInstance* phrase : list) {
        phrase->CommitEdits();
        // Asked before ConvertMarkedToAbsolute, so that the answer describes the phrase as it came
        // in. One phrase with absolute notes settles it for the whole result; among the others,
        // the last in the list decides noteKind.
        if (holdsAbsoluteNotes(phrase))
            absolute = true;
        else
            noteKind = phrase->noteKind;
        phrase->ConvertMarkedToAbsolute();
        const int32 shift = phrase->GetPosition() - start;
        // The event is taken by value, so the shift does not move the note in its source phrase.
        for (PhraseNoteEvent event : phrase->def.notes.events) {
            if (event.flags == NOTE_DELETED)
                continue;
            event.start += shift;
            glued->def.notes.InsertSorted(event, false);
        }
    }
    for (PhraseInstance* phrase : list)
        RemovePhrase(phrase, true, true);
    glued->def.name = "Glued";
    glued->def.length = length;
    glued->def.notes.len = length;
    glued->SetLength(length);
    if (!InsertPhrase(glued, start)) {
        delete glued;
        return nullptr;
    }
    glued->noteKind = noteKind;
    if (!absolute)
        ConvertPhraseNotes(noteKind, glued);
    InvalidateAll(true);
    return glued;
}

void Track::SplitPhrasesAt(int32 tick)
{
    if (kind == kKindAudio)
        return;
    TList<PhraseInstance*> across;
    // Gathered first, because the loop below inserts into and removes from the list walked here.
    // Both comparisons are strict: a phrase from 0 to 480 is not cut at 0 or at 480.
    for (PhraseInstance* phrase : phrases) {
        if (!IsForwardedPhrase(phrase) && phrase->GetPosition() < tick && tick < phrase->GetPosition() + phrase->GetLength())
            across.Add(phrase);
    }
    for (PhraseInstance* phrase : across) {
        // Work on an earlier phrase may have taken this one off the track.
        if (!HasPhrase(phrase))
            continue;
        PhraseInstance* right = phrase->Split(tick);
        if (right == nullptr)
            continue;
        if (!InsertPhrase(right, tick))
            delete right;
        InvalidateAll(true);
        if (phrase->def.notes.CountEvents() == 0)
            RemovePhrase(phrase, true, true);
    }
}

void Track::TransposeAlongLine(int32 first, int32 last, int32 mode)
{
    first = std::max(first, 0);
    last = std::max(last, 0);
    // At least one phrase must lie between the ends: 2 and 4 leave phrase 3 to move, 2 and 3 leave
    // none.
    if (first >= phrases.Count() || last >= phrases.Count() || last - first < 2 || song == nullptr)
        return;
    PhraseInstance* from = phrases.ItemAt(first);
    PhraseInstance* to = phrases.ItemAt(last);
    TList<PhraseInstance*> between;
    for (int32 i = first + 1; i < last; ++i)
        between.Add(phrases.ItemAt(i));
    const double p0 = from->GetPosition();
    const double p1 = to->GetPosition();
    song->RenderPhrases();
    const double h0 = from->workingNotes.HighestNote();
    const double h1 = to->workingNotes.HighestNote();
    // Two phrases at one start give a flat line.
    const double slope = p1 != p0 ? (h1 - h0) * 256.0 / (p1 - p0) : 0.0;
    // The highest note is read from a fresh render for each amount tried, not worked out from the
    // amount.
    auto highestWith = [&](PhraseInstance* phrase, int32 amount) {
        phrase->SetTranspose(amount, mode, true);
        song->RenderPhrases();
        return double(phrase->workingNotes.HighestNote());
    };
    for (PhraseInstance* phrase : between) {
        // The slope is in notes per 256 ticks. From note 60 at tick 0 to 72 at tick 1024 it is 3,
        // so a phrase at 512 aims at 66.
        const double target = (phrase->GetPosition() - p0) / 256.0 * slope + h0;
        phrase->SetTranspose(0, mode, true);
        if (song->FragmentAt(phrase->GetPosition(), -1) == nullptr)
            return;
        double note = highestWith(phrase, 0);
        const int32 step = note < target ? 1 : -1;
        auto crossed = [&](double value) { return step > 0 ? value >= target : value <= target; };
        int32 amount = 0;
        int32 previousAmount = 0;
        double previousNote = note;
        // Moves one step at a time towards the target until the note reaches or passes it, or the
        // limit is hit; in that case the last amount tried is kept.
        while (!crossed(note) && std::abs(amount) < kLineSearchLimit) {
            previousAmount = amount;
            previousNote = note;
            amount += step;
            note = highestWith(phrase, amount);
        }
        int32 chosen = amount;
        if (crossed(note) && amount != previousAmount) {
            const double nearNow = std::fabs(note - target);
            const double nearBefore = std::fabs(previousNote - target);
            // The step before the crossing wins if it was nearer. On a tie the higher note wins:
            // with target 66, both 65 then 67 and 67 then 65 end on 67.
            if (nearBefore < nearNow || (nearBefore == nearNow && previousNote > note))
                chosen = previousAmount;
        }
        phrase->SetTranspose(chosen, mode, true);
        InvalidateAll(true);
    }
}
