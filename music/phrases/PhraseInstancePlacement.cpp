// PhraseInstance: position, lengths through the ghost chain, the cached extent, resizing,
// taking a definition, and the switches a selection shares.
#include "music/phrases/PhraseInstance.h"

#include "music/song/track/Track.h"

// Keeps the length, position and shared switches of a placed phrase in step with its definition
// and its track. A ghost has no length of its own: GetLength reads it from the root of the chain.
// A resizedLength of 0 means not set yet and is filled from def.length on first use. The extent is
// a cache that the resizing methods reset to 0, so that the next reader works it out again.
// Changes that affect rendering invalidate the track, if there is one.
PhraseInstance* PhraseInstance::GetGhostRoot()
{
    // A damaged file may close the chain into a loop; the walk then ends at the instance
    // before the one where the loop closes. Floyd's meeting point finds it without a bound on
    // the chain's length.
    PhraseInstance* slow = this;
    PhraseInstance* fast = this;
    bool loops = false;
    while (fast->ghostOf != nullptr && fast->ghostOf->ghostOf != nullptr) {
        slow = slow->ghostOf;
        fast = fast->ghostOf->ghostOf;
        if (slow == fast) {
            loops = true;
            break;
        }
    }
    if (!loops) {
        PhraseInstance* root = fast;
        while (root->ghostOf != nullptr)
            root = root->ghostOf;
        return root;
    }
    // From the start and from the meeting point it is equally far to the loop's first instance,
    // counted in whole turns, so single steps meet there. For A, B, C, D with D pointing back to
    // B, the first walk meets at D, this one at B, and D is returned.
    PhraseInstance* loopStart = this;
    while (loopStart != fast) {
        loopStart = loopStart->ghostOf;
        fast = fast->ghostOf;
    }
    PhraseInstance* last = loopStart;
    while (last->ghostOf != loopStart)
        last = last->ghostOf;
    return last;
}

int32 PhraseInstance::GetLength()
{
    PhraseInstance* root = GetGhostRoot();
    if (root->resizedLength == 0)
        root->resizedLength = root->def.length;
    return root->resizedLength;
}

void PhraseInstance::SetLength(int32 newLength)
{
    resizedLength = newLength;
    def.length = newLength;
    baseNotes.len = newLength;
    extent = 0;
}

// After UpdateNoteExtent this can exceed GetLength, because the cached extent then also covers
// notes that sound past the placed end.
int32 PhraseInstance::GetCachedLength()
{
    if (extent > 0)
        return extent;
    if (ghostOf != nullptr) {
        extent = ghostOf->GetLength();
    } else {
        if (resizedLength == 0)
            resizedLength = def.length;
        extent = resizedLength;
    }
    return extent;
}

void PhraseInstance::UpdateNoteExtent()
{
    int32 placedLength = 0;
    if (ghostOf != nullptr) {
        placedLength = ghostOf->GetLength();
    } else {
        if (resizedLength == 0)
            resizedLength = def.length;
        placedLength = resizedLength;
    }
    const int32 end = workingNotes.EndOfNotes();
    // A phrase of length 1920 whose last note ends at 2000 gets an extent of 2000.
    extent = end > placedLength ? end : placedLength;
    earliestStart = workingNotes.EarliestStart();
}

// Controllers flagged TrackReference make the result depend on the position, so the rhythm is
// marked for regeneration and the track invalidated. A phrase without them moves with no
// invalidation here.
void PhraseInstance::SetPosition(int32 newPosition)
{
    if (newPosition == position)
        return;
    PhraseController* rhythm = def.rhythmGenerator.get();
    if (rhythm != nullptr && (rhythm->flags & PhraseControllerFlags::TrackReference) != 0) {
        rhythm->flags |= PhraseControllerFlags::RegenerateRhythm;
        if (track != nullptr)
            track->InvalidateAll(true);
    }
    for (const PhraseController* variation : variations) {
        if ((variation->flags & PhraseControllerFlags::TrackReference) == 0)
            continue;
        if (rhythm != nullptr)
            rhythm->flags |= PhraseControllerFlags::RegenerateRhythm;
        if (track != nullptr)
            track->InvalidateAll(true);
    }
    position = newPosition;
}

// Mode 2 repeats the source and other modes stretch it, except that mode 0 on a generated phrase
// leaves the notes alone and only asks for a new generation.
void PhraseInstance::Resize(int32 newLength, uint8 mode, bool fromBase)
{
    const bool loops = mode == 2;
    const PhraseNoteList& source = fromBase ? baseNotes : def.notes;
    auto refit = [&] {
        // The source may be the very list that is refitted.
        const PhraseNoteList copy(source);
        if (loops)
            def.notes.AssignLooped(newLength, copy);
        else
            def.notes.AssignStretched(newLength, copy);
    };
    if (def.IsGenerator()) {
        if (mode == 0) {
            def.flags |= PhraseDefFlags::NeedsRegeneration;
        } else {
            PhraseController* rhythm = def.rhythmGenerator.get();
            if ((def.flags & PhraseDefFlags::HasRhythm) != 0 && rhythm != nullptr) {
                // These lengths must be recorded before refit, which gives def.notes its new
                // length; the original pattern length could not be read from it afterwards.
                if (def.rhythmNotes.len == 0)
                    def.rhythmNotes.len = def.notes.len;
                if (rhythm->patternLength == 0)
                    rhythm->patternLength = loops && fromBase ? baseNotes.len : def.notes.len;
                rhythm->stretchToFit = loops ? 0 : 1;
            }
            refit();
        }
    } else {
        refit();
    }
    resizedLength = newLength;
    def.length = newLength;
    extent = 0;
}

// A length already set on the instance is kept, and fills in a definition that has none; an unset
// one is taken from the definition.
void PhraseInstance::SetDefinition(const PhraseDef* definition)
{
    if (definition == nullptr)
        return;
    def.CopyFrom(*definition, true);
    if (resizedLength == 0)
        resizedLength = def.length;
    else if (resizedLength > 0 && def.length == 0)
        def.length = resizedLength;
}

void PhraseInstance::InvalidateSecondController()
{
    // Regenerate treats this flag as a reason to run the generators even when the definition
    // itself asks for nothing; the run for the working notes clears it.
    if (def.rhythmGenerator != nullptr)
        def.rhythmGenerator->flags |= PhraseControllerFlags::RegenerateRhythm;
    if (track != nullptr)
        track->InvalidateAll(true);
}

// The unchanged flag counts only for an unselected phrase. In a selection the others may differ,
// so muting an already muted phrase must still mute the rest.
template <typename Field>
void PhraseInstance::setOnSelection(Field field, int32 value, bool unchanged)
{
    if (selected != 0 && track != nullptr) {
        for (PhraseInstance* phrase : track->ListOfSelectedPhrases())
            phrase->*field = value;
        track->InvalidateRange(0, kWholeTrackEnd, true);
        return;
    }
    if (selected != 0) {
        this->*field = value;
        return;
    }
    if (unchanged)
        return;
    this->*field = value;
    if (track != nullptr)
        track->InvalidateAll(true);
}

void PhraseInstance::SetMuted(bool on)
{
    setOnSelection(&PhraseInstance::muted, on ? 1 : 0, (muted != 0) == on);
}

void PhraseInstance::SetOutOfScaleMode(uint8 mode)
{
    setOnSelection(&PhraseInstance::outOfScaleMode, mode, outOfScaleMode == mode);
}
