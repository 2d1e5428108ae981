// Reading an Ogg Vorbis file's three header packets from its first pages and the granule
// position of its last page, as the decoder (stb_vorbis) reads them when it opens the file.
#include "audio/files/OggVorbisInfo.h"

#include <array>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

namespace {

// Comment headers carry cover art; beyond this the file is not worth the risk.
constexpr size_t kMaxHeaderPacket = 64 * 1024 * 1024;
// The decoder looks for the last page from this far before the file's end (a page holds
// at most 65,307 bytes).
constexpr int64 kLastPageReach = 65536;
constexpr uint32 kMaxChannels = 16;

constexpr uint8 kContinuedPacket = 1;
constexpr uint8 kFirstPage = 2;
constexpr uint8 kLastPage = 4;

// Ogg's CRC: the polynomial 0x04C11DB7, most significant bit first, from 0.
constexpr std::array<uint32, 256> kCrcTable = [] {
    std::array<uint32, 256> table{};
    for (uint32 i = 0; i < 256; ++i) {
        uint32 remainder = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 0x80000000u) != 0 ? (remainder << 1) ^ 0x04C11DB7u : remainder << 1;
        table[i] = remainder;
    }
    return table;
}();

uint32 addToCrc(uint32 crc, const uint8* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ kCrcTable[(crc >> 24) ^ bytes[i]];
    return crc;
}

