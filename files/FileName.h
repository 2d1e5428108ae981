// Where the names of listed entries live. A NamePool keeps names one after another in
// blocks shared by the entries that point into them, each name with the keys the file list
// sorts by; a FileName is one entry's reference to its name. A listing stores all its names
// in one pool, so an entry costs a pointer and its name's bytes instead of a fixed field.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Types.h"

// Records one after another in blocks: the text's length (16 bits), the key length and a
// flag (16 bits), the text and a zero; in a pool with keys then the ignore-case key and a
// zero and, when folding changed the text, the case-sensitive key and a zero. Records are
// never moved or removed, so a text stays valid while the pool lives.
// Reference-counted: every FileName pointing into the pool holds one reference, and its
// maker holds one until it lets go. Store may be called from any thread (fLock guards the
// blocks); a stored record is complete before its text is handed out.
class NamePool {
public:
    // A new pool holding one reference, its maker's. With sortKeys every name gets its keys.
    static NamePool* Create(bool sortKeys = true);
    NamePool(const NamePool&) = delete;
    NamePool& operator=(const NamePool&) = delete;

    void Acquire() { fReferences.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the pool with its last reference.
    void Release();

    // A copy of length bytes of text (a drive's name holds a zero between its display name
    // and its root) with a terminating zero. The keys are those of the text up to its first
    // zero.
    const char* Store(const char* text, size_t length);

    // The filled part of each block, in the order the blocks were made. A pool filled by one
    // thread holds its records in the order they were stored.
    struct Block {
        const char* begin;
        const char* end;
    };
    std::vector<Block> Blocks() const;
    // A record's text, and the record after it (records are walked from a block's begin).
    static const char* TextOfRecord(const char* record) { return record + kHeaderSize; }
    const char* NextRecord(const char* record) const;

    bool HasSortKeys() const { return fSortKeys; }

    static constexpr size_t kHeaderSize = 4;

private:
    explicit NamePool(bool sortKeys) : fSortKeys(sortKeys) {}
    ~NamePool() = default;
    char* reserve(size_t size);

    struct Storage {
        std::unique_ptr<char[]> bytes;
        size_t size;
        size_t used;
    };

    std::atomic<int32> fReferences{1};
    const bool fSortKeys;
    mutable std::mutex fLock;
    std::vector<Storage> fBlocks;
};

// An entry's name: a text in a NamePool and a reference to that pool (none for the empty
// name). Copies share the text.
class FileName {
public:
    // The longest name kept, in bytes (UTF-8 sequences are never cut).
    static constexpr size_t kLimit = 259;

    FileName() = default;
    FileName(const FileName& other) : fText(other.fText), fPool(other.fPool)
    {
        if (fPool != nullptr)
            fPool->Acquire();
    }
    FileName(FileName&& other) noexcept : fText(other.fText), fPool(other.fPool)
    {
        other.fText = kEmpty;
        other.fPool = nullptr;
    }
    FileName& operator=(const FileName& other);
    FileName& operator=(FileName&& other) noexcept;
    ~FileName()
    {
        if (fPool != nullptr)
            fPool->Release();
    }

    operator const char*() const { return fText; }
    const char* String() const { return fText; }
    // Bytes stored: for a drive its display name, a zero and its root.
    size_t Length() const;
    // The pool holding the text; null for the empty name.
    NamePool* Pool() const { return fPool; }

    // Stores at most kLimit bytes of text in pool; without a pool, in the pool the name is
    // in already (a renamed entry keeps its listing's pool), else in a pool of its own.
    void Set(const char* text, NamePool* pool = nullptr);
    // The same for text of length bytes, which may hold zeros; cut to kLimit bytes.
    void Set(const char* text, size_t length, NamePool* pool = nullptr);

    // The name's sort key (FoldedSortKey of the text up to its first zero) and its length;
    // null when the name's pool keeps no keys.
    const char* SortKey(bool ignoreCase, size_t* length) const;

private:
    static const char* const kEmpty;

    const char* fText = kEmpty;
    NamePool* fPool = nullptr; // one reference held
};
