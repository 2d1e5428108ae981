// Track: inserting, deleting, duplicating, exchanging and copying ranges of time, with the
// automation moved alike.
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"

namespace {

// Edits a track's timeline by the start ticks of its phrases: a phrase belongs to a range when it
// starts in it, however far it reaches beyond, and the range's end is exclusive. Each edit holds
// the song's lock for its whole run and finishes by invalidating the track. Inserting, deleting
// and duplicating time then do the same to the automation curves. Edits that may upset the order
// of the phrases set needsSort before ValidatePhrases.
bool startsIn(const PhraseInstance* phrase, int32 at, int32 length)
{
    return phrase->GetPosition() >= at && phrase->GetPosition() < at + length;
}

// The automated slots of the controllers (the fixed ones keep their value).
template <typename Edit>
void forEachAutomatedSlot(TObjectList<PhraseController*>& controllers, Edit edit)
{
    for (PhraseController* controller : controllers) {
        for (int32 i = 0; i < controller->CountParams(); ++i) {
            if (!controller->params[i].IsFixed())
                edit(*controller, i);
        }
    }
}

// The song's lock for one operation; a track without a song works unlocked.
class SongLock {
public:
    // Taking the lock can fail, so the caller has to ask Locked() before touching the track.
    explicit SongLock(Track& owner) : track(owner), locked(owner.LockSong()) {}
    ~SongLock()
    {
        // Runs on each way out of the operation, and releases only a lock that was really taken.
        if (locked)
            track.UnlockSong();
    }
    // A copy would release the same lock a second time.
    SongLock(const SongLock&) = delete;
    SongLock& operator=(const SongLock&) = delete;
    bool Locked() const { return locked; }

private:
    Track& track;
    bool locked;
};

} // namespace

// The envelope is edited through its slot 0 and only while enabled; the controllers' fixed slots
// are passed over.
void Track::shiftAutomation(int32 at, int32 length)
{
    if (envelopeEnabled && envelope.CountParams() > 0)
        envelope.ShiftParamCurve(0, at, length);
    if (curves != nullptr)
        curves->ShiftAfter(at, length);
    forEachAutomatedSlot(controllers, [&](PhraseController& c, int32 i) { c.ShiftParamCurve(i, at, length); });
}

void Track::removeAutomationTime(int32 at, int32 length)
{
    if (envelopeEnabled && envelope.CountParams() > 0)
        envelope.RemoveParamCurveTime(0, at, length);
    if (curves != nullptr)
        curves->RemoveTime(at, length);
    forEachAutomatedSlot(controllers, [&](PhraseController& c, int32 i) { c.RemoveParamCurveTime(i, at, length); });
}

void Track::duplicateAutomation(int32 at, int32 length, bool withEnvelope)
{
    if (withEnvelope && envelopeEnabled && envelope.CountParams() > 0)
        envelope.DuplicateParamCurveRange(0, at, length);
    if (curves != nullptr)
        curves->DuplicateRange(at, length);
    forEachAutomatedSlot(
        controllers, [&](PhraseController& c, int32 i) { c.DuplicateParamCurveRange(i, at, length); });
}

// Tracks of one song draw from the same counter, so their new phrases do not share an id. Without
// a song the id is 0.
int32 Track::newPhraseId()
{
    return song != nullptr ? song->nextPhraseId++ : 0;
}

void Track::InsertTime(int32 at, int32 length)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // Inserting 512 ticks at 1024 moves a phrase from 1024 to 1536, while one that starts at 1000
    // stays whole where it is. Later phrases all move by the same amount, so their order holds.
    for (PhraseInstance* phrase : phrases) {
        if (phrase->GetPosition() >= at)
            phrase->SetPosition(phrase->GetPosition() + length);
    }
    shiftAutomation(at, length);
    InvalidateAll(true);
}

