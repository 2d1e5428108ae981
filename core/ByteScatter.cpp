// Scattering two values over a byte array at random.
#include "core/ByteScatter.h"

#include "core/RandomNumbers.h"

namespace {

// A place from one draw: the state's unit double, or 15 bits of the process-wide
// generator.
int32 drawPlace(int32 size, rnd_context* rnd)
{
    const double x = rnd != nullptr ? RandomDouble(rnd) : double(RandomUInt32() & 0x7FFF) / 32768.0;
    if (x < 0)
        return 0;
    if (x > 0.999)
        return size - 1;
    return int32(double(size) * x);
}

void fill(TArray<uint8>& bytes, uint8 value)
{
    for (uint8& byte : bytes)
        byte = value;
}

// Turns count bytes holding from into to, at drawn places.
void scatter(TArray<uint8>& bytes, int32 count, uint8 from, uint8 to, rnd_context* rnd)
{
    const int32 size = bytes.Count();
    const int64 patience = int64(size) * 64;
    int64 idleDraws = 0;
    int32 turned = 0;
    while (turned < count && idleDraws < patience) {
        uint8& byte = bytes[drawPlace(size, rnd)];
        if (byte == from) {
            byte = to;
            ++turned;
            idleDraws = 0;
        } else {
            ++idleDraws;
        }
    }
    for (int32 i = 0; i < size && turned < count; ++i) {
        if (bytes[i] == from) {
            bytes[i] = to;
            ++turned;
        }
    }
}

} // namespace

void ScatterValues(TArray<uint8>& bytes, int32 n, uint8 a, uint8 b, rnd_context* rnd)
{
    const int32 size = bytes.Count();
    if (n == 0) {
        fill(bytes, b);
    } else if (n == size) {
        fill(bytes, a);
    } else if (n < size / 2) {
        fill(bytes, b);
        scatter(bytes, n, b, a, rnd);
    } else {
        fill(bytes, a);
        scatter(bytes, size - n, a, b, rnd);
    }
}
