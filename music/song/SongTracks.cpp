// Song: the track list: adding, inserting, replacing, removing and finding tracks.
#include <cmath>

#include "draw/FontManager.h"
#include "music/instruments/InstrumentDB.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Inserts directly after `after`: at the front when it is not in the list, at the end when
// it is null.
void insertAfter(TList<Track*>& tracks, Track* track, Track* after)
{
    if (after == nullptr) {
        tracks.Add(track);
        return;
    }
    // A track that is not listed has index -1, which becomes 0, the front; one at index 2 puts the
    // new track at 3.
    tracks.AddItem(track, tracks.IndexOf(after) + 1);
}

const Instrument* defaultInstrument()
{
    const InstrumentDB* library = InstrumentDB::Engine();
    // Without an instrument library the new track is constructed with a null instrument.
    return library != nullptr ? library->GetDefaultInstrument() : nullptr;
}

} // namespace

Track* Song::GetTrack(int32 index) const
{
    if (index < 0 || index >= tracks.Count())
        return nullptr;
    return tracks.ItemAt(index);
}

Track* Song::FindTrackById(int32 id) const
{
    // The search starts at the front, so of several tracks sharing an id the first is returned.
    const int32 index = tracks.FindFrom([id](Track* track) { return track->GetId() == id; }, 0);
    return index >= 0 ? tracks.ItemAt(index) : nullptr;
}

Track* Song::AddTrack(const Instrument* instrument, bool sharedInstrument)
{
    return InsertTrackAfter(instrument, sharedInstrument, nullptr);
}

Track* Song::InsertTrackAfter(const Instrument* instrument, bool sharedInstrument, Track* after)
{
    // The lock covers both the drawing of the id and the change to the list, so two threads
    // holding it in turn cannot give out the same id.
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    Track* track;
    if (instrument == nullptr) {
        // The sharedInstrument argument has no effect here: the default instrument is passed as
        // not shared.
        track = new Track(Track::kKindInstrument, nextTrackId++, defaultInstrument(), this, false);
        track->SetName("{preset}");
    } else {
        track = new Track(Track::kKindInstrument, nextTrackId++, instrument, this, sharedInstrument);
    }
    insertAfter(tracks, track, after);
    return track;
}

Track* Song::AddAudioTrack()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    Instrument audio;
    audio.kind = kAudioInstrumentKind;
    auto* track = new Track(Track::kKindInstrument, nextTrackId++, &audio, this, false);
    track->SetName("Audio");
    // The track is constructed as an instrument track and becomes an audio track only here, before
    // it joins the list.
    track->SetKind(Track::kKindAudio);
    tracks.Add(track);
    return track;
}

Track* Song::AddRhythmTrack()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    Instrument rhythm;
    rhythm.kind = kRhythmInstrumentKind;
    auto* track = new Track(Track::kKindRhythm, nextTrackId++, &rhythm, this, false);
    track->SetName("Rhythm");
    track->SetKind(Track::kKindRhythm);
    // The scaled height is cut to a whole number, so 2.6 becomes 2.
    track->height = int32(std::floor(UIScale(1.3f)));
    tracks.Add(track);
    return track;
}

Track* Song::AddFolderTrack()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    // Only folders are compared, so an instrument track called "Folder 1" does not use up that
    // name.
    auto nameTaken = [this](const PString& candidate) {
        return tracks.FindFrom(
                   [&candidate](Track* track) {
                       return track->GetKind() == Track::kKindFolder
                           && track->GetChannelName()->EqualsString(candidate);
                   },
                   0)
            >= 0;
    };
    PString folderName("Folder 1");
    // The lowest free number is taken: with "Folder 1" and "Folder 3" present the new one is
    // "Folder 2".
    for (int32 number = 2; nameTaken(folderName); ++number)
        folderName = PString::Format("Folder %d", number);
    auto* track = new Track(Track::kKindFolder, nextTrackId++, nullptr, this, false);
    track->SetName(folderName.String());
    tracks.Add(track);
    return track;
}

void Song::adoptTrack(Track* track)
{
    // Id 0 stands for a track without an id, as the copies read from a record have; any other id
    // is kept, even if a listed track already uses it.
    if (track->GetId() == 0)
        track->SetId(nextTrackId++);
    track->SetSong(this);
}

void Song::AppendTrack(Track* track)
{
    InsertTrack(track, nullptr);
}

