// AIFF and AIFF-C: opening, the COMM format, reading frames, and writing new files.
#include "audio/files/AIFFFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

namespace {

// Reads and writes audio frames through a tree of chunks, using cached pointers to the ones it
// needs. Open loads the tree and decodes the format from COMM; the read methods then deliver the
// sound data as raw or 16-bit frames. For a new file SetFormat must come first, since it creates
// COMM and SSND, followed by the WriteFrames16 calls. The final sizes and frame count are set in
// Finish, which close runs before the handle goes. The cached pointers are looked up again
// whenever a file is opened or closed.
constexpr uint32 kFORM = FourCC("FORM");
constexpr uint32 kAIFF = FourCC("AIFF");
constexpr uint32 kAIFC = FourCC("AIFC");
constexpr uint32 kCOMM = FourCC("COMM");
constexpr uint32 kSSND = FourCC("SSND");
constexpr uint32 kFVER = FourCC("FVER");
constexpr uint32 kJUNK = FourCC("JUNK");
constexpr uint32 kFILE = FourCC("FILE");
constexpr uint32 kAIFCVersion = 0xA2805140;
constexpr char kNotCompressed[] = "not compressed";

const ChunkFormat kAIFFChunks = {
    true,
    kFORM,
    {kAIFF, kAIFC},
    {FourCC("LIST"), FourCC("RIFF"), kFORM},
    {kCOMM, FourCC("NAME"), FourCC("AUTH"), FourCC("ANNO"), FourCC("COMT"), FourCC("(c) ")},
    {kSSND, kCOMM, kFVER},
    {kChunkKindAIFFSound, kChunkKindAIFFCommon, kChunkKindAIFFVersion},
};

// The AIFF chunk that holds a RIFF INFO text; 0 for ids without one.
uint32 textChunkIdFor(uint32 infoId)
{
    switch (infoId) {
    case 'IART':
        return FourCC("AUTH");
    case 'ICMT':
        return FourCC("ANNO");
    case 'ICOP':
        return FourCC("(c) ");
    case 'INAM':
        return FourCC("NAME");
    default:
        return 0;
    }
}

bool isTextChunkId(uint32 id)
{
    return id == FourCC("(c) ") || id == FourCC("NAME") || id == FourCC("AUTH") || id == FourCC("ANNO")
        || id == FourCC("COMT");
}

// Byte order is not part of the code: "sowt" is PCM like "twos", and GetFormat records its
// little-endian samples in fLittleEndianSamples.
uint32 codeForCompression(uint32 compression)
{
    if (compression == FourCC("NONE") || compression == FourCC("twos") || compression == FourCC("sowt"))
        return kAudioFormatPCM;
    if (compression == FourCC("fl32") || compression == FourCC("FL32") || compression == FourCC("fl64")
        || compression == FourCC("FL64"))
        return kAudioFormatFloat;
    if (compression == FourCC("ulaw"))
        return kAudioFormatULaw;
    if (compression == FourCC("alaw"))
        return kAudioFormatALaw;
    if (compression == FourCC("ima4"))
        return kAudioFormatADPCM;
    return kAudioFormatUnknown;
}

int16 floatSample(uint32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // 1.0 becomes 32767; 2.0 becomes 65534, which wraps to -2. Infinities and NaN give 0, and the
    // clamp keeps the integer conversion defined.
    const double scaled = double(value) * 32767.0;
    if (!std::isfinite(scaled))
        return 0;
    // Out-of-range values wrap in 16 bits rather than being clipped.
    return int16(uint32(int64(std::clamp(scaled, -2147483648.0, 2147483647.0))));
}

} // namespace

AIFFFile::AIFFFile(const char* path, int32 mode) : ChunkedAudioFile(kAIFFChunks)
{
    Open(path, mode);
}

AIFFFile::~AIFFFile()
{
    close();
}

void AIFFFile::close()
{
    // Finish needs the open handle and the chunk tree, so it runs before closeFile; the lookup
    // afterwards keeps the cached pointers in step with the tree.
    Finish();
    closeFile();
    findChunks();
}

void AIFFFile::findChunks()
{
    fRootChunk = fChunks.ChunkAt(0);
    fFormChunk = fChunks.FindChunk(kFORM);
    fCommonChunk = fChunks.FindChunk(kCOMM);
    fSoundChunk = fChunks.FindChunk(kSSND);
    fVersionChunk = fChunks.FindChunk(kFVER);
    fJunkChunk = fChunks.FindChunk(kJUNK);
}

