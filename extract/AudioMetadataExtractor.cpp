// The audio metadata extractor: the values of the first decoder that reads the file.
#include <vector>

#include "core/PString.h"
#include "extract/AudioDecoderOrder.h"
#include "extract/AudioExtractors.h"
#include "extract/AudioMetadata.h"
#include "extract/FLACMetadata.h"
#include "extract/MetadataValueList.h"
#include "extract/WAVMetadata.h"
#include "files/LogFile.h"

// Collects a file's metadata values through the first reader that accepts it. The candidates come
// already ordered and filtered by the file's head, and the switch maps each one to its Add
// function. The first reader to return true ends the search: HandOut's status is returned as it
// stands, and later candidates are not tried even if it reports an error.
int32 ExtractAudioMetadata(const char* path, MetadataValue** values, int32* count)
{
    if (path == nullptr || values == nullptr || count == nullptr)
        return -1;
    // A file that merely carries an audio name costs a head read alone.
    const std::vector<AudioExtractorDecoder> decoders = AudioExtractorDecodersOfRegularFile(path);
    if (decoders.empty())
        return -1;
    if (LoggingEnabled())
        AppendLogLine(PString::Format("ExtractAudioMetadata %s...\n", path).String(), true);
    for (AudioExtractorDecoder decoder : decoders) {
        // The list is made anew for each try, so nothing a refusing reader may have added reaches
        // the next one's result.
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
