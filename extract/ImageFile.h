// An image file as the image extractors read it with stb_image: opened read-only (a FIFO or
// device is refused), probed for its reader, size and channels, and decoded, through stb's
// callback interface over the open file.
#pragma once

#include "core/PFile.h"
#include "core/Types.h"

// The readers in the order they are tried, numbered as the metadata's "Format" counts them.
enum ImageFormat : int32 {
    kImageUnknown = 0,
    kImageJPEG,
    kImagePNG,
    kImageGIF,
    kImageBMP,
    kImagePSD,
    kImagePIC,
    kImagePNM,
    kImageHDR,
    kImageTGA,
};

// "JPEG", "PNG", "GIF", "BMP", "PSD", "PIC", "PNM", "HDR", "TGA"; null for kImageUnknown.
const char* ImageFormatName(int32 format);
// The reader whose signature the file's first bytes carry (kImageJPEG to kImageHDR), or
// kImageUnknown; a PIC file needs 92 bytes to tell. TGA has no signature.
int32 ImageSignatureFormat(const uint8* bytes, size_t length);

struct ImageProbe {
    int32 format = kImageUnknown;
    int32 width = 0;
    int32 height = 0;
    int32 channels = 0;
};

class ImageFile {
public:
    // Images whose decoded size would pass this many pixels are refused.
    static constexpr int64 kMaxPixels = int64(256) * 1024 * 1024;

    explicit ImageFile(const char* path);
    bool IsOpen() const { return fFile.InitCheck() == P_OK && fFile.IsFile(); }
    PFile& File() { return fFile; }

    // From the file's start: true when a reader recognises the file, with its number (TGA for
    // a file that a reader took without a signature), size and channel count.
    bool Probe(ImageProbe* probe);
    // From the file's start, decoded to the channel count (16-bit and HDR images come as 8
    // bits): pixels from stbi's allocator (free them with FreeImagePixels), or null when the
    // file does not decode or its probe found more than kMaxPixels.
    uint8* Load(const ImageProbe& probe, int32 channels, int32* width, int32* height);

private:
    PFile fFile;
};

void FreeImagePixels(uint8* pixels);
