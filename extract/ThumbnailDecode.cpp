// The thumbnail decoders: libjpeg-turbo with DCT scaling, libspng, and stb_image behind them.
#include "extract/ThumbnailDecode.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
#include <setjmp.h>
#include <spng.h>

#include <cstring>

#include "extract/ImageFile.h"

namespace {

struct JPEGError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void jpegFailed(j_common_ptr info)
{
    longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1);
}

void jpegWarning(j_common_ptr, int)
{
}

// C only between setjmp and longjmp: nothing here has a destructor to skip. The pixels are
// malloc'd; null when libjpeg refuses the data (then stb_image is tried).
uint8* decodeJPEG(const uint8* bytes, size_t length, int32 denominator, int32* width, int32* height)
{
    jpeg_decompress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.emit_message = jpegWarning;
    uint8* volatile pixels = nullptr;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // CMYK and YCCK pictures are left to stb_image.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 3;
    pixels = static_cast<uint8*>(std::malloc(stride * info.output_height));
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = int32(info.output_width);
    *height = int32(info.output_height);
    jpeg_destroy_decompress(&info);
    return pixels;
}

uint8* decodePNG(const uint8* bytes, size_t length, int32 channels, int32* width, int32* height)
{
    spng_ctx* context = spng_ctx_new(0);
    if (context == nullptr)
        return nullptr;
    uint8* pixels = nullptr;
    const int format = channels == 4 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    spng_ihdr header;
    size_t size = 0;
    if (spng_set_png_buffer(context, bytes, length) == 0 && spng_get_ihdr(context, &header) == 0
        && spng_decoded_image_size(context, format, &size) == 0) {
        pixels = static_cast<uint8*>(std::malloc(size));
        if (pixels != nullptr && spng_decode_image(context, pixels, size, format, SPNG_DECODE_TRNS) == 0) {
            *width = int32(header.width);
            *height = int32(header.height);
        } else {
            std::free(pixels);
            pixels = nullptr;
        }
    }
    spng_ctx_free(context);
    return pixels;
}

// The whole file, or null when it cannot be read.
PixelBuffer readWhole(ImageFile& file, int64* size)
{
    uint8* bytes = nullptr;
    if (file.File().Rewind() < 0 || file.File().ReadAllRaw(&bytes, size) != P_OK)
        return nullptr;
    return PixelBuffer(bytes);
}

} // namespace

int32 JPEGScaleDenominator(int32 width, int32 height, int32 minWidth, int32 minHeight)
{
    for (int32 denominator : {8, 4, 2}) {
        const int64 scaledWidth = (int64(width) + denominator - 1) / denominator;
        const int64 scaledHeight = (int64(height) + denominator - 1) / denominator;
        if (scaledWidth >= minWidth && scaledHeight >= minHeight)
            return denominator;
    }
    return 1;
}

DecodedImage DecodeForThumbnail(ImageFile& file, const ImageProbe& probe, int32 channels, int32 minWidth, int32 minHeight)
{
    DecodedImage image;
    if (int64(probe.width) * probe.height > ImageFile::kMaxPixels)
        return image;
    if ((probe.format == kImageJPEG && channels == 3) || probe.format == kImagePNG) {
        int64 size = 0;
        const PixelBuffer bytes = readWhole(file, &size);
        if (bytes != nullptr) {
            uint8* pixels = probe.format == kImageJPEG
                ? decodeJPEG(bytes.get(), size_t(size), JPEGScaleDenominator(probe.width, probe.height, minWidth, minHeight),
                      &image.width, &image.height)
                : decodePNG(bytes.get(), size_t(size), channels, &image.width, &image.height);
            image.pixels.reset(pixels);
            if (pixels != nullptr)
                return image;
        }
    }
    image.pixels.reset(file.Load(probe, channels, &image.width, &image.height));
    return image;
}