int32 AIFFFile::Open(const char* path, int32 mode)
{
    close();
    fFlags = 0;
    fFormat = AudioFormat();
    fLittleEndianSamples = false;
    fOriginalSoundSize = fOriginalFrames = 0;
    openFile(path, mode);
    findChunks();
    if (path == nullptr || fStatus != kAudioFileOK || mode == 1)
        return fStatus;
    fFlags = fFormChunk->formType == kAIFC ? 1 : 0;
    if (fCommonChunk == nullptr)
        return fStatus;
    // The node's size counts an odd chunk's pad byte; the header's own size must be enough.
    if (fCommonChunk->data == nullptr || fChunks.DeclaredSize(fHandle, fCommonChunk) < (IsAIFFC() ? 22 : 18))
        return fStatus = kAudioFileWrongFormat;
    GetFormat();
    // Compressed and floating-point data are recognised by GetFormat but refused here. The rate is
    // checked as the stored value, before its cut to an integer.
    if (fFormat.code != kAudioFormatPCM
        || !IsUsableFormat(fFormat.channels, fFormat.bits, ExtendedToDouble(fCommonChunk->data + 8)))
        return fStatus = kAudioFileUnsupported;
    // Finish uses these two as lower limits when an existing file is updated.
    fOriginalFrames = uint32(FrameCount());
    fOriginalSoundSize = fSoundChunk != nullptr ? fSoundChunk->size : 0;
    return fStatus;
}

const AudioFormat* AIFFFile::GetFormat()
{
    if (fCommonChunk == nullptr || fCommonChunk->data == nullptr || fCommonChunk->size < 18)
        return nullptr;
    const uint8* comm = fCommonChunk->data;
    // The compression type is read when the chunk is long enough to hold it, whatever the form
    // type; a shorter chunk means plain big-endian PCM.
    const uint32 compression = fCommonChunk->size >= 22 ? ReadU32Raw(comm + 18) : FourCC("NONE");
    fFormat.code = codeForCompression(compression);
    fLittleEndianSamples = compression == FourCC("sowt");
    fFormat.channels = int16(ReadBigEndian16(comm));
    fFormat.bits = int16(ReadBigEndian16(comm + 6));
    const double rate = ExtendedToDouble(comm + 8);
    // The fraction is dropped; a rate outside the int32 range, such as the 1e300 that stands for
    // infinity, becomes 0.
    fFormat.sampleRate = std::isfinite(rate) && std::fabs(rate) < 2147483647.0 ? int32(rate) : 0;
    return &fFormat;
}

int64 AIFFFile::FrameCount() const
{
    if (fCommonChunk == nullptr || fCommonChunk->data == nullptr || fCommonChunk->size < 18)
        return 0;
    return ReadBigEndian32(fCommonChunk->data + 2);
}

int32 AIFFFile::bytesPerFrame() const
{
    if (fFormat.bits <= 0 || fFormat.channels <= 0)
        return 0;
    return (fFormat.bits + 7) / 8 * fFormat.channels;
}

uint8* AIFFFile::scratch(int64 size)
{
    // The buffer is never made smaller, and growing it discards the contents. After a failed
    // allocation the size is 0, so the next call tries again.
    if (size > fScratchSize) {
        fScratch.reset(new (std::nothrow) uint8[size_t(size)]);
        fScratchSize = fScratch != nullptr ? size : 0;
    }
    return fScratch.get();
}

int32 AIFFFile::ReadFrames(void* buffer, int32* count)
{
    if (fSoundChunk == nullptr || fCommonChunk == nullptr)
        return readFrames(buffer, count, 0, 0, 0);
    // The 8 bytes are the offset and block-size fields of SSND. With the chunk data at 54 and a
    // size of 4008, samples run from 62 to 4062, or 1000 frames of 16-bit stereo.
    return readFrames(buffer, count, bytesPerFrame(), fSoundChunk->offset + 8,
        fSoundChunk->offset + int64(fSoundChunk->size));
}

// Keeps the top 16 bits of an integer sample and drops the rest: the 24-bit bytes 12 34 56 (hex)
// give 0x1234, as do 56 34 12 in little-endian order. ReadFrames16 handles a width of 2 itself, so
// it does not come here.
int16 AIFFFile::sampleAt(const uint8* bytes, int32 width) const
{
    switch (width) {
    case 1:
        return int16(int8(bytes[0]) * 256);
    case 3:
        return fLittleEndianSamples ? int16(int8(bytes[2]) * 256 + bytes[1]) : int16(int8(bytes[0]) * 256 + bytes[1]);
    default: {
        const uint32 word = fLittleEndianSamples ? ReadLittleEndian32(bytes) : ReadBigEndian32(bytes);
        if (fFormat.code == kAudioFormatFloat)
            return floatSample(word);
        return int16(int32(word) >> 16);
    }
    }
}

