// ChordProgression: the chunk 'cprg'. Little-endian: the chunk length (from the length field
// to the padded end), the tag, version 1, the name with its zero, the chord count, one 'chrd'
// chunk per chord, then zero bytes up to a multiple of 4. The chunk itself starts at a
// multiple of 4 (the bytes skipped before it are zeros too).
#include "core/PBuffer.h"
#include "music/progressions/ChordProgression.h"

namespace {

constexpr int32 kAlignment = 4;

int32 alignedUp(int32 position)
{
    return int32((int64(position) + kAlignment - 1) / kAlignment * kAlignment);
}

void padWithZeros(PBuffer& buffer)
{
    while (buffer.Position() % kAlignment != 0)
        buffer.AddUInt8(0);
}

void writeInt32At(PBuffer& buffer, int32 offset, int32 value)
{
    const int32 end = buffer.Position();
    buffer.SetPosition(offset);
    buffer.AddInt32(value);
    buffer.SetPosition(end);
}

} // namespace

status_t ChordProgression::WriteChunk(PBuffer* buffer) const
{
    if (buffer == nullptr)
        return P_ERROR;
    padWithZeros(*buffer);
    const int32 start = buffer->Position();
    buffer->AddInt32(8);
    buffer->AddUInt32(kChunkTag);
    buffer->AddInt32(kChunkVersion);
    buffer->AddString(fName);
    buffer->AddInt32(fChords.Count());
    for (const BasicChord* chord : fChords)
        chord->WriteChunk(*buffer);
    padWithZeros(*buffer);
    writeInt32At(*buffer, start, buffer->Position() - start);
    return P_OK;
}

status_t ChordProgression::ReadChunk(PBuffer* buffer)
{
    if (buffer == nullptr || buffer->Data() == nullptr || buffer->Size() <= 0 || buffer->Position() < 0)
        return P_ERROR;
    buffer->SetPosition(alignedUp(buffer->Position()));
    if (buffer->Position() >= buffer->Size())
        return P_ERROR;
    if (buffer->Remaining() < 8)
        return P_ERROR;
    int32 length = 0;
    uint32 tag = 0;
    buffer->ReadInt32(length).ReadUInt32(tag);
    if (tag != kChunkTag || buffer->Remaining() == 0)
        return P_ERROR;
    int32 version = 0;
    buffer->ReadInt32(version);
    if (version != kChunkVersion)
        return P_ERROR;
    buffer->ReadPString(fName);
    fChords.MakeEmpty();
    if (buffer->Remaining() > 0) {
        int32 count = 0;
        buffer->ReadInt32(count);
        if (count > kMaxStoredChords)
            return P_ERROR;
        for (int32 i = 0; i < count; ++i) {
            // Read into an empty chord and kept as it is: a chord read back holds harmony 0.
            auto* chord = new BasicChord();
            if (chord->ReadChunk(*buffer) != P_OK) {
                // The rest of the chunk cannot be found without this chord's end.
                delete chord;
                return P_ERROR;
            }
            fChords.Add(chord);
        }
    }
    buffer->SetPosition(alignedUp(buffer->Position()));
    return P_OK;
}
