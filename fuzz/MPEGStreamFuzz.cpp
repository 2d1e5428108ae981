// Fuzzes MPEG audio streams: the frame-header and information-frame parsers at every offset
// of the input, then the input as an MP3 file through the metadata extractor (ID3v2 tags
// skipped, the first frame searched, the information frame read or the frames walked).
#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "audio/files/MPEGFrameHeader.h"
#include "extract/AudioExtractors.h"
#include "files/MetadataValue.h"

namespace {

void parseAtEveryOffset(const uint8_t* data, size_t size)
{
    FuzzCheck(ID3v2TagSizeAt(data, size) >= 0);
    for (size_t i = 0; i + 4 <= size && i < 8192; ++i) {
        MPEGFrameHeader header;
        if (!ParseMPEGFrameHeader(data + i, &header))
            continue;
        FuzzCheck(header.sampleRate >= 8000 && header.sampleRate <= 48000);
        FuzzCheck(header.samplesPerFrame == 384 || header.samplesPerFrame == 576 || header.samplesPerFrame == 1152);
        FuzzCheck(header.frameBytes >= 0 && header.frameBytes < 8192);
        const MPEGInfoFrame info = ParseMPEGInfoFrame(header, data + i, size - i);
        FuzzCheck(info.frames >= 0 && info.bytes >= 0 && info.frames <= UINT32_MAX && info.bytes <= UINT32_MAX);
        FuzzCheck(info.encoderDelay >= -1 && info.encoderDelay < 4096 && info.encoderPadding >= -1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    parseAtEveryOffset(data, size);
    const std::string& path = FuzzInputFile(data, size, ".mp3");
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (ExtractAudioMetadata(path.c_str(), &values, &count) != 0)
        return 0;
    for (int32 i = 0; i < count; ++i) {
        if ((values[i].type & kMetadataKindMask) == MetadataValue::kInteger)
            FuzzCheck(values[i].value.integer >= 0 || std::string(values[i].name) == "Track"
                || std::string(values[i].name) == "Year");
    }
    FreeMetadataValues(values, count);
    return 0;
}
