// MIDIFileImport: loading a file through the MIDI file reader, and the actions its hooks
// take: which record an event joins, note pairing, program changes and messages.
#include "music/song/midi/MIDIFileImport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/PFile.h"
#include "core/Saturate.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/song/midi/MIDIImportHooks.h"

std::atomic<bool> MIDIFileImport::chordsFromMarkers{true};

MIDIFileImport::MIDIFileImport(const char* path)
{
    Load(path);
}

MIDIFileImport::~MIDIFileImport() = default;

void MIDIFileImport::Clear()
{
    tracks.MakeEmpty();
    fCurrentRecord = nullptr;
    markers.FreeStorage();
    fPendingChanges.clear();
    fOrphanChanges.clear();
    tempoChanges.FreeStorage();
    signatureChanges.FreeStorage();
    keySignatures.FreeStorage();
    tempo = 120.0f;
    numerator = 4;
    denominator = 4;
    length = 0;
    messages.SetTo(nullptr);
    fMessagesFull = false;
}

status_t MIDIFileImport::Load(const char* path)
{
    if (path == nullptr) {
        Clear();
        return P_OK;
    }
    // The size is asked first, so that a huge file is never read.
    PFile file(path, PFile::kModeRead);
    if (!file.IsFile())
        return P_ERROR;
    const int64 size = file.Size();
    if (size <= 0 || size > kMaxFileSize)
        return P_ERROR;
    // Read whole and parsed where it lies; the bytes need no clearing before the read fills them.
    std::unique_ptr<uint8[]> content(new (std::nothrow) uint8[size_t(size)]);
    if (content == nullptr || file.Read(content.get(), size) != size)
        return P_ERROR;
    return LoadFromMemory(content.get(), size);
}

status_t MIDIFileImport::LoadFromMemory(const uint8* bytes, int64 size)
{
    if (bytes == nullptr || size <= 0 || size > kMaxFileSize)
        return P_ERROR;
    ReadMIDIImport(*this, bytes, size);
    endChunk();
    placeOrphanChanges();
    orderChanges();
    return P_OK;
}

namespace {

// Each chunk's metas come in time order: a stable sort keeps those of one tick in file order.
template <typename Change>
void sortByTick(TArray<Change>& changes)
{
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.tick < b.tick; });
}

constexpr int32 kDefaultMicrosecondsPerQuarter = 500000;

} // namespace

void MIDIFileImport::orderChanges()
{
    sortByTick(tempoChanges);
    sortByTick(signatureChanges);
    sortByTick(keySignatures);
    if (!tempoChanges.IsEmpty())
        tempo = float(60000000.0 / double(tempoChanges[tempoChanges.Count() - 1].microsecondsPerQuarter));
    if (!signatureChanges.IsEmpty()) {
        numerator = signatureChanges[signatureChanges.Count() - 1].numerator;
        denominator = signatureChanges[signatureChanges.Count() - 1].denominator;
    }
}

double MIDIFileImport::SecondsAt(int64 tick) const
{
    if (division <= 0)
        return 0;
    double microseconds = 0;
    int64 from = 0;
    int32 inForce = kDefaultMicrosecondsPerQuarter;
    for (const MIDIImportTempo& change : tempoChanges) {
        if (change.tick >= tick)
            break;
        if (change.tick > from) {
            microseconds += double(change.tick - from) * inForce;
            from = change.tick;
        }
        inForce = change.microsecondsPerQuarter;
    }
    if (tick > from)
        microseconds += double(tick - from) * inForce;
    return microseconds / (double(division) * 1e6);
}

bool MIDIFileImport::IsValid() const
{
    return tempo > 0 && division > 0;
}

bool MIDIFileImport::nameIsCurrent(const MIDIImportTrack& track) const
{
    return track.name.EqualsString(currentTrackName) || track.name.EqualsString(currentInstrumentName);
}

