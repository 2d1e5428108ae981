// Reading a composition body: the plug-in lists older files carry after the body. Nothing of
// them is kept; they are only passed over, entry by entry, to find where they end. Entries
// are aligned to 4 bytes from the start of the body, and each ends with the distance from
// that length field to the next entry.
#include "core/PString.h"
#include "music/song/SongFileFormat.h"
#include "music/song/SongFileLegacyLists.h"

namespace {

// Padding before the entry, 8 bytes, kind, two words, a name of at least its zero, a word
// and the length: no entry is shorter.
constexpr int32 kSmallestEntry = 25;
constexpr int32 kSkippedHead = 8;
constexpr int32 kLengthFieldSize = 4;

int64 alignedUp(int64 position)
{
    return (position + 3) & ~int64(3);
}

// Positions are reckoned in 64 bits and checked against the data before the buffer is moved.
status_t skipEntry(PBuffer& in)
{
    const int64 size = in.Size();
    int64 position = alignedUp(in.Position());
    if (position >= size)
        return P_ERROR;
    position += kSkippedHead;
    if (position >= size)
        return P_ERROR;
    in.SetPosition(int32(position));
    uint32 kind = 0;
    uint32 skipped = 0;
    in.ReadUInt32(kind);
    if (kind != 1 && kind != 2)
        return P_ERROR;
    in.ReadUInt32(skipped).ReadUInt32(skipped);
    PString dropped;
    in.ReadString(dropped);
    in.ReadUInt32(skipped);
    const int64 lengthField = alignedUp(in.Position());
    if (lengthField >= size) {
        in.SetPosition(int32(size));
        return P_OK;
    }
    in.SetPosition(int32(lengthField));
    uint32 length = 0;
    in.ReadUInt32(length);
    // The next entry starts after this length field: a length that does not reach past it
    // would read the same entry again and again.
    if (length < uint32(kLengthFieldSize))
        return P_ERROR;
    const int64 next = lengthField + int64(length);
    in.SetPosition(int32(next < size ? next : size));
    return P_OK;
}

status_t skipList(PBuffer& in)
{
    uint32 count = 0;
    in.ReadUInt32(count);
    if (count > uint32(in.Remaining() / kSmallestEntry))
        return P_ERROR;
    for (uint32 i = 0; i < count; ++i) {
        if (skipEntry(in) != P_OK)
            return P_ERROR;
    }
    return P_OK;
}

} // namespace

status_t SkipLegacyPluginLists(PBuffer& in)
{
    if (in.Remaining() == 0)
        return P_OK;
    if (skipList(in) != P_OK)
        return P_ERROR;
    if (in.Remaining() < 4)
        return P_OK;
    const int32 tagPosition = in.Position();
    uint32 tag = 0;
    in.ReadUInt32(tag);
    if (tag != SongFileFormat::kVST3ListTag) {
        in.SetPosition(tagPosition);
        return P_OK;
    }
    return skipList(in);
}
