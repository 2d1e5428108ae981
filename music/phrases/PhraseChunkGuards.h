// What every reader of the phrase chunks guards against in data from outside: nesting deep
// enough to exhaust the stack, counts that claim more items than the bytes left can hold, and
// the name a nested 'ctrl' chunk carries, read ahead without moving the read position.
#pragma once

#include "core/PBuffer.h"
#include "core/PString.h"
#include "core/Types.h"

// Counts the phrase chunks being read on this thread ('ctrl', 'PDef', 'phrs', 'PrcG' and the
// container block nest inside each other). A reader holds one while it reads; past the deepest
// nesting a composition file needs it refuses, as for a wrong tag.
class PhraseChunkNesting {
public:
    static constexpr int32 kMaxDepth = 16;

    PhraseChunkNesting();
    ~PhraseChunkNesting();
    PhraseChunkNesting(const PhraseChunkNesting&) = delete;
    PhraseChunkNesting& operator=(const PhraseChunkNesting&) = delete;

    bool TooDeep() const { return fTooDeep; }

private:
    bool fTooDeep;
};

// Whether count items of at least minimumBytes each can still follow in the buffer; a
// negative count never does.
inline bool CountFitsBuffer(int32 count, const PBuffer& buffer, int32 minimumBytes)
{
    return count >= 0 && int64(count) * minimumBytes <= int64(buffer.Remaining());
}

// Reads a chunk's tag and 8-bit version; false, with what was read consumed, when the buffer
// has no room for either or the tag is another.
bool ReadChunkHead(PBuffer& buffer, uint32 tag, uint8& version);

// The name behind the tag and version byte of the chunk at the read position (a 'ctrl' chunk
// starts so), at most 255 characters; empty when the buffer ends first. The position stays.
PString PeekChunkName(const PBuffer& buffer);