int32 AIFFFile::ReadFrames16(int16* buffer, int32* count)
{
    if (fCommonChunk == nullptr) {
        if (count != nullptr)
            *count = 0;
        return -1;
    }
    if (count == nullptr || *count < 0 || buffer == nullptr)
        return -1;
    const int32 width = (fFormat.bits + 7) / 8;
    const int32 channels = fFormat.channels;
    if (width == 2) {
        const int32 result = ReadFrames(buffer, count);
        if (result == 0 && !fLittleEndianSamples)
            ByteSwap16Array(reinterpret_cast<uint16*>(buffer), reinterpret_cast<uint16*>(buffer), int64(*count) * channels);
        return result;
    }
    const bool convertible = width == 1 || width == 3
        || (width == 4 && (fFormat.code == kAudioFormatPCM || fFormat.code == kAudioFormatFloat));
    if (!convertible) {
        std::fill(buffer, buffer + int64(*count) * std::max(0, channels), int16(0));
        return 0;
    }
    // The scratch holds no more than the sound data left from the read position.
    const int32 b = width * channels;
    // With 24-bit stereo (6 bytes a frame), a chunk size of 608 and 90 frames read, 608 - 8 - 540
    // = 60 bytes are left, so a request for 64 frames is cut to 10.
    const int64 left = fSoundChunk != nullptr && fReadPosition >= 0
        ? fSoundChunk->offset + int64(fSoundChunk->size) - (fSoundChunk->offset + 8 + int64(b) * fReadPosition)
        : 0;
    const int64 wanted = std::max<int64>(0, std::min(int64(*count) * b, left));
    // At least one byte is asked for, because a request for 0 on a fresh object would return null
    // and look like a failed allocation.
    uint8* raw = scratch(std::max<int64>(wanted, 1));
    if (raw == nullptr)
        return -1;
    *count = int32(wanted / b);
    const int32 result = ReadFrames(raw, count);
    if (result != 0)
        return result;
    const int64 samples = int64(*count) * channels;
    for (int64 i = 0; i < samples; ++i)
        buffer[i] = sampleAt(raw + i * width, width);
    return 0;
}

int64 AIFFFile::FrameByteOffset(int32 frame, int32* bytesPerFrameOut) const
{
    if (frame < 0 || fSoundChunk == nullptr || fCommonChunk == nullptr)
        return -1;
    const int32 b = bytesPerFrame();
    if (bytesPerFrameOut != nullptr)
        *bytesPerFrameOut = b;
    return fSoundChunk->offset + int64(b) * frame + 8;
}

int32 AIFFFile::SetFormat(const AudioFormat& format, bool aiffc)
{
    // When COMM exists its channels, bits and rate are changed in place; the format code and aiffc
    // are not looked at, and the frame count and compression type stay.
    if (fCommonChunk != nullptr && fCommonChunk->data != nullptr && fCommonChunk->size >= 18) {
        WriteBigEndian16(fCommonChunk->data, uint16(format.channels));
        WriteBigEndian16(fCommonChunk->data + 6, uint16(format.bits));
        DoubleToExtended(format.sampleRate, fCommonChunk->data + 8);
        fCommonChunk->dataDirty = true;
        GetFormat();
        return 0;
    }
    fFlags = aiffc ? 1 : 0;
    if (fChunks.CountChunks() == 0)
        fChunks.AddChunk(kFILE, kFILE, 0, nullptr, kChunkKindNone, nullptr);
    findChunks();
    if (fFormChunk == nullptr)
        fFormChunk = fChunks.AddChunk(kFORM, aiffc ? kAIFC : kAIFF, 4, fRootChunk, kChunkKindNone, nullptr);
    if (aiffc && fVersionChunk == nullptr) {
        uint8* version = static_cast<uint8*>(std::malloc(4));
        WriteBigEndian32(version, kAIFCVersion);
        fVersionChunk = fChunks.AddChunk(kFVER, 0, 4, fFormChunk, kChunkKindAIFFVersion, version);
    }
    switch (format.code) {
    case kAudioFormatUnknown:
    case kAudioFormatFloat:
    case kAudioFormatULaw:
    case kAudioFormatALaw:
    case kAudioFormatADPCM:
        return kAudioFileUnsupported;
    default:
        break;
    }
    // For AIFF-C, 18 bytes of fields, 4 of compression type, a length byte and 14 of text make 37,
    // rounded up to an even 38.
    const uint32 commSize = aiffc ? uint32(sizeof kNotCompressed - 1 + 24 + 1) & ~1u : 18;
    // Zero fill leaves the frame count at 0 until Finish writes it, and covers the pad byte.
    uint8* comm = static_cast<uint8*>(std::calloc(commSize, 1));
    WriteBigEndian16(comm, uint16(format.channels));
    WriteBigEndian16(comm + 6, uint16(format.bits));
    DoubleToExtended(format.sampleRate, comm + 8);
    if (aiffc) {
        std::memcpy(comm + 18, "NONE", 4);
        comm[22] = uint8(sizeof kNotCompressed - 1);
        std::memcpy(comm + 23, kNotCompressed, sizeof kNotCompressed - 1);
    }
    fCommonChunk = fChunks.AddChunk(kCOMM, 0, commSize, fFormChunk, kChunkKindAIFFCommon, comm);
    // The offset and block-size fields are written as zeros with the space before the samples.
    fSoundChunk = fChunks.AddChunk(kSSND, 0, 8, fFormChunk, kChunkKindAIFFSound, nullptr);
    GetFormat();
    return 0;
}

