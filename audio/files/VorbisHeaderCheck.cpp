// Reading the first two packets of an Ogg stream and checking the Vorbis comment header.
#include "audio/files/VorbisHeaderCheck.h"

#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

namespace {

// Comment headers carry cover art; beyond this the file is not worth the risk.
constexpr size_t kMaxCommentPacket = 64 * 1024 * 1024;

// Appends the first packets until `count` are complete, from the pages in file order as the
// decoder reads them (whatever their stream serials say).
bool readPackets(int32 handle, size_t count, std::vector<std::vector<uint8>>& packets)
{
    // Declared outside the page loop because a packet may run on into the next page.
    std::vector<uint8> current;
    while (packets.size() < count) {
        uint8 header[27];
        // The fixed part of an Ogg page header is 27 bytes, the last of them the number of lacing
        // values that follow.
        if (ReadFileData(handle, header, sizeof header) != int64(sizeof header) || std::memcmp(header, "OggS", 4) != 0)
            return false;
        uint8 lacing[255];
        const int32 segments = header[26];
        if (ReadFileData(handle, lacing, segments) != segments)
            return false;
        int64 bodySize = 0;
        for (int32 i = 0; i < segments; ++i)
            bodySize += lacing[i];
        std::vector<uint8> body(static_cast<size_t>(bodySize));
        if (ReadFileData(handle, body.data(), bodySize) != bodySize)
            return false;
        size_t offset = 0;
        for (int32 i = 0; i < segments && packets.size() < count; ++i) {
            current.insert(current.end(), body.begin() + int64(offset), body.begin() + int64(offset + lacing[i]));
            offset += lacing[i];
            // Tested after each segment, so a packet overshoots the limit by at most 255 bytes
            // before it is refused.
            if (current.size() > kMaxCommentPacket)
                return false;
            // A lacing value below 255 ends the packet: 600 bytes are laced 255, 255, 90, and
            // exactly 510 bytes need 255, 255, 0.
            if (lacing[i] < 255) {
                packets.push_back(std::move(current));
                current.clear();
            }
        }
    }
    return true;
}

bool commentHeaderFits(const std::vector<uint8>& packet)
{
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0)
        return true;
    uint64 offset = 7;
    // The sum is made in 64 bits, so a length near 0xFFFFFFFF cannot wrap round and seem to fit.
    auto fits = [&](uint64 bytes) { return offset + bytes <= packet.size(); };
    if (!fits(4))
        return false;
    const uint32 vendorLength = ReadLittleEndian32(packet.data() + offset);
    offset += 4;
    // The extra 4 bytes cover the comment count behind the vendor text, which is read below
    // without a test of its own.
    if (!fits(uint64(vendorLength) + 4))
        return false;
    offset += vendorLength;
    const uint32 comments = ReadLittleEndian32(packet.data() + offset);
    offset += 4;
    // Each comment needs at least its 4-byte length, so with 100 bytes left a count above 25 is
    // refused before the loop starts.
    if (uint64(comments) * 4 > packet.size() - offset)
        return false;
    for (uint32 i = 0; i < comments; ++i) {
        if (!fits(4))
            return false;
        const uint32 length = ReadLittleEndian32(packet.data() + offset);
        offset += 4;
        if (!fits(length))
            return false;
        offset += length;
    }
    return true;
}

} // namespace

bool HasSaneVorbisCommentHeader(const char* path)
{
    const int32 handle = OpenFileUTF8(path, kFileRead, 0);
    if (handle < 0)
        return false;
    std::vector<std::vector<uint8>> packets;
    const bool read = readPackets(handle, 2, packets);
    CloseFile(handle);
    // Only a successful read guarantees two packets, so the index must stay behind the test of
    // read.
    return read && commentHeaderFits(packets[1]);
}
