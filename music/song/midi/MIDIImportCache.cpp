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

} // namespace

bool MIDIImportTrack::FitsCompact() const
{
    for (const MIDIImportNote& note : notes) {
        if (!fitsCompact(note))
            return false;
    }
    return true;
}

void MIDIImportTrack::Write(PBuffer& out) const
{
    const bool compact = FitsCompact();
    out.AddInt32(int32(kRecordTag));
    out.AddInt32(kRecordVersion);
    out.AddUInt8(channel);
    out.AddUInt8(program);
    out.AddUInt8(multiplePrograms ? 1 : 0);
    out.AddString(name);
    out.AddUInt8(compact ? 1 : 0);
    out.AddInt32(notes.Count());
    // The notes go out in blocks, each field in the byte order the buffer's own appends use.
    constexpr int32 kNotesPerBlock = 1024;
    uint8 block[kNotesPerBlock * kFullNoteSize];
    uint8* at = block;
    const auto put = [&at](auto value) {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    };
    int32 inBlock = 0;
    for (const MIDIImportNote& note : notes) {
        if (compact) {
            const uint32 length = uint32(note.length);
            put(uint16(note.tick));
            put(uint8(length));
            put(uint8(length >> 8));
            put(uint8(length >> 16));
        } else {
            put(int64(note.tick));
            put(int32(note.length));
            put(uint8(note.status));
        }
        put(uint8(note.note));
        put(uint8(note.velocity));
        if (++inBlock == kNotesPerBlock) {
            out.AddData(block, int32(at - block));
            at = block;
            inBlock = 0;
        }
    }
    out.AddData(block, int32(at - block));
}

int64 MIDIImportTrack::RecordSize() const
{
    constexpr int64 kFixedSize = 4 + 4 + 1 + 1 + 1 + 1 + 4;
    return kFixedSize + int64(std::strlen(name.String())) + 1 + int64(notes.Count()) * (FitsCompact() ? kCompactNoteSize : kFullNoteSize);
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
    notes.SetCount(0);
    notes.Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        MIDIImportNote note;
        if (compact) {
            uint16 tick = 0;
            in.ReadUInt16(tick);
            note.tick = tick;
            const uint32 low = readUInt8(in);
            const uint32 middle = readUInt8(in);
            const uint32 high = readUInt8(in);
            note.length = int32(low | middle << 8 | high << 16);
        } else {
            in.ReadInt64(note.tick);
            note.length = readInt32(in);
            note.status = readUInt8(in);
        }
        note.note = readUInt8(in);
        note.velocity = readUInt8(in);
        if (note.status != 0x90 || note.note > 127 || note.velocity > 127)
            return P_ERROR;
        notes.Add(note);
    }
    return P_OK;
}

void MIDIFileImport::WriteCache(PBuffer& out) const
{
    // Room for the whole record at once: the buffer would otherwise grow (and copy what it
    // holds) every few thousand notes.
    int64 size = out.Position() + kHeaderSize;
    for (const MIDIImportTrack* track : tracks)
        size += track->RecordSize();
    if (size <= INT32_MAX - PBuffer::kGrowthStep)
        out.Reserve(int32(size), PBuffer::kGrowthStep);
    out.AddInt32(int32(kRecordTag));
    out.AddInt32(kRecordVersion);
    out.AddFloat(tempo);
    out.AddUInt8(numerator);
    out.AddUInt8(denominator);
    out.AddUInt8(format);
    out.AddUInt8(trackCount);
    out.AddInt32(division);
    out.AddInt32(length);
    out.AddInt32(firstQuarter);
    out.AddInt32(endQuarter);
    out.AddInt32(tracks.Count());
    for (const MIDIImportTrack* track : tracks)
        track->Write(out);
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
