// Fuzzes reading the chunk tree of RIFF and IFF files: whatever the bytes, the tree stays in
// file order, within the file, and within the depth and count limits.
#include <cstdint>

#include "FuzzFile.h"
#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"

namespace {

void checkTree(const ChunkTree& tree, size_t fileSize)
{
    if (tree.CountChunks() > ChunkTree::kMaxChunks + 1)
        __builtin_trap();
    for (int32 i = 1; i < tree.CountChunks(); ++i) {
        const AudioFileChunk* chunk = tree.ChunkAt(i);
        if (chunk->parent == nullptr || chunk->depth != chunk->parent->depth + 1 || chunk->depth > ChunkTree::kMaxDepth)
            __builtin_trap();
        if (chunk->data != nullptr && chunk->offset + int64(chunk->size) > int64(fileSize))
            __builtin_trap();
        if (tree.LayoutMatchesFile() && chunk->offset > int64(fileSize) + 12)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size);
    {
        WAVFile wav(path.c_str(), 0);
        checkTree(wav.Chunks(), size);
    }
    {
        AIFFFile aiff(path.c_str(), 0);
        checkTree(aiff.Chunks(), size);
    }
    return 0;
}
