/*
 * Brings the phrases of the tracks up to date and turns them into MIDI event lists. A phrase pass
 * first records which tracks read, mirror or receive from which others, sorts the tracks by that,
 * and renders them so that sources come before their followers where the order allows. Work that
 * the first sweep leaves over, pending phrases and ghosts whose source was not ready, is finished
 * in bounded rounds. The event rendering runs this pass first and renders events again only if the
 * pass did work or neither of its two slots holds the requested range. A chord change marks the
 * generated phrases it touches and refreshes their tracks.
 */
#include <algorithm>
#include <climits>
#include <vector>

#include "music/instruments/Instrument.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/notes/TFMIDIEventList.h"

namespace {

constexpr int32 kWholeSong = 0x7FFFFF;
// A generator flag: the notes it makes follow the chords under the phrase.
constexpr uint32 kGeneratorFollowsChords = 0x80;

// The id of the track read is stored as the controller's first parameter, hence the check for a
// parameter before it is fetched. Null means that the controller refers to no track or that the
// lookup found none.
Track* referencedTrack(const Song& song, const PhraseController* controller)
{
    if (controller == nullptr || (controller->flags & PhraseControllerFlags::TrackReference) == 0
        || controller->CountParams() == 0)
        return nullptr;
    return song.FindTrackById(int32(controller->GetParamValue(0, 0)));
}

// The list sits on the track being read and names its readers. A reader enters once, however many
// of its phrases refer to the same track.
void addDependent(Track* reference, Track* reader)
{
    if (reference != nullptr && reference->dependentTracks.IndexOf(reader) < 0)
        reference->dependentTracks.Add(reader);
}

// Fills the readers of every track: its track controllers and its phrases' generators and
// variations. A phrase reading a track whose controllers changed regenerates.
void collectDependencies(const Song& song, const TList<Track*>& tracks)
{
    for (Track* track : tracks) {
        // Audio and folder tracks are left out as readers, yet another track may still refer to
        // them.
        if (track->GetKind() == Track::kKindAudio || track->GetKind() == Track::kKindFolder)
            continue;
        for (PhraseController* controller : track->controllers)
            addDependent(referencedTrack(song, controller), track);
        for (PhraseInstance* phrase : track->phrases) {
            auto notePhraseReference = [&](const PhraseController* controller) {
                Track* reference = referencedTrack(song, controller);
                addDependent(reference, track);
                // Depends on controllersChanged still being set, so the flags may be cleared only
                // after this collection has run.
                if (reference != nullptr && reference->controllersChanged)
                    phrase->InvalidateSecondController();
            };
            notePhraseReference(phrase->def.generator.get());
            for (int32 i = 0; i < phrase->CountControllers(); i++)
                notePhraseReference(phrase->GetController(i));
        }
    }
}

// Gathers the tracks that should render after this one: routing targets, ghosts and readers. A
// track may appear twice in out, which does no harm to the maximum taken from it. Ghosts are also
// widened to the whole song here.
void collectFollowers(const TList<Track*>& tracks, Track* track, TList<Track*>& out)
{
    track->GetRoutingTargets(out);
    for (Track* other : tracks) {
        if (other->ghostOf == track) {
            out.Add(other);
            other->WidenDirtyRange(0, kWholeSong);
        }
    }
    for (Track* reader : track->dependentTracks)
        out.Add(reader);
}

// noRegenerate has an effect only on a forced render; Refresh does not receive it.
void renderTrack(Track* track, bool force, bool noRegenerate)
{
    if (force)
        track->RenderPhrases(0, kWholeSong, noRegenerate);
    else
        track->Refresh();
}

// A mask of 0 lets every kind through. Otherwise bit number kind decides: with mask 5, kind 2
// passes (bit value 4) and kind 1 does not (bit value 2). The range check keeps the shift valid.
bool instrumentKindPasses(int32 kind, int32 instrumentKinds)
{
    if (instrumentKinds == 0)
        return true;
    return kind >= 0 && kind <= 3 && (instrumentKinds & (1 << kind)) != 0;
}

} // namespace

