// The 'MIDf' record of a MIDIFileImport and its 'MIDt' track records, as the folder cache
// keeps a MIDI file's content. A track whose notes all fit stores them in 7 bytes each (a
// 16-bit start, a 24-bit length, note and velocity; the status is always 0x90), else in 15
// (a 64-bit start, a 32-bit length, status, note and velocity); its controller changes, the
// same way, in 5 bytes (a 16-bit tick, the controller and a 16-bit value) or 11 (a 64-bit
// tick). The record comes back from disk, so its counts are checked against the bytes left
// before anything is allocated, and a note, change or list no import makes fails the read.
// Records of the first version, without the tempo and signature lists and the controller
// changes, still read.
#include <cstring>

#include "core/PBuffer.h"
#include "music/song/midi/MIDIFileImport.h"

namespace {

// A compact note starts from tick 0 to 65,535 and is shorter than 2^24 ticks.
bool fitsCompact(const MIDIImportNote& note)
{
    return note.tick >= 0 && note.tick < 65536 && (uint32(note.length) & 0xFF000000u) == 0;
}

int32 readInt32(PBuffer& in)
{
    int32 value = 0;
    in.ReadInt32(value);
    return value;
}

uint8 readUInt8(PBuffer& in)
{
    uint8 value = 0;
    in.ReadUInt8(value);
    return value;
}

// The count of a list whose entries take size bytes; -1 when the bytes left cannot hold it.
int32 readListCount(PBuffer& in, int64 size)
{
    const int32 count = readInt32(in);
    return count < 0 || int64(count) * size > in.Remaining() ? -1 : count;
}

// Appends size bytes that write lays out in place; nothing when the buffer cannot hold them.
template <typename Write>
void appendRecord(PBuffer& out, int64 size, const Write& write)
{
    const int32 position = out.Position();
    if (position < 0 || size > INT32_MAX - PBuffer::kGrowthStep - position)
        return;
    if (out.Reserve(position + int32(size), PBuffer::kGrowthStep) != P_OK || out.Size() < position + size)
        return;
    write(out.Data() + position);
    out.SetPosition(position + int32(size));
}

} // namespace

bool MIDIImportTrack::FitsCompact() const
{
    for (const MIDIImportNote& note : notes) {
        if (!fitsCompact(note))
            return false;
    }
    return true;
}

bool MIDIImportTrack::ControllersFitCompact() const
{
    for (const MIDIImportController& change : controllers) {
        if (change.tick < 0 || change.tick >= 65536)
            return false;
    }
    return true;
}

namespace {

// Appends values at a write position, in the byte order of the buffer's own appends.
struct RecordWriter {
    uint8* at;

    template <typename T>
    void put(T value)
    {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    }
    void putText(const char* text)
    {
        const size_t size = std::strlen(text) + 1;
        std::memcpy(at, text, size);
        at += size;
    }
};

// Takes values from a read position, in the byte order of the buffer's own reads.
struct RecordReader {
    const uint8* at;

    template <typename T>
    void take(T& value)
    {
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
    }
};

// Reads the count of a list stored in itemSize bytes per item and makes room for that many:
// -1 when the bytes left cannot hold the list or memory runs out.
template <typename Item>
int32 readStoredList(TArray<Item>& items, PBuffer& in, int64 itemSize)
{
    const int32 count = readListCount(in, itemSize);
    if (count < 0)
        return -1;
    items.SetCount(0);
    items.Reserve(count);
    items.SetCount(count);
    return items.Count() == count ? count : -1;
}

} // namespace

int64 MIDIImportTrack::RecordSize() const
{
    constexpr int64 kFixedSize = 4 + 4 + 1 + 1 + 1 + 1 + 4 + 1 + 4;
    const int64 noteSize = FitsCompact() ? kCompactNoteSize : kFullNoteSize;
    const int64 controllerSize = ControllersFitCompact() ? kCompactControllerSize : kFullControllerSize;
    return kFixedSize + int64(std::strlen(name.String())) + 1 + int64(notes.Count()) * noteSize
        + int64(controllers.Count()) * controllerSize;
}

