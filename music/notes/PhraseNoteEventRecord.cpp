// PhraseNoteEvent: the 'PhNo' block. Little-endian: tag, version 1, then 18 values of 32 bits
// (start, offset, length, note index, flags, level, expr, octave, steps, semitones, source and
// rendered note, articulation set and group, both articulations' id and bytes), a 16-bit curve
// flag and, when it is 1, the curve set's 'MCCs' record. The byte fields are stored
// sign-extended (a level of 255 as -1).
#include "core/PBuffer.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/PhraseNoteEvent.h"

namespace {

constexpr uint32 kBlockTag = 'PhNo';
constexpr int32 kBlockVersion = 1;

int32 readValue(PBuffer& buffer)
{
    int32 value = 0;
    buffer.ReadInt32(value);
    return value;
}

} // namespace

void PhraseNoteEvent::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kBlockTag));
    buffer.AddInt32(kBlockVersion);
    buffer.AddInt32(start);
    buffer.AddInt32(offset);
    buffer.AddInt32(length);
    buffer.AddInt32(note_index);
    buffer.AddInt32(int32(flags));
    buffer.AddInt32(int8(level));
    buffer.AddFloat(expr);
    buffer.AddInt32(oct);
    buffer.AddInt32(steps);
    buffer.AddInt32(semi);
    buffer.AddInt32(note_source);
    buffer.AddInt32(note_rendered);
    buffer.AddInt32(controller_set);
    buffer.AddInt32(articulation_group);
    buffer.AddInt32(articulation_id);
    buffer.AddInt32(articulation_bytes);
    buffer.AddInt32(articulation2_id);
    buffer.AddInt32(articulation2_bytes);
    const bool withCurves = curves && !curves->IsEmpty();
    buffer.AddInt16(withCurves ? 1 : 0);
    if (withCurves)
        curves->Write(buffer);
}

status_t PhraseNoteEvent::Read(PBuffer& buffer)
{
    uint32 tag = 0;
    int32 version = 0;
    buffer.ReadUInt32(tag).ReadInt32(version);
    if (tag != kBlockTag || version != kBlockVersion)
        return P_ERROR;
    start = readValue(buffer);
    offset = readValue(buffer);
    length = readValue(buffer);
    note_index = int8(readValue(buffer));
    flags = uint32(readValue(buffer));
    level = uint8(readValue(buffer));
    buffer.ReadFloat(expr);
    oct = int8(readValue(buffer));
    steps = int8(readValue(buffer));
    semi = int8(readValue(buffer));
    note_source = int16(readValue(buffer));
    note_rendered = int16(readValue(buffer));
    controller_set = readValue(buffer);
    articulation_group = readValue(buffer);
    articulation_id = readValue(buffer);
    articulation_bytes = readValue(buffer);
    articulation2_id = readValue(buffer);
    articulation2_bytes = readValue(buffer);
    int16 curveFlag = 0;
    buffer.ReadInt16(curveFlag);
    curves.reset();
    if ((curveFlag & 1) != 0) {
        curves = std::make_unique<MIDICCCurveSet>();
        // A set that does not read keeps what it read; the block itself still counts as read.
        curves->Read(buffer);
    }
    return P_OK;
}