// In a format 0 file every event of a channel joins that channel's first record; in the
// others a record is also keyed by the track chunk's names. The first event of a chunk
// always looks for the names, so each unnamed chunk starts records of its own.
int32 MIDIFileImport::findTrack(int32 channel) const
{
    const int32 count = tracks.Count();
    const bool insideChunk = currentTrack >= 0 && count > 0;
    if (insideChunk && currentTrack < count && tracks.ItemAt(currentTrack)->channel == channel)
        return currentTrack;
    for (int32 i = 0; i < count; ++i) {
        const MIDIImportTrack& track = *tracks.ItemAt(i);
        if (track.channel != channel)
            continue;
        if ((insideChunk && format == 0) || nameIsCurrent(track))
            return i;
    }
    return -1;
}

void MIDIImportTrack::AddOpenNote(int64 tick, uint8 note, uint8 velocity)
{
    const uint8 pitch = note & 0x7F;
    if (fOpenCount == 0)
        fOpenNotes.clear();
    const int32 entry = int32(fOpenNotes.size());
    fOpenNotes.push_back(OpenNote{notes.Count(), -1});
    ++fOpenCount;
    if (fLastOpen[pitch] >= 0)
        fOpenNotes[fLastOpen[pitch]].next = entry;
    else
        fFirstOpen[pitch] = entry;
    fLastOpen[pitch] = entry;
    notes.Add(MIDIImportNote{tick, 0, 0x90, pitch, velocity});
}

bool MIDIImportTrack::CloseOldestNote(uint8 note, int64 tick, int32 minimumLength)
{
    const uint8 pitch = note & 0x7F;
    const int32 entry = fFirstOpen[pitch];
    if (entry < 0)
        return false;
    const OpenNote& open = fOpenNotes[entry];
    MIDIImportNote& closed = notes[open.note];
    fFirstOpen[pitch] = open.next;
    if (open.next < 0)
        fLastOpen[pitch] = -1;
    --fOpenCount;
    const int32 length = SaturateToInt32(tick - closed.tick);
    closed.length = length > minimumLength ? length : minimumLength;
    return true;
}

MIDIImportTrack* MIDIFileImport::selectTrack(int32 channel)
{
    int32 index = findTrack(channel);
    if (index < 0) {
        auto* track = new MIDIImportTrack;
        track->channel = uint8(channel);
        // The chunk's first record gets room for as many notes as the rest of the chunk can
        // hold (a note-on and its note-off under running status take six bytes), so that its
        // notes are not moved again and again as they come; room no note takes is never
        // touched. A chunk's other records share its notes and grow as they need.
        if (chunkTracks.empty() && fChunkBytesLeft > 0)
            track->notes.Reserve(fChunkBytesLeft / kSmallestNoteBytes);
        if (!currentTrackName.IsEmpty())
            track->name = currentTrackName;
        else if (!currentInstrumentName.IsEmpty())
            track->name = currentInstrumentName;
        tracks.Add(track);
        index = tracks.Count() - 1;
    }
    currentTrack = index;
    fCurrentRecord = tracks.ItemAt(index);
    if (std::find(chunkTracks.begin(), chunkTracks.end(), index) == chunkTracks.end())
        chunkTracks.push_back(index);
    if (!fPendingChanges.empty())
        takePendingChanges(channel, fCurrentRecord);
    return fCurrentRecord;
}

// Most events of a chunk go on to the record the one before went to.
inline MIDIImportTrack* MIDIFileImport::trackFor(int32 channel)
{
    if (currentTrack >= 0 && fCurrentRecord != nullptr && fCurrentRecord->channel == channel)
        return fCurrentRecord;
    return selectTrack(channel);
}

MIDIImportTrack* MIDIFileImport::GetTrackForChannel(int32 channel)
{
    return trackFor(channel);
}

void MIDIFileImport::NoteOn(int32 channel, int32 note, int32 velocity)
{
    if (note < 0 || note > 127)
        return;
    if (velocity <= 0) {
        NoteOff(channel, note);
        return;
    }
    // A velocity byte above 127 is a status byte taken for data in a damaged file.
    trackFor(channel)->AddOpenNote(fEventTick, uint8(note), uint8(velocity > 127 ? 127 : velocity));
}

