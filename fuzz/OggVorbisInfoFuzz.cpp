// Fuzzes the Ogg Vorbis header and last-page reader against the decoder itself: the input as
// a file is read by both; whatever the decoder opens the reader reads with the same values
// (the reader may take a file whose set-up or first frame the decoder then refuses).
#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "audio/files/OggVorbisInfo.h"
#include "tests/audio/DecoderVorbisInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size, ".ogg");
    OggVorbisInfo ours, decoders;
    const bool read = ReadOggVorbisInfo(path.c_str(), ours);
    if (read) {
        FuzzCheck(ours.channels >= 1 && ours.channels <= 16 && ours.sampleRate > 0);
        FuzzCheck(ours.frames >= 0 && ours.frames <= 0xFFFFFFFEll);
    }
    if (DecoderVorbisInfo(path.c_str(), decoders))
        FuzzCheck(read && SameVorbisInfo(ours, decoders));
    return 0;
}
