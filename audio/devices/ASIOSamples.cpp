// The sample-type conversions of the ASIO buffer switch.
#include "audio/devices/ASIOSamples.h"

#include <cstring>

#include "audio/devices/ASIODriver.h"

// Converts between driver sample formats and floats with a nominal range of -1 to 1. Four
// little-endian types are converted in both directions; any other type is read as silence. On
// output, other types are filled with zeros using the width from ASIOSampleBytes, and a width of 0
// leaves the buffer alone.
int32 ASIOSampleBytes(int32 sampleType)
{
    switch (sampleType) {
    case ASIOSTInt16LSB:
    case ASIOSTInt16MSB:
        return 2;
    case ASIOSTInt24LSB:
    case ASIOSTInt24MSB:
        return 3;
    case ASIOSTInt32LSB:
    case ASIOSTFloat32LSB:
    case ASIOSTInt32MSB:
    case ASIOSTFloat32MSB:
    case ASIOSTInt32MSB16:
    case ASIOSTInt32MSB18:
    case ASIOSTInt32MSB20:
    case ASIOSTInt32MSB24:
    case ASIOSTInt32LSB16:
    case ASIOSTInt32LSB18:
    case ASIOSTInt32LSB20:
    case ASIOSTInt32LSB24:
        return 4;
    case ASIOSTFloat64MSB:
    case ASIOSTFloat64LSB:
        return 8;
    default:
        return 0;
    }
}

void ASIOInputToFloat(int32 sampleType, const void* input, float* output, int32 frames)
{
    const auto* bytes = static_cast<const uint8*>(input);
    switch (sampleType) {
    case ASIOSTInt16LSB:
        for (int32 i = 0; i < frames; ++i) {
            // Assembled as unsigned and then reinterpreted: bytes 00 80 give 0x8000, which is
            // -32768 and becomes -1.0.
            const int16 sample = int16(uint16(bytes[2 * i] | bytes[2 * i + 1] << 8));
            output[i] = float(sample) * (1.0f / 32768.0f);
        }
        break;
    case ASIOSTInt24LSB:
        for (int32 i = 0; i < frames; ++i) {
            const uint8* b = bytes + 3 * i;
            // Placing the 24 bits at the top brings the sign along and allows the 32-bit scale: FF
            // FF FF becomes -256, or -1/8388608.
            const int32 sample = int32(uint32(b[0]) << 8 | uint32(b[1]) << 16 | uint32(b[2]) << 24);
            output[i] = float(double(sample) * (1.0 / 2147483648.0));
        }
        break;
    case ASIOSTInt32LSB:
        for (int32 i = 0; i < frames; ++i) {
            int32 sample;
            std::memcpy(&sample, bytes + 4 * i, 4);
            output[i] = float(double(sample) * (1.0 / 2147483648.0));
        }
        break;
    case ASIOSTFloat32LSB:
        std::memcpy(output, input, size_t(frames) * sizeof(float));
        break;
    default:
        std::memset(output, 0, size_t(frames) * sizeof(float));
        break;
    }
}

// Does not clip, so samples must already lie within -1 to 1. The integer casts truncate towards
// zero.
void ASIOFloatToOutput(int32 sampleType, const float* input, void* output, int32 frames)
{
    auto* bytes = static_cast<uint8*>(output);
    switch (sampleType) {
    case ASIOSTInt16LSB:
        for (int32 i = 0; i < frames; ++i) {
            // 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16383.
            const auto sample = int16(double(input[i]) * 32767.49999);
            std::memcpy(bytes + 2 * i, &sample, 2);
        }
        break;
    case ASIOSTInt24LSB:
        for (int32 i = 0; i < frames; ++i) {
            const auto sample = int32(double(input[i]) * 8388607.0);
            // Lowest byte first: 1.0 becomes 0x7FFFFF, stored as FF FF 7F.
            bytes[3 * i] = uint8(sample);
            bytes[3 * i + 1] = uint8(sample >> 8);
            bytes[3 * i + 2] = uint8(sample >> 16);
        }
        break;
    case ASIOSTInt32LSB:
        for (int32 i = 0; i < frames; ++i) {
            // The product needs double: as a float the scale would round to 2147483648, and 1.0
            // would overflow int32.
            const auto sample = int32(double(input[i]) * 2147483647.49999);
            std::memcpy(bytes + 4 * i, &sample, 4);
        }
        break;
    case ASIOSTFloat32LSB:
        std::memcpy(output, input, size_t(frames) * sizeof(float));
        break;
    default:
        if (const int32 width = ASIOSampleBytes(sampleType); width > 0)
            std::memset(output, 0, size_t(frames) * size_t(width));
        break;
    }
}
