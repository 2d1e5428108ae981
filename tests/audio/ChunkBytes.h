// Test helper: builds RIFF and IFF files byte by byte, so hostile and edge-case fixtures read
// as their structure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes LE16(uint32_t value);
Bytes LE32(uint32_t value);
Bytes BE16(uint32_t value);
Bytes BE32(uint32_t value);
Bytes Text(const std::string& text);
Bytes Join(const std::vector<Bytes>& parts);
Bytes Filled(size_t count, uint8_t value);

// id, size, data and a pad byte for odd data; the size field may be forged.
Bytes Chunk(const char* id, const Bytes& data, bool bigEndian, int64_t forgedSize = -1);
// id, size, type and the contents; the size counts the type unless forged.
Bytes Container(const char* id, const char* type, const Bytes& contents, bool bigEndian, int64_t forgedSize = -1);

Bytes WavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& extra = {});
// A RIFF WAVE file with the given chunks.
Bytes Wav(const std::vector<Bytes>& chunks, int64_t forgedSize = -1);

// COMM data: 18 bytes, or with a compression type and name for AIFF-C.
Bytes AiffCommon(uint16_t channels, uint32_t frames, uint16_t bits, const Bytes& rate, const char* compression = nullptr);
// 80-bit 44100.
Bytes Rate44100();
Bytes Aiff(const char* type, const std::vector<Bytes>& chunks);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
