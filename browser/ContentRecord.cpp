// Reading the content records: the length checks come first, so nothing is read past a
// record whatever its header claims.
#include "browser/ContentRecord.h"

#include <cstring>

#include <stb/stb_image.h>

#include "core/PMutex.h"
#include "draw/PBitmap.h"
#include "core/PBuffer.h"
#include "files/FileCache.h"
#include "music/song/midi/MIDIFileImport.h"

namespace {

// Decodes content records, which start with a 4-byte kind. Text follows directly at byte 4; the
// other formats use an 8-byte header whose second half holds two 16-bit numbers or, for MIDI, one
// block size. CopyContentTagValue takes the bytes out of the cache under its lock, and the readers
// then work on that copy without locking. A malformed record gives an empty result, a null picture
// or -1.
constexpr size_t kHeaderSize = 8;

// Callers must have checked that two bytes exist at the offset. Copying avoids an unaligned read.
uint16 read16(const ContentBytes& content, size_t offset)
{
    uint16 value = 0;
    std::memcpy(&value, content.data() + offset, 2);
    return value;
}

std::unique_ptr<PBitmap> newPicture(int32 width, int32 height)
{
    auto picture = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    // A bitmap that did not get the requested size is refused, since the pixel loop writes width
    // times height words into it.
    if (picture->Width() != width || picture->Height() != height)
        return nullptr;
    return picture;
}

uint32* pixelWords(PBitmap& picture)
{
    return reinterpret_cast<uint32*>(picture.pixels);
}

// Bytes R, G, B (and A with four per pixel) become ARGB words.
void convertPixels(const uint8* source, int32 bytesPerPixel, size_t count, uint32* target)
{
    for (size_t i = 0; i < count; i++, source += bytesPerPixel) {
        const uint32 alpha = bytesPerPixel == 4 ? source[3] : 0xFF;
        // The bytes 0x10, 0x20, 0x30 of an RGB pixel give 0xFF102030, opaque because the format
        // has no alpha.
        target[i] = alpha << 24 | uint32(source[0]) << 16 | uint32(source[1]) << 8 | source[2];
    }
}

std::unique_ptr<PBitmap> decodeJPEG(const ContentBytes& content, ImageSize size)
{
    const uint8* stream = content.data() + kHeaderSize;
    const auto length = int(content.size() - kHeaderSize);
    int width = 0, height = 0, components = 0;
    // Reads the dimensions without decoding the pixels. They must equal the record's header, whose
    // sides the caller has already limited, so the stream cannot demand a larger picture.
    if (stbi_info_from_memory(stream, length, &width, &height, &components) == 0 || width != size.width
        || height != size.height)
        return nullptr;
    // Four channels are requested whatever the stream holds, which is why the conversion below
    // uses four bytes per pixel.
    uint8* rgba = stbi_load_from_memory(stream, length, &width, &height, &components, 4);
    if (rgba == nullptr)
        return nullptr;
    std::unique_ptr<PBitmap> picture;
    if (width == size.width && height == size.height)
        picture = newPicture(width, height);
    if (picture != nullptr)
        convertPixels(rgba, 4, size_t(width) * size_t(height), pixelWords(*picture));
    // Reached with or without a picture, so the decoder's buffer is released either way.
    stbi_image_free(rgba);
    return picture;
}

} // namespace

ContentBytes CopyContentTagValue(const uint8* tagValue)
{
    if (tagValue == nullptr)
        return {};
    // The length and the bytes are read under one lock so that they belong together. The value is
    // a 4-byte length followed by that many bytes.
    PMutexLocker locker(FileCache::TagMutex());
    int32 length = 0;
    std::memcpy(&length, tagValue, 4);
    if (length <= 0)
        return {};
    return ContentBytes(tagValue + 4, tagValue + 4 + length);
}

uint32 ContentKind(const ContentBytes& content)
{
    if (content.size() < 4)
        return 0;
    uint32 kind = 0;
    std::memcpy(&kind, content.data(), 4);
    return kind;
}

// The kind is filled in once the header is present, even if the samples turn out to be missing;
// points, channels and values are set only together.
WaveformContent ReadWaveformContent(const ContentBytes& content)
{
    WaveformContent waveform;
    if (content.size() < kHeaderSize)
        return waveform;
    waveform.kind = ContentKind(content);
    const uint16 points = read16(content, 4);
    const uint16 channels = read16(content, 6);
    const size_t perPoint = waveform.kind == kContentPeakRms ? 2 : 1;
    // Peak and RMS records hold two values per point and channel: 100 points in 2 channels make
    // 400 values, or 800 bytes, so the record needs at least 808.
    const size_t count = size_t(points) * channels * perPoint;
    if (count == 0 || content.size() < kHeaderSize + count * 2)
        return waveform;
    waveform.points = points;
    waveform.channels = channels;
    waveform.values.resize(count);
    std::memcpy(waveform.values.data(), content.data() + kHeaderSize, count * 2);
    return waveform;
}

PString ReadTextContent(const ContentBytes& content)
{
    if (content.size() <= 4)
        return PString();
    const auto* text = reinterpret_cast<const char*>(content.data() + 4);
    const size_t available = content.size() - 4;
    // The text ends at its first zero byte or, without one, at the end of the record.
    const void* end = std::memchr(text, 0, available);
    const size_t length = end != nullptr ? size_t(static_cast<const char*>(end) - text) : available;
    return PString(text, int32(length));
}

ImageSize ReadImageSize(const ContentBytes& content)
{
    if (content.size() < kHeaderSize)
        return {};
    return {read16(content, 4), read16(content, 6)};
}

std::unique_ptr<PBitmap> DecodeImageContent(const ContentBytes& content)
{
    const ImageSize size = ReadImageSize(content);
    if (size.width == 0 || size.height == 0)
        return nullptr;
    const uint32 kind = ContentKind(content);
    // A compressed stream can be far smaller than its picture, so its sides are limited before
    // decoding. Raw pixels need no such limit, as the record itself must contain them.
    if (kind == kContentJPEG)
        return size.width <= kContentImageMaxSide && size.height <= kContentImageMaxSide ? decodeJPEG(content, size)
                                                                                            : nullptr;
    // Any other kind gets 0 bytes per pixel and is refused below.
    const int32 bytesPerPixel = kind == kContentRGB ? 3 : kind == kContentARGB ? 4 : 0;
    const size_t count = size_t(size.width) * size_t(size.height);
    if (bytesPerPixel == 0 || content.size() < kHeaderSize + count * size_t(bytesPerPixel))
        return nullptr;
    std::unique_ptr<PBitmap> picture = newPicture(size.width, size.height);
    if (picture != nullptr)
        convertPixels(content.data() + kHeaderSize, bytesPerPixel, count, pixelWords(*picture));
    return picture;
}

status_t ReadMIDIContent(const ContentBytes& content, MIDIFileImport& import)
{
    if (content.size() < kHeaderSize || ContentKind(content) != kContentMIDI)
        return -1;
    uint32 blockSize = 0;
    std::memcpy(&blockSize, content.data() + 4, 4);
    // The subtraction cannot wrap because the header size was checked first. A 108-byte record
    // allows a block of up to 100 bytes; the second test keeps the cast to int32 in range.
    if (blockSize > content.size() - kHeaderSize || blockSize > uint32(INT32_MAX))
        return -1;
    PBuffer block;
    block.SetView(content.data() + kHeaderSize, int32(blockSize));
    return import.ReadCache(block) == 0 ? 0 : -1;
}
