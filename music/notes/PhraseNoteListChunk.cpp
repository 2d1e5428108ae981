// PhraseNoteList: the 'nlst' chunk, with the reader of the earlier untagged event records, and
// the debug dump.
#include "core/PBuffer.h"
#include "music/notes/PhraseNoteEventArray.h"
#include "music/notes/PhraseNoteList.h"

namespace {

constexpr uint32 kEventTag = 'PhNo';
// Eighteen 32-bit fields and two bytes that follow them.
constexpr int32 kEarlierRecordSize = 74;
// The fewest bytes an event takes: a 'PhNo' tag and a version that is refused.
constexpr int32 kSmallestEvent = 8;

int32 readValue(PBuffer& buffer)
{
    int32 value = 0;
    buffer.ReadInt32(value);
    return value;
}

// A record of the earlier layout, whose first field (the start) is read already. Fields past
// the end of the buffer read as 0.
PhraseNoteEvent readEarlierRecord(PBuffer& buffer, int32 start)
{
    PhraseNoteEvent event;
    event.start = start;
    event.offset = readValue(buffer);
    event.length = readValue(buffer);
    event.note_index = int8(readValue(buffer));
    event.flags = uint32(readValue(buffer));
    event.level = uint8(readValue(buffer));
    event.controller_set = readValue(buffer);
    event.articulation_group = readValue(buffer);
    event.articulation_id = readValue(buffer);
    event.articulation_bytes = readValue(buffer);
    buffer.ReadFloat(event.expr);
    event.note_source = int16(readValue(buffer));
    event.note_rendered = int16(readValue(buffer));
    event.oct = int8(readValue(buffer));
    event.articulation2_id = readValue(buffer);
    event.articulation2_bytes = readValue(buffer);
    event.steps = int8(readValue(buffer));
    event.semi = int8(readValue(buffer));
    if (buffer.Remaining() > 0) {
        uint16 skipped = 0;
        buffer.ReadUInt16(skipped);
    }
    return event;
}

} // namespace

status_t PhraseNoteList::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kChunkTag));
    buffer.AddUInt8(kChunkVersion);
    buffer.AddInt32(len);
    buffer.AddInt32(events.Count());
    for (const PhraseNoteEvent& event : events)
        event.Write(buffer);
    buffer.AddInt16(0);
    return P_OK;
}

status_t PhraseNoteList::Read(PBuffer& buffer)
{
    if (buffer.Remaining() == 0)
        return P_ERROR;
    uint32 tag = 0;
    buffer.ReadUInt32(tag);
    if (tag != kChunkTag || buffer.Remaining() == 0)
        return P_ERROR;
    uint8 version = 0;
    buffer.ReadUInt8(version);
    if (version != kChunkVersion)
        return P_ERROR;

    events.FreeStorage();
    int32 count = 0;
    len = readValue(buffer);
    buffer.ReadInt32(count);
    // The count is only a claim: room is taken for what the bytes left can hold.
    const int32 room = buffer.Remaining() / kSmallestEvent + 1;
    events.Reserve(count < room ? count : room);
    bool allTagged = true;
    for (int32 i = 0; i < count && buffer.Remaining() > 0; ++i) {
        const int32 blockStart = buffer.Position();
        const int32 first = readValue(buffer);
        if (uint32(first) == kEventTag) {
            buffer.SetPosition(blockStart);
            PhraseNoteEvent event;
            event.InitEmpty(0, 0);
            // A block of another version still takes its place in the list.
            event.Read(buffer);
            events.Add(std::move(event));
        } else {
            allTagged = false;
            events.Add(readEarlierRecord(buffer, first));
        }
    }
    if (allTagged && buffer.Remaining() > 0) {
        int16 endMark = 0;
        buffer.ReadInt16(endMark);
    }
    return P_OK;
}

PString PhraseNoteList::Dump() const
{
    PString text = PString::Format("PhraseNoteList(%p) : len=0x%X, %d events:\n", static_cast<const void*>(this),
        uint32(len), events.Count());
    if (events.Count() > 0 && len == 0)
        text.Append("!!! LENGTH IS 0 !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    DumpEvents(events, text);
    return text;
}
