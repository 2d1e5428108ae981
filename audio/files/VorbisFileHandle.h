// An Ogg Vorbis file opened with stb_vorbis over a memory block of our own. The decoder takes
// every allocation from that block, so what it leaves behind when it gives up on a corrupt
// file goes with the block, and no temporary array sized by the file is put on the stack.
#pragma once

#include <memory>

struct stb_vorbis;

class VorbisFileHandle {
public:
    // Null when the file is no Ogg Vorbis file the decoder can read (its comment header is
    // checked first) or when it would need more memory than any block we give it.
    static std::unique_ptr<VorbisFileHandle> Open(const char* path);
    ~VorbisFileHandle();

    VorbisFileHandle(const VorbisFileHandle&) = delete;
    VorbisFileHandle& operator=(const VorbisFileHandle&) = delete;

    stb_vorbis* Get() const { return fVorbis; }

private:
    VorbisFileHandle(std::unique_ptr<char[]> block, stb_vorbis* vorbis);

    std::unique_ptr<char[]> fBlock; // the decoder and everything it allocated
    stb_vorbis* fVorbis;            // lives in fBlock
};
