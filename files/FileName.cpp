// Name pools and the names that point into them.
#include "files/FileName.h"

#include <algorithm>
#include <cstring>

#include "core/AccentFolding.h"

namespace {

// Packs names and their sort keys into growing blocks and lets entries point straight at the text.
// FileName::Set cuts the text and has NamePool::Store append a record; Length and SortKey then
// read the header just before the text pointer. The reference count keeps the blocks alive while a
// name points into them, and the pool's mutex covers appending and listing blocks. Reading a
// stored record takes no lock, as its bytes no longer change.
constexpr size_t kFirstBlockSize = 512;
constexpr size_t kLargestBlockSize = 256 * 1024;
// Set in the key word when the case-sensitive key is stored after the ignore-case key.
constexpr uint16 kCaseKeyStored = 0x8000;

// The empty name: a record of no text with empty keys.
alignas(4) constexpr char kEmptyRecord[NamePool::kHeaderSize + 4] = {};

// Records have odd sizes and follow one another without padding, so a header may lie at an odd
// address; memcpy reads it where a plain uint16 access would need alignment.
uint16 readWord(const char* at)
{
    uint16 value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void writeWord(char* at, uint16 value)
{
    std::memcpy(at, &value, sizeof value);
}

// The longest prefix of at most limit bytes that does not end inside a UTF-8 sequence.
size_t cutLength(const char* text, size_t length, size_t limit)
{
    // For a longer text, text[limit] is the first byte dropped. While it is a continuation byte
    // (10xxxxxx) the cut steps back: with a limit of 259 and a two-byte character at 258 and 259,
    // 258 bytes are kept.
    if (length <= limit)
        return length;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

// Points behind a zeroed header, so Length and SortKey can read the empty name like a stored one.
const char* const FileName::kEmpty = kEmptyRecord + NamePool::kHeaderSize;

NamePool* NamePool::Create(bool sortKeys)
{
    return new NamePool(sortKeys);
}

void NamePool::Release()
{
    // The release and acquire order makes what other threads did with the pool before letting go
    // visible to the thread that deletes it.
    if (fReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

char* NamePool::reserve(size_t size)
{
    // A record is not split between blocks; the rest of a block too small for it stays unused.
    // Blocks double from 512 bytes up to 256 KiB, but a larger record sets the size: a first
    // record of 784 bytes gets a block of 784, and the next block has 1568. Growing fBlocks moves
    // the Storage entries, not the bytes they own. The caller holds fLock.
    if (fBlocks.empty() || fBlocks.back().used + size > fBlocks.back().size) {
        const size_t last = fBlocks.empty() ? 0 : fBlocks.back().size;
        const size_t blockSize = std::max(size, last == 0 ? kFirstBlockSize : std::min(2 * last, kLargestBlockSize));
        fBlocks.push_back(Storage{std::make_unique<char[]>(blockSize), blockSize, 0});
    }
    Storage& block = fBlocks.back();
    char* at = block.bytes.get() + block.used;
    block.used += size;
    return at;
}

const char* NamePool::Store(const char* text, size_t length)
{
    length = std::min(length, FileName::kLimit);
    const size_t shown = strnlen(text, length);
    // Folding only ever shortens a text, so a key has room in the text's length.
    char keys[2][FileName::kLimit + 1];
    size_t keyLength = 0;
    bool caseKeyStored = false;
    // The keys are made before the lock is taken, so threads filling one pool wait for each other
    // only while the record is copied.
    if (fSortKeys) {
        keyLength = FoldedSortKey(text, shown, true, keys[0]);
        caseKeyStored = FoldedSortKey(text, shown, false, keys[1]) != shown
            || std::memcmp(keys[1], text, shown) != 0;
    }
    // Header, text and zero, then one or two keys with a zero each: a 10-byte name with a 10-byte
    // key takes 15 + 11 = 26 bytes, or 37 with both keys.
    size_t size = kHeaderSize + length + 1;
    if (fSortKeys)
        size += (keyLength + 1) * (caseKeyStored ? 2 : 1);

    std::lock_guard<std::mutex> locker(fLock);
    char* record = reserve(size);
    writeWord(record, uint16(length));
    // The key length is at most 259 and leaves the top bit free for the flag. One length serves
    // both keys, so the layout relies on both foldings being equally long.
    writeWord(record + 2, uint16(keyLength | (caseKeyStored ? kCaseKeyStored : 0)));
    char* at = record + kHeaderSize;
    std::memcpy(at, text, length);
    at[length] = 0;
    if (fSortKeys) {
        at += length + 1;
        for (int32 key = 0; key < (caseKeyStored ? 2 : 1); ++key) {
            std::memcpy(at, keys[key], keyLength);
            at[keyLength] = 0;
            at += keyLength + 1;
        }
    }
    return record + kHeaderSize;
}

// A snapshot: records stored later lie beyond the returned ends, while the pointers hold as long
// as the pool lives.
std::vector<NamePool::Block> NamePool::Blocks() const
{
    std::lock_guard<std::mutex> locker(fLock);
    std::vector<Block> blocks;
    blocks.reserve(fBlocks.size());
    for (const Storage& block : fBlocks)
        blocks.push_back(Block{block.bytes.get(), block.bytes.get() + block.used});
    return blocks;
}

// Repeats the size sum of Store, and the two must change together or the walk loses the record
// boundaries. The caller compares the result with the block's end before using it.
const char* NamePool::NextRecord(const char* record) const
{
    size_t size = kHeaderSize + readWord(record) + 1;
    if (fSortKeys) {
        const uint16 keys = readWord(record + 2);
        size += (size_t(keys & ~kCaseKeyStored) + 1) * ((keys & kCaseKeyStored) != 0 ? 2 : 1);
    }
    return record + size;
}

FileName& FileName::operator=(const FileName& other)
{
    // Acquiring first keeps the pool alive when both names share it or are the same object.
    if (other.fPool != nullptr)
        other.fPool->Acquire();
    if (fPool != nullptr)
        fPool->Release();
    fText = other.fText;
    fPool = other.fPool;
    return *this;
}

FileName& FileName::operator=(FileName&& other) noexcept
{
    // Without this test a self-move would release the pool and then leave the name empty.
    if (&other != this) {
        if (fPool != nullptr)
            fPool->Release();
        fText = other.fText;
        fPool = other.fPool;
        other.fText = kEmpty;
        other.fPool = nullptr;
    }
    return *this;
}

size_t FileName::Length() const
{
    return readWord(fText - NamePool::kHeaderSize);
}

void FileName::Set(const char* text, NamePool* pool)
{
    Set(text, text != nullptr ? std::strlen(text) : 0, pool);
}

void FileName::Set(const char* text, size_t length, NamePool* pool)
{
    if (text == nullptr)
        length = 0;
    length = cutLength(text, length, kLimit);
    if (pool == nullptr)
        pool = fPool;
    NamePool* made = nullptr;
    if (pool == nullptr)
        pool = made = NamePool::Create();
    // Stored before the old pool is released, because text may point into that pool, as when a
    // name is set from a part of itself.
    const char* stored = pool->Store(length > 0 ? text : "", length);
    // The new reference is taken before the old one goes: both may be the same pool.
    if (made == nullptr)
        pool->Acquire();
    if (fPool != nullptr)
        fPool->Release();
    // A pool made here came with one reference, which now becomes this name's own; that is why it
    // is not acquired above.
    fText = stored;
    fPool = pool;
}

const char* FileName::SortKey(bool ignoreCase, size_t* length) const
{
    const uint16 keys = readWord(fText - 2);
    const size_t keyLength = keys & ~kCaseKeyStored;
    *length = keyLength;
    if (fPool == nullptr)
        return fText; // the empty name
    if (!fPool->HasSortKeys())
        return nullptr;
    const char* ignoreCaseKey = fText + Length() + 1;
    if (ignoreCase)
        return ignoreCaseKey;
    // When folding changed nothing, the text itself is the case-sensitive key, and keyLength then
    // ends it at its first zero.
    return (keys & kCaseKeyStored) != 0 ? ignoreCaseKey + keyLength + 1 : fText;
}
