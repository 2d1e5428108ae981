// The thumbnail decoders: libjpeg-turbo with DCT scaling, libspng, and stb_image behind them.
#include "extract/ThumbnailDecode.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
#include <setjmp.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/BufferedFileReader.h"
#include "draw/BoxShrink.h"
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

constexpr int64 kJPEGChunk = 65536;

// libjpeg's source reading the file in chunks of kJPEGChunk bytes (the reader's own buffer
// no larger, so that the reads go straight to the file).
struct JPEGSource {
    jpeg_source_mgr manager;
    BufferedFileReader* reader; // not owned
    JOCTET* buffer;             // not owned
};

void initSource(j_decompress_ptr)
{
}

boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JPEGSource*>(info->src);
    int64 got = source->reader->Read(source->buffer, kJPEGChunk);
    if (got <= 0) {
        // A file that ends early ends with an end-of-image marker, as libjpeg's own sources do.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JPEGSource*>(info->src);
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= size_t(count);
    }
}

void termSource(j_decompress_ptr)
{
}

// C only between setjmp and longjmp: nothing here has a destructor to skip. The pixels are
// malloc'd; null when libjpeg refuses the data (then stb_image is tried).
uint8* decodeJPEG(BufferedFileReader* reader, JOCTET* chunk, int32 denominator, int32* width, int32* height)
{
    jpeg_decompress_struct info;
    JPEGError error;
    JPEGSource source;
    source.manager = {nullptr, 0, initSource, fillInput, skipInput, jpeg_resync_to_restart, termSource};
    source.reader = reader;
    source.buffer = chunk;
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
    info.src = &source.manager;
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

int readPNGBytes(spng_ctx*, void* user, void* destination, size_t length)
{
    auto* reader = static_cast<BufferedFileReader*>(user);
    return reader->Read(destination, int64(length)) == int64(length) ? 0 : SPNG_IO_EOF;
}

// A non-interlaced PNG decoded row by row and shrunk in boxes by the largest whole factor
// that still covers minWidth x minHeight, so that the full picture is never held; null when
// libspng refuses the file or it is interlaced (stb_image takes those whole).
uint8* decodePNGShrunk(const char* path, int32 channels, int32 minWidth, int32 minHeight, int32* width, int32* height)
{
    BufferedFileReader reader(path);
    spng_ctx* context = reader.IsOpen() ? spng_ctx_new(0) : nullptr;
    if (context == nullptr)
        return nullptr;
    uint8* pixels = nullptr;
    const int format = channels == 4 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    spng_ihdr header;
    if (spng_set_png_stream(context, readPNGBytes, &reader) == 0 && spng_get_ihdr(context, &header) == 0
        && header.interlace_method == SPNG_INTERLACE_NONE
        && int64(header.width) * int64(header.height) <= ImageFile::kMaxPixels
        && spng_decode_image(context, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) == 0) {
        const int32 factor = std::max<int32>(1, std::min(int32(header.width) / std::max(minWidth, 1),
                                                      int32(header.height) / std::max(minHeight, 1)));
        BoxShrinker shrinker(int32(header.width), channels, factor);
        const int32 outWidth = shrinker.OutputWidth();
        const int32 outHeight = int32(header.height) / factor;
        const size_t rowBytes = size_t(header.width) * size_t(channels);
        const size_t outStride = size_t(outWidth) * size_t(channels);
        std::vector<uint8> row(rowBytes);
        pixels = static_cast<uint8*>(std::malloc(std::max<size_t>(1, outStride * size_t(outHeight))));
        int32 written = 0;
        while (pixels != nullptr && written < outHeight) {
            const int status = spng_decode_row(context, row.data(), rowBytes);
            if (status != 0 && status != SPNG_EOI)
                break;
            if (shrinker.AddRow(row.data(), pixels + size_t(written) * outStride))
                ++written;
            if (status == SPNG_EOI)
                break;
        }
        if (pixels != nullptr && written == outHeight && outWidth > 0) {
            *width = outWidth;
            *height = outHeight;
        } else {
            std::free(pixels);
            pixels = nullptr;
        }
    }
    spng_ctx_free(context);
    return pixels;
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
    if (probe.format == kImageJPEG && channels == 3) {
        BufferedFileReader reader(file.File().Path(), kJPEGChunk);
        const std::unique_ptr<JOCTET[]> chunk(new (std::nothrow) JOCTET[kJPEGChunk]);
        if (reader.IsOpen() && chunk != nullptr) {
            image.pixels.reset(decodeJPEG(&reader, chunk.get(), JPEGScaleDenominator(probe.width, probe.height, minWidth, minHeight),
                &image.width, &image.height));
            if (image.pixels != nullptr)
                return image;
        }
    }
    if (probe.format == kImagePNG) {
        image.pixels.reset(decodePNGShrunk(file.File().Path(), channels, minWidth, minHeight, &image.width, &image.height));
        if (image.pixels != nullptr)
            return image;
    }
    image.pixels.reset(file.Load(probe, channels, &image.width, &image.height));
    return image;
}
