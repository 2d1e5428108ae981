// RecordArena: blocks bumped through by one thread, freed by the count of their objects.
#include "music/databases/RecordArena.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kBlockSize = 64 * 1024;
// Every object is preceded by its block's address, padded to keep 16-byte alignment.
constexpr size_t kHeaderSize = 16;
// Larger objects get memory of their own (their header holds no block).
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every object gets memory of its own, so that it still sees a
// record used after it was freed.
constexpr size_t kLargestObject = 0;
#else
constexpr size_t kLargestObject = 1024;
#endif
// A block's count starts this high while a thread still bumps through it, so that frees
// on other threads never bring it to zero meanwhile; the thread takes back what it did
// not hand out when it leaves the block.
constexpr int64 kOpenBias = int64(1) << 40;

std::atomic<int64> gBlocks{0};

struct alignas(16) Block {
    std::atomic<int64> live{kOpenBias};
};

void dropObjects(Block* block, int64 count)
{
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        block->~Block();
        std::free(block);
        gBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
}

struct Cursor {
    Block* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    int64 handedOut = 0;

    ~Cursor() { leave(); }

    void leave()
    {
        if (block != nullptr)
            dropObjects(block, kOpenBias - handedOut);
        block = nullptr;
        next = end = nullptr;
        handedOut = 0;
    }

    void enterNewBlock()
    {
        void* memory = std::malloc(kBlockSize);
        if (memory == nullptr)
            throw std::bad_alloc();
        gBlocks.fetch_add(1, std::memory_order_relaxed);
        leave();
        block = new (memory) Block();
        next = static_cast<char*>(memory) + sizeof(Block);
        end = static_cast<char*>(memory) + kBlockSize;
    }
};

thread_local Cursor tCursor;

size_t roundedUp(size_t size)
{
    return (size + 15) & ~size_t(15);
}

} // namespace

void* RecordArena::Allocate(size_t size)
{
    const size_t needed = kHeaderSize + roundedUp(size > 0 ? size : 1);
    if (needed > kHeaderSize + kLargestObject) {
        void* memory = std::malloc(needed);
        if (memory == nullptr)
            throw std::bad_alloc();
        *static_cast<Block**>(memory) = nullptr;
        return static_cast<char*>(memory) + kHeaderSize;
    }
    Cursor& cursor = tCursor;
    if (cursor.block == nullptr || size_t(cursor.end - cursor.next) < needed)
        cursor.enterNewBlock();
    char* memory = cursor.next;
    cursor.next += needed;
    ++cursor.handedOut;
    *reinterpret_cast<Block**>(memory) = cursor.block;
    return memory + kHeaderSize;
}

void RecordArena::Free(void* object)
{
    if (object == nullptr)
        return;
    char* memory = static_cast<char*>(object) - kHeaderSize;
    Block* block = *reinterpret_cast<Block**>(memory);
    if (block == nullptr)
        std::free(memory);
    else
        dropObjects(block, 1);
}

int64 RecordArena::CountBlocks()
{
    return gBlocks.load(std::memory_order_relaxed);
}

void RecordArena::ReleaseThreadBlock()
{
    tCursor.leave();
}
