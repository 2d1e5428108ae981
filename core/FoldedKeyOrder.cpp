// Sorting texts by their folded sort keys.
#include "core/FoldedKeyOrder.h"

#include <algorithm>
#include <cstring>

#include "core/AccentFolding.h"

namespace {

// Eight key bytes from offset as one number, the first byte highest; 0 past the key's end.
uint64 keyWord(const char* key, size_t length, size_t offset)
{
    uint64 word = 0;
    for (size_t i = offset; i < offset + 8; ++i)
        word = (word << 8) | (i < length ? uint8(key[i]) : 0);
    return word;
}

} // namespace

FoldedKeyItem::FoldedKeyItem(const char* text, size_t size)
    : head(keyWord(text, size, 0)), next(keyWord(text, size, 8)), key(text), length(uint32(size))
{
}

// Keys hold no zero bytes, so equal words of a key shorter than sixteen bytes mean equal
// keys up to the shorter length.
int CompareFoldedKeys(const FoldedKeyItem& a, const FoldedKeyItem& b)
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
    struct Item {
        FoldedKeyItem key;
        uint32 index;
    };
    std::vector<Item> items(texts.size());
    char* at = keys.data();
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t length = FoldedSortKey(texts[i], lengths[i], ignoreCase, at);
        items[i] = Item{FoldedKeyItem(at, length), uint32(i)};
        at += length;
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const int order = CompareFoldedKeys(a.key, b.key);
        return order != 0 ? order < 0 : a.index < b.index;
    });
    std::vector<uint32> order(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
    return order;
}
