// PBlockAllocator: an arena that hands out pieces of large blocks for many small,
// long-lived records (the strings of the folder caches). Pieces are never freed one by
// one; the destructor frees every block at once.
// Not locked: an allocator belongs to one owner, which guards it.
#pragma once

#include "core/TList.h"
#include "core/Types.h"

class PBlockAllocator {
public:
    // A first block size of 0 means the later size, allocated at the first request.
    PBlockAllocator(uint32 firstBlockSize, uint32 laterBlockSize);
    ~PBlockAllocator();
    PBlockAllocator(const PBlockAllocator&) = delete;
    PBlockAllocator& operator=(const PBlockAllocator&) = delete;

    // Room for count bytes from the end of the last block, or null when count exceeds
    // the block size (or memory runs out).
    void* Allocate(uint32 count);
    void* AllocateCopy(uint32 count, const void* bytes);
    uint64 TotalSize() const;
    uint32 FreeInLastBlock() const;
    int32 CountBlocks() const { return fBlocks.Count(); }

private:
    bool startBlock(uint32 size);
    uint32 lastBlockSize() const { return fBlocks.Count() <= 1 ? fFirstBlockSize : fLaterBlockSize; }

    TList<uint8*> fBlocks;
    uint32 fUsed = 0;
    uint32 fFirstBlockSize;
    uint32 fLaterBlockSize;
};
