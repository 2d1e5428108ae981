// MPEGFile: libmpg123 over a buffered reader, the information frame, the frame walk.
#include "audio/files/MPEGFile.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/BufferedFileReader.h"

namespace {

// How far behind the ID3v2 tags the first frame is looked for.
constexpr int64 kFrameSearchBytes = 64 * 1024;

mpg123_ssize_t readCallback(void* handle, void* buffer, size_t count)
{
    return mpg123_ssize_t(static_cast<BufferedFileReader*>(handle)->Read(buffer, int64(count)));
}

off_t seekCallback(void* handle, off_t offset, int whence)
{
    return off_t(static_cast<BufferedFileReader*>(handle)->Seek(int64(offset), whence));
}

int64 roundedQuotient(double numerator, double denominator)
{
    return denominator > 0 ? int64(std::llround(numerator / denominator)) : 0;
}

} // namespace

// Frames walked header by header from the first one.
struct MPEGFile::Walk {
    int64 frames = 0;
    int64 bytes = 0;
    // The walk reached the end of the file, or an end tag, on a frame boundary.
    bool clean = false;
    bool bitRateChanges = false;
};

MPEGFile::MPEGFile()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    fHandle = mpg123_new(nullptr, nullptr);
    if (fHandle != nullptr)
        mpg123_param(fHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
}

MPEGFile::~MPEGFile()
{
    if (fHandle == nullptr)
        return;
    mpg123_close(fHandle);
    mpg123_delete(fHandle);
}

bool MPEGFile::Open(const char* path, long* rate, int* channels, int* encoding)
{
    if (fHandle == nullptr || path == nullptr)
        return false;
    fReader = std::make_unique<BufferedFileReader>(path);
    if (!fReader->IsOpen())
        return false;
    readHead();
    if (fReader->Seek(0, 0) != 0
        || mpg123_replace_reader_handle(fHandle, readCallback, seekCallback, nullptr) != MPG123_OK
        || mpg123_open_handle(fHandle, fReader.get()) != MPG123_OK
        || mpg123_getformat(fHandle, rate, channels, encoding) != MPG123_OK)
        return false;
    // A first frame other than libmpg123's (junk that looked like one) tells nothing.
    if (fFirstFrame >= 0 && (fFirstHeader.sampleRate != *rate || fFirstHeader.channels != *channels)) {
        fFirstFrame = -1;
        fInfo = {};
    }
    return true;
}

void MPEGFile::readHead()
{
    int64 start = 0;
    uint8 tagHead[10];
    while (fReader->ReadAt(start, tagHead, sizeof tagHead) == int64(sizeof tagHead)) {
        const int64 tagSize = ID3v2TagSizeAt(tagHead, sizeof tagHead);
        if (tagSize == 0)
            break;
        start += tagSize;
    }
    std::vector<uint8> head(static_cast<size_t>(kFrameSearchBytes));
    const int64 got = fReader->ReadAt(start, head.data(), int64(head.size()));
    if (got < 4)
        return;
    const size_t length = size_t(got);
    // A frame counts when the next one follows where its length says (or the data ends).
    for (size_t i = 0; i + 4 <= length; ++i) {
        MPEGFrameHeader header;
        if (!ParseMPEGFrameHeader(head.data() + i, &header) || header.frameBytes == 0)
            continue;
        const size_t next = i + size_t(header.frameBytes);
        MPEGFrameHeader following;
        if (next + 4 <= length && !(ParseMPEGFrameHeader(head.data() + next, &following) && SameMPEGStream(header, following)))
            continue;
        fFirstFrame = start + int64(i);
        fFirstHeader = header;
        fInfo = ParseMPEGInfoFrame(header, head.data() + i, length - i);
        fStreamBytes = streamBytes();
        // A Xing or Info frame that counts far fewer bytes than follow it describes the
        // first of several files joined together, not the stream (ffmpeg's rule).
        if (fInfo.kind != kMPEGInfoVBRI && fInfo.bytes > 0 && fStreamBytes - fInfo.bytes > fInfo.bytes / 16)
            fInfo.frames = 0;
        // More frames than the file can hold: a damaged or hostile count.
        if (fInfo.frames > fStreamBytes / std::max(1, SmallestMPEGFrameBytes(header)) + 1)
            fInfo.frames = 0;
        return;
    }
}