// Writes after the bytes counted in fBytesWritten; while that is 0, it starts at the beginning of
// the sound data, also in an existing file. The caller's samples must hold count times
// bytesPerFrame() bytes.
int32 AIFFFile::WriteFrames16(const int16* samples, int32 count)
{
    if (samples == nullptr || count <= 0 || !isWriting() || fCommonChunk == nullptr || fSoundChunk == nullptr)
        return -1;
    const int32 b = bytesPerFrame();
    if (b <= 0)
        return -1;
    const int64 soundStart = fSoundChunk->offset + 8;
    const int64 bytes = int64(count) * b;
    if (!prepareWrite(fSoundChunk, soundStart, bytes, fSoundChunk->offset + int64(fOriginalSoundSize)))
        return -1;
    uint8* out = scratch(bytes);
    if (out == nullptr)
        return -1;
    std::memcpy(out, samples, size_t(bytes));
    if (!fLittleEndianSamples)
        ByteSwap16Array(reinterpret_cast<uint16*>(out), reinterpret_cast<uint16*>(out), bytes / 2);
    const int64 at = soundStart + int64(fBytesWritten);
    if (SeekFile(fHandle, at, 0) != at || WriteFileData(fHandle, out, bytes) != bytes)
        return -1;
    // Counted after a complete write, so a block that failed is written over by the next one.
    fBytesWritten += uint64(bytes);
    fFramesWritten += uint64(bytes / b);
    return 0;
}

void AIFFFile::Finish()
{
    if (!isWriting() || fSoundChunk == nullptr || fCommonChunk == nullptr)
        return;
    if (fMode == 2 && !fChunks.LayoutMatchesFile())
        return;
    // The size covers the 8 field bytes and is rounded up to even: 5 sample bytes give 14, and 4
    // give 12.
    uint64 soundSize = (fBytesWritten + 8 + 1) & ~uint64(1);
    uint64 frames = fFramesWritten;
    if (fMode == 2) {
        // Sizes follow the data actually present: an opened file never loses sound data.
        soundSize = std::max<uint64>(soundSize, fOriginalSoundSize);
        frames = std::max<uint64>(frames, fOriginalFrames);
    }
    fSoundChunk->size = uint32(soundSize);
    fSoundChunk->headerDirty = true;
    fChunks.Relayout();
    if (fCommonChunk->data != nullptr && fCommonChunk->size >= 18) {
        WriteBigEndian32(fCommonChunk->data + 2, uint32(frames));
        fCommonChunk->headerDirty = fCommonChunk->dataDirty = true;
    }
    if (fVersionChunk != nullptr && fVersionChunk->data != nullptr)
        fVersionChunk->dataDirty = true;
    fChunks.WriteDirtyChunks(fHandle);
    // The declared size counts a pad byte that no sample write has produced, so a new file with an
    // odd byte count gets it here.
    if (fMode == 1 && (fBytesWritten & 1)) {
        const int64 pad = fSoundChunk->offset + 8 + int64(fBytesWritten);
        if (SeekFile(fHandle, pad, 0) == pad)
            WriteZeroBytes(fHandle, 1);
    }
}

