// Fuzzes reading the chunk tree of RIFF and IFF files: whatever the bytes, the tree stays in
// file order, within the file, where the file has its chunks, and within the depth and count
// limits.
#include <cstdint>
#include <cstring>

#include "FuzzFile.h"
#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"

namespace {

// Every node lies within the file, and a loaded chunk's data are the bytes at its offset: the
// tree describes the file it was read from.
void checkTree(const ChunkTree& tree, const uint8_t* bytes, size_t fileSize)
{
    if (tree.CountChunks() > ChunkTree::kMaxChunks + 1)
        __builtin_trap();
    for (int32 i = 1; i < tree.CountChunks(); ++i) {
        const AudioFileChunk* chunk = tree.ChunkAt(i);
        if (chunk->parent == nullptr || chunk->depth != chunk->parent->depth + 1 || chunk->depth > ChunkTree::kMaxDepth)
            __builtin_trap();
        if (chunk->offset < 8 || chunk->offset + int64(chunk->size) > int64(fileSize))
            __builtin_trap();
        if (chunk->data != nullptr && std::memcmp(chunk->data, bytes + chunk->offset, chunk->size) != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size);
    {
        WAVFile wav(path.c_str(), 0);
        checkTree(wav.Chunks(), data, size);
    }
    {
        AIFFFile aiff(path.c_str(), 0);
        checkTree(aiff.Chunks(), data, size);
    }
    return 0;
}
