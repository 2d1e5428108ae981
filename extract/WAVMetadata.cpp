// A WAV file's stream values from its 'fmt ' chunk, then its chunk values in file order.
#include "extract/WAVMetadata.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/files/WAVFile.h"
#include "core/ByteOrder.h"
#include "core/FileFunctions.h"
#include "extract/MetadataValueList.h"

namespace {

constexpr uint32 kRIFF = FourCC("RIFF");
constexpr uint32 kLIST = FourCC("LIST");
constexpr uint32 kINFO = FourCC("INFO");

// Tags whose frames are whole samples of (bits + 7) / 8 bytes; others need the 'fact' chunk.
bool isSampleFormat(uint16 tag)
{
    return tag == 0x0001 || tag == 0x0003 || tag == 0x0006 || tag == 0x0007;
}

// The chunk's bytes as its header declares them: from the tree when it loaded them, else
// read with the handle (at most the tree's load limit).
class ChunkBytes {
public:
    ChunkBytes(const ChunkTree& tree, int32 handle) : fTree(tree), fHandle(handle) {}

    // Null when they cannot be read.
    const uint8* Read(int32 index, uint32* size)
    {
        const AudioFileChunk* chunk = fTree.ChunkAt(index);
        const int64 declared = std::min<int64>(fTree.DeclaredSize(fHandle, chunk), chunk->size);
        if (declared < 0 || declared > ChunkTree::kMaxLoadedSize)
            return nullptr;
        *size = uint32(declared);
        if (chunk->data != nullptr)
            return chunk->data;
        fBuffer.resize(std::max<size_t>(chunk->size, 1));
        if (fTree.ReadChunkData(fHandle, index, fBuffer.data()) != int64(chunk->size))
            return nullptr;
        return fBuffer.data();
    }

private:
    const ChunkTree& fTree;
    int32 fHandle;
    std::vector<uint8> fBuffer;
};

class ReadHandle {
public:
    explicit ReadHandle(const char* path) : fHandle(OpenFileUTF8(path, kFileRead, 0)) {}
    ~ReadHandle()
    {
        if (fHandle >= 0)
            CloseFile(fHandle);
    }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    int32 Get() const { return fHandle; }

private:
    int32 fHandle;
};

void addStreamValues(const uint8* fmt, uint16 formatTag, int64 frames, MetadataValueList& values)
{
    const uint16 channels = ReadLittleEndian16(fmt + 2);
    const uint32 rate = ReadLittleEndian32(fmt + 4);
    const uint16 bits = ReadLittleEndian16(fmt + 14);
    if (frames > 0)
        values.AddInteger("Frames", frames, kMetadataCount);
    if (rate > 0)
        values.AddInteger("Sampling Rate", rate, kMetadataFrequency);
    if (channels != 0)
        values.AddInteger("Channels", channels, kMetadataCount);
    if (bits != 0)
        values.AddInteger("Bits Per Sample", bits);
    if (frames > 0 && rate > 0)
        values.AddDouble("Duration", double(frames) / double(rate), kMetadataDuration);
    values.AddText("Format", WaveFormatTagName(formatTag));
}

} // namespace

bool AddWAVMetadata(const char* path, MetadataValueList& values)
{
    WAVFile file(path, 0);
    // A format this program cannot play (-3) still has its values.
    if (file.Status() != kAudioFileOK && file.Status() != kAudioFileUnsupported)
        return false;
    const ChunkTree& tree = file.Chunks();
    const int32 fmtIndex = tree.IndexOfChunkId(FourCC("fmt "));
    const int32 dataIndex = tree.IndexOfChunkId(FourCC("data"));
    if (fmtIndex < 0 || dataIndex < 0)
        return false;
    ReadHandle handle(path);
    if (handle.Get() < 0)
        return false;
    ChunkBytes bytes(tree, handle.Get());
    uint32 fmtSize = 0;
    const uint8* fmtBytes = bytes.Read(fmtIndex, &fmtSize);
    if (fmtBytes == nullptr || fmtSize < 16)
        return false;
    // Kept apart from the reader's buffer, which the next read reuses.
    uint8 fmt[26] = {};
    std::memcpy(fmt, fmtBytes, std::min<size_t>(fmtSize, sizeof fmt));

    // The extensible format's own tag is the first two bytes of its sub-format.
    const uint16 tag = ReadLittleEndian16(fmt);
    const uint16 translated = tag == 0xFFFE && fmtSize >= 26 ? ReadLittleEndian16(fmt + 24) : tag;
    int64 frames = 0;
    if (isSampleFormat(translated)) {
        frames = std::max<int64>(0, file.FrameCount());
    } else if (const int32 factIndex = tree.IndexOfChunkId(FourCC("fact")); factIndex >= 0) {
        uint32 factSize = 0;
        const uint8* fact = bytes.Read(factIndex, &factSize);
        if (fact != nullptr && factSize >= 4)
            frames = ReadLittleEndian32(fact);
    }
    addStreamValues(fmt, translated, frames, values);

    const AudioFileChunk* riff = tree.FindChunk(kRIFF);
    for (int32 i = 0; i < tree.CountChunks(); ++i) {
        const AudioFileChunk* chunk = tree.ChunkAt(i);
        const AudioFileChunk* parent = chunk->parent;
        const bool inForm = parent == riff;
        const bool inInfo = parent != nullptr && parent->id == kLIST && parent->formType == kINFO && parent->parent == riff;
        if (!inForm && !inInfo)
            continue;
        if (inForm && chunk->id != FourCC("smpl") && chunk->id != FourCC("inst") && chunk->id != FourCC("acid")
            && chunk->id != FourCC("bext"))
            continue;
        uint32 size = 0;
        const uint8* data = bytes.Read(i, &size);
        if (data == nullptr)
            continue;
        if (inForm)
            AddWAVChunkValues(chunk->id, data, size, values);
        else
            AddWAVInfoValue(chunk->id, data, size, values);
    }
    return true;
}