void MIDIFileImport::NoteOff(int32 channel, int32 note)
{
    if (note < 0 || note > 127)
        return;
    // One 256th of a quarter, in file ticks: the shortest note the engine shows.
    const int32 minimumLength = int32((int64(division) + 255) / 256);
    MIDIImportTrack* track = trackFor(channel);
    if (track->CloseOldestNote(uint8(note), fEventTick, minimumLength))
        return;
    // A name met between a note-on and its note-off sends the note-off to another record of
    // the channel; it still ends the note its chunk left open there, which would otherwise
    // last no time at all.
    for (int32 index : chunkTracks) {
        MIDIImportTrack* other = tracks.ItemAt(index);
        if (other != track && other->channel == channel && other->CloseOldestNote(uint8(note), fEventTick, minimumLength))
            return;
    }
}

void MIDIFileImport::ProgramChange(int32 channel, int32 program)
{
    if (program < 0 || program > 127)
        return;
    MIDIImportTrack* track = trackFor(channel);
    if (track->program >= 0x80) {
        track->program = uint8(program);
        return;
    }
    if (track->program == program)
        return;
    track->multiplePrograms = true;
    if (!track->programWarned) {
        AddMessage(PString::Format("Multiple program changes in channel #%d!\n", channel).String());
        track->programWarned = true;
    }
}

bool MIDIFileImport::IsKeptController(int32 controller)
{
    switch (controller) {
    case 1:  // modulation
    case 7:  // volume
    case 10: // pan
    case 11: // expression
    case 64: // sustain
    case 66: // sostenuto
    case 67: // soft pedal
    case 91: // reverb send
    case 93: // chorus send
        return true;
    default:
        return false;
    }
}

void MIDIFileImport::ControllerChange(int32 channel, int32 controller, int32 value)
{
    if (!IsKeptController(controller) || value < 0)
        return;
    addControllerChange(channel, MIDIImportController{fEventTick, uint8(controller), uint16(std::min(value, 127))});
}

void MIDIFileImport::PitchBend(int32 channel, int32 low, int32 high)
{
    if (low < 0 || high < 0)
        return;
    const int32 value = std::min(high, 127) << 7 | std::min(low, 127);
    addControllerChange(channel, MIDIImportController{fEventTick, kMIDIImportPitchBend, uint16(value)});
}

// A change neither selects nor makes a record: a chunk of controllers alone on a channel no
// note uses adds no empty track, and the records stay those the notes make.
void MIDIFileImport::addControllerChange(int32 channel, const MIDIImportController& change)
{
    MIDIImportTrack* record = nullptr;
    if (currentTrack >= 0 && fCurrentRecord != nullptr && fCurrentRecord->channel == channel) {
        record = fCurrentRecord;
    } else {
        const int32 index = findTrack(channel);
        record = index >= 0 ? tracks.ItemAt(index) : nullptr;
    }
    if (record != nullptr)
        record->controllers.Add(change);
    else
        fPendingChanges.push_back(PendingChange{uint8(channel), change});
}

void MIDIFileImport::takePendingChanges(int32 channel, MIDIImportTrack* record)
{
    size_t kept = 0;
    for (const PendingChange& pending : fPendingChanges) {
        if (pending.channel == channel)
            record->controllers.Add(pending.change);
        else
            fPendingChanges[kept++] = pending;
    }
    fPendingChanges.resize(kept);
}

void MIDIFileImport::endChunk()
{
    fOrphanChanges.insert(fOrphanChanges.end(), fPendingChanges.begin(), fPendingChanges.end());
    fPendingChanges.clear();
}

void MIDIFileImport::placeOrphanChanges()
{
    for (const PendingChange& orphan : fOrphanChanges) {
        for (MIDIImportTrack* record : tracks) {
            if (record->channel == orphan.channel) {
                record->controllers.Add(orphan.change);
                break;
            }
        }
    }
    fOrphanChanges.clear();
}

void MIDIFileImport::AddMessage(const char* text)
{
    if (fMessagesFull || text == nullptr)
        return;
    if (int64(messages.Length()) + int64(std::strlen(text)) > kMaxMessagesLength) {
        messages.Append("Further messages were dropped.\n");
        fMessagesFull = true;
        return;
    }
    messages.Append(text);
}
