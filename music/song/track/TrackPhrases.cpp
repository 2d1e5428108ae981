// Track: the phrase list as the phrases, the editors and the exports ask for it, and the
// selection.
#include <algorithm>
#include <cstdlib>

#include "music/song/TickRange.h"
#include "music/song/track/Track.h"

namespace {

// The phrase's end; GetLength follows the ghost chain and caches, hence not const.
int32 endOf(PhraseInstance* phrase)
{
    return phrase->GetPosition() + phrase->GetLength();
}

// Start that GetSelectionRange reports when nothing is selected.
constexpr int32 kNoSelectionStart = -10001;

} // namespace

// Any index outside the list gives null. The searches below rely on it: they pass on a failed
// search's negative index unchecked.
PhraseInstance* Track::GetPhrase(int32 index) const
{
    return index >= 0 && index < phrases.Count() ? phrases.ItemAt(index) : nullptr;
}

// Compares addresses without reading the phrase, so InsertPhrase can ask after a validation that
// may have taken it off the list.
bool Track::HasPhrase(const PhraseInstance* phrase) const
{
    return phrases.FindFrom([phrase](const PhraseInstance* candidate) { return candidate == phrase; }, 0) >= 0;
}

PhraseInstance* Track::FindPhraseById(int32 wanted) const
{
    return GetPhrase(phrases.FindFrom([wanted](const PhraseInstance* phrase) { return phrase->GetId() == wanted; }, 0));
}

// The end is exclusive: with phrases at 0 to 960 and 960 to 1920, tick 960 finds the second. Where
// phrases overlap, the first in list order wins.
PhraseInstance* Track::PhraseAt(int32 tick) const
{
    return GetPhrase(phrases.FindFrom(
        [tick](PhraseInstance* phrase) { return phrase->GetPosition() <= tick && tick < endOf(phrase); }, 0));
}

// With atOrAfter the first match is the nearest later phrase only while the list is sorted by
// position.
PhraseInstance* Track::PhraseStartingAt(int32 tick, bool atOrAfter) const
{
    return GetPhrase(phrases.FindFrom(
        [tick, atOrAfter](const PhraseInstance* phrase) {
            return atOrAfter ? phrase->GetPosition() >= tick : phrase->GetPosition() == tick;
        },
        0));
}

// Finds the phrase whose end is closest to the tick; at equal distance the one with the closer
// start wins. For tick 1920, a phrase at 960 to 1920 beats one at 0 to 1920. Null if there are no
// phrases.
PhraseInstance* Track::PhraseEndingNear(int32 tick, bool nearest) const
{
    PhraseInstance* best = nullptr;
    int64 bestEndDistance = 0;
    int64 bestStartDistance = 0;
    for (PhraseInstance* phrase : phrases) {
        // Widened to 64 bits so that the difference of two far apart ticks cannot overflow.
        const int64 endDistance = std::llabs(int64(endOf(phrase)) - tick);
        const int64 startDistance = std::llabs(int64(phrase->GetPosition()) - tick);
        if (best == nullptr || endDistance < bestEndDistance
            || (endDistance == bestEndDistance && startDistance < bestStartDistance)) {
            best = phrase;
            bestEndDistance = endDistance;
            bestStartDistance = startDistance;
        }
    }
    // Without nearest only an exact end counts. An end at distance 0 would have won the search, so
    // looking at the best one is enough.
    if (best != nullptr && !nearest && bestEndDistance != 0)
        return nullptr;
    return best;
}

void Track::GetPhrasesInRange(TList<PhraseInstance*>& out, int32 from, int32 to, bool overlapping) const
{
    out.MakeEmpty();
    for (PhraseInstance* phrase : phrases) {
        const int32 start = phrase->GetPosition();
        const int32 end = endOf(phrase);
        // For 960 to 1920, a phrase at 0 to 1200 is taken only when overlapping is asked for, and
        // one at 960 to 1440 either way. One at 0 to 2880 is not taken in either mode, as neither
        // its start nor its end lies inside.
        const bool inside = overlapping ? (from <= start && start < to) || (start < from && from < end && end <= to)
                                        : start >= from && end <= to;
        if (inside)
            out.Add(phrase);
    }
}

