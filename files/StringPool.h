// StringPool: path texts of a folder cache, kept in equal-sized heap blocks for the
// pool's life (pointers into it stay valid; texts are never removed). Not thread-safe:
// its folder cache serialises access.
#pragma once

#include <memory>
#include <vector>

#include "core/Types.h"

class StringPool {
public:
    // A non-zero block size starts the pool with one block holding an empty text.
    explicit StringPool(int32 blockSize);
    ~StringPool();
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // Appends a copy and returns it: into the newest block when its length plus 2 bytes
    // are free there, else into a new block (large enough for a text longer than a block).
    const char* Add(const char* text);
    // An equal stored text, else a new copy.
    const char* Intern(const char* text);
    // The equal stored text, searching every block in order; null when none.
    const char* Find(const char* text) const;

    // Block size times the number of blocks.
    int64 Capacity() const;
    // Bytes left in the newest block.
    int32 FreeInBlock() const;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        int32 size;
        int32 used; // texts with their terminators; bytes[used] is always zero
    };

    Block& newBlock(int32 size);

    int32 fBlockSize;
    std::vector<Block> fBlocks;
};
