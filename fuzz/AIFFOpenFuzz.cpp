// Fuzzes opening AIFF and AIFF-C files.
#include "AudioFileOpenFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzopen::Exercise<AIFFFile>(data, size, AIFFFile::DescribeAIFFFile);
    return 0;
}
