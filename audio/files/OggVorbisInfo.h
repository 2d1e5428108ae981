// What an Ogg Vorbis file's headers and last page tell (channels, rate, length, vendor and
// comments), read without setting a decoder up: the decoder builds its codebooks, windows
// and first frame on opening, most of the time a file's values cost. The values and the
// verdict on the headers are the decoder's (stb_vorbis): its identification header rules,
// a comment header whose lengths fit in its packet, a set-up header after it, and the length
// taken from the last page (the first with the end-of-stream flag from 64 KiB before the
// file's end, or the last whole page there) as its granule position.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"

struct OggVorbisInfo {
    int32 channels = 0;
    uint32 sampleRate = 0;
    // The last page's granule position (at most 0xFFFFFFFE); 0 when no page tells it.
    int64 frames = 0;
    std::string vendor;
    std::vector<std::string> comments;
};

// False when the file is no Ogg Vorbis stream the decoder would open.
bool ReadOggVorbisInfo(const char* path, OggVorbisInfo& info);
