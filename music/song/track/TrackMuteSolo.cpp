// Track: mute and solo, what they make silent, and how they carry up through the folders
// holding a track.
#include "music/song/track/Track.h"

#include "music/song/Song.h"

namespace {

bool anyTrackSoloed(const Song* song)
{
    if (song == nullptr)
        return false;
    for (const Track* track : song->tracks) {
        if (track->GetSolo())
            return true;
    }
    return false;
}

// A folder is muted unless a member keeps it sounding: a soloed member does; while any track
// is soloed, other members that are neither folders nor the metronome count as muted;
// otherwise an unmuted member does.
bool folderStaysMuted(const Song* song, int32 folderId)
{
    const bool soloing = anyTrackSoloed(song);
    for (const Track* member : song->tracks) {
        if (member->folderId != folderId)
            continue;
        if (member->GetSolo())
            return false;
        if (soloing && member->GetKind() != Track::kKindFolder && !member->IsMetronome())
            continue;
        if (!member->GetMute())
            return false;
    }
    return true;
}

bool folderAllSoloed(const Song* song, int32 folderId)
{
    for (const Track* member : song->tracks) {
        if (member->folderId == folderId && !member->GetSolo())
            return false;
    }
    return true;
}

} // namespace

bool Track::IsEffectivelyMuted() const
{
    if (GetSolo())
        return false;
    if (kind == kKindFolder || IsMetronome())
        return GetMute();
    return anyTrackSoloed(song) || GetMute();
}

bool Track::IsSilencedBySolo() const
{
    return !GetSolo() && anyTrackSoloed(song);
}

// The upward walks take at most as many steps as the song has tracks: folders of a damaged
// file that contain each other would otherwise never end them.
void Track::SetMute(bool on)
{
    mute.store(on);
    if (song == nullptr)
        return;
    const Track* member = this;
    for (int32 step = song->CountTracks(); member->folderId >= 0 && step > 0; --step) {
        Track* folder = song->FindTrackById(member->folderId);
        if (folder == nullptr)
            return;
        folder->mute.store(folderStaysMuted(song, member->folderId));
        member = folder;
    }
}

void Track::SetSolo(bool on, TList<Track*>* silenced)
{
    solo.store(on);
    if (song == nullptr)
        return;
    if (silenced != nullptr) {
        const bool soloing = anyTrackSoloed(song);
        for (Track* track : song->tracks) {
            if (track->IsMetronome() || track->kind == kKindFolder || track->GetSolo())
                continue;
            if (soloing || track->GetMute())
                silenced->Add(track);
        }
    }
    const Track* member = this;
    for (int32 step = song->CountTracks(); member->folderId >= 0 && step > 0; --step) {
        const bool allSoloed = folderAllSoloed(song, member->folderId);
        Track* folder = song->FindTrackById(member->folderId);
        if (folder == nullptr)
            return;
        folder->solo.store(allSoloed);
        member = folder;
    }
}

bool Track::SaveAndMute()
{
    savedMute = GetMute();
    savedSolo = GetSolo();
    savedEffectiveMute = IsEffectivelyMuted();
    mute.store(true);
    solo.store(false);
    return savedEffectiveMute;
}

void Track::RestoreMuteAndSolo()
{
    mute.store(savedMute);
    solo.store(savedSolo);
}
