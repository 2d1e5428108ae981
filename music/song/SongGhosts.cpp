// Song: ghost tracks and ghost phrases across tracks, and the references tracks resolve after
// reading.
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Whether making `ghost` mirror `source` would close a ring of ghost tracks.
bool closesRing(const Track* ghost, const Track* source)
{
    TList<const Track*> seen;
    for (const Track* walker = source; walker != nullptr && !seen.HasItem(walker); walker = walker->ghostOf) {
        if (walker == ghost)
            return true;
        seen.Add(walker);
    }
    return false;
}

} // namespace

void Song::MarkGhostsForSort(Track* source)
{
    TList<Track*> pending;
    TList<Track*> marked;
    pending.Add(source);
    while (!pending.IsEmpty()) {
        Track* current = pending.RemoveItemAt(pending.Count() - 1);
        for (Track* track : tracks) {
            if (track->ghostOf != current || track == source || marked.HasItem(track))
                continue;
            marked.Add(track);
            track->SetNeedsSort(true, true);
            pending.Add(track);
        }
    }
}

bool Song::HasGhosts(const Track* track) const
{
    return tracks.FindFrom([track](const Track* other) { return other->ghostOf == track; }, 0) >= 0;
}

void Song::ReleaseGhosts(const PhraseInstance* phrase, const Track* track)
{
    for (Track* other : tracks) {
        if (other == track)
            continue;
        for (PhraseInstance* ghost : other->phrases) {
            if (ghost->ghostOf != phrase)
                continue;
            ghost->def.CopyFrom(phrase->def, true);
            ghost->ghostOf = nullptr;
        }
    }
}

void Song::LinkGhostPhrasesAcrossTracks()
{
    TList<Track*> linked;
    for (Track* track : tracks) {
        for (PhraseInstance* phrase : track->phrases) {
            if (phrase->ghostOfId == 0)
                continue;
            phrase->ghostOf = FindPhraseById(phrase->ghostOfId);
            phrase->ghostOfId = 0;
            if (!linked.HasItem(track))
                linked.Add(track);
        }
    }
    // Linked first, validated after: a ring across tracks is whole when it is opened.
    for (Track* track : linked)
        track->SetNeedsSort(true, true);
}

int32 Song::ResolveTrackReferences()
{
    for (Track* track : tracks) {
        if (track->ghostOfId < 0)
            continue;
        Track* source = FindTrackById(track->ghostOfId);
        if (source == nullptr || closesRing(track, source))
            continue;
        // A ghost copies the notes its source keeps for ghosts, which the source fills only
        // when it renders with a ghost: one it got now renders again, as for a new ghost.
        if (track->ghostOf != source)
            source->InvalidateAll(true);
        track->ghostOf = source;
        track->SetNeedsSort(true, true);
    }
    for (Track* track : tracks) {
        for (int32 i = 0; i < track->routing.Count(); ++i) {
            RoutingRule& rule = track->routing[i];
            if (rule.targetTrack == nullptr)
                rule.targetTrack = FindTrackById(rule.targetTrackId);
        }
    }
    return tracks.Count();
}
