// PNGRowReader: the chunk walk, the inflate into batches of whole rows, the unfiltering.
#include "extract/PNGRowReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "extract/ImageFile.h"
#include "extract/PNGUnfilter.h"

namespace {

constexpr int64 kInputSize = 64 * 1024;
// Rows are inflated this many bytes at a time (one row at least), so that zlib's fast loop
// runs on long stretches even when the rows are narrow.
constexpr size_t kBatchBytes = 128 * 1024;
constexpr uint32 kMaxChunkLength = 0x7FFFFFFF;

uint32 bigEndian32(const uint8* bytes)
{
    return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | bytes[3];
}

bool isChunk(const uint8* header, const char* type)
{
    return std::memcmp(header + 4, type, 4) == 0;
}

// Samples per pixel of a colour type that needs no palette: grey, RGB, grey and alpha, RGBA.
int32 channelsOf(uint8 colorType)
{
    switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

} // namespace

PNGRowReader::PNGRowReader(const char* path)
    : fReader(path)
{
    if (fReader.IsOpen())
        readHeader();
}

PNGRowReader::~PNGRowReader()
{
    if (fStream != nullptr)
        inflateEnd(fStream.get());
}

void PNGRowReader::readHeader()
{
    // The signature, then IHDR's length, type, 13 bytes of fields and CRC.
    uint8 header[33];
    if (fReader.Read(header, sizeof header) != int64(sizeof header) || std::memcmp(header, "\x89PNG\r\n\x1A\n", 8) != 0
        || bigEndian32(header + 8) != 13 || !isChunk(header + 8, "IHDR"))
        return;
    const uint32 width = bigEndian32(header + 16);
    const uint32 height = bigEndian32(header + 20);
    const uint8 bitDepth = header[24];
    const int32 channels = channelsOf(header[25]);
    const bool plain = header[26] == 0 && header[27] == 0 && header[28] == 0;
    // Larger pictures are refused by every decoder; below that, a batch's size fits zlib's counts.
    if (width == 0 || height == 0 || int64(width) * int64(height) > ImageFile::kMaxPixels || channels == 0 || !plain
        || (bitDepth != 8 && bitDepth != 16))
        return;
    fWidth = int32(width);
    fHeight = int32(height);
    fChannels = channels;
    fSampleBytes = bitDepth / 8;
    fRowBytes = size_t(width) * size_t(channels) * size_t(fSampleBytes);
    fState = kDamaged;
    // The chunks before the data: only a transparent colour matters here.
    uint8 chunk[8];
    while (true) {
        if (fReader.Read(chunk, 8) != 8 || bigEndian32(chunk) > kMaxChunkLength || isChunk(chunk, "IEND"))
            return;
        if (isChunk(chunk, "IDAT"))
            break;
        fTransparentColor = fTransparentColor || isChunk(chunk, "tRNS");
        fReader.Seek(int64(bigEndian32(chunk)) + 4, 1);
    }
    fChunkLeft = bigEndian32(chunk);
    const size_t stride = fRowBytes + 1;
    fBatchCapacity = int32(std::clamp<size_t>(kBatchBytes / stride, 1, size_t(fHeight)));
    fStream.reset(new (std::nothrow) z_stream_s{});
    fInput.reset(new (std::nothrow) uint8[size_t(kInputSize)]);
    fBatch.reset(new (std::nothrow) uint8[stride * size_t(fBatchCapacity)]);
    fPrevious.reset(new (std::nothrow) uint8[fRowBytes]());
    if (fStream == nullptr || fInput == nullptr || fBatch == nullptr || fPrevious == nullptr)
        return;
    if (inflateInit(fStream.get()) != Z_OK) {
        fStream.reset();
        return;
    }
    inflateValidate(fStream.get(), 0);
    fState = kReady;
}

// Past the CRC of the chunk read to its end, to the next IDAT's data; false where the data
// ends (another chunk) or the file does.
bool PNGRowReader::nextChunk()
{
    uint8 chunk[12];
    if (fReader.Read(chunk, 12) != 12 || !isChunk(chunk + 4, "IDAT") || bigEndian32(chunk + 4) > kMaxChunkLength)
        return false;
    fChunkLeft = bigEndian32(chunk + 4);
    return true;
}

bool PNGRowReader::fillInput()
{
    while (fChunkLeft == 0) {
        if (!nextChunk())
            return false;
    }
    const int64 got = fReader.Read(fInput.get(), std::min<int64>(fChunkLeft, kInputSize));
    if (got <= 0)
        return false;
    fChunkLeft -= uint32(got);
    fStream->next_in = fInput.get();
    fStream->avail_in = uInt(got);
    return true;
}

bool PNGRowReader::inflateRows(int32 count)
{
    z_stream_s& stream = *fStream;
    stream.next_out = fBatch.get();
    stream.avail_out = uInt((fRowBytes + 1) * size_t(count));
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0 && !fillInput())
            return false;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            return stream.avail_out == 0;
        if (status != Z_OK)
            return false;
    }
    return true;
}

const uint8* PNGRowReader::NextRow()
{
    if (fState != kReady || fRowsRead == fHeight)
        return nullptr;
    const size_t stride = fRowBytes + 1;
    if (fBatchNext == fBatchRows) {
        if (fBatchRows > 0)
            std::memcpy(fPrevious.get(), fBatch.get() + stride * size_t(fBatchRows - 1) + 1, fRowBytes);
        const int32 count = std::min(fBatchCapacity, fHeight - fRowsRead);
        if (!inflateRows(count)) {
            fState = kDamaged;
            return nullptr;
        }
        fBatchRows = count;
        fBatchNext = 0;
    }
    uint8* line = fBatch.get() + stride * size_t(fBatchNext);
    const uint8* above = fBatchNext == 0 ? fPrevious.get() : line - stride + 1;
    if (!UnfilterPNGRow(line[0], fChannels * fSampleBytes, line + 1, above, fRowBytes)) {
        fState = kDamaged;
        return nullptr;
    }
    ++fBatchNext;
    ++fRowsRead;
    return line + 1;
}
