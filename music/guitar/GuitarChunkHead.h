// The head the guitar chunks share: tag, version, and the count of the entries that follow.
#pragma once

#include "core/PBuffer.h"
#include "music/guitar/GuitarTuning.h"

// -1 at the end of the buffer, for another tag, nothing after the tag, another version, or more
// than twelve entries (they would not fit the twelve slots); the position has then moved past
// what was read. A count cut off reads as 0.
inline status_t ReadGuitarChunkHead(PBuffer& buffer, uint32 tag, uint8 version, uint8& count)
{
    if (buffer.Remaining() == 0)
        return P_ERROR;
    uint32 readTag = 0;
    buffer.ReadUInt32(readTag);
    if (readTag != tag || buffer.Remaining() == 0)
        return P_ERROR;
    uint8 readVersion = 0;
    buffer.ReadUInt8(readVersion);
    if (readVersion != version)
        return P_ERROR;
    count = 0;
    buffer.ReadUInt8(count);
    return count > kGuitarMaxStrings ? P_ERROR : P_OK;
}
