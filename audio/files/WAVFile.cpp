// RIFF WAVE: opening, the "fmt " format, raw frames, sampler loops and writing new files.
#include "audio/files/WAVFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/files/WAVFormat.h"
#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

namespace {

// Handles a WAVE file as a tree of chunks, with member pointers into the tree that findChunks
// looks up again after the file is opened or closed. Opening takes the format from "fmt " and the
// number of sound bytes from the header of "data"; frame counts and reads are bounded by that
// number, not by the node's size. Writing a new file goes in the order SetFormat, WriteFrames,
// Finish: the format fixes the frame size, and Finish puts the final sizes in the headers.
// Closing, reopening and destroying the object all run Finish first.
constexpr uint32 kRIFF = FourCC("RIFF");
constexpr uint32 kWAVE = FourCC("WAVE");
constexpr uint32 kLIST = FourCC("LIST");
constexpr uint32 kINFO = FourCC("INFO");
constexpr uint32 kFmt = FourCC("fmt ");
constexpr uint32 kData = FourCC("data");
constexpr uint32 kSmpl = FourCC("smpl");
constexpr uint32 kJUNK = FourCC("JUNK");
constexpr uint32 kFILE = FourCC("FILE");
// The end of the first loop is the 4-byte field at 48, so a "smpl" chunk must hold 52 bytes before
// it can be read.
constexpr uint32 kSamplerLoopEnd = 52;

const ChunkFormat kWAVChunks = {
    false,
    kRIFF,
    {kWAVE, kWAVE},
    {kLIST, kRIFF, 0},
    {kFmt, kSmpl, 0, 0, 0, 0},
    {kFmt, 0, 0},
    {kChunkKindWAVFormat, 0, 0},
};

} // namespace

WAVFile::WAVFile(const char* path, int32 mode) : ChunkedAudioFile(kWAVChunks)
{
    Open(path, mode);
}

WAVFile::~WAVFile()
{
    close();
}

void WAVFile::close()
{
    // Finish writes through the open handle, so it has to run before closeFile. The lookup comes
    // last so that the pointers match the tree as closeFile leaves it.
    Finish();
    closeFile();
    findChunks();
}

void WAVFile::findChunks()
{
    fRootChunk = fChunks.ChunkAt(0);
    fRiffChunk = fChunks.FindChunk(kRIFF);
    fFormatChunk = fChunks.FindChunk(kFmt);
    fDataChunk = fChunks.FindChunk(kData);
    fJunkChunk = fChunks.FindChunk(kJUNK);
    fSamplerChunk = fChunks.FindChunk(kSmpl);
    fInfoListChunk = nullptr;
    // "LIST" is the id of several kinds of list, so the form type must match too; a search by id
    // alone could return another list.
    for (int32 i = 0; i < fChunks.CountChunks() && fInfoListChunk == nullptr; ++i) {
        AudioFileChunk* chunk = fChunks.ChunkAt(i);
        if (chunk->id == kLIST && chunk->formType == kINFO)
            fInfoListChunk = chunk;
    }
}

int32 WAVFile::Open(const char* path, int32 mode)
{
    close();
    fFormat = AudioFormat();
    fDataBytes = 0;
    openFile(path, mode);
    findChunks();
    // A file being created has no format to check yet; SetFormat supplies it.
    if (path == nullptr || fStatus != kAudioFileOK || mode == 1)
        return fStatus;
    if (fDataChunk != nullptr)
        fDataBytes = std::max<int64>(0, fChunks.DeclaredSize(fHandle, fDataChunk));
    // A missing "fmt " does not change the status: Open can return OK while GetFormat gives null
    // and FrameCount gives -1.
    if (fFormatChunk == nullptr)
        return fStatus;
    // The node's size counts an odd chunk's pad byte; the header's own size must be enough.
    if (fFormatChunk->data == nullptr || fChunks.DeclaredSize(fHandle, fFormatChunk) < kWAVFormatChunkSize)
        return fStatus = kAudioFileWrongFormat;
    GetFormat();
    // Read again as unsigned because fFormat keeps the rate in an int32: 0x80000000 is tested here
    // as 2147483648, not as a negative rate.
    const uint32 rate = ReadLittleEndian32(fFormatChunk->data + 4);
    // On this failure fFormat keeps what was read, and the file stays open with its chunks.
    if ((fFormat.code != kAudioFormatPCM && fFormat.code != kAudioFormatFloat)
        || !IsUsableFormat(fFormat.channels, fFormat.bits, double(rate)))
        return fStatus = kAudioFileUnsupported;
    return fStatus;
}

const AudioFormat* WAVFile::GetFormat()
{
    if (fFormatChunk == nullptr || fFormatChunk->data == nullptr || fFormatChunk->size < kWAVFormatChunkSize)
        return nullptr;
    fFormat = FormatFromWAVChunk(fFormatChunk->data, fFormatChunk->size);
    return &fFormat;
}

