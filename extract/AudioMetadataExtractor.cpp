// The audio metadata extractor: the values of the first decoder that reads the file.
#include "core/PString.h"
#include "extract/AudioDecoderOrder.h"
#include "extract/AudioExtractors.h"
#include "extract/AudioMetadata.h"
#include "extract/FLACMetadata.h"
#include "extract/MetadataValueList.h"
#include "extract/WAVMetadata.h"
#include "files/LogFile.h"
#include "platform/FileSystem.h"

int32 ExtractAudioMetadata(const char* path, MetadataValue** values, int32* count)
{
    // The decoders' libraries open the path themselves: only a regular file may reach them.
    if (path == nullptr || values == nullptr || count == nullptr || !platform::IsRegularFile(path))
        return -1;
    if (LoggingEnabled())
        AppendLogLine(PString::Format("ExtractAudioMetadata %s...\n", path).String(), true);
    for (AudioExtractorDecoder decoder : AudioExtractorDecoders(path)) {
        MetadataValueList found;
        bool opened = false;
        switch (decoder) {
        case kExtractorWAV:
            opened = AddWAVMetadata(path, found);
            break;
        case kExtractorMP3:
            opened = AddMP3Metadata(path, found);
            break;
        case kExtractorFLAC:
            opened = AddFLACMetadata(path, found);
            break;
        case kExtractorOggVorbis:
            opened = AddOggMetadata(path, found);
            break;
        case kExtractorAIFF:
            opened = AddAIFFMetadata(path, found);
            break;
        }
        if (opened)
            return found.HandOut(values, count);
    }
    return -1;
}
