// Fuzzes the image metadata of files: the signature, stb_image's probe over the file and, for
// a JPEG, the EXIF scan of its header. The five values of every image come first.
#include <cstdint>
#include <cstring>

#include "FuzzFile.h"
#include "extract/ImageExtractors.h"
#include "extract/ImageFile.h"
#include "files/MetadataValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const int32 signature = ImageSignatureFormat(data, size);
    if (signature < kImageUnknown || signature > kImageHDR)
        __builtin_trap();
    const std::string& path = FuzzInputFile(data, size, ".jpg");
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (ExtractImageMetadata(path.c_str(), &values, &count) != 0)
        return 0;
    if (count < 5 || std::strcmp(values[4].name, "Format") != 0)
        __builtin_trap();
    const char* format = values[4].value.text;
    if (signature != kImageUnknown && std::strcmp(format, ImageFormatName(signature)) != 0)
        __builtin_trap();
    FreeMetadataValues(values, count);
    return 0;
}
