// Texts in the order of their sort keys (FoldedSortKey): each text is folded once and the
// keys are compared byte by byte, instead of folding both texts in every comparison.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/Types.h"

// One text of a sort by key: the first sixteen key bytes as two numbers, the first byte
// highest (most keys differ within them), and the whole key; and a number of the caller's,
// kept in what would be padding.
struct FoldedKeyItem {
    uint64 head;
    uint64 next;
    const char* key; // not owned
    uint32 length;
    uint32 extra;

    FoldedKeyItem() = default;
    FoldedKeyItem(const char* text, size_t size, uint32 callers = 0)
        : head(word(text, size, 0)), next(word(text, size, 8)), key(text), length(uint32(size)), extra(callers)
    {
    }

private:
    // Eight key bytes from offset as one number, the first byte highest; 0 past the end.
    static uint64 word(const char* text, size_t size, size_t offset)
    {
        uint64 value = 0;
        for (size_t i = offset; i < offset + 8; ++i)
            value = (value << 8) | (i < size ? uint8(text[i]) : 0);
        return value;
    }
};

// -1, 0 or 1: the keys as unsigned bytes, the shorter first where one begins the other. Keys
// hold no zero bytes, so equal words of a key shorter than sixteen bytes mean equal keys up
// to the shorter length. Inline: sorts call it a few million times.
inline int CompareFoldedKeys(const FoldedKeyItem& a, const FoldedKeyItem& b)
{
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (a.next != b.next)
        return a.next < b.next ? -1 : 1;
    const uint32 shorter = std::min(a.length, b.length);
    if (shorter > 16) {
        const int order = std::memcmp(a.key + 16, b.key + 16, shorter - 16);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return a.length < b.length ? -1 : (b.length < a.length ? 1 : 0);
}

// The indices of texts in the order of their keys (of CompareIgnoreCaseAndAccents when
// ignoreCase, else of CompareIgnoreAccents, wherever those are orders); texts with equal
// keys keep their order.
std::vector<uint32> FoldedKeyOrder(const std::vector<const char*>& texts, bool ignoreCase);