int32 WAVFile::BytesPerFrame() const
{
    if (fFormatChunk == nullptr || fFormatChunk->data == nullptr || fFormatChunk->size < kWAVFormatChunkSize)
        return -1;
    const int32 channels = ReadLittleEndian16(fFormatChunk->data + 2);
    const int32 bits = ReadLittleEndian16(fFormatChunk->data + 14);
    // Bits are rounded up to whole bytes: 12-bit stereo gives 2 * 2 = 4, 24-bit stereo 2 * 3 = 6.
    // Zero channels or bits give 0, so a caller that divides must test for that as well as for -1.
    return channels * ((bits + 7) / 8);
}

int64 WAVFile::FrameCount() const
{
    const int32 b = BytesPerFrame();
    if (fDataChunk == nullptr || b <= 0)
        return -1;
    // A partial frame at the end is dropped: 1003 bytes at 4 per frame are 250 frames.
    return fDataBytes / b;
}

int32 WAVFile::ReadFrames(void* buffer, int32* count)
{
    if (fDataChunk == nullptr)
        return readFrames(buffer, count, 0, 0, 0);
    // The end comes from fDataBytes, so the pad byte of an odd chunk is never delivered as sound.
    return readFrames(buffer, count, BytesPerFrame(), fDataChunk->offset, fDataChunk->offset + fDataBytes);
}

int64 WAVFile::FrameByteOffset(int32 frame, int32* bytesPerFrame) const
{
    const int32 b = BytesPerFrame();
    if (frame < 0 || fDataChunk == nullptr || b < 0)
        return -1;
    if (bytesPerFrame != nullptr)
        *bytesPerFrame = b;
    // Widened before the product: frame 1000000000 at 6 bytes is beyond 32 bits. The frame is not
    // compared with FrameCount.
    return fDataChunk->offset + int64(b) * frame;
}

int32 WAVFile::SetFormat(const AudioFormat& format)
{
    uint8 fields[kWAVFormatChunkSize];
    WAVChunkFromFormat(format, fields);
    // Integer PCM meant for AIFF-C has no WAV tag of its own here.
    if (format.code == kAudioFormatPCMUncompressedAIFC)
        WriteLittleEndian16(fields, 0);
    // An existing format is overwritten in place. Only its first 16 bytes change, and any
    // extension behind them stays as it was.
    if (fFormatChunk != nullptr && fFormatChunk->data != nullptr && fFormatChunk->size >= kWAVFormatChunkSize) {
        std::memcpy(fFormatChunk->data, fields, sizeof fields);
        fFormatChunk->dataDirty = true;
        GetFormat();
        return 0;
    }
    // The root must be the first node added, since findChunks takes chunk 0 as the root and "RIFF"
    // is hung below it.
    if (fChunks.CountChunks() == 0)
        fChunks.AddChunk(kFILE, kFILE, 0, nullptr, kChunkKindNone, nullptr);
    findChunks();
    if (fRiffChunk == nullptr)
        fRiffChunk = fChunks.AddChunk(kRIFF, kWAVE, 4, fRootChunk, kChunkKindNone, nullptr);
    uint8* data = static_cast<uint8*>(std::malloc(sizeof fields));
    std::memcpy(data, fields, sizeof fields);
    fFormatChunk = fChunks.AddChunk(kFmt, 0, kWAVFormatChunkSize, fRiffChunk, kChunkKindWAVFormat, data);
    // Starts with size 0; Finish sets the real size from the bytes written.
    if (fDataChunk == nullptr)
        fDataChunk = fChunks.AddChunk(kData, 0, 0, fRiffChunk, kChunkKindNone, nullptr);
    GetFormat();
    return 0;
}

int32 WAVFile::WriteFrames(const void* bytes, int32 count)
{
    if (bytes == nullptr || count <= 0 || !isWriting() || fDataChunk == nullptr || fFormatChunk == nullptr)
        return -1;
    const int32 b = BytesPerFrame();
    if (b <= 0)
        return -1;
    const int64 size = int64(count) * b;
    if (!prepareWrite(fDataChunk, fDataChunk->offset, size, fDataChunk->offset + fDataBytes))
        return -1;
    // Each call continues behind the bytes already written: with "data" at 44 and 3000 bytes
    // written, the next block goes to 3044. In an opened file the first block therefore lands on
    // the old sound's beginning.
    const int64 at = fDataChunk->offset + int64(fBytesWritten);
    if (SeekFile(fHandle, at, 0) != at || WriteFileData(fHandle, bytes, size) != size)
        return -1;
    // The counters move only after the whole block is written, so a call after a failed one starts
    // at the same place.
    fBytesWritten += uint64(size);
    fFramesWritten += uint64(count);
    return 0;
}

