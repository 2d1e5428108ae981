// Fuzzes opening WAV files.
#include "AudioFileOpenFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzopen::Exercise<WAVFile>(data, size, WAVFile::DescribeWAVFile);
    return 0;
}
