// PBlockAllocator: pieces taken from the end of the last block; a new block when it is full.
#include "core/PBlockAllocator.h"

#include <cstdlib>
#include <cstring>

PBlockAllocator::PBlockAllocator(uint32 firstBlockSize, uint32 laterBlockSize)
    : fFirstBlockSize(firstBlockSize != 0 ? firstBlockSize : laterBlockSize), fLaterBlockSize(laterBlockSize)
{
    if (firstBlockSize != 0)
        startBlock(fFirstBlockSize);
}

PBlockAllocator::~PBlockAllocator()
{
    for (uint8* block : fBlocks)
        std::free(block);
}

bool PBlockAllocator::startBlock(uint32 size)
{
    auto* block = static_cast<uint8*>(std::malloc(size != 0 ? size : 1));
    if (block == nullptr)
        return false;
    fBlocks.Add(block);
    fUsed = 0;
    return true;
}

void* PBlockAllocator::Allocate(uint32 count)
{
    if (fBlocks.IsEmpty()) {
        if (count > fFirstBlockSize || !startBlock(fFirstBlockSize))
            return nullptr;
    } else if (lastBlockSize() - fUsed < count) {
        // A request larger than a block would overrun it.
        if (count > fLaterBlockSize || !startBlock(fLaterBlockSize))
            return nullptr;
    }
    void* room = fBlocks.Last() + fUsed;
    fUsed += count;
    return room;
}

void* PBlockAllocator::AllocateCopy(uint32 count, const void* bytes)
{
    void* room = Allocate(count);
    if (room != nullptr && count > 0)
        std::memcpy(room, bytes, count);
    return room;
}

uint64 PBlockAllocator::TotalSize() const
{
    if (fBlocks.IsEmpty())
        return 0;
    return uint64(fFirstBlockSize) + uint64(fLaterBlockSize) * uint64(fBlocks.Count() - 1);
}

uint32 PBlockAllocator::FreeInLastBlock() const
{
    return fBlocks.IsEmpty() ? 0 : lastBlockSize() - fUsed;
}
