// MIDICCCurve: the 'Mcrv' record. Little-endian: tag, version 1, controller, density, user byte
// and flags (a byte each), fixed value, stored parameter, point count, 13 bytes a point
// (position, value, tension, shape), a 2-byte end mark. Time offset, point flags, snapshots
// and note ties are not stored.
#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"

namespace {

constexpr int32 kStoredPointSize = 13;

} // namespace

void MIDICCCurve::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kRecordTag));
    buffer.AddInt32(kRecordVersion);
    buffer.AddUInt8(uint8(controller));
    buffer.AddUInt8(density);
    buffer.AddUInt8(userByte);
    buffer.AddUInt8(flags);
    buffer.AddFloat(fixedValue);
    buffer.AddInt32(storedParameter);
    buffer.AddInt32(points.Count());
    for (const MIDICCCurvePoint& point : points) {
        buffer.AddInt32(point.position);
        buffer.AddFloat(point.value);
        buffer.AddFloat(point.tension);
        buffer.AddUInt8(point.shape);
    }
    buffer.AddUInt16(0);
}

status_t MIDICCCurve::Read(PBuffer& buffer)
{
    int32 tag = 0;
    int32 version = 0;
    buffer.ReadInt32(tag).ReadInt32(version);
    if (uint32(tag) != kRecordTag || version != kRecordVersion)
        return P_ERROR;
    int8 readController = 0;
    uint8 readDensity = 0;
    uint8 readUserByte = 0;
    uint8 readFlags = 0;
    float readFixedValue = 0;
    int32 readStoredParameter = 0;
    int32 count = 0;
    buffer.ReadInt8(readController).ReadUInt8(readDensity).ReadUInt8(readUserByte).ReadUInt8(readFlags);
    buffer.ReadFloat(readFixedValue).ReadInt32(readStoredParameter).ReadInt32(count);
    if (count < 0 || count > buffer.Remaining() / kStoredPointSize)
        return P_ERROR;

    controller = readController;
    density = readDensity;
    userByte = readUserByte;
    flags = readFlags;
    fixedValue = readFixedValue;
    storedParameter = readStoredParameter;
    points.SetCount(0);
    points.Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        MIDICCCurvePoint point;
        buffer.ReadInt32(point.position).ReadFloat(point.value).ReadFloat(point.tension).ReadUInt8(point.shape);
        points.Add(point);
    }
    bufferValid = false;
    if (buffer.Remaining() > 0) {
        uint16 endMark = 0;
        buffer.ReadUInt16(endMark);
    }
    return P_OK;
}