void Track::DeleteTime(int32 at, int32 length)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // Collected first, because removing a phrase changes the list being walked.
    TList<PhraseInstance*> inside;
    for (PhraseInstance* phrase : phrases) {
        if (startsIn(phrase, at, length))
            inside.Add(phrase);
    }
    for (PhraseInstance* phrase : inside)
        RemovePhrase(phrase, true, false);
    // With 512 ticks deleted at 1024, a phrase at 1200 is already gone and one at 1536 closes up
    // to 1024. One that starts earlier and reaches into the range keeps its place and length.
    for (PhraseInstance* phrase : phrases) {
        if (phrase->GetPosition() >= at + length)
            phrase->SetPosition(phrase->GetPosition() - length);
    }
    removeAutomationTime(at, length);
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
}

void Track::DuplicateRangeAsGhosts(int32 at, int32 length)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // Fixed before the loop, since ghosts are added to the same list. With a range of 512 at 1024,
    // the ghost of a phrase at 1200 stands at 1712 and would otherwise be visited and pushed on
    // again.
    const int32 count = phrases.Count();
    for (int32 i = 0; i < count; ++i) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        if (phrase->GetPosition() >= at + length) {
            phrase->SetPosition(phrase->GetPosition() + length);
        } else if (startsIn(phrase, at, length)) {
            auto* ghost = new PhraseInstance(*phrase, false);
            ghost->position = phrase->GetPosition() + length;
            // The ghost points at its source phrase, the link chainLeadsTo follows.
            ghost->ghostOf = phrase;
            ghost->id = newPhraseId();
            phrases.Add(ghost);
        }
    }
    duplicateAutomation(at, length, true);
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
}

// Leaves sorting, validation and invalidation to its callers, which also hold the lock. Forwarded
// phrases are not copied.
void Track::appendCopiesOfRange(int32 at, int32 length, int32 offset)
{
    TList<PhraseInstance*> inside;
    for (PhraseInstance* phrase : phrases) {
        if (startsIn(phrase, at, length) && !IsForwardedPhrase(phrase))
            inside.Add(phrase);
    }
    TList<PhraseInstance*> copies;
    CopyPhraseList(inside, copies, nullptr);
    // Each copy needs its own id and this track as its owner before it joins the list.
    for (PhraseInstance* copy : copies) {
        copy->position += offset;
        copy->id = newPhraseId();
        copy->track = this;
        phrases.Add(copy);
    }
}

void Track::DuplicateRange(int32 at, int32 length)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // Opens the gap before the copies exist; added earlier, they would pass this test and be moved
    // twice.
    for (PhraseInstance* phrase : phrases) {
        if (phrase->GetPosition() >= at + length)
            phrase->SetPosition(phrase->GetPosition() + length);
    }
    appendCopiesOfRange(at, length, length);
    duplicateAutomation(at, length, true);
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
}

void Track::ExchangeRanges(int32 a, int32 aLength, int32 b, int32 bLength)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // Puts the ranges in time order, so that the moves below go forward for the earlier one and
    // back for the later.
    const bool aFirst = a <= b;
    const int32 earlier = aFirst ? a : b;
    const int32 earlierLength = aFirst ? aLength : bLength;
    const int32 later = aFirst ? b : a;
    const int32 laterLength = aFirst ? bLength : aLength;
    // Decided before anything moves, so a moved phrase is not moved twice.
    TList<PhraseInstance*> fromEarlier;
    TList<PhraseInstance*> fromLater;
    for (PhraseInstance* phrase : phrases) {
        if (IsForwardedPhrase(phrase))
            continue;
        if (startsIn(phrase, earlier, earlierLength))
            fromEarlier.Add(phrase);
        else if (startsIn(phrase, later, laterLength))
            fromLater.Add(phrase);
    }
    // With 0 to 1024 exchanged for 1024 to 1536, a phrase at 100 moves to 612 and one at 1100 to
    // 76.
    for (PhraseInstance* phrase : fromEarlier)
        phrase->SetPosition(phrase->GetPosition() + laterLength);
    for (PhraseInstance* phrase : fromLater)
        phrase->SetPosition(phrase->GetPosition() - earlierLength);
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
}

void Track::CopyRangeTo(int32 at, int32 length, int32 destination)
{
    SongLock lock(*this);
    if (!lock.Locked())
        return;
    // The offset may be negative: copying from 2048 to 512 gives -1536. No gap is opened at the
    // destination.
    appendCopiesOfRange(at, length, destination - at);
    duplicateAutomation(at, length, false);
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
}