void Song::InsertTrack(Track* track, Track* after)
{
    PMutexLocker locker(lock);
    // Nothing is reported when the track is not added, and it then still belongs to the caller.
    // The copy and paste functions look for it in the list afterwards and delete it if it is
    // missing.
    if (!locker.IsLocked() || track == nullptr)
        return;
    adoptTrack(track);
    insertAfter(tracks, track, after);
}

void Song::ReplaceTrack(Track* old, Track* replacement)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked() || replacement == nullptr)
        return;
    adoptTrack(replacement);
    const int32 index = tracks.IndexOf(old);
    // When the old track is not in the list, the replacement goes to the end instead of being
    // dropped.
    if (index < 0)
        tracks.Add(replacement);
    else
        tracks.ReplaceItem(index, replacement);
}

Track* Song::DetachTrack(int32 id)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    const int32 index = tracks.FindFrom([id](Track* track) { return track->GetId() == id; }, 0);
    if (index < 0)
        return nullptr;
    // The notes it forwarded leave the other tracks with it.
    tracks.ItemAt(index)->RemoveForwardedPhrases();
    // The track is handed over undeleted, and the caller has to delete it or put it in a song.
    return tracks.RemoveItemAt(index);
}

void Song::DeleteTrack(int32 id)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    // DetachTrack takes the same lock again, so the lock has to allow nesting on one thread. Once
    // detached, the track is no longer among those visited below, but it must stay alive until the
    // end because its ghosts copy their phrases from it.
    Track* track = DetachTrack(id);
    if (track == nullptr)
        return;
    // Its ghost tracks, and the ghosts of its phrases on other tracks, would go on following
    // what is gone: they keep what they played as phrases of their own.
    for (Track* other : tracks) {
        if (other->ghostOf == track)
            DetachGhostTrack(other);
    }
    // This has to come before the deletion, as it walks the phrases the track still holds.
    for (const PhraseInstance* phrase : track->phrases)
        ReleaseGhosts(phrase, track);
    delete track;
}

void Song::DeleteAllTracks()
{
    for (Track* track : tracks)
        delete track;
    // The list is emptied last, so that it does not keep pointers to deleted tracks.
    tracks.MakeEmpty();
}

void Song::RenumberDuplicateTrackIds()
{
    for (int32 i = 1; i < tracks.Count(); ++i) {
        Track* track = tracks.ItemAt(i);
        const int32 id = track->GetId();
        // The search always succeeds, at the latest with the track itself, so an index below i
        // means an earlier track has the id. Ids 3, 5, 3 with nextTrackId at 9 become 3, 5, 9: the
        // first holder keeps its id.
        const int32 first = tracks.FindFrom([id](Track* other) { return other->GetId() == id; }, 0);
        if (first < i)
            track->SetId(nextTrackId++);
    }
}

Track* Song::FindReferenceTrack(const Track* except) const
{
    // A rhythm track is preferred wherever it stands; failing that, the first track that is
    // neither audio nor a folder serves, and null is returned if there is none.
    int32 index = tracks.FindFrom(
        [except](Track* track) { return track != except && track->GetKind() == Track::kKindRhythm; }, 0);
    if (index < 0) {
        index = tracks.FindFrom(
            [except](Track* track) {
                return track != except && track->GetKind() != Track::kKindAudio
                    && track->GetKind() != Track::kKindFolder;
            },
            0);
    }
    return index >= 0 ? tracks.ItemAt(index) : nullptr;
}

int32 Song::CountTracksWithoutMetronome() const
{
    return tracks.CountIf([](Track* track) { return !track->IsMetronome(); });
}

int32 Song::FindFreeChannel(int32 instrumentKind, const Track* asking) const
{
    constexpr int32 kLastChannel = 15;
    if (instrumentKind != Instrument::kKindMIDI && instrumentKind != Instrument::kKindSoundfont)
        return kLastChannel;
    bool taken[kLastChannel + 1] = {};
    for (Track* track : tracks) {
        const int32 used = track->GetChannel();
        // Channels are counted separately for each instrument kind, so a MIDI and a soundfont
        // track can both have channel 0. The asking track's own channel counts as free.
        if (track != asking && track->GetInstrument()->kind == instrumentKind && used >= 0 && used <= kLastChannel)
            taken[used] = true;
    }
    // Channel 15 is left out of the search because it is the fallback: with 0, 1 and 3 taken the
    // result is 2, and with 0 to 14 taken it is 15, whether or not another track uses it.
    for (int32 candidate = 0; candidate < kLastChannel; ++candidate) {
        if (!taken[candidate])
            return candidate;
    }
    return kLastChannel;
}
