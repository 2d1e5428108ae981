// Video thumbnails and metadata from ffmpeg and ffprobe, run as separate programs.
#include "extract/VideoExtractors.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/PFile.h"
#include "extract/FfmpegFolder.h"
#include "extract/MetadataValueList.h"
#include "files/PipedProcess.h"
#include "files/PlimoExtractorInfo.h"
#include "platform/FileSystem.h"
#include "platform/StandardFolders.h"

namespace {

constexpr int64 kMinThumbnailHeight = 32;

// The program in the ffmpeg folder when it is there, else its name, looked up on PATH.
PString programPath(const char* name)
{
    const PString folder = FfmpegFolder();
    if (!folder.IsEmpty()) {
        PString path = PString::Format("%s/%s", folder.String(), name);
        if (FileExists(path.String()))
            return path;
    }
    return PString(name);
}

// "file:" keeps a name that begins with '-' or holds a ':' from being read as an option or
// a URL.
PString fileArgument(const char* path)
{
    return PString::Format("file:%s", path);
}

bool cancelled(const std::atomic<uint8>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0;
}

// A folder of the run's own in the temporary folder, removed with what is in it.
class RunFolder {
public:
    RunFolder() : fPath(platform::MakeUniqueFolder(platform::TempFolder(), "plimo-frame-")) {}
    ~RunFolder()
    {
        if (fPath.empty())
            return;
        PFile folder(fPath.c_str(), PFile::kModeRead);
        folder.RemoveContents();
        folder.Remove();
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool IsValid() const { return !fPath.empty(); }
    std::string Path(const char* name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

// The JPEG file as a 'JPG ' block; -1 when it is no JPEG whose sides fit 16 bits.
int32 jpegContent(const std::string& path, void** content, uint32* size)
{
    PFile file(path.c_str(), PFile::kModeRead);
    uint8* bytes = nullptr;
    int64 length = 0;
    if (file.InitCheck() != P_OK || file.ReadAllRaw(&bytes, &length) != P_OK || length > INT32_MAX - 8) {
        std::free(bytes);
        return -1;
    }
    int width = 0, height = 0, components = 0;
    const bool isJpeg = stbi_info_from_memory(bytes, int(length), &width, &height, &components) != 0
        && length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    auto* block = isJpeg && width <= INT16_MAX && height <= INT16_MAX
        ? static_cast<uint8*>(std::malloc(size_t(length) + kContentHeaderSize)) : nullptr;
    if (block == nullptr) {
        std::free(bytes);
        return -1;
    }
    WriteContentHeader(block, ImageContentHeader{kContentTagJPG, int16(width), int16(height)});
    std::memcpy(block + kContentHeaderSize, bytes, size_t(length));
    std::free(bytes);
    *content = block;
    *size = uint32(length) + kContentHeaderSize;
    return 0;
}

} // namespace

int64 VideoThumbnailHeight(int64 option)
{
    return option < kMinThumbnailHeight ? kMinThumbnailHeight : option;
}

std::vector<PString> FfmpegFrameArguments(const char* path, int64 seconds, int64 height, const char* output)
{
    const uint64 time = seconds > 0 ? uint64(seconds) : 0;
    const PString start = PString::Format("00:%02llu:%02llu", static_cast<unsigned long long>(time / 60),
        static_cast<unsigned long long>(time % 60));
    return {"-nostdin", "-hide_banner", "-y", "-protocol_whitelist", "file", "-i", fileArgument(path), "-ss", start,
        "-frames:v", "1", "-vf", PString::Format("scale=-1:%lld", static_cast<long long>(height)), output};
}

std::vector<PString> FfprobeArguments(const char* path)
{
    return {"-hide_banner", "-v", "panic", "-protocol_whitelist", "file", "-print_format", "flat", "-show_format",
        "-show_streams", fileArgument(path)};
}

int32 ExtractVideoContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel)
{
    const ExtractorOption* options = VideoExtractorOptions();
    const int64 height = VideoThumbnailHeight(ExtractorOptionInteger(options[0]));
    // ffmpeg would wait on a FIFO or read a device until the time limit.
    if (height > INT16_MAX || cancelled(cancel) || !platform::IsRegularFile(path))
        return -1;
    const RunFolder folder;
    if (!folder.IsValid())
        return -1;
    const std::string output = folder.Path("out.jpg");
    PipedProcess ffmpeg;
    bool exitedWithZero = false;
    ffmpeg.Run(programPath("ffmpeg"), FfmpegFrameArguments(path, ExtractorOptionInteger(options[1]), height,
        output.c_str()), kVideoRunMilliseconds, cancel, &exitedWithZero);
    if (!exitedWithZero || cancelled(cancel))
        return -1;
    return jpegContent(output, content, size);
}

int32 ExtractVideoMetadata(const char* path, MetadataValue** values, int32* count)
{
    if (!platform::IsRegularFile(path))
        return -1;
    PipedProcess ffprobe;
    bool exitedWithZero = false;
    const PString output = ffprobe.Run(programPath("ffprobe"), FfprobeArguments(path), kVideoRunMilliseconds,
        nullptr, &exitedWithZero);
    if (!exitedWithZero || output.IsEmpty())
        return -1;
    MetadataValueList list;
    AddFfprobeValues(output.String(), list);
    return list.HandOut(values, count);
}