int32 AIFFFile::SetTextChunk(uint32 infoId, const char* text)
{
    const uint32 id = textChunkIdFor(infoId);
    if (id == 0 || text == nullptr || fFormChunk == nullptr)
        return -1;
    const size_t length = std::strlen(text);
    if (length > ChunkTree::kMaxLoadedSize)
        return -1;
    // Leaves at least one zero after the text and keeps the size even: 4 characters take 6 bytes,
    // and 5 also take 6.
    const uint32 size = uint32(length + 2) & ~1u;
    uint8* data = static_cast<uint8*>(std::calloc(size, 1));
    if (data == nullptr)
        return -1;
    std::memcpy(data, text, length);
    AudioFileChunk* chunk = fChunks.AddChunk(id, 0, size, fFormChunk, kChunkKindNone, data);
    // The dirty flags mark the chunk for writing; it reaches the file when Finish runs, not here.
    chunk->headerDirty = chunk->dataDirty = true;
    return 0;
}

const uint8* AIFFFile::FindChunkData(uint32 infoId) const
{
    const uint32 id = textChunkIdFor(infoId);
    const AudioFileChunk* chunk = id != 0 ? fChunks.FindChunk(id) : nullptr;
    return chunk != nullptr ? chunk->data : nullptr;
}

const uint8* AIFFFile::TextChunkAt(int32 index, uint32* id, uint32* size) const
{
    for (int32 i = 0; i < fChunks.CountChunks(); ++i) {
        const AudioFileChunk* chunk = fChunks.ChunkAt(i);
        // The order of the tests matters: index goes down just for text chunks directly under
        // FORM, so it counts those and not every chunk.
        if (chunk->parent != fFormChunk || fFormChunk == nullptr || !isTextChunkId(chunk->id) || index-- > 0)
            continue;
        if (id != nullptr)
            *id = ByteSwap32(chunk->id);
        if (size != nullptr)
            *size = chunk->size;
        return chunk->data;
    }
    return nullptr;
}

double AIFFFile::ExtendedToDouble(const uint8* bytes)
{
    const int32 exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    const uint32 hi = ReadBigEndian32(bytes + 2);
    const uint32 lo = ReadBigEndian32(bytes + 6);
    double value;
    // An exponent of 0x7FFF, infinity or NaN, gives the finite 1e300. Otherwise the bias of 16383
    // and the 31 bits below the top bit of hi make 16414: for 44100, 0x400E - 16414 is -16, and
    // 0xAC440000 / 65536 is 44100.
    if (exponent == 0 && hi == 0 && lo == 0)
        value = 0;
    else if (exponent == 0x7FFF)
        value = 1e300;
    else
        value = std::ldexp(double(hi), exponent - 16414) + std::ldexp(double(lo), exponent - 16446);
    return bytes[0] & 0x80 ? -value : value;
}

void AIFFFile::DoubleToExtended(double value, uint8* bytes)
{
    uint32 sign = 0;
    if (value < 0) {
        sign = 0x8000;
        value = -value;
    }
    uint32 exponent = 0, hi = 0, lo = 0;
    if (value != 0) {
        int x;
        double mantissa = std::frexp(value, &x);
        if (x > 16384 || !(mantissa < 1)) {
            exponent = sign | 0x7FFF;
        } else {
            // frexp gives a mantissa from 0.5 up to but not including 1, hence 16382 rather than
            // the bias 16383: 44100 has x = 16, stored as 16398 or 0x400E.
            x += 16382;
            if (x < 0) {
                mantissa = std::ldexp(mantissa, x);
                x = 0;
            }
            exponent = uint32(x) | sign;
            mantissa = std::ldexp(mantissa, 32);
            const double high = std::floor(mantissa);
            hi = uint32(high);
            lo = uint32(std::floor(std::ldexp(mantissa - high, 32)));
        }
    }
    WriteBigEndian16(bytes, uint16(exponent));
    WriteBigEndian32(bytes + 2, hi);
    WriteBigEndian32(bytes + 6, lo);
}

bool AIFFFile::IsAIFFFile(const char* path)
{
    // Looks for the FORM header with either type, so a file that passes can still be refused by
    // Open, for instance for compressed data.
    return hasFormHeader(path, kFORM, kAIFF, kAIFC);
}

bool AIFFFile::DescribeAIFFFile(const char* path, char* buffer, size_t capacity)
{
    return DescribeChunkedFile<AIFFFile>("AIFF", path, buffer, capacity);
}
