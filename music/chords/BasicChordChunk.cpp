// BasicChord: the 'chrd' chunk (bytes "drhc" in the file).
#include <cstring>

#include "core/PBuffer.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Voicing.h"

namespace {

void writeStepString(PBuffer& buffer, const uint8* steps)
{
    const int32 length = GetVoicingStepsLength(steps);
    buffer.AddInt32(length);
    if (length == 1 || steps[0] == 0) {
        // An empty string may hold leftovers after its end byte; only the end byte is stored.
        buffer.AddUInt8(0);
        return;
    }
    buffer.AddData(steps, length);
}

// Clears the string, then copies a stored length of 1 to 64 (only bytes inside the buffer);
// the position moves past the stored length whatever it is.
void readStepString(PBuffer& buffer, uint8* steps)
{
    std::memset(steps, 0, BasicChord::kStepBytes);
    int32 length = 0;
    buffer.ReadInt32(length);
    const int32 start = buffer.Position();
    if (length >= 1 && length <= BasicChord::kStepBytes) {
        const int32 available = buffer.Remaining();
        std::memcpy(steps, buffer.Data() + start, length < available ? length : available);
    }
    const int64 next = int64(start) + length;
    buffer.SetPosition(next < 0 || next > buffer.Size() ? buffer.Size() : int32(next));
}

constexpr int32 kHighestOctave = 10; // the octave of MIDI note 127

bool inRange(int32 value, int32 low, int32 high)
{
    return value >= low && value <= high;
}

// Root and bass are pitch classes or scale degrees, octaves those of MIDI notes (or unset):
// the note arithmetic relies on it.
bool isPlaceable(const BasicChord& chord)
{
    return inRange(chord.root, 0, 11) && inRange(chord.bass, -1, 11) && inRange(chord.octave, -1, kHighestOctave);
}

bool isSavedOctave(int32 octave)
{
    return octave == BasicChord::kNothingSaved || inRange(octave, -1, kHighestOctave);
}

} // namespace

status_t BasicChord::WriteChunk(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag);
    buffer.AddUInt8(kChunkVersion);
    buffer.AddString(name);
    buffer.AddString(shortNames);
    buffer.AddUInt8(kind);
    buffer.AddUInt8(scaleRelative ? 1 : 0);
    buffer.AddInt16(bass);
    buffer.AddInt16(root);
    buffer.AddInt8(rootAlteration);
    buffer.AddInt8(bassAlteration);
    buffer.AddInt32(octave);
    buffer.AddInt32(position);
    buffer.AddInt32(length);
    buffer.AddUInt8(valid ? 1 : 0);
    buffer.AddUInt8(0);
    buffer.AddString(voicingText);
    buffer.AddInt32(noteCount);
    for (int32 i = 0; i < noteCount; ++i)
        buffer.AddInt16(notes[i]);
    writeStepString(buffer, voicingSteps);
    buffer.AddInt32(savedOctave);
    writeStepString(buffer, secondSteps);
    buffer.AddUInt16(0);
    return P_OK;
}

status_t BasicChord::ReadChunk(PBuffer& buffer)
{
    if (buffer.Position() < 0 || buffer.Remaining() < 5)
        return P_ERROR;
    const int32 start = buffer.Position();
    uint32 tag = 0;
    uint8 version = 0;
    buffer.ReadUInt32(tag).ReadUInt8(version);
    if (tag != kChunkTag || version != kChunkVersion) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    // Everything is read into a scratch chord first, so a refused chunk leaves this one as
    // it was.
    BasicChord read;
    read = *this;
    uint8 byte = 0;
    buffer.ReadString(read.name);
    buffer.ReadString(read.shortNames);
    buffer.ReadUInt8(read.kind);
    buffer.ReadUInt8(byte);
    read.scaleRelative = byte != 0;
    buffer.ReadInt16(read.bass).ReadInt16(read.root);
    buffer.ReadInt8(read.rootAlteration).ReadInt8(read.bassAlteration);
    buffer.ReadInt32(read.octave).ReadInt32(read.position).ReadInt32(read.length);
    if (!isPlaceable(read)) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    buffer.ReadUInt8(byte);
    read.valid = byte != 0;
    buffer.ReadUInt8(byte);
    PString storedVoicing;
    buffer.ReadString(storedVoicing);
    int32 count = 0;
    buffer.ReadInt32(count);
    if (count < 0 || count > kMaxNotes) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    read.noteCount = count;
    for (int32 i = 0; i < count; ++i)
        buffer.ReadInt16(read.notes[i]);
    // The text is applied once the notes are known, so its additions fit the chord's size.
    read.SetInversionText(storedVoicing.String());
    readStepString(buffer, read.voicingSteps);
    buffer.ReadInt32(read.savedOctave);
    readStepString(buffer, read.secondSteps);
    uint16 reserved = 0;
    buffer.ReadUInt16(reserved);
    if (!isSavedOctave(read.savedOctave)) {
        buffer.SetPosition(start);
        return P_ERROR;
    }
    *this = read;
    return P_OK;
}