// Returns true only if a pass was made; false means that the lock failed or no track was dirty.
// force changes how tracks render but does not start a pass on a song with no dirty track.
bool Song::RenderPhrases2(bool force)
{
    if (!Lock())
        return false;
    UpdateTree();
    bool anyDirty = false;
    for (Track* track : tracks) {
        track->renderedInPass = false;
        track->pendingPhrases.MakeEmpty();
        track->dependentTracks.MakeEmpty();
        if (track->dirty)
            anyDirty = true;
    }
    if (!anyDirty) {
        Unlock();
        return false;
    }
    collectDependencies(*this, tracks);
    for (Track* track : tracks)
        track->controllersChanged = false;

    std::vector<TList<Track*>> followers(size_t(tracks.Count()));
    for (int32 i = 0; i < tracks.Count(); i++) {
        tracks.ItemAt(i)->renderOrder = 0.0f;
        collectFollowers(tracks, tracks.ItemAt(i), followers[size_t(i)]);
    }
    for (int32 i = 0; i < tracks.Count(); i++) {
        // A follower ranks at least one above its leader. With A, B and C in list order, B
        // following A and C following B, the ranks become 0, 1 and 2.
        for (Track* follower : followers[size_t(i)])
            follower->renderOrder = std::max(follower->renderOrder, tracks.ItemAt(i)->renderOrder + 1.0f);
    }
    // A copy is sorted, so the song's own track order stays as it is.
    TList<Track*> order = tracks;
    order.Sort([](const Track* a, const Track* b) { return a->renderOrder < b->renderOrder; });

    // Runs before the first render: the targets must have dropped the phrases forwarded from a
    // dirty track, and its readers must be invalidated, by the time their own turn comes.
    for (Track* track : tracks) {
        if (!track->dirty)
            continue;
        TList<Track*> targets;
        track->GetRoutingTargets(targets);
        for (Track* target : targets) {
            target->ResetForwardedPhrasesFrom(track);
            target->WidenDirtyRange(0, kWholeSong);
        }
        for (Track* reader : track->dependentTracks)
            reader->InvalidateForReferencedTrack(track->GetId());
    }

    for (Track* track : order) {
        Track* source = track->ghostOf;
        // A ghost copies from its source, so one whose source has not rendered yet is left to the
        // last rounds.
        if (source != nullptr && !source->renderedInPass)
            continue;
        if (source != nullptr)
            track->SyncGhostPhrases(source);
        renderTrack(track, force, source == nullptr);
        track->renderedInPass = true;
    }

    // A damaged file may hold ghost cycles or ghosts of phrases that never render: the
    // rounds are bounded by the track count, which a sound dependency chain never exceeds.
    const int32 maxRounds = tracks.Count();
    bool active = true;
    for (int32 round = 0; active && round < maxRounds; round++) {
        active = false;
        for (Track* track : tracks) {
            if (track->ghostOf != nullptr || track->pendingPhrases.IsEmpty())
                continue;
            // One range spans all pending phrases, gaps included: phrases at 0 to 256 and 1024 to
            // 1280 widen it to 0 to 1280.
            int32 from = INT32_MAX;
            int32 to = INT32_MIN;
            for (PhraseInstance* phrase : track->pendingPhrases) {
                from = std::min(from, phrase->GetPosition());
                to = std::max(to, phrase->GetPosition() + phrase->GetLength());
            }
            // Emptied before rendering, because the render may add new pending phrases, and those
            // call for another round.
            track->pendingPhrases.MakeEmpty();
            track->WidenDirtyRange(from, to);
            renderTrack(track, force, false);
            if (!track->pendingPhrases.IsEmpty())
                active = true;
        }
    }
    bool pending = true;
    for (int32 round = 0; pending && round < maxRounds; round++) {
        pending = false;
        for (Track* track : tracks) {
            Track* source = track->ghostOf;
            if (source == nullptr || track->renderedInPass)
                continue;
            if (!source->renderedInPass) {
                // A ghost of a ghost listed before its source waits one round: the inner ghost
                // renders now, the outer one in the next. In a cycle no source ever becomes ready,
                // and the round limit ends the loop.
                pending = true;
                continue;
            }
            track->SyncGhostPhrases(source);
            renderTrack(track, force, false);
            track->renderedInPass = true;
        }
    }
    for (Track* track : tracks)
        track->CollapseEmptyForwardedPhrases();
    Unlock();
    return true;
}

// Returns 0 if the lock fails, 1 if a slot is reused, whatever number of events it holds, and
// otherwise the number of events in the rendered lists.
int32 Song::RenderMIDIEvents(int32 from, int32 to, int32 instrumentKinds, bool useSelectionFilter)
{
    const int32 songLength = rootFragment != nullptr ? rootFragment->length : 0;
    from = std::min(from, songLength);
    // Ends past the song become one value, so they can match the same slot: in a song of 4096
    // ticks, 5000 and 9000 both become 4097.
    if (to > songLength)
        to = songLength + 1;
    if (!Lock())
        return 0;
    // Called with the lock held and takes it again, so the lock has to allow nesting.
    const bool changed = RenderPhrases2(false);
    const int32 slot = renderSlot.load();
    const int32 other = 1 - slot;
    if (!changed && from == renderStart[slot] && to == renderEnd[slot]) {
        Unlock();
        return 1;
    }
    if (!changed && from == renderStart[other] && to == renderEnd[other]) {
        renderSlot.store(other);
        Unlock();
        return 1;
    }
    renderSlot.store(other);
    renderStart[other] = from;
    renderEnd[other] = to;
    int32 total = 0;
    for (Track* track : tracks) {
        if (!instrumentKindPasses(track->GetInstrument()->kind, instrumentKinds))
            continue;
        TFMIDIEventList* list = track->GetEventList();
        track->RenderMIDIEvents(from, to, list, useSelectionFilter);
        total += list->CountEvents();
    }
    Unlock();
    return total;
}

void Song::ResendControllerValues()
{
    for (Track* track : tracks)
        track->ResendControllerValues();
}

bool Song::MarkPhrasesForChordChange(SongFragment* fragment)
{
    if (fragment == nullptr)
        return false;
    // The chord's notes are brought up to date first, as the refreshes below regenerate from them.
    if (fragment->chord.IsSet())
        fragment->chord.UpdateAbsoluteNotes(fragment->GetScale());
    const int64 spanStart = fragment->position;
    const int64 spanEnd = spanStart + fragment->length;
    bool anyMarked = false;
    for (Track* track : tracks) {
        bool marked = false;
        for (PhraseInstance* phrase : track->phrases) {
            const PhraseController* generator = phrase->def.generator.get();
            if (generator == nullptr || (generator->flags & kGeneratorFollowsChords) == 0)
                continue;
            const int64 start = phrase->GetPosition();
            // Both spans exclude their end: for a chord from 256 to 512, a phrase from 0 to 256 is
            // not touched, one from 0 to 257 is.
            if (!(spanStart < start + phrase->GetLength() && start < spanEnd))
                continue;
            phrase->def.flags |= PhraseDefFlags::NeedsRegeneration;
            track->InvalidateAll(true);
            marked = true;
        }
        // One refresh per track, after all its phrases are marked.
        if (marked)
            track->Refresh();
        anyMarked = anyMarked || marked;
    }
    return anyMarked;
}
