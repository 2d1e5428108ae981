// Sorting texts by their folded sort keys.
#include "core/FoldedKeyOrder.h"

#include <algorithm>
#include <cstring>

#include "core/AccentFolding.h"

std::vector<uint32> FoldedKeyOrder(const std::vector<const char*>& texts, bool ignoreCase)
{
    // Folding only ever shortens a text: the keys fit in the texts' lengths, one after
    // another in one block.
    std::vector<size_t> lengths(texts.size());
    size_t total = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        lengths[i] = std::strlen(texts[i]);
        total += lengths[i];
    }
    std::vector<char> keys(total);
    // Each item keeps its text's index.
    std::vector<FoldedKeyItem> items(texts.size());
    char* at = keys.data();
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t length = FoldedSortKey(texts[i], lengths[i], ignoreCase, at);
        items[i] = FoldedKeyItem(at, length, uint32(i));
        at += length;
    }
    std::sort(items.begin(), items.end(), [](const FoldedKeyItem& a, const FoldedKeyItem& b) {
        const int order = CompareFoldedKeys(a, b);
        return order != 0 ? order < 0 : a.extra < b.extra;
    });
    std::vector<uint32> order(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].extra;
    return order;
}
