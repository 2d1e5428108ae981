// Tag bytes written out by hand for the reader and writer tests: headers and frames of
// ID3v2.3 (plain frame sizes) and ID3v2.4 (synchsafe frame sizes).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Types.h"

namespace tag_bytes {

inline std::string Synchsafe(uint32 value)
{
    return {char((value >> 21) & 0x7F), char((value >> 14) & 0x7F), char((value >> 7) & 0x7F), char(value & 0x7F)};
}

inline std::string BigEndian(uint32 value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string Header(uint8 major, uint8 flags, uint32 size)
{
    return std::string("ID3") + char(major) + '\0' + char(flags) + Synchsafe(size);
}

// A frame with the size field as given.
inline std::string FrameWithSize(const char* id, const std::string& sizeField, const std::string& data,
    uint8 status = 0, uint8 format = 0)
{
    return std::string(id, 4) + sizeField + char(status) + char(format) + data;
}

inline std::string Frame3(const char* id, const std::string& data, uint8 status = 0, uint8 format = 0)
{
    return FrameWithSize(id, BigEndian(uint32(data.size())), data, status, format);
}

inline std::string Frame4(const char* id, const std::string& data, uint8 status = 0, uint8 format = 0)
{
    return FrameWithSize(id, Synchsafe(uint32(data.size())), data, status, format);
}

// A whole tag: header, body, padding; its size counts body and padding.
inline std::string Tag(uint8 major, uint8 flags, const std::string& body, size_t padding = 0)
{
    return Header(major, flags, uint32(body.size() + padding)) + body + std::string(padding, '\0');
}

// Bytes standing for an MP3 file's audio, and a file of them behind an ID3v2.3 tag holding
// the title "Old" and 100 bytes of padding.
inline const std::string kAudio = "\xFF\xFB\x90\x64" + std::string(500, '\x37') + "END";

inline std::string TaggedFile()
{
    return Tag(3, 0, Frame3("TIT2", std::string("\0Old", 4)), 100) + kAudio;
}

// The hidden entries of a folder: what a tag write may have left beside its file.
inline std::vector<std::string> HiddenEntries(const std::string& folder)
{
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("."))
            hidden.push_back(entry.path().filename().string());
    }
    return hidden;
}

inline const uint8* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8*>(text.data());
}

} // namespace tag_bytes