// Returns copies with song positions, taken from the phrase definitions and not from the rendered
// notes.
TArray<PhraseNoteEvent> Track::GetNotesInRange(int32 from, int32 to) const
{
    TArray<PhraseNoteEvent> notes;
    notes.SetGrowthStep(128);
    const TickRange wanted(from, to);
    // A single-tick request takes the notes starting at that tick.
    const int32 last = to > from ? to : from + 1;
    for (PhraseInstance* phrase : phrases) {
        const int32 start = phrase->GetPosition();
        if (!wanted.Overlaps(TickRange(start, endOf(phrase))))
            continue;
        for (const PhraseNoteEvent& event : phrase->GetPhraseDef()->notes.events) {
            const int32 absolute = start + event.start;
            // The note's start decides, not its sound: for 960 to 1920 and a phrase at 480, a note
            // at 600 is taken as 1080, but one at 200 starts at 680 and is left out however long
            // it lasts.
            if (absolute < from || absolute >= last)
                continue;
            PhraseNoteEvent copy;
            copy.CopyFrom(event);
            copy.start = absolute;
            notes.Add(std::move(copy));
        }
    }
    return notes;
}

// Replaces the notes of the given definition with the rendered ones of the whole track, phrase
// after phrase, and moves each from its phrase's time to song time.
void Track::CollectRenderedNotes(PhraseDef& into) const
{
    // Kept across Clear, so that the caller's length is there afterwards whatever Clear does to
    // it.
    const int32 length = into.notes.len;
    into.notes.Clear();
    into.notes.len = length;
    for (PhraseInstance* phrase : phrases) {
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            PhraseNoteEvent copy;
            copy.CopyFrom(event);
            copy.start += phrase->GetPosition();
            into.notes.AppendEvent(copy);
        }
    }
}

// Returns how many phrases changed, not how many are selected: with 3 of 5 selected before, the
// result is 2, and a second call gives 0.
int32 Track::SelectAllPhrases()
{
    int32 changed = 0;
    for (PhraseInstance* phrase : phrases) {
        changed += phrase->selected == 0 ? 1 : 0;
        phrase->selected = 1;
    }
    return changed;
}

int32 Track::DeselectAllPhrases()
{
    int32 changed = 0;
    for (PhraseInstance* phrase : phrases) {
        changed += phrase->selected != 0 ? 1 : 0;
        phrase->selected = 0;
    }
    return changed;
}

void Track::GetSelectedPhrases(TList<PhraseInstance*>& out) const
{
    out.MakeEmpty();
    for (PhraseInstance* phrase : phrases) {
        if (phrase->selected != 0)
            out.Add(phrase);
    }
}

TList<PhraseInstance*> Track::ListOfSelectedPhrases() const
{
    return phrases.Filter([](const PhraseInstance* phrase) { return phrase->selected != 0; });
}

void Track::GetListOfSelectedPhrases(TList<PhraseInstance*>& out) const
{
    out = ListOfSelectedPhrases();
}

// Spans from the earliest start to the latest end: 960 to 1920 and 480 to 1200 give 480 to 1920.
// Either pointer may be null. With no selection both outputs are still written, so the result has
// to be checked before they are used.
bool Track::GetSelectionRange(int32* from, int32* to) const
{
    bool any = false;
    int32 start = kNoSelectionStart;
    int32 end = 0;
    for (PhraseInstance* phrase : phrases) {
        if (phrase->selected == 0)
            continue;
        // The first selected phrase sets the start outright; a minimum with the negative
        // placeholder would keep the placeholder.
        start = any ? std::min(start, phrase->GetPosition()) : phrase->GetPosition();
        end = std::max(end, endOf(phrase));
        any = true;
    }
    if (from != nullptr)
        *from = start;
    if (to != nullptr)
        *to = end;
    return any;
}

void Track::DeselectAllNotes()
{
    // The definition, the base notes and the working notes each keep a selection of their own, so
    // all three are cleared.
    for (PhraseInstance* phrase : phrases) {
        phrase->GetPhraseDef()->notes.DeselectAll();
        phrase->baseNotes.DeselectAll();
        phrase->workingNotes.DeselectAll();
    }
}

void Track::ResetPhraseArticulations()
{
    for (PhraseInstance* phrase : phrases) {
        phrase->SetControllerSet(0);
        phrase->SetArticulationGroup(0);
        phrase->SetArticulation(0, 0xFFFFFFFF);
        // Comes after the resets, so that notes rendered with the earlier settings do not outlive
        // them.
        phrase->ClearRenderedNotes();
    }
}
