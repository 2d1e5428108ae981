// StringPool: append-only text blocks.
#include "files/StringPool.h"

#include <cstring>

StringPool::StringPool(int32 blockSize) : fBlockSize(blockSize > 0 ? blockSize : 0)
{
    if (fBlockSize > 0)
        newBlock(fBlockSize).used = 1; // the empty text
}

StringPool::~StringPool() = default;

StringPool::Block& StringPool::newBlock(int32 size)
{
    Block block{std::make_unique<char[]>(size_t(size)), size, 0};
    std::memset(block.bytes.get(), 0, size_t(size));
    fBlocks.push_back(std::move(block));
    return fBlocks.back();
}

const char* StringPool::Add(const char* text)
{
    if (text == nullptr)
        text = "";
    int32 length = int32(std::strlen(text));
    Block* block = fBlocks.empty() ? nullptr : &fBlocks.back();
    if (block == nullptr || block->size - block->used < length + 2)
        block = &newBlock(length + 2 > fBlockSize ? length + 2 : fBlockSize);
    char* stored = block->bytes.get() + block->used;
    std::memcpy(stored, text, size_t(length) + 1);
    block->used += length + 1;
    return stored;
}

const char* StringPool::Find(const char* text) const
{
    if (text == nullptr)
        text = "";
    for (const Block& block : fBlocks) {
        for (int32 at = 0; at < block.used;) {
            const char* stored = block.bytes.get() + at;
            if (std::strcmp(stored, text) == 0)
                return stored;
            at += int32(std::strlen(stored)) + 1;
        }
    }
    return nullptr;
}

const char* StringPool::Intern(const char* text)
{
    const char* found = Find(text);
    return found != nullptr ? found : Add(text);
}

int64 StringPool::Capacity() const
{
    return int64(fBlockSize) * int64(fBlocks.size());
}

int32 StringPool::FreeInBlock() const
{
    return fBlocks.empty() ? 0 : fBlocks.back().size - fBlocks.back().used;
}