uint8* MIDIImportTrack::WriteInto(uint8* bytes) const
{
    const bool compact = FitsCompact();
    RecordWriter out{bytes};
    out.put(int32(kRecordTag));
    out.put(kRecordVersion);
    out.put(channel);
    out.put(program);
    out.put(uint8(multiplePrograms ? 1 : 0));
    out.putText(name.String());
    out.put(uint8(compact ? 1 : 0));
    out.put(notes.Count());
    for (const MIDIImportNote& note : notes) {
        if (compact) {
            const uint32 length = uint32(note.length);
            out.put(uint16(note.tick));
            out.put(uint8(length));
            out.put(uint8(length >> 8));
            out.put(uint8(length >> 16));
        } else {
            out.put(int64(note.tick));
            out.put(int32(note.length));
            out.put(uint8(note.status));
        }
        out.put(uint8(note.note));
        out.put(uint8(note.velocity));
    }
    const bool compactChanges = ControllersFitCompact();
    out.put(uint8(compactChanges ? 1 : 0));
    out.put(controllers.Count());
    for (const MIDIImportController& change : controllers) {
        if (compactChanges)
            out.put(uint16(change.tick));
        else
            out.put(int64(change.tick));
        out.put(change.controller);
        out.put(change.value);
    }
    return out.at;
}

void MIDIImportTrack::Write(PBuffer& out) const
{
    appendRecord(out, RecordSize(), [this](uint8* bytes) { WriteInto(bytes); });
}

status_t MIDIImportTrack::Read(PBuffer& in, int32 version)
{
    if (uint32(readInt32(in)) != kRecordTag || readInt32(in) != version
        || (version != kRecordVersion && version != kFirstRecordVersion))
        return P_ERROR;
    channel = readUInt8(in);
    program = readUInt8(in);
    multiplePrograms = readUInt8(in) != 0;
    in.ReadString(name);
    const bool compact = readUInt8(in) != 0;
    const int32 count = readStoredList(notes, in, compact ? kCompactNoteSize : kFullNoteSize);
    if (channel > 15 || count < 0)
        return P_ERROR;
    // The notes are decoded straight from the buffer's bytes, which hold them all.
    RecordReader record{in.Data() + in.Position()};
    for (int32 i = 0; i < count; ++i) {
        MIDIImportNote& note = notes[i];
        if (compact) {
            uint16 tick = 0;
            record.take(tick);
            note.tick = tick;
            const uint8* length = record.at;
            note.length = int32(uint32(length[0]) | uint32(length[1]) << 8 | uint32(length[2]) << 16);
            record.at += 3;
            note.status = 0x90;
        } else {
            record.take(note.tick);
            record.take(note.length);
            record.take(note.status);
        }
        record.take(note.note);
        record.take(note.velocity);
        if (note.status != 0x90 || note.note > 127 || note.velocity > 127) {
            notes.SetCount(i);
            in.SetPosition(int32(record.at - in.Data()));
            return P_ERROR;
        }
    }
    in.SetPosition(int32(record.at - in.Data()));
    controllers.SetCount(0);
    return version == kFirstRecordVersion ? P_OK : readControllers(in);
}

status_t MIDIImportTrack::readControllers(PBuffer& in)
{
    const bool compact = readUInt8(in) != 0;
    const int32 count = readStoredList(controllers, in, compact ? kCompactControllerSize : kFullControllerSize);
    if (count < 0)
        return P_ERROR;
    RecordReader record{in.Data() + in.Position()};
    for (int32 i = 0; i < count; ++i) {
        MIDIImportController& change = controllers[i];
        if (compact) {
            uint16 tick = 0;
            record.take(tick);
            change.tick = tick;
        } else {
            record.take(change.tick);
        }
        record.take(change.controller);
        record.take(change.value);
        const bool bend = change.controller == kMIDIImportPitchBend;
        if ((!bend && !MIDIFileImport::IsKeptController(change.controller)) || change.value > (bend ? 16383 : 127)) {
            controllers.SetCount(i);
            in.SetPosition(int32(record.at - in.Data()));
            return P_ERROR;
        }
    }
    in.SetPosition(int32(record.at - in.Data()));
    return P_OK;
}

