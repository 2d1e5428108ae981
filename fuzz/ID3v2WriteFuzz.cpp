// Fuzzes writing tags: a tag read from the input, edited and written into a copy of the input
// reads back with the same frames, and the bytes after the tag are the input's own.
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "ID3v2FuzzFrames.h"
#include "extract/ID3v2Edit.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Writer.h"

namespace {

std::string readAll(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(data, int64(size));
    if (tag == nullptr)
        return 0;
    const int64 oldTagEnd = 10 + int64(tag->header.tagSize)
        + (tag->header.majorVersion == 4 && (tag->header.flags & kID3v2HasFooter) != 0 ? 10 : 0);
    // The edit: a title from the input's last bytes, Latin-1 or not.
    const size_t titleLength = std::min<size_t>(size, 12);
    const std::string title(reinterpret_cast<const char*>(data) + size - titleLength, titleLength);
    SetID3v2TextFrame("TIT2", title.c_str(), data[size - 1] & 1, tag.get());
    SetID3v2TextFrame("COMM", title.c_str(), 0, tag.get());

    const std::string& path = FuzzInputFile(data, size, ".write.mp3");
    const int32 status = WriteID3v2Tag(path.c_str(), tag.get());
    const std::string written = readAll(path);
    if (status != 0) {
        // Only a footer that runs past the end keeps the tag from being written.
        if (oldTagEnd <= int64(size) || written != std::string(reinterpret_cast<const char*>(data), size))
            __builtin_trap();
        return 0;
    }
    const std::unique_ptr<ID3v2Tag> reread = LoadID3v2Tag(path.c_str());
    if (reread == nullptr || !SameID3v2Frames(*tag, *reread) || reread->header.majorVersion != 3
        || reread->header.tagSize != tag->header.tagSize)
        __builtin_trap();
    const size_t newTagEnd = size_t(10 + reread->header.tagSize);
    if (written.size() != newTagEnd + (size - size_t(oldTagEnd))
        || std::memcmp(written.data() + newTagEnd, data + oldTagEnd, size - size_t(oldTagEnd)) != 0)
        __builtin_trap();
    return 0;
}
