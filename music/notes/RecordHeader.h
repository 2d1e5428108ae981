// The head of the engine's records inside other data ('NLst', 'RhyO', 'MelO', 'Melo'): a
// 32-bit tag and a 32-bit version, with no length field.
#pragma once

#include "core/PBuffer.h"
#include "core/Types.h"

// Reads the tag and the version at the buffer's position: the version when the tag is the
// expected one and the version lies in [lowest, highest], else -1 (after a wrong tag the
// version is not read).
inline int32 ReadRecordVersion(PBuffer& buffer, uint32 tag, int32 lowest, int32 highest)
{
    uint32 storedTag = 0;
    buffer.ReadUInt32(storedTag);
    if (storedTag != tag)
        return -1;
    int32 version = 0;
    buffer.ReadInt32(version);
    return version >= lowest && version <= highest ? version : -1;
}