bool startsWithVorbis(const std::vector<uint8>& packet, uint8 type)
{
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// The header pages in file order, each where the one before ends, their packets joined
// across pages as the decoder joins them.
class HeaderPages {
public:
    explicit HeaderPages(int32 handle) : fHandle(handle) {}

    // False at the file's end or at anything that is no Ogg page of version 0.
    bool NextPage()
    {
        uint8 header[27];
        if (ReadFileData(fHandle, header, sizeof header) != int64(sizeof header)
            || std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
            return false;
        fFlags = header[5];
        fLacing.resize(header[26]);
        if (ReadFileData(fHandle, fLacing.data(), int64(fLacing.size())) != int64(fLacing.size()))
            return false;
        size_t bodySize = 0;
        for (uint8 length : fLacing)
            bodySize += length;
        fBody.resize(bodySize);
        if (ReadFileData(fHandle, fBody.data(), int64(bodySize)) != int64(bodySize))
            return false;
        fSegment = 0;
        fBodyOffset = 0;
        fPageEnd += int64(sizeof header + fLacing.size() + bodySize);
        return true;
    }

    // The next packet from the current segment on. A packet that goes on in the next page
    // needs that page's continued-packet flag; a packet that starts on a new page needs it
    // clear.
    bool NextPacket(std::vector<uint8>& packet)
    {
        packet.clear();
        bool going = false;
        while (true) {
            while (fSegment == fLacing.size()) {
                if (!NextPage() || ((fFlags & kContinuedPacket) != 0) != going)
                    return false;
            }
            const uint8 length = fLacing[fSegment++];
            packet.insert(packet.end(), fBody.begin() + std::ptrdiff_t(fBodyOffset),
                fBody.begin() + std::ptrdiff_t(fBodyOffset + length));
            fBodyOffset += length;
            if (packet.size() > kMaxHeaderPacket)
                return false;
            if (length < 255)
                return true;
            going = true;
        }
    }

    uint8 Flags() const { return fFlags; }
    const std::vector<uint8>& Lacing() const { return fLacing; }
    const std::vector<uint8>& Body() const { return fBody; }
    // Whether the last packet ended with the page's last segment.
    bool AtPageEnd() const { return fSegment == fLacing.size(); }
    int64 PageEnd() const { return fPageEnd; }

private:
    int32 fHandle;
    uint8 fFlags = 0;
    std::vector<uint8> fLacing;
    std::vector<uint8> fBody;
    size_t fSegment = 0;
    size_t fBodyOffset = 0;
    int64 fPageEnd = 0;
};

// The identification header, alone on the first page of the stream.
bool readIdentification(HeaderPages& pages, OggVorbisInfo& info)
{
    if (!pages.NextPage() || (pages.Flags() & (kFirstPage | kLastPage | kContinuedPacket)) != kFirstPage
        || pages.Lacing().size() != 1 || pages.Lacing()[0] != 30)
        return false;
    const std::vector<uint8>& packet = pages.Body();
    if (!startsWithVorbis(packet, 1) || ReadLittleEndian32(packet.data() + 7) != 0)
        return false;
    info.channels = packet[11];
    info.sampleRate = ReadLittleEndian32(packet.data() + 12);
    const int32 shortBlock = packet[28] & 15;
    const int32 longBlock = packet[28] >> 4;
    return info.channels > 0 && uint32(info.channels) <= kMaxChannels && info.sampleRate != 0 && shortBlock >= 6
        && longBlock <= 13 && shortBlock <= longBlock && (packet[29] & 1) != 0;
}

// The comment header: the vendor text and the comments, every length within the packet.
bool readComments(const std::vector<uint8>& packet, OggVorbisInfo& info)
{
    if (!startsWithVorbis(packet, 3))
        return false;
    size_t offset = 7;
    const auto text = [&packet, &offset](std::string& into) {
        if (packet.size() - offset < 4)
            return false;
        const uint32 length = ReadLittleEndian32(packet.data() + offset);
        offset += 4;
        if (packet.size() - offset < length)
            return false;
        into.assign(reinterpret_cast<const char*>(packet.data() + offset), length);
        offset += length;
        return true;
    };
    if (!text(info.vendor) || packet.size() - offset < 4)
        return false;
    const uint32 count = ReadLittleEndian32(packet.data() + offset);
    offset += 4;
    if (uint64(count) * 4 > packet.size() - offset)
        return false;
    info.comments.resize(count);
    for (std::string& comment : info.comments) {
        if (!text(comment))
            return false;
    }
    // The framing bit, when the packet holds it.
    return offset == packet.size() || (packet[offset] & 1) != 0;
}

// The first page from `from` on that is whole and whose CRC holds: its start, or -1.
int64 findPage(const std::vector<uint8>& bytes, size_t from, size_t* end, bool* last)
{
    for (size_t at = from; at + 27 <= bytes.size(); ++at) {
        const uint8* page = bytes.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            continue;
        const size_t segments = page[26];
        if (at + 27 + segments > bytes.size())
            return -1;
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i)
            bodySize += page[27 + i];
        const size_t size = 27 + segments + bodySize;
        if (at + size > bytes.size())
            return -1;
        uint8 header[27];
        std::memcpy(header, page, sizeof header);
        std::memset(header + 22, 0, 4);
        const uint32 crc = addToCrc(addToCrc(0, header, sizeof header), page + 27, segments + bodySize);
        if (crc != ReadLittleEndian32(page + 22))
            continue;
        *end = at + size;
        *last = (page[5] & kLastPage) != 0;
        return int64(at);
    }
    return -1;
}

// The granule position of the stream's last page: the first page from 64 KiB before the end
// (or from the first audio page, when that lies later) with the end-of-stream flag, each
// page looked for from the end of the one before; without such a page the last one found.
int64 lastGranule(int32 handle, int64 firstAudioPage)
{
    const int64 size = SeekFile(handle, 0, 2);
    const int64 start = size >= kLastPageReach && size - kLastPageReach >= firstAudioPage ? size - kLastPageReach
                                                                                          : firstAudioPage;
    if (size <= start || SeekFile(handle, start, 0) != start)
        return 0;
    std::vector<uint8> tail(size_t(size - start));
    if (ReadFileData(handle, tail.data(), int64(tail.size())) != int64(tail.size()))
        return 0;
    size_t end = 0;
    bool last = false;
    int64 page = findPage(tail, 0, &end, &last);
    if (page < 0)
        return 0;
    while (!last) {
        const int64 next = findPage(tail, end, &end, &last);
        if (next < 0)
            break;
        page = next;
    }
    const uint32 low = ReadLittleEndian32(tail.data() + page + 6);
    const uint32 high = ReadLittleEndian32(tail.data() + page + 10);
    if (low == 0xFFFFFFFFu && high == 0xFFFFFFFFu)
        return 0;
    return high != 0 ? 0xFFFFFFFEu : low;
}

} // namespace

bool ReadOggVorbisInfo(const char* path, OggVorbisInfo& info)
{
    info = OggVorbisInfo();
    const int32 handle = OpenFileUTF8(path, kFileRead, 0);
    if (handle < 0)
        return false;
    HeaderPages pages(handle);
    std::vector<uint8> comments, setup;
    // The comment header starts the second page, the set-up header follows it.
    bool read = readIdentification(pages, info) && pages.NextPage() && pages.NextPacket(comments)
        && readComments(comments, info) && pages.NextPacket(setup) && startsWithVorbis(setup, 5);
    if (read) {
        // Audio starts on the page after the headers when the set-up header ends a page;
        // otherwise the decoder looks for the last page from the file's start on.
        info.frames = lastGranule(handle, pages.AtPageEnd() ? pages.PageEnd() : 0);
    } else {
        info = OggVorbisInfo();
    }
    CloseFile(handle);
    return read;
}
