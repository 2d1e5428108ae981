// Opening stb_vorbis over a block that grows until the file's set-up fits.
#include "audio/files/VorbisFileHandle.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/files/VorbisHeaderCheck.h"
#include "platform/FileSystem.h"

namespace {

// Files from common encoders need about 100 to 200 KiB; a file asking for more than the
// largest block is refused rather than trusted with the memory.
constexpr int kFirstBlockSize = 256 * 1024;
constexpr int kLargestBlockSize = 64 * 1024 * 1024;

} // namespace

std::unique_ptr<VorbisFileHandle> VorbisFileHandle::Open(const char* path)
{
    // stb_vorbis trusts the comment header's lengths.
    if (!HasSaneVorbisCommentHeader(path))
        return nullptr;
    for (int size = kFirstBlockSize; size <= kLargestBlockSize; size *= 2) {
        auto block = std::make_unique_for_overwrite<char[]>(size_t(size));
        const stb_vorbis_alloc memory = {block.get(), size};
        int error = 0;
        // The stream is closed by stb_vorbis, also when the opening fails.
        FILE* file = platform::OpenRegularFileStream(path);
        if (file == nullptr)
            return nullptr;
        if (stb_vorbis* vorbis = stb_vorbis_open_file(file, 1, &error, &memory))
            return std::unique_ptr<VorbisFileHandle>(new VorbisFileHandle(std::move(block), vorbis));
        if (error != VORBIS_outofmem)
            return nullptr;
    }
    return nullptr;
}

VorbisFileHandle::VorbisFileHandle(std::unique_ptr<char[]> block, stb_vorbis* vorbis)
    : fBlock(std::move(block)), fVorbis(vorbis)
{
}

VorbisFileHandle::~VorbisFileHandle()
{
    // Closes the file; the block itself is freed after.
    stb_vorbis_close(fVorbis);
}
