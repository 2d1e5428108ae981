// NoteList: the chunk 'NLst' and the text dump. Little-endian, no size field, no padding: the
// tag, the version, the length, the note count, then per note pos, len, note, velo, id and
// flags, and from version 2 on semi and octave (24 bytes a note in version 1, 32 in 2).
#include "music/notes/NoteList.h"
#include "music/notes/RecordHeader.h"

namespace {

int32 storedNoteBytes(int32 version)
{
    return version == 1 ? 24 : 32;
}

} // namespace

void NoteList::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag).AddInt32(kChunkVersion).AddInt32(length).AddInt32(notes.Count());
    for (const Note& note : notes) {
        buffer.AddInt32(note.pos).AddInt32(note.len).AddInt32(note.note).AddFloat(note.velo);
        buffer.AddInt32(note.id).AddInt32(note.flags).AddInt32(note.semi).AddInt32(note.octave);
    }
}

status_t NoteList::Read(PBuffer& buffer)
{
    const int32 version = ReadRecordVersion(buffer, kChunkTag, 1, kChunkVersion);
    if (version < 0)
        return P_ERROR;
    int32 storedLength = 0;
    int32 count = 0;
    buffer.ReadInt32(storedLength).ReadInt32(count);
    // A count the bytes left cannot hold is no note list.
    if (count > buffer.Remaining() / storedNoteBytes(version))
        return P_ERROR;
    length = storedLength;
    notes.SetCount(0);
    for (int32 i = 0; i < count; ++i) {
        Note note;
        buffer.ReadInt32(note.pos).ReadInt32(note.len).ReadInt32(note.note).ReadFloat(note.velo);
        buffer.ReadInt32(note.id).ReadInt32(note.flags);
        if (version >= 2)
            buffer.ReadInt32(note.semi).ReadInt32(note.octave);
        notes.Add(note);
    }
    return P_OK;
}

PString NoteList::Dump() const
{
    PString text = PString::Format("NoteList(%p):  length=0x%X (%.3f)  notecount=%d\n", static_cast<const void*>(this),
        uint32(length), double(float(length) * 0.00390625f), notes.Count());
    for (const Note& note : notes) {
        text.AppendString(PString::Format(
            "  pos=0x%X (%.3f)  len=0x%X (%.3f)  note=%d  velo=%.3f  octave=%d  semi=%d  id=%d  flags=%d\n",
            uint32(note.pos), double(note.pos) / 256.0, uint32(note.len), double(note.len) / 256.0, note.note,
            double(note.velo), note.octave, note.semi, note.id, note.flags));
    }
    return text;
}
