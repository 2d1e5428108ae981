// The 'mctr' chunk in which older track data kept its controller curves; read only.
#include <algorithm>

#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"

namespace {

constexpr uint32 kLegacyTag = 'mctr';
constexpr uint8 kLegacyVersion = 1;
// Bytes of one stored point: a float value and an int32 position.
constexpr int32 kPointBytes = 8;

int32 replacementController(int32 status)
{
    switch (status) {
    case 0xD0: return 131;
    case 0xE0: return 128;
    case 0xA0: return 132;
    default: return 1;
    }
}

} // namespace

status_t MIDICCCurve::ReadControllerChunk(PBuffer& buffer)
{
    int32 tag = 0;
    uint8 version = 0;
    buffer.ReadInt32(tag).ReadUInt8(version);
    if (uint32(tag) != kLegacyTag || version != kLegacyVersion)
        return P_ERROR;
    int32 number = 0;
    int32 status = 0;
    int32 reserved = 0;
    int32 storedFlags = 0;
    int32 valueCount = 0;
    int32 pointCount = 0;
    buffer.ReadInt32(number).ReadInt32(status).ReadInt32(reserved).ReadInt32(storedFlags);
    buffer.ReadInt32(valueCount).ReadInt32(pointCount);
    if (number < 0 || number > 127)
        number = replacementController(status);
    controller = int8(uint8(number));
    density = kDensityIndividual;
    flags |= uint8(storedFlags & 0x3);
    storedParameter = valueCount;
    const float scale = status == 0xE0 ? 1.0f / 16383.0f : 1.0f / 127.0f;
    // A damaged count reads no further than the points there are.
    const int32 readable = pointCount > 0 ? std::min(pointCount, buffer.Remaining() / kPointBytes) : 0;
    for (int32 i = 0; i < readable; i++) {
        float value = 0.0f;
        int32 position = 0;
        buffer.ReadFloat(value).ReadInt32(position);
        SetValueAt(position, value * scale, false, nullptr, nullptr, 0);
    }
    int16 hasExtra = 0;
    buffer.ReadInt16(hasExtra);
    fixedValue = 1.0f;
    if ((hasExtra & 1) != 0) {
        float extra = 0.0f;
        buffer.ReadFloat(extra);
        fixedValue = extra * scale;
    }
    return P_OK;
}
