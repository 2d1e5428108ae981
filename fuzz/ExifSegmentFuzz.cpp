// Fuzzes the EXIF reader: the input as one APP1 segment's bytes and as a JPEG stream, each
// record then turned into the image extractor's values.
#include <cstdint>

#include "extract/ExifMetadata.h"
#include "extract/MetadataValueList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExifMetadata segment;
    const int32 result = segment.ParseExifSegment(data, size);
    if (result < ExifMetadata::kParsed || result > ExifMetadata::kCorrupt || result == ExifMetadata::kNotJPEG)
        __builtin_trap();
    MetadataValueList values;
    segment.AppendValues(values);

    const ExifMetadata stream(data, size);
    if (stream.HasExif() != (stream.ParseResult() == ExifMetadata::kParsed))
        __builtin_trap();
    MetadataValueList streamValues;
    stream.AppendValues(streamValues);
    return 0;
}
