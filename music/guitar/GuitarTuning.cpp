// guitar_tuning: the note and fret helpers, the 'GUIT' chunk and the debug texts.
#include "music/guitar/GuitarTuning.h"

#include "music/guitar/GuitarChunkHead.h"

// Converts between strings, frets and note numbers, and moves a tuning to and from its chunk and
// into text. The lookups go through this bounds check, so a string index outside the slots counts
// as an open note of 0 instead of reading past the array. Write and Read must keep the same field
// order, since the chunk carries no field names. DumpSetup builds on Dump and adds the search
// settings.
uint8 guitar_tuning::OpenNote(int32 string) const
{
    return string >= 0 && string < kGuitarMaxStrings ? openNotes[string] : 0;
}

uint8 guitar_tuning::StringNote(int32 string, int32 fret) const
{
    return uint8(OpenNote(string) + fret);
}

// The limit is exclusive: note 64 on an open 40 is fret 24, which a limit of 24 turns into -1 and
// a limit of 25 lets through.
int8 guitar_tuning::FretForNote(int32 string, int32 note, int8 fretLimit) const
{
    const uint8 open = OpenNote(string);
    if (int8(note) < int8(open))
        return -1;
    const int8 fret = int8(note - open);
    return fret < fretLimit ? fret : -1;
}

int32 guitar_tuning::PositionNote(guitar_position position) const
{
    return OpenNote(position.string) + (position.fret < 0 ? 0 : position.fret);
}

status_t guitar_tuning::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag);
    buffer.AddUInt8(kChunkVersion);
    // Clamped so that the stored count matches the notes that follow and AddData stays inside the
    // array.
    const int32 count = stringCount < 0 ? 0 : (stringCount > kGuitarMaxStrings ? kGuitarMaxStrings : stringCount);
    buffer.AddInt8(int8(count));
    buffer.AddData(openNotes, count);
    buffer.AddInt8(capo).AddInt8(fromFret).AddInt8(toFret).AddInt8(maxStretch).AddInt8(maxFingers);
    buffer.AddInt8(minNotes).AddInt8(minInterval).AddUInt8(extraFlag);
    for (int32 i = 0; i < kReservedBytes; ++i)
        buffer.AddUInt8(0);
    return P_OK;
}

status_t guitar_tuning::Read(PBuffer& buffer)
{
    uint8 count = 0;
    if (ReadGuitarChunkHead(buffer, kChunkTag, kChunkVersion, count) != P_OK)
        return P_ERROR;
    // Filling a copy of this tuning keeps the name and sorting, which the chunk lacks, and leaves
    // slots past the count with their old notes.
    guitar_tuning read = *this;
    read.stringCount = int8(count);
    for (int32 i = 0; i < count; ++i)
        buffer.ReadUInt8(read.openNotes[i]);
    buffer.ReadInt8(read.capo).ReadInt8(read.fromFret).ReadInt8(read.toFret);
    buffer.ReadInt8(read.maxStretch).ReadInt8(read.maxFingers);
    buffer.ReadInt8(read.minNotes).ReadInt8(read.minInterval).ReadUInt8(read.extraFlag);
    // A chunk that ends inside the reserved bytes is still accepted; the position then stops at
    // the end of the buffer.
    const int32 skipped = buffer.Remaining() < kReservedBytes ? buffer.Remaining() : kReservedBytes;
    buffer.SetPosition(buffer.Position() + skipped);
    *this = read;
    return P_OK;
}

PString guitar_tuning::Dump() const
{
    PString text = PString::Format("Tuning: %d strings: ", stringCount);
    for (int32 i = 0; i < stringCount && i < kGuitarMaxStrings; ++i)
        text.AppendString(PString::Format("%d ", openNotes[i]));
    if (capo > 0)
        text.AppendString(PString::Format("  Capo: %d", capo));
    return text;
}

PString guitar_tuning::DumpSetup() const
{
    PString text = PString::Format("Guitar setup: %s\n", Dump().String());
    text.AppendString(PString::Format("From fret: %d\n", fromFret));
    text.AppendString(PString::Format("To fret: %d\n", toFret));
    text.AppendString(PString::Format("Max frets strech: %d\n", maxStretch));
    text.AppendString(PString::Format("Max fingers needed: %d\n", maxFingers));
    text.AppendString(PString::Format("Minimum note count: %d\n", minNotes));
    text.AppendString(PString::Format("Minimum interval: %d\n", minInterval));
    return text;
}
