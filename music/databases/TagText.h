// TagText: the text of a tag list. Texts of up to 126 bytes stay inside the object, longer
// ones move to a heap block; the list's parse of a record line and its compaction write it
// in place (a string class would take each text as a copy of another). Like PString it holds
// no zero byte before its end: what is set or appended ends at its first zero.
// Not locked: it belongs to its tag list.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Types.h"

class TagText {
public:
    static constexpr int32 kInlineLength = 126;

    TagText() { fInline[0] = 0; }
    TagText(const TagText& other) : TagText() { SetChars(other.String(), other.Length()); }
    TagText& operator=(const TagText& other)
    {
        if (&other != this)
            SetChars(other.String(), other.Length());
        return *this;
    }
    ~TagText()
    {
        if (fData != fInline)
            std::free(fData);
    }

    const char* String() const { return fData; }
    int32 Length() const { return fLength; }

    void SetChars(const char* text, int32 length)
    {
        const int32 taken = text != nullptr ? int32(strnlen(text, size_t(length > 0 ? length : 0))) : 0;
        // The text may lie in this one's own block.
        if (taken > fCapacity) {
            char* block = allocate(taken);
            std::memcpy(block, text, size_t(taken));
            adopt(block, taken);
        } else {
            std::memmove(fData, text, size_t(taken));
        }
        SetLength(taken);
    }

    void AppendChars(const char* text, int32 count)
    {
        if (text == nullptr || count <= 0)
            return;
        const int32 added = int32(strnlen(text, size_t(count)));
        const int32 length = fLength + added;
        if (length > fCapacity) {
            // The appended text may lie in the old block: it is freed after the copy.
            char* block = allocate(length + length / 2);
            std::memcpy(block, fData, size_t(fLength));
            std::memcpy(block + fLength, text, size_t(added));
            adopt(block, length + length / 2);
        } else {
            std::memmove(fData + fLength, text, size_t(added));
        }
        SetLength(length);
    }

    // Room for length bytes to be written at the answer; the text is then that long (and
    // its old bytes are gone when the room had to grow).
    char* Prepare(int32 length)
    {
        if (length > fCapacity)
            adopt(allocate(length), length);
        SetLength(length);
        return fData;
    }
    // Writable bytes of the text, for an edit that keeps its length or shortens it.
    char* Data() { return fData; }
    // Shortens the text (or ends what Prepare gave there).
    void SetLength(int32 length)
    {
        fLength = length;
        fData[length] = 0;
    }

private:
    static char* allocate(int32 length)
    {
        auto* block = static_cast<char*>(std::malloc(size_t(length) + 1));
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
    void adopt(char* block, int32 capacity)
    {
        if (fData != fInline)
            std::free(fData);
        fData = block;
        fCapacity = capacity;
    }

    char* fData = fInline;
    int32 fLength = 0;
    int32 fCapacity = kInlineLength;
    char fInline[kInlineLength + 1];
};