int64 MIDIFileImport::CacheSize() const
{
    int64 size = kHeaderSize + 4 + int64(tempoChanges.Count()) * kTempoChangeSize + 4
        + int64(signatureChanges.Count()) * kSignatureChangeSize + 4;
    for (const MIDIImportTrack* track : tracks)
        size += track->RecordSize();
    return size;
}

uint8* MIDIFileImport::WriteCacheInto(uint8* bytes) const
{
    RecordWriter out{bytes};
    out.put(int32(kRecordTag));
    out.put(kRecordVersion);
    out.put(tempo);
    out.put(numerator);
    out.put(denominator);
    out.put(format);
    out.put(trackCount);
    out.put(division);
    out.put(length);
    out.put(firstQuarter);
    out.put(endQuarter);
    out.put(tempoChanges.Count());
    for (const MIDIImportTempo& change : tempoChanges) {
        out.put(int64(change.tick));
        out.put(change.microsecondsPerQuarter);
    }
    out.put(signatureChanges.Count());
    for (const MIDIImportSignature& change : signatureChanges) {
        out.put(int64(change.tick));
        out.put(change.numerator);
        out.put(change.denominator);
    }
    out.put(tracks.Count());
    for (const MIDIImportTrack* track : tracks)
        out.at = track->WriteInto(out.at);
    return out.at;
}

void MIDIFileImport::WriteCache(PBuffer& out) const
{
    appendRecord(out, CacheSize(), [this](uint8* bytes) { WriteCacheInto(bytes); });
}

// The import keeps the changes in time order with positive tempos: a list out of order is
// no record it wrote.
status_t MIDIFileImport::readChanges(PBuffer& in)
{
    const int32 tempos = readListCount(in, kTempoChangeSize);
    if (tempos < 0)
        return P_ERROR;
    tempoChanges.Reserve(tempos);
    for (int32 i = 0; i < tempos; ++i) {
        MIDIImportTempo change;
        in.ReadInt64(change.tick);
        in.ReadInt32(change.microsecondsPerQuarter);
        if (change.microsecondsPerQuarter <= 0 || (i > 0 && change.tick < tempoChanges[i - 1].tick))
            return P_ERROR;
        tempoChanges.Add(change);
    }
    const int32 signatures = readListCount(in, kSignatureChangeSize);
    if (signatures < 0)
        return P_ERROR;
    signatureChanges.Reserve(signatures);
    for (int32 i = 0; i < signatures; ++i) {
        MIDIImportSignature change;
        in.ReadInt64(change.tick);
        change.numerator = readUInt8(in);
        change.denominator = readUInt8(in);
        if (i > 0 && change.tick < signatureChanges[i - 1].tick)
            return P_ERROR;
        signatureChanges.Add(change);
    }
    return P_OK;
}

status_t MIDIFileImport::ReadCache(PBuffer& in)
{
    if (uint32(readInt32(in)) != kRecordTag)
        return P_ERROR;
    const int32 version = readInt32(in);
    if (version != kRecordVersion && version != kFirstRecordVersion)
        return P_ERROR;
    in.ReadFloat(tempo);
    numerator = readUInt8(in);
    denominator = readUInt8(in);
    format = readUInt8(in);
    trackCount = readUInt8(in);
    division = readInt32(in);
    length = readInt32(in);
    firstQuarter = readInt32(in);
    endQuarter = readInt32(in);
    tracks.MakeEmpty();
    fCurrentRecord = nullptr;
    tempoChanges.FreeStorage();
    signatureChanges.FreeStorage();
    keySignatures.FreeStorage();
    if (in.Remaining() == 0)
        return P_OK;
    if (version != kFirstRecordVersion && readChanges(in) != P_OK)
        return P_ERROR;
    const int32 count = readListCount(in, MIDIImportTrack::kSmallestRecordSize);
    if (count < 0)
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        auto* track = new MIDIImportTrack;
        if (track->Read(in, version) != P_OK) {
            delete track;
            return P_ERROR;
        }
        tracks.Add(track);
    }
    return P_OK;
}
