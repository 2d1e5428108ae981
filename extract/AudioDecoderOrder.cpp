// The extractors' decoder order, and the containers files begin with.
#include "extract/AudioDecoderOrder.h"

#include <cstring>

#include "core/FileFunctions.h"
#include "core/PString.h"

namespace {

struct Extension {
    const char* text;
    AudioExtractorDecoder decoder;
};

constexpr Extension kExtensions[] = {
    {"wav", kExtractorWAV},
    {"wave", kExtractorWAV},
    {"mp3", kExtractorMP3},
    {"flac", kExtractorFLAC},
    {"ogg", kExtractorOggVorbis},
    {"aif", kExtractorAIFF},
    {"aiff", kExtractorAIFF},
};

} // namespace

std::vector<AudioExtractorDecoder> AudioExtractorDecoderOrder(const char* path)
{
    std::vector<AudioExtractorDecoder> order;
    if (path == nullptr)
        return order;
    const PString extension = PString(path).LeafName().AfterLastChar('.', false, true);
    for (const Extension& entry : kExtensions) {
        if (StrCaseCmp(extension.String(), entry.text) == 0) {
            order.push_back(entry.decoder);
            break;
        }
    }
    if (order.empty())
        return order;
    for (AudioExtractorDecoder decoder : {kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}) {
        if (decoder != order.front())
            order.push_back(decoder);
    }
    return order;
}

AudioContainer FileContainer(const char* path)
{
    char head[4] = {};
    if (ReadFileHead(path, head, sizeof head) != int64(sizeof head))
        return kContainerUnknown;
    const struct {
        const char* mark;
        AudioContainer container;
    } marks[] = {
        {"RIFF", kContainerRIFF},
        {"RF64", kContainerRIFF},
        {"riff", kContainerRIFF},
        {"FORM", kContainerIFF},
        {"fLaC", kContainerFLAC},
        {"OggS", kContainerOgg},
    };
    for (const auto& entry : marks) {
        if (std::memcmp(head, entry.mark, 4) == 0)
            return entry.container;
    }
    return kContainerUnknown;
}
