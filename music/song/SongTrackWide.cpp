// Song: operations over all its tracks at once: keeping phrases and envelope points on their
// lines through tree edits, exchanging two songs' content, validating, resetting and
// deselecting phrases, re-timing audio phrases, and the envelope mode.
#include "core/Saturate.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

void Song::AnchorTracksToLines()
{
    for (Track* track : tracks)
        track->AnchorToLines();
}

void Song::ReplaceTracksFromLines()
{
    UpdateTree();
    for (Track* track : tracks)
        track->FollowLines();
}

void Song::AnchorCurvesToLines()
{
    for (Track* track : tracks)
        track->AnchorEnvelopesToLines();
}

void Song::ReplaceCurvesFromLines()
{
    UpdateTree();
    for (Track* track : tracks)
        track->FollowLinesWithEnvelopes();
}

int32 Song::SwapContent(Song* other)
{
    if (other == nullptr || other == this)
        return CountTracks();
    {
        PMutexLocker locker(lock);
        PMutexLocker otherLocker(other->lock);
        if (!locker.IsLocked() || !otherLocker.IsLocked())
            return CountTracks();
        SongFragment* ours = rootFragment;
        rootFragment = other->rootFragment;
        other->rootFragment = ours;
        // Each tree's nodes name the song that holds them, or the other song's deletion would
        // leave them pointing at freed memory.
        rootFragment->AttachToSong(this, SongFragment::kRootDepth);
        other->rootFragment->AttachToSong(other, SongFragment::kRootDepth);
    }
    MarkTreeChanged();
    other->MarkTreeChanged();
    UpdateTree();
    other->UpdateTree();
    if (CountTracks() != other->CountTracks())
        return CountTracks();
    // A song without a tree would refuse every phrase; the other song keeps them then.
    const bool canPlace = FragmentAtClamped(0, -1) != nullptr;
    for (int32 i = 0; i < CountTracks(); ++i) {
        Track* track = tracks.ItemAt(i);
        Track* source = other->tracks.ItemAt(i);
        track->RemovePhrasesInRange(0, kWholeSong, true);
        if (!canPlace)
            continue;
        TList<PhraseInstance*> moving;
        moving.AddList(source->phrases);
        // The list lets go of its phrases without deleting them: they belong to this song now.
        source->phrases.SetOwns(false);
        source->phrases.MakeEmpty();
        source->phrases.SetOwns(true);
        source->deferredPhrases.MakeEmpty();
        source->pendingPhrases.MakeEmpty();
        source->InvalidateAll(true);
        // A phrase the track does not keep (past this song's end) belongs to no one else.
        for (PhraseInstance* phrase : moving) {
            if (!track->InsertPhrase(phrase, phrase->GetPosition()))
                delete phrase;
        }
    }
    return CountTracks();
}

void Song::ValidateAllTracks()
{
    for (Track* track : tracks)
        track->ValidatePhrases();
}

void Song::ResetAllPhrasesToDefinitions()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (Track* track : tracks)
        track->ResetPhrasesToDefinitions();
}

void Song::MarkAllPhrasesDirty()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (Track* track : tracks)
        track->MarkAllPhrasesDirty(false);
}

bool Song::RealignAudioPhrases()
{
    RebuildTempoMap();
    ComputeChangeMarkers();
    AudioPhraseFrameCounter countFrames = GetAudioPhraseFrameCounter();
    if (countFrames == nullptr)
        return false;
    bool retimed = false;
    for (Track* track : tracks) {
        if (track->GetKind() != Track::kKindAudio)
            continue;
        for (PhraseInstance* phrase : track->phrases) {
            const int64 frames = countFrames(phrase->GetPhraseDef());
            if (frames <= 0)
                continue;
            const int32 start = phrase->GetPosition();
            const int32 end = SampleToTick(TickToSample(start) + frames);
            const int32 length = end - start;
            if (length <= 0)
                continue;
            phrase->GetPhraseDef()->length = length;
            phrase->SetLength(length);
            track->InvalidateRange(start, end, true);
            retimed = true;
        }
    }
    return retimed;
}

bool Song::RebuildTempoMapForAudio()
{
    bool audioPhrases = false;
    for (const Track* track : tracks) {
        if (track->GetKind() == Track::kKindAudio && track->CountPhrases() > 0)
            audioPhrases = true;
    }
    RebuildTempoMap();
    return audioPhrases;
}

int32 Song::DeselectAllPhrases(Track* skip)
{
    int32 deselected = 0;
    for (Track* track : tracks) {
        if (track != skip)
            deselected += track->DeselectAllPhrases();
    }
    return deselected;
}

void Song::SetEnvelopeMode(int32 mode)
{
    envelopeMode = mode;
    if (mode != 1)
        return;
    for (Track* track : tracks) {
        if (!track->envelopeEnabled)
            track->CopySongController();
    }
}
