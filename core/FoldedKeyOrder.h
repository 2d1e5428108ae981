// Texts in the order of their sort keys (FoldedSortKey): each text is folded once and the
// keys are compared byte by byte, instead of folding both texts in every comparison.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Types.h"

// One text of a sort by key: the first sixteen key bytes as two numbers, the first byte
// highest (most keys differ within them), and the whole key.
struct FoldedKeyItem {
    uint64 head;
    uint64 next;
    const char* key; // not owned
    uint32 length;

    FoldedKeyItem() = default;
    FoldedKeyItem(const char* key, size_t length);
};

// -1, 0 or 1: the keys as unsigned bytes, the shorter first where one begins the other.
int CompareFoldedKeys(const FoldedKeyItem& a, const FoldedKeyItem& b);

// The indices of texts in the order of their keys (of CompareIgnoreCaseAndAccents when
// ignoreCase, else of CompareIgnoreAccents, wherever those are orders); texts with equal
// keys keep their order.
std::vector<uint32> FoldedKeyOrder(const std::vector<const char*>& texts, bool ignoreCase);
