// The 'MIDf' record of a MIDIFileImport and its 'MIDt' track records, as the folder cache
// keeps a MIDI file's content. A track whose notes all fit stores them in 7 bytes each (a
// 16-bit start, a 24-bit length, note and velocity; the status is always 0x90), else in 15
// (a 64-bit start, a 32-bit length, status, note and velocity). The record comes back from
// disk, so its counts are checked against the bytes left before anything is allocated, and
// a note no MIDI file can hold fails the read.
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

} // namespace

int64 MIDIImportTrack::RecordSize() const
{
    constexpr int64 kFixedSize = 4 + 4 + 1 + 1 + 1 + 1 + 4;
    return kFixedSize + int64(std::strlen(name.String())) + 1 + int64(notes.Count()) * (FitsCompact() ? kCompactNoteSize : kFullNoteSize);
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
    return out.at;
}

void MIDIImportTrack::Write(PBuffer& out) const
{
    appendRecord(out, RecordSize(), [this](uint8* bytes) { WriteInto(bytes); });
}

status_t MIDIImportTrack::Read(PBuffer& in)
{
    if (uint32(readInt32(in)) != kRecordTag || readInt32(in) != kRecordVersion)
        return P_ERROR;
    channel = readUInt8(in);
    program = readUInt8(in);
    multiplePrograms = readUInt8(in) != 0;
    in.ReadString(name);
    const bool compact = readUInt8(in) != 0;
    const int32 count = readInt32(in);
    const int64 noteSize = compact ? kCompactNoteSize : kFullNoteSize;
    if (channel > 15 || count < 0 || int64(count) * noteSize > in.Remaining())
        return P_ERROR;
    // The notes are decoded straight from the buffer's bytes, which hold them all (checked
    // above), in the byte order of the buffer's own reads.
    notes.SetCount(0);
    notes.Reserve(count);
    notes.SetCount(count);
    if (notes.Count() != count)
        return P_ERROR;
    const uint8* at = in.Data() + in.Position();
    const auto take = [&at](auto& value) {
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
    };
    for (int32 i = 0; i < count; ++i) {
        MIDIImportNote& note = notes[i];
        if (compact) {
            uint16 tick = 0;
            take(tick);
            note.tick = tick;
            note.length = int32(uint32(at[0]) | uint32(at[1]) << 8 | uint32(at[2]) << 16);
            at += 3;
            note.status = 0x90;
        } else {
            take(note.tick);
            take(note.length);
            take(note.status);
        }
        take(note.note);
        take(note.velocity);
        if (note.status != 0x90 || note.note > 127 || note.velocity > 127) {
            notes.SetCount(i);
            in.SetPosition(int32(at - in.Data()));
            return P_ERROR;
        }
    }
    in.SetPosition(int32(at - in.Data()));
    return P_OK;
}

int64 MIDIFileImport::CacheSize() const
{
    int64 size = kHeaderSize;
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
    out.put(tracks.Count());
    for (const MIDIImportTrack* track : tracks)
        out.at = track->WriteInto(out.at);
    return out.at;
}

void MIDIFileImport::WriteCache(PBuffer& out) const
{
    appendRecord(out, CacheSize(), [this](uint8* bytes) { WriteCacheInto(bytes); });
}

status_t MIDIFileImport::ReadCache(PBuffer& in)
{
    if (uint32(readInt32(in)) != kRecordTag || readInt32(in) != kRecordVersion)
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
    if (in.Remaining() == 0)
        return P_OK;
    const int32 count = readInt32(in);
    if (count < 0 || int64(count) * MIDIImportTrack::kSmallestRecordSize > in.Remaining())
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        auto* track = new MIDIImportTrack;
        if (track->Read(in) != P_OK) {
            delete track;
            return P_ERROR;
        }
        tracks.Add(track);
    }
    return P_OK;
}
