// The position sequences of a window: every way of playing its note-ons on their candidates,
// on strings that are free at that moment, without jumps above the guitar's max jump.
#include "music/guitar/GuitarPositions.h"

namespace {

// Walks depth first through the ways to play a run of events, handing each finished sequence to
// the visitor instead of storing it. One shared working sequence grows and shrinks along the walk,
// and the optional context tracks which strings sound at that point. Enumerate takes the
// note-offs, tryCandidates places the next note-on, and enumerateAfter goes one level deeper
// through Enumerate again. Each level must undo its own changes before it returns, or its siblings
// would start from a wrong state.
class SequenceEnumeration {
public:
    SequenceEnumeration(GuitarNoteEventList& events, GuitarSequenceVisitor& visitor,
        GuitarPositionSequence& working, CurrentGuitarState* context)
        : fEvents(events), fVisitor(visitor), fWorking(working), fContext(context),
          fMaxJump(CurrentGuitar().maxJump)
    {
    }

    // The context comes back as it was: a deeper level works on its own copy in effect.
    void Enumerate(int32 event, int32 budget)
    {
        guitar_position savedStrings[kGuitarMaxStrings];
        int8 savedLastFret = 0;
        int8 savedLastString = 0;
        if (fContext != nullptr)
            saveContext(savedStrings, savedLastFret, savedLastString);
        // Releases come first so that the strings they free are open to the next note-on. They use
        // up no budget but do get entries in the sequence.
        const int32 releases = appendReleases(event);
        event += releases;
        if (event >= fEvents.Count())
            fVisitor.Visit(fWorking);
        else
            tryCandidates(event, budget);
        // Cuts the sequence back to the caller's length; the candidates have already removed their
        // own entries.
        fWorking.SetCount(fWorking.Count() - releases);
        if (fContext != nullptr)
            restoreContext(savedStrings, savedLastFret, savedLastString);
    }

private:
    int32 appendReleases(int32 event)
    {
        int32 appended = 0;
        for (; event < fEvents.Count() && fEvents[event].IsRelease(); ++event, ++appended) {
            fWorking.Add(guitar_position{-1, -1, 255, uint8(fEvents[event].note)});
            if (fContext != nullptr)
                fContext->ReleaseNote(fEvents[event].note);
        }
        return appended;
    }

    void tryCandidates(int32 event, int32 budget)
    {
        // Read once before the loop, because each pass leaves the working sequence at the length
        // it found.
        const int32 lastSoundingFret = lastSoundingFretOfSequence();
        const bool last = event == fEvents.Count() - 1;
        const GuitarPositionList& candidates = fEvents[event].candidates;
        for (int32 i = 0; i < candidates.Count(); ++i) {
            const guitar_position candidate = candidates[i];
            if (fContext != nullptr && fContext->IsStringSounding(candidate.string))
                continue;
            // Silent entries are exempt, and so is a note with no sounding entry before it; the
            // context's last fret is not consulted. With a last fret of 3 and a max jump of 4,
            // fret 7 passes and fret 8 is skipped.
            if (lastSoundingFret >= 0 && candidate.fret >= 0) {
                const int32 jump = candidate.fret - lastSoundingFret;
                if ((jump < 0 ? -jump : jump) > fMaxJump)
                    continue;
            }
            fWorking.Add(candidate);
            // With a budget of 3 and four note-ons, the first two go deeper with 2 and then 1
            // left, and the third is visited at once; the fourth is not reached.
            if (budget >= 2 && !last) {
                if (fVisitor.Wants(fWorking, budget - 1))
                    enumerateAfter(event, budget, candidate);
            } else {
                // The visitor gets the shared working sequence itself, which changes right after
                // the call, so a sequence worth keeping has to be copied.
                fVisitor.Visit(fWorking);
            }
            fWorking.SetCount(fWorking.Count() - 1);
        }
    }

    void enumerateAfter(int32 event, int32 budget, guitar_position candidate)
    {
        if (fContext == nullptr) {
            Enumerate(event + 1, budget - 1);
            return;
        }
        guitar_position savedStrings[kGuitarMaxStrings];
        int8 savedLastFret = 0;
        int8 savedLastString = 0;
        // Saved before the candidate is put in: Enumerate saves only after that, so its restore
        // would leave the string taken for the next candidate.
        saveContext(savedStrings, savedLastFret, savedLastString);
        fContext->Occupy(candidate);
        Enumerate(event + 1, budget - 1);
        restoreContext(savedStrings, savedLastFret, savedLastString);
    }

    int32 lastSoundingFretOfSequence() const
    {
        // Searches backwards past releases and silent entries; an open string counts, as fret 0.
        for (int32 i = fWorking.Count() - 1; i >= 0; --i) {
            if (fWorking[i].fret >= 0)
                return fWorking[i].fret;
        }
        return -1;
    }

    void saveContext(guitar_position* strings, int8& lastFret, int8& lastString) const
    {
        for (int32 i = 0; i < kGuitarMaxStrings; ++i)
            strings[i] = fContext->strings[i];
        lastFret = fContext->lastFret;
        lastString = fContext->lastString;
    }

    void restoreContext(const guitar_position* strings, int8 lastFret, int8 lastString)
    {
        for (int32 i = 0; i < kGuitarMaxStrings; ++i)
            fContext->strings[i] = strings[i];
        fContext->lastFret = lastFret;
        fContext->lastString = lastString;
    }

    GuitarNoteEventList& fEvents;
    GuitarSequenceVisitor& fVisitor;
    GuitarPositionSequence& fWorking;
    // Null when no string is ever taken.
    CurrentGuitarState* fContext;
    int32 fMaxJump;
};

} // namespace

void EnumeratePositionSequences(GuitarNoteEventList& events, int32 first, int32 budget,
    GuitarSequenceVisitor& visitor, GuitarPositionSequence& working, CurrentGuitarState& context)
{
    // Entries already in the working sequence stay in front of what is visited and count for the
    // first jump.
    SequenceEnumeration(events, visitor, working, &context).Enumerate(first, budget);
}

void EnumeratePositionSequencesIgnoringStrings(GuitarNoteEventList& events, int32 first, int32 budget,
    GuitarSequenceVisitor& visitor, GuitarPositionSequence& working)
{
    // Without a context nothing is occupied or released, so successive notes may share a string.
    SequenceEnumeration(events, visitor, working, nullptr).Enumerate(first, budget);
}
