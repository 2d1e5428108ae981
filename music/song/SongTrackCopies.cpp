// Song: whole tracks copied through their records: duplicates, ghost tracks that mirror
// another track's phrases (and their release), the one-track clipboard, and plug-in
// instruments assigned again after a copy.
#include "core/PBuffer.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// The record a track writes, in a buffer holding exactly its bytes, read from the start.
void writeExactRecord(Track* track, PBuffer& out)
{
    PBuffer written;
    track->WriteRecord(written);
    out.Reserve(0, 0);
    out.SetPosition(0);
    out.AddData(written.Data(), written.Position());
    out.SetPosition(0);
}

// A new track read from the record at the buffer's position; null, the half-built track
// discarded, when the record does not read. The track knows the song while it reads: its
// phrases are placed against the song's tree.
Track* trackFromRecord(PBuffer& record, Song* song)
{
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, song, false);
    if (track->ReadRecord(record) != 0) {
        delete track;
        return nullptr;
    }
    track->SetId(0);
    return track;
}

// A new track read back from the source's record; null when it does not read.
Track* copyThroughRecord(Track* source, Song* song)
{
    PBuffer record;
    writeExactRecord(source, record);
    return trackFromRecord(record, song);
}

// The ghost mirrors the source's phrases from now on; both render again from scratch, so
// that the source keeps the notes its ghosts copy.
void followSource(Track* ghost, Track* source)
{
    ghost->ghostOf = source;
    ghost->ghostOfId = source->GetId();
    ghost->SetNeedsSort(true, true);
    source->InvalidateRange(0, Song::kWholeSong, true);
    ghost->InvalidateRange(0, Song::kWholeSong, true);
}

} // namespace

Track* Song::insertCopiedTrack(Track* copy, Track* after, bool clearChannel)
{
    DeselectAllTracks();
    InsertTrack(copy, after);
    if (!tracks.HasItem(copy)) {
        delete copy;
        return nullptr;
    }
    copy->SetMidiThru(true);
    if (clearChannel) {
        // The copy asks the song for a channel of its own.
        Instrument preset = *copy->GetInstrument();
        copy->needsChannel = true;
        copy->SetInstrument(&preset, -1);
    }
    ReloadTrackPlugin(copy);
    return copy;
}

Track* Song::DuplicateTrack(Track* source, bool clearChannel)
{
    Track* copy = source != nullptr ? copyThroughRecord(source, this) : nullptr;
    if (copy == nullptr)
        return nullptr;
    // A ghost's record names its source by id only: the copy of a ghost follows the same
    // source now, as a pasted copy of it does, rather than stand empty until a later paste or
    // load links it.
    if (source->ghostOf != nullptr)
        followSource(copy, source->ghostOf);
    return insertCopiedTrack(copy, source, clearChannel);
}

Track* Song::CreateGhostTrack(Track* source, bool clearChannel)
{
    Track* ghost = source != nullptr ? copyThroughRecord(source, this) : nullptr;
    if (ghost == nullptr)
        return nullptr;
    // The ghost keeps the source's sound and settings but plays the source's phrases.
    ghost->RemovePhrasesInRange(0, kWholeSong, true);
    ghost->DisableControllers();
    followSource(ghost, source);
    return insertCopiedTrack(ghost, source, clearChannel);
}

void Song::DetachGhostTrack(Track* ghost)
{
    if (ghost == nullptr || ghost->ghostOf == nullptr)
        return;
    ghost->RemovePhrasesInRange(0, kWholeSong, false);
    ghost->CopyPhrasesFrom(ghost->ghostOf);
    ghost->ghostOf = nullptr;
    ghost->ghostOfId = -1;
    ghost->InvalidateAll(true);
}

void Song::CopyTrack(Track* track)
{
    if (track == nullptr)
        return;
    writeExactRecord(track, trackClipboard);
}

void Song::CutTrack(Track* track)
{
    if (track == nullptr)
        return;
    CopyTrack(track);
    DeleteTrack(track->GetId());
}

Track* Song::PasteTrack(Track* after)
{
    if (trackClipboard.Size() == 0)
        return nullptr;
    trackClipboard.SetPosition(0);
    Track* copy = trackFromRecord(trackClipboard, this);
    if (copy == nullptr)
        return nullptr;
    DeselectAllTracks();
    InsertTrack(copy, after);
    if (!tracks.HasItem(copy)) {
        delete copy;
        return nullptr;
    }
    copy->SetMidiThru(true);
    ResolveTrackReferences();
    ReloadTrackPlugin(copy);
    return copy;
}

void Song::ReloadTrackPlugin(Track* track)
{
    if (track == nullptr)
        return;
    const Instrument* instrument = track->GetInstrument();
    const bool pluginWithoutData = instrument->kind == Instrument::kKindVSTi && instrument->GetPluginData() == nullptr;
    const bool vst3WithoutData = instrument->kind == Instrument::kKindVST3 && instrument->GetVST3Data() == nullptr;
    if (!pluginWithoutData && !vst3WithoutData)
        return;
    // Plug-ins are carried as data only: the instrument is assigned again as it was written.
    Instrument copy = *instrument;
    track->SetInstrument(&copy, -1);
}
