// Song: folder tracks, their members and moving tracks in and out of them, and the dump of
// the track list.
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Folders are ordinary entries of the one flat track list, and a track belongs to a folder by
// carrying its id in folderId, with -1 for none. The moves keep members directly behind their
// folder: they take the track out, then look past the folder for the first track with another
// folderId. Counting and listing just filter the list.
bool isFolder(const Track* track)
{
    return track->GetKind() == Track::kKindFolder;
}

} // namespace

int32 Song::CountFolderTracks() const
{
    return tracks.CountIf(isFolder);
}

TList<Track*> Song::FolderTracks() const
{
    return tracks.Filter(isFolder);
}

// Folder tracks that carry the id are counted too, while GetTracksInFolder leaves them out, so the
// two can differ.
int32 Song::CountTracksInFolder(int32 folderId) const
{
    return tracks.CountIf([folderId](Track* track) { return track->folderId == folderId; });
}

TList<Track*> Song::GetTracksInFolder(const Track* folder) const
{
    if (folder == nullptr || !isFolder(folder))
        return TList<Track*>();
    const int32 folderId = folder->GetId();
    return tracks.Filter([folderId](Track* track) { return track->folderId == folderId && !isFolder(track); });
}

void Song::MoveTrackIntoFolder(Track* track, Track* folder)
{
    // A folder moved into itself would leave the list and never find its way back.
    if (track == nullptr || track == folder || tracks.IndexOf(folder) < 0)
        return;
    tracks.RemoveItem(track);
    const int32 folderId = folder->GetId();
    // Searched after the removal, which may have shifted the folder. With F, A, B, X, Y and
    // members A and B, moving Y in finds X at 3 and gives F, A, B, Y, X.
    const int32 index = tracks.FindFrom(
        [folderId](Track* other) { return other->folderId != folderId; }, tracks.IndexOf(folder) + 1);
    tracks.AddItem(track, index);
    track->folderId = folderId;
}

void Song::MoveTrackOutOfFolder(Track* track)
{
    if (track == nullptr || track->folderId < 0)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    tracks.RemoveItem(track);
    const int32 folderIndex = tracks.IndexOf(FindTrackById(track->folderId));
    const int32 folderId = track->folderId;
    const int32 index = tracks.FindFrom(
        [folderId](Track* other) { return other->folderId != folderId; }, folderIndex + 1);
    // From F, A, B, X, moving A out gives F, B, A, X. With no track behind the members it goes
    // last; when the folder is gone and the remaining tracks all name it too, it goes first.
    if (index >= 0)
        tracks.AddItem(track, index);
    else if (folderIndex >= 0)
        tracks.Add(track);
    else
        tracks.AddItem(track, 0);
    track->folderId = -1;
}

PString Song::DumpTracks(const char* title) const
{
    PString text = PString::Format("%s (%d items):\n", title != nullptr ? title : "TList", tracks.Count());
    for (int32 i = 0; i < tracks.Count(); ++i) {
        const Track* track = tracks.ItemAt(i);
        const PString line = PString::Format("ID=%d in folder %d \"%s\" %s ", track->GetId(), track->folderId,
            track->name.String(), isFolder(track) ? "Folder" : "");
        text.Append(PString::Format(" [%d]: %s\n", i, line.String()).String());
    }
    return text;
}