MPEGFile::Walk MPEGFile::walkFrames()
{
    Walk walk;
    // libmpg123 reads on from where it left the reader.
    const int64 readerPosition = fReader->Position();
    const int64 size = fReader->Size();
    int64 position = fFirstFrame;
    int32 firstBitRate = -1;
    for (;;) {
        if (position == size) {
            walk.clean = true;
            break;
        }
        uint8 bytes[11];
        const int64 got = fReader->ReadAt(position, bytes, sizeof bytes);
        if (got < 4)
            break;
        // An ID3v1 tag ends the file; anything else (other tags, junk, another file's tags
        // in the middle) is left to libmpg123's scan.
        if (position == size - 128 && std::memcmp(bytes, "TAG", 3) == 0) {
            walk.clean = true;
            break;
        }
        MPEGFrameHeader header;
        if (!ParseMPEGFrameHeader(bytes, &header) || header.frameBytes == 0 || !SameMPEGStream(header, fFirstHeader)
            || position + header.frameBytes > size)
            break;
        // The information frame is no sound of the stream.
        const bool informationFrame = position == fFirstFrame && fInfo.kind != kMPEGInfoNone;
        position += header.frameBytes;
        if (informationFrame)
            continue;
        if (firstBitRate < 0)
            firstBitRate = header.bitRateKbps;
        walk.bitRateChanges = walk.bitRateChanges || header.bitRateKbps != firstBitRate;
        ++walk.frames;
        walk.bytes += header.frameBytes;
    }
    fReader->Seek(readerPosition, 0);
    return walk;
}

// The bytes from the first frame to the end, an ID3v1 tag left out.
int64 MPEGFile::streamBytes() const
{
    int64 end = fReader->Size();
    uint8 tail[3];
    if (end - 128 > fFirstFrame && fReader->ReadAt(end - 128, tail, 3) == 3 && std::memcmp(tail, "TAG", 3) == 0)
        end -= 128;
    return end - fFirstFrame;
}

MPEGStreamSummary MPEGFile::Summarize()
{
    MPEGStreamSummary summary;
    if (fHandle == nullptr || fReader == nullptr)
        return summary;
    mpg123_frameinfo frame;
    const bool known = mpg123_info(fHandle, &frame) == MPG123_OK;
    summary.layer = known ? frame.layer : 0;
    const int64 frameBitRate = known ? int64(frame.bitrate) * 1000 : 0;
    const int64 samplesPerFrame = fFirstHeader.samplesPerFrame;
    const double rate = fFirstHeader.sampleRate;
    bool scan = true;
    Walk walk;
    if (fInfo.frames > 0 && (fInfo.kind == kMPEGInfoXing || fInfo.kind == kMPEGInfoInfo)) {
        // libmpg123 read the same frame, and with LAME's delay and padding it knows the
        // exact length; a count it did not take from there is only an estimate.
        scan = mpg123_framelength(fHandle) != off_t(fInfo.frames);
    } else if (fInfo.frames > 0 && fInfo.kind == kMPEGInfoVBRI) {
        summary.frames = fInfo.frames * samplesPerFrame;
        scan = false;
    } else if (fFirstFrame >= 0) {
        walk = walkFrames();
        if (walk.clean) {
            summary.frames = walk.frames * samplesPerFrame;
            scan = false;
        }
    }
    if (scan)
        mpg123_scan(fHandle);
    if (summary.frames == 0)
        summary.frames = std::max<int64>(0, int64(mpg123_length(fHandle)));
    if (fInfo.kind == kMPEGInfoXing || fInfo.kind == kMPEGInfoVBRI) {
        // Averages as the header counts them, else the stream's size over its duration.
        if (fInfo.frames > 0 && fInfo.bytes > 0)
            summary.bitRate = roundedQuotient(double(fInfo.bytes) * 8 * rate, double(fInfo.frames * samplesPerFrame));
        else if (summary.frames > 0)
            summary.bitRate = roundedQuotient(double(fStreamBytes) * 8 * rate, double(summary.frames));
    } else if (walk.bitRateChanges) {
        summary.bitRate = roundedQuotient(double(walk.bytes) * 8 * rate, double(walk.frames * samplesPerFrame));
    } else {
        summary.bitRate = frameBitRate;
    }
    return summary;
}
