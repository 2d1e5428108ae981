// Padding a soundfont's sample chunk: the RIFF form, the "sdta" list and its "smpl" chunk
// grow by the padding; every sample header keeps its offsets into the chunk.
#include "tests/app/LargeSoundfont.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t readSize(const std::vector<char>& data, size_t at)
{
    uint32_t size = 0;
    for (int i = 3; i >= 0; i--)
        size = (size << 8) | uint8_t(data[at + size_t(i)]);
    return size;
}

void writeSize(std::vector<char>& data, size_t at, uint32_t size)
{
    for (int i = 0; i < 4; i++)
        data[at + size_t(i)] = char((size >> (8 * i)) & 0xFF);
}

bool tagAt(const std::vector<char>& data, size_t at, const char* tag)
{
    return at + 4 <= data.size() && std::memcmp(data.data() + at, tag, 4) == 0;
}

} // namespace

bool WriteLargeSoundfont(const std::string& source, const std::string& target, size_t bytes)
{
    std::ifstream in(source, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || !tagAt(data, 0, "RIFF") || !tagAt(data, 8, "sfbk"))
        return false;
    // The "sdta" list holds the "smpl" chunk first.
    size_t list = 12;
    while (list + 12 <= data.size() && !(tagAt(data, list, "LIST") && tagAt(data, list + 8, "sdta"))) {
        const uint32_t size = readSize(data, list + 4);
        list += 8 + size + (size & 1);
    }
    const size_t chunk = list + 12;
    if (chunk + 8 > data.size() || !tagAt(data, chunk, "smpl"))
        return false;
    const uint32_t samples = readSize(data, chunk + 4);
    const size_t end = chunk + 8 + samples;
    if (end > data.size() || (samples & 1) != 0)
        return false;
    // Whole 16-bit samples of silence.
    const size_t padding = bytes > data.size() ? (bytes - data.size() + 1) & ~size_t(1) : 0;
    writeSize(data, 4, readSize(data, 4) + uint32_t(padding));
    writeSize(data, list + 4, readSize(data, list + 4) + uint32_t(padding));
    writeSize(data, chunk + 4, samples + uint32_t(padding));
    data.insert(data.begin() + std::ptrdiff_t(end), padding, '\0');
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    return bool(out);
}
