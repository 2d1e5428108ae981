// TagSpans: the tag spans of one TagList. Most records hold a handful of tags: those stay
// inside the list itself, so that a parsed record costs no allocation for them; a list of
// more tags moves them to a heap block that grows by half.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Types.h"

struct TagSpan {
    uint16 keyStart;
    uint16 keyEnd;
    uint16 valueStart; // TagList::kNoValue for a tag without value
    uint16 valueEnd;
};

class TagSpans {
public:
    static constexpr int32 kInlineCount = 8;

    TagSpans() = default;
    TagSpans(const TagSpans& other) { copyFrom(other); }
    TagSpans& operator=(const TagSpans& other)
    {
        if (&other != this) {
            fCount = 0;
            copyFrom(other);
        }
        return *this;
    }
    ~TagSpans()
    {
        if (fItems != fInline)
            std::free(fItems);
    }

    int32 Count() const { return fCount; }
    TagSpan& operator[](int32 index) { return fItems[index]; }
    const TagSpan& operator[](int32 index) const { return fItems[index]; }
    TagSpan* begin() { return fItems; }
    TagSpan* end() { return fItems + fCount; }
    const TagSpan* begin() const { return fItems; }
    const TagSpan* end() const { return fItems + fCount; }

    // Keeps the storage.
    void Clear() { fCount = 0; }
    void Add(const TagSpan& span)
    {
        if (fCount == fCapacity)
            reserve(fCapacity + fCapacity / 2);
        fItems[fCount++] = span;
    }
    void RemoveAt(int32 index)
    {
        if (index < 0 || index >= fCount)
            return;
        std::memmove(fItems + index, fItems + index + 1, sizeof(TagSpan) * size_t(fCount - index - 1));
        --fCount;
    }

private:
    void reserve(int32 capacity)
    {
        if (capacity <= fCapacity)
            return;
        auto* items = static_cast<TagSpan*>(std::malloc(sizeof(TagSpan) * size_t(capacity)));
        if (items == nullptr)
            throw std::bad_alloc();
        std::memcpy(items, fItems, sizeof(TagSpan) * size_t(fCount));
        if (fItems != fInline)
            std::free(fItems);
        fItems = items;
        fCapacity = capacity;
    }
    void copyFrom(const TagSpans& other)
    {
        reserve(other.fCount);
        std::memcpy(fItems, other.fItems, sizeof(TagSpan) * size_t(other.fCount));
        fCount = other.fCount;
    }

    TagSpan fInline[kInlineCount];
    TagSpan* fItems = fInline;
    int32 fCount = 0;
    int32 fCapacity = kInlineCount;
};
