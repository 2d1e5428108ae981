// Fuzzes image thumbnails: the file's probe, then the reduced decoding (libjpeg-turbo's
// source over the file in chunks, PNG rows of our reader or libspng's shrunk in boxes as
// they come, stb_image behind them) and the final filter. A thumbnail made is checked against the block's
// header: no taller than the default height, no wider than four times it, every pixel there.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "extract/ImageExtractors.h"
#include "extract/ImageFile.h"
#include "files/PlimoExtractorInfo.h"

namespace {

// Pictures larger than this are decoded by the same code as small ones; they only make a
// run slow.
constexpr int64 kMaxFuzzPixels = 4 * 1024 * 1024;
constexpr int32 kDefaultHeight = 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::string& path = FuzzInputFile(data, size, ".jpg");
    {
        ImageFile file(path.c_str());
        ImageProbe probe;
        if (!file.IsOpen() || !file.Probe(&probe) || int64(probe.width) * probe.height > kMaxFuzzPixels)
            return 0;
    }
    void* content = nullptr;
    uint32 contentSize = 0;
    if (ExtractImageContent(path.c_str(), &content, &contentSize, nullptr) != 0)
        return 0;
    ImageContentHeader header;
    if (!ReadContentHeader(content, contentSize, &header) || header.tag != kContentTagRGB || header.width < 1
        || header.height < 1 || header.height > kDefaultHeight || header.width > 4 * kDefaultHeight
        || contentSize != kContentHeaderSize + uint32(header.width) * uint32(header.height) * 3)
        __builtin_trap();
    std::free(content);
    return 0;
}
