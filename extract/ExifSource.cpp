// The EXIF scan's byte sources.
#include "extract/ExifSource.h"

#include <algorithm>
#include <cstring>

#include "core/PFile.h"

namespace {

// Large enough that a header's small segments come from one read.
constexpr size_t kReadSize = 64 * 1024;

} // namespace

ExifMemorySource::ExifMemorySource(const uint8* bytes, size_t length)
    : fBytes(bytes), fLength(bytes != nullptr ? length : 0)
{
}

const uint8* ExifMemorySource::Next(size_t count)
{
    if (fBytes == nullptr || count > fLength - fPosition)
        return nullptr;
    const uint8* bytes = fBytes + fPosition;
    fPosition += count;
    return bytes;
}

bool ExifMemorySource::Skip(size_t count)
{
    if (fBytes == nullptr || count > fLength - fPosition)
        return false;
    fPosition += count;
    return true;
}

ExifFileSource::ExifFileSource(PFile& file) : fFile(file)
{
}

bool ExifFileSource::fill(size_t count)
{
    if (fEnd - fStart >= count)
        return true;
    if (fFailed)
        return false;
    // Keep what was not handed out at the buffer's start, then read behind it. (The first
    // fill has an empty buffer, whose data may be null even for no bytes.)
    const size_t kept = fEnd - fStart;
    if (kept > 0)
        std::memmove(fBuffer.data(), fBuffer.data() + fStart, kept);
    fStart = 0;
    fEnd = kept;
    fBuffer.resize(std::max(count, kReadSize));
    while (fEnd < count) {
        const int64 got = fFile.Read(fBuffer.data() + fEnd, int64(fBuffer.size() - fEnd));
        if (got < 0)
            fFailed = true;
        if (got <= 0)
            return false;
        fEnd += size_t(got);
    }
    return true;
}

const uint8* ExifFileSource::Next(size_t count)
{
    if (!fill(count))
        return nullptr;
    const uint8* bytes = fBuffer.data() + fStart;
    fStart += count;
    return bytes;
}

bool ExifFileSource::Skip(size_t count)
{
    const size_t buffered = fEnd - fStart;
    if (count <= buffered) {
        fStart += count;
        return true;
    }
    fStart = fEnd = 0;
    const int64 rest = int64(count - buffered);
    const int64 position = fFile.Seek(0, 1);
    const int64 size = fFile.Size();
    if (position < 0 || size < 0) {
        fFailed = true;
        return false;
    }
    if (rest > size - position)
        return false;
    return fFile.Seek(rest, 1) >= 0;
}
