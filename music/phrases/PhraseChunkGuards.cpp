// The nesting count of the phrase chunk readers and the look ahead at a nested chunk's name.
#include "music/phrases/PhraseChunkGuards.h"

#include <cstring>

namespace {

// Counts nested chunk readers per thread and reads or previews the start of a chunk. A reader
// holds a PhraseChunkNesting for its whole duration and asks TooDeep before going on.
thread_local int32 sDepth = 0;

// The name follows four tag bytes and one version byte.
constexpr int32 kNameOffset = 5;
constexpr int32 kLongestName = 255;

} // namespace

// The count rises even when refused, so the destructor's decrement always matches; the 17th nested
// holder is the first too deep.
PhraseChunkNesting::PhraseChunkNesting() : fTooDeep(++sDepth > kMaxDepth) {}

PhraseChunkNesting::~PhraseChunkNesting()
{
    --sDepth;
}

bool ReadChunkHead(PBuffer& buffer, uint32 tag, uint8& version)
{
    version = 0;
    if (buffer.Remaining() < 4)
        return false;
    int32 readTag = 0;
    buffer.ReadInt32(readTag);
    if (uint32(readTag) != tag || buffer.Remaining() < 1)
        return false;
    buffer.ReadUInt8(version);
    return true;
}

PString PeekChunkName(const PBuffer& buffer)
{
    const int64 start = int64(buffer.Position()) + kNameOffset;
    if (start >= buffer.Size())
        return PString();
    const auto* text = reinterpret_cast<const char*>(buffer.Data() + start);
    const int32 available = int32(buffer.Size() - start);
    // The search is bounded by the bytes left, so a name without a terminator ends with the
    // buffer.
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, size_t(available)));
    int32 length = zero != nullptr ? int32(zero - text) : available;
    if (length > kLongestName)
        length = kLongestName;
    return PString(text, length);
}
