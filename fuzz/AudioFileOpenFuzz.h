// Shared body of the AIFF and WAV opening fuzz targets: formats, frame reads to the end, text
// chunks and descriptions; and opening a copy for reading and writing and closing it must
// leave the frames as they were.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "FuzzFile.h"
#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"

namespace fuzzopen {

// The read buffer holds 16 frames of up to 64 channels of 32 bits.
inline bool fitsBuffer(const AudioFormat* format)
{
    return format != nullptr && format->channels > 0 && format->channels <= 64 && format->bits > 0 && format->bits <= 32;
}

template <typename File>
std::vector<uint8> readAllFrames(File& file, bool sixteenBit)
{
    std::vector<uint8> frames;
    if (!fitsBuffer(file.GetFormat()))
        return frames;
    uint8 buffer[4096];
    for (int round = 0; round < 64; ++round) {
        std::memset(buffer, 0, sizeof buffer);
        int32 count = 16;
        int32 result;
        if constexpr (std::is_same_v<File, AIFFFile>)
            result = sixteenBit ? file.ReadFrames16(reinterpret_cast<int16*>(buffer), &count) : file.ReadFrames(buffer, &count);
        else
            result = file.ReadFrames(buffer, &count);
        if (result != 0 || count <= 0)
            break;
        frames.insert(frames.end(), buffer, buffer + std::min<int64>(int64(count) * 256, sizeof buffer));
    }
    return frames;
}

template <typename File>
void Exercise(const uint8_t* data, size_t size, bool (*describe)(const char*, char*, size_t))
{
    const std::string path = FuzzInputFile(data, size);
    std::vector<uint8> before;
    {
        File file(path.c_str(), 0);
        if (file.Status() == 0)
            before = readAllFrames(file, false);
        uint32 id = 0;
        for (int32 i = 0; i < 8 && file.TextChunkAt(i, &id) != nullptr; ++i) {
        }
        file.FindChunkData('INAM');
        if constexpr (std::is_same_v<File, AIFFFile>) {
            file.SetReadPosition(0);
            readAllFrames(file, true);
        }
    }
    char text[64];
    describe(path.c_str(), text, sizeof text);

    const std::string copyPath = FuzzInputFile(data, size, ".copy");
    {
        File file(copyPath.c_str(), 2);
    }
    File reopened(copyPath.c_str(), 0);
    if (reopened.Status() == 0 && readAllFrames(reopened, false) != before)
        __builtin_trap();
}

} // namespace fuzzopen