void WAVFile::Finish()
{
    if (!isWriting() || fDataChunk == nullptr || fFormatChunk == nullptr)
        return;
    // When this check fails for an opened file, Finish writes nothing, neither headers nor sizes.
    if (fMode == 2 && !fChunks.LayoutMatchesFile())
        return;
    // Sizes follow the data actually present: an opened file never loses sound data.
    int64 dataBytes = int64(fBytesWritten);
    // Writing 2000 bytes over a file that had 8000 leaves the size at 8000.
    if (fMode == 2)
        dataBytes = std::max(dataBytes, fDataBytes);
    fDataBytes = dataBytes;
    // The node counts the pad byte of an odd chunk so that chunks after it stay aligned; the
    // header below gives the sound bytes themselves.
    const uint32 padded = uint32(dataBytes + (dataBytes & 1));
    if (fDataChunk->size != padded) {
        fDataChunk->size = padded;
        fDataChunk->headerDirty = true;
    }
    // Has to come before the writes below, which take their positions from the nodes' offsets.
    fChunks.Relayout();
    // An opened file's format is written only when it was set (a rewritten header would give
    // an odd-sized format chunk its pad byte).
    if (fMode == 1)
        fFormatChunk->headerDirty = fFormatChunk->dataDirty = true;
    fChunks.WriteDirtyChunks(fHandle);
    uint8 size[4];
    WriteLittleEndian32(size, uint32(dataBytes));
    // The size field is the 4 bytes just before the sound. It is written after the dirty chunks so
    // that the unpadded size is the one that stays: for 1001 sound bytes the node says 1002, the
    // header 1001, and a zero byte follows the sound.
    const int64 sizeField = fDataChunk->offset - 4;
    if (SeekFile(fHandle, sizeField, 0) == sizeField)
        WriteFileData(fHandle, size, 4);
    const int64 pad = fDataChunk->offset + dataBytes;
    if ((dataBytes & 1) && SeekFile(fHandle, pad, 0) == pad)
        WriteZeroBytes(fHandle, 1);
}

int32 WAVFile::SetTextChunk(uint32 infoId, const char* text)
{
    if (fRiffChunk == nullptr || text == nullptr)
        return -1;
    const size_t length = std::strlen(text);
    if (length > ChunkTree::kMaxLoadedSize)
        return -1;
    // The initial 4 bytes are the list's form type.
    if (fInfoListChunk == nullptr)
        fInfoListChunk = fChunks.AddChunk(kLIST, kINFO, 4, fRiffChunk, kChunkKindNone, nullptr);
    // Room for a terminating zero, rounded to an even size: 3 characters take 4 bytes, 4
    // characters take 6. The zeros come from calloc.
    const uint32 size = uint32(length + 2) & ~1u;
    uint8* data = static_cast<uint8*>(std::calloc(size, 1));
    if (data == nullptr)
        return -1;
    std::memcpy(data, text, length);
    // Callers pass ids as character codes, while the tree holds them in the opposite byte order.
    // An earlier text with the same id is not looked for.
    AudioFileChunk* chunk = fChunks.AddChunk(ByteSwap32(infoId), 0, size, fInfoListChunk, kChunkKindNone, data);
    chunk->headerDirty = chunk->dataDirty = true;
    return 0;
}

const uint8* WAVFile::FindChunkData(uint32 id) const
{
    const AudioFileChunk* chunk = fChunks.FindChunk(ByteSwap32(id));
    return chunk != nullptr ? chunk->data : nullptr;
}

const uint8* WAVFile::TextChunkAt(int32 index, uint32* id) const
{
    if (fInfoListChunk == nullptr)
        return nullptr;
    for (int32 i = 0; i < fChunks.CountChunks(); ++i) {
        const AudioFileChunk* chunk = fChunks.ChunkAt(i);
        // The index is counted down only on children of the list, because the first test
        // short-circuits. With index 1 the first child lowers it to 0 and the second is returned.
        if (chunk->parent != fInfoListChunk || index-- > 0)
            continue;
        if (id != nullptr)
            *id = ByteSwap32(chunk->id);
        return chunk->data;
    }
    return nullptr;
}

bool WAVFile::ReadSamplerLoop(const char* path, uint32* start, uint32* end)
{
    WAVFile file(path, 0);
    const AudioFileChunk* sampler = file.fSamplerChunk;
    // The status is not consulted, so a file whose coding Open calls unsupported can still give
    // its loop. The field at 28 is the number of loops.
    if (file.fHandle < 0 || sampler == nullptr || sampler->data == nullptr || sampler->size < kSamplerLoopEnd
        || ReadLittleEndian32(sampler->data + 28) == 0)
        return false;
    const uint32 loopStart = ReadLittleEndian32(sampler->data + 44);
    const uint32 loopEnd = ReadLittleEndian32(sampler->data + 48);
    if (start != nullptr)
        *start = loopStart;
    if (end != nullptr)
        *end = loopEnd;
    // The outputs are already filled here, so a loop with start 500 and end 500 returns false but
    // still stores both values; the earlier return leaves them untouched.
    return loopStart < loopEnd;
}

bool WAVFile::IsWAVFile(const char* path)
{
    return hasFormHeader(path, kRIFF, kWAVE, kWAVE);
}

bool WAVFile::DescribeWAVFile(const char* path, char* buffer, size_t capacity)
{
    return DescribeChunkedFile<WAVFile>("WAV", path, buffer, capacity);
}
