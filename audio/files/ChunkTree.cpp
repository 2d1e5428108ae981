// Reading, placing, laying out and writing back the chunks of RIFF and IFF files.
#include "audio/files/ChunkTree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

namespace {

constexpr uint32 kFileId = FourCC("FILE");
constexpr uint32 kListId = FourCC("LIST");
constexpr uint32 kInfoType = FourCC("INFO");
constexpr uint32 kJunkId = FourCC("JUNK");

} // namespace

ChunkTree::ChunkTree(const ChunkFormat& format) : fFormat(format)
{
}

ChunkTree::~ChunkTree()
{
    MakeEmpty();
}

void ChunkTree::MakeEmpty()
{
    for (AudioFileChunk* chunk : fChunks) {
        std::free(chunk->data);
        delete chunk;
    }
    fChunks.MakeEmpty();
    fLayoutMatchesFile = true;
    fFileSize = fHeadLength = 0;
}

bool ChunkTree::IsContainer(uint32 id) const
{
    for (uint32 container : fFormat.containers) {
        if (container != 0 && container == id)
            return true;
    }
    return false;
}

// Only a node read or made as a container (with its type after the size, as it is written back)
// takes the size of its contents. A nested "FORM" or "RIFF" is read as plain data and keeps
// the size it was read with, so the chunks after it stay where the file has them.
bool ChunkTree::isLaidOutAsContainer(const AudioFileChunk& chunk) const
{
    return chunk.formType != 0 && IsContainer(chunk.id);
}

uint32 ChunkTree::kindOf(uint32 id) const
{
    for (size_t i = 0; i < fFormat.kindIds.size(); ++i) {
        if (fFormat.kindIds[i] != 0 && fFormat.kindIds[i] == id)
            return fFormat.kinds[i];
    }
    return kChunkKindNone;
}

bool ChunkTree::alwaysLoaded(uint32 id) const
{
    for (uint32 loaded : fFormat.alwaysLoaded) {
        if (loaded != 0 && loaded == id)
            return true;
    }
    return false;
}

uint32 ChunkTree::sizeFromFile(const uint8* bytes) const
{
    return fFormat.bigEndian ? ReadBigEndian32(bytes) : ReadLittleEndian32(bytes);
}

void ChunkTree::sizeToFile(uint8* bytes, uint32 size) const
{
    if (fFormat.bigEndian)
        WriteBigEndian32(bytes, size);
    else
        WriteLittleEndian32(bytes, size);
}

int32 ChunkTree::OpenFile(const char* path, int32 mode, int32* handle)
{
    MakeEmpty();
    *handle = OpenFileUTF8(path, mode == 1 ? kFileCreate : mode == 2 ? kFileReadWrite : kFileRead, 0644);
    if (*handle < 0)
        return -1;
    if (mode == 1)
        return 0;
    const int64 fileSize = SeekFile(*handle, 0, 2);
    if (fileSize < 0)
        return -1;
    return ReadChunkTree(*handle, fileSize) != nullptr ? 0 : -2;
}

bool ChunkTree::StartFrameWrite(int32 handle, int32 mode, int64 firstSample) const
{
    if (mode == 1)
        return SeekFile(handle, 0, 0) == 0 && WriteZeroBytes(handle, firstSample);
    return fLayoutMatchesFile;
}

bool ChunkTree::SoundMayReach(int32 mode, const AudioFileChunk* sound, int64 end, int64 limit) const
{
    const bool soundIsLast = sound->offset + int64(sound->size) >= int64(RootSize());
    return mode != 2 || soundIsLast || end <= limit;
}

