// RoutingRule: the 'ROUT' record.
#include "music/song/track/RoutingRule.h"

#include "core/PBuffer.h"

// Stores a routing rule as a tagged, versioned record and reads it back; both methods must keep
// the same field order. The target is stored by id only, never as a pointer.
void RoutingRule::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kRecordTag);
    buffer.AddUInt8(kRecordVersion);
    buffer.AddUInt8(kind);
    buffer.AddUInt8(bypassed ? 1 : 0);
    buffer.AddInt32(value1);
    buffer.AddInt32(value2);
    buffer.AddFloat(factor);
    buffer.AddInt32(targetTrackId);
    random.Archive(buffer);
    buffer.AddUInt16(0);
}

status_t RoutingRule::Read(PBuffer& buffer)
{
    uint32 tag = 0;
    buffer.ReadUInt32(tag);
    if (tag != kRecordTag || buffer.Remaining() == 0)
        return P_ERROR;
    uint8 version = 0;
    buffer.ReadUInt8(version);
    if (version != 1 && version != 2)
        return P_ERROR;
    buffer.ReadUInt8(kind);
    uint8 bypassByte = 0;
    // Version 1 has no such byte: reading one would shift the later fields, and the default 0
    // leaves the rule active.
    if (version == 2)
        buffer.ReadUInt8(bypassByte);
    bypassed = bypassByte != 0;
    buffer.ReadInt32(value1).ReadInt32(value2).ReadFloat(factor).ReadInt32(targetTrackId);
    random.Unarchive(buffer);
    uint16 endMark = 0;
    buffer.ReadUInt16(endMark);
    // The target is found again from its id.
    targetTrack = nullptr;
    return P_OK;
}
