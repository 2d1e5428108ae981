// What the decoder (stb_vorbis) itself says of an Ogg Vorbis file, set up whole: the
// reference that OggVorbisInfo's values are checked against.
#pragma once

#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/files/OggVorbisInfo.h"
#include "audio/files/VorbisFileHandle.h"

// False when the decoder does not open the file.
inline bool DecoderVorbisInfo(const char* path, OggVorbisInfo& info)
{
    info = OggVorbisInfo();
    const std::unique_ptr<VorbisFileHandle> file = VorbisFileHandle::Open(path);
    if (file == nullptr)
        return false;
    const stb_vorbis_info stream = stb_vorbis_get_info(file->Get());
    info.channels = stream.channels;
    info.sampleRate = stream.sample_rate;
    info.frames = stb_vorbis_stream_length_in_samples(file->Get());
    const stb_vorbis_comment comments = stb_vorbis_get_comment(file->Get());
    info.vendor = comments.vendor != nullptr ? comments.vendor : "";
    for (int i = 0; i < comments.comment_list_length; ++i)
        info.comments.emplace_back(comments.comment_list[i]);
    return true;
}

// The values as C texts compare: a text ends at its first zero byte, as the decoder's do.
inline bool SameVorbisInfo(const OggVorbisInfo& a, const OggVorbisInfo& b)
{
    if (a.channels != b.channels || a.sampleRate != b.sampleRate || a.frames != b.frames
        || std::string(a.vendor.c_str()) != std::string(b.vendor.c_str()) || a.comments.size() != b.comments.size())
        return false;
    for (size_t i = 0; i < a.comments.size(); ++i) {
        if (std::string(a.comments[i].c_str()) != std::string(b.comments[i].c_str()))
            return false;
    }
    return true;
}