AudioFileChunk* ChunkTree::AddChunk(uint32 id, uint32 formType, uint32 size, AudioFileChunk* parent, uint32 kind,
    uint8* data, AudioFileChunk* before)
{
    AudioFileChunk* chunk = new AudioFileChunk(id, formType, size, 0, parent, data);
    chunk->kind = kind;
    for (AudioFileChunk* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        ++chunk->depth;

    int32 index = fChunks.Count();
    const int32 beforeIndex = before != nullptr ? fChunks.IndexOf(before) : -1;
    const int32 parentIndex = parent != nullptr ? fChunks.IndexOf(parent) : -1;
    if (beforeIndex >= 0) {
        index = beforeIndex;
    } else if (parentIndex >= 0) {
        index = parentIndex + 1;
        while (index < fChunks.Count() && fChunks.ItemAt(index)->depth > parent->depth)
            ++index;
    }
    fChunks.AddItem(chunk, index);
    Relayout();
    return chunk;
}

void ChunkTree::Relayout()
{
    AudioFileChunk* root = fChunks.ItemAt(0);
    if (root == nullptr)
        return;
    // With -4 the first top-level chunk gets the data offset 8, right after its header at 0.
    root->offset = -4;
    int32 index = 0;
    root->size = uint32(layoutContainer(index));
    root->offset = 0;
}

// Lays out the container at 'index' and its subtree in one pass over the list (children follow
// their container in file order); leaves 'index' after the subtree and returns the size of the
// container's contents with their headers.
int64 ChunkTree::layoutContainer(int32& index)
{
    AudioFileChunk* container = fChunks.ItemAt(index);
    int64 running = container->offset + 12;
    ++index;
    while (index < fChunks.Count()) {
        AudioFileChunk* child = fChunks.ItemAt(index);
        if (child->depth <= container->depth)
            break;
        if (child->parent != container) {
            ++index;
            continue;
        }
        if (child->offset != running) {
            child->headerDirty = true;
            child->offset = running;
        }
        if (isLaidOutAsContainer(*child)) {
            const int64 contents = layoutContainer(index);
            if (child->size != uint32(contents + 4)) {
                child->headerDirty = true;
                child->size = uint32(contents + 4);
            }
            running += contents + 12;
        } else {
            running += int64(child->size) + 8;
            ++index;
        }
    }
    return running - container->offset - 12;
}

uint32 ChunkTree::RootSize() const
{
    return fChunks.Count() > 0 ? fChunks.ItemAt(0)->size : 0;
}

int32 ChunkTree::IndexOfChunkId(uint32 id) const
{
    return fChunks.FindFrom([id](AudioFileChunk* chunk) { return chunk->id == id; }, 0);
}

AudioFileChunk* ChunkTree::FindChunk(uint32 id) const
{
    return fChunks.ItemAt(IndexOfChunkId(id));
}

bool ChunkTree::readAt(int64 position, void* buffer, int64 n) const
{
    if (position < 0 || n < 0 || position + n > fFileSize)
        return false;
    if (position + n <= fHeadLength) {
        std::memcpy(buffer, fHead + position, size_t(n));
        return true;
    }
    return fHandle >= 0 && SeekFile(fHandle, position, 0) == position && ReadFileData(fHandle, buffer, n) == n;
}

bool ChunkTree::readHeader(uint32& id, uint32& size)
{
    uint8 header[8];
    if (!readAt(fPosition, header, 8))
        return false;
    id = ReadU32Raw(header);
    size = sizeFromFile(header + 4);
    fPosition += 8;
    return true;
}

AudioFileChunk* ChunkTree::ReadChunkTree(int32 handle, int64 fileSize)
{
    MakeEmpty();
    fHandle = handle;
    fFileSize = fileSize;
    fHeadLength = SeekFile(handle, 0, 0) == 0 ? std::max<int64>(0, ReadFileData(handle, fHead, std::min(kHeadSize, fileSize))) : 0;
    fPosition = 0;
    AudioFileChunk* root = AddChunk(kFileId, kFileId, 0, nullptr, kChunkKindNone, nullptr);
    AudioFileChunk* form = readListChunk(root, false);

    // The nodes carry the offsets they were read at; a layout that gives other offsets means
    // the file holds bytes the tree does not describe.
    std::vector<int64> readOffsets;
    for (AudioFileChunk* chunk : fChunks)
        readOffsets.push_back(chunk->offset);
    // Only headers the layout changes (container sizes) are marked for rewriting: a header
    // rewritten with the node's size would give an odd chunk its pad byte.
    Relayout();
    for (int32 i = 1; i < fChunks.Count(); ++i) {
        if (fChunks.ItemAt(i)->offset != readOffsets[size_t(i)])
            fLayoutMatchesFile = false;
    }
    // Such a file is only read (its headers are never rewritten), and read where its chunks are.
    if (!fLayoutMatchesFile) {
        for (int32 i = 1; i < fChunks.Count(); ++i)
            fChunks.ItemAt(i)->offset = readOffsets[size_t(i)];
    }
    fHandle = -1;
    return form;
}

AudioFileChunk* ChunkTree::readListChunk(AudioFileChunk* parent, bool load)
{
    uint32 id, size;
    uint8 type[4];
    if (!readHeader(id, size) || !readAt(fPosition, type, 4))
        return nullptr;
    const uint32 formType = ReadU32Raw(type);
    const int64 start = fPosition;
    int64 end = start + int64(size) + (size & 1);
    // Streamed and cut-off recordings carry 0 or 0xFFFFFFFF as the form's size.
    if (end > fFileSize || (parent->parent == nullptr && size == 0))
        end = fFileSize;
    fPosition += 4;

    AudioFileChunk* chunk = new AudioFileChunk(id, formType, 4, start, parent);
    chunk->depth = parent->depth + 1;
    fChunks.Add(chunk);

    const bool isRoot = parent->parent == nullptr;
    if (isRoot && !(id == fFormat.formId && (formType == fFormat.formTypes[0] || formType == fFormat.formTypes[1])))
        return nullptr;
    if (id == kListId && formType == kInfoType)
        load = true;
    while (fPosition + 8 <= end && fChunks.Count() < kMaxChunks) {
        if (!readChunk(chunk, load))
            break;
    }
    return chunk;
}

bool ChunkTree::readChunk(AudioFileChunk* parent, bool load)
{
    const int64 headerPosition = fPosition;
    uint32 id, size;
    if (!readHeader(id, size))
        return false;
    // A list too small for its type, or with none, cannot be written back as a list: it is
    // kept as plain data, as are lists nested too deep.
    uint8 type[4];
    if (id == kListId && parent->depth + 1 < kMaxDepth && size >= 4 && readAt(fPosition, type, 4) && ReadU32Raw(type) != 0) {
        fPosition = headerPosition;
        const int64 end = headerPosition + 8 + int64(size) + (size & 1);
        if (readListChunk(parent, load) == nullptr)
            return false;
        // Bytes at the end of a list that hold no whole chunk are skipped, not read as the
        // next chunk's header; the layout then tells that the file holds bytes it does not
        // describe.
        if (end <= fFileSize && end > fPosition)
            fPosition = end;
        return true;
    }
    const int64 start = fPosition;
    int64 padded = int64(size) + (size & 1);
    if (start + padded > fFileSize)
        padded = fFileSize - start;

    AudioFileChunk* chunk = new AudioFileChunk(id, 0, uint32(padded), start, parent);
    chunk->depth = parent->depth + 1;
    chunk->kind = kindOf(id);
    fChunks.Add(chunk);

    if ((load || alwaysLoaded(id)) && id != kJunkId && padded <= kMaxLoadedSize) {
        uint8* data = static_cast<uint8*>(std::malloc(size_t(padded) + 1));
        if (data != nullptr && readAt(start, data, padded))
            chunk->data = data;
        else
            std::free(data);
    }
    fPosition = start + padded;
    return true;
}

int64 ChunkTree::ReadChunkData(int32 handle, int32 index, void* buffer) const
{
    const AudioFileChunk* chunk = fChunks.ItemAt(index);
    if (chunk == nullptr || buffer == nullptr || SeekFile(handle, chunk->offset, 0) != chunk->offset)
        return -1;
    return ReadFileData(handle, buffer, chunk->size);
}

int64 ChunkTree::WriteChunkData(int32 handle, int32 index, const void* buffer)
{
    AudioFileChunk* chunk = fChunks.ItemAt(index);
    if (chunk == nullptr || index == 0)
        return -1;
    uint8 header[12];
    WriteLittleEndian32(header, chunk->id);
    sizeToFile(header + 4, chunk->size);
    int64 headerSize = 8;
    if (chunk->formType != 0) {
        WriteLittleEndian32(header + 8, chunk->formType);
        headerSize = 12;
    }
    const int64 headerStart = chunk->offset - 8;
    if (SeekFile(handle, headerStart, 0) != headerStart || WriteFileData(handle, header, headerSize) != headerSize)
        return -1;
    chunk->headerDirty = false;
    if (buffer == nullptr)
        return headerSize;
    if (WriteFileData(handle, buffer, chunk->size) != int64(chunk->size))
        return -1;
    return headerSize + chunk->size;
}

bool ChunkTree::WriteDirtyChunks(int32 handle)
{
    bool ok = true;
    for (int32 i = 1; i < fChunks.Count(); ++i) {
        AudioFileChunk* chunk = fChunks.ItemAt(i);
        if (!chunk->headerDirty && !chunk->dataDirty)
            continue;
        const bool withData = chunk->dataDirty && chunk->data != nullptr;
        if (WriteChunkData(handle, i, withData ? chunk->data : nullptr) < 0) {
            ok = false;
            continue;
        }
        if (withData)
            chunk->dataDirty = false;
    }
    return ok;
}

int64 ChunkTree::DeclaredSize(int32 handle, const AudioFileChunk* chunk) const
{
    uint8 bytes[4];
    if (chunk == nullptr || fFileSize < chunk->offset)
        return -1;
    const int64 at = chunk->offset - 4;
    if (!readAt(at, bytes, 4) && (SeekFile(handle, at, 0) != at || ReadFileData(handle, bytes, 4) != 4))
        return -1;
    const int64 declared = sizeFromFile(bytes);
    return std::min(declared, fFileSize - chunk->offset);
}
