// The thumbnail decoders: libjpeg-turbo with DCT scaling, our PNG rows or libspng's, and
// stb_image behind them.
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
#include "extract/PNGRowReader.h"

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

// The samples of a row shrunk in boxes (channels of them per pixel) as the thumbnail's
// pixels: grey spread to red, green and blue, alpha added as opaque or left out.
void convertChannels(const uint8* from, int32 fromChannels, uint8* to, int32 toChannels, int32 count)
{
    for (int32 i = 0; i < count; ++i, from += fromChannels, to += toChannels) {
        const bool grey = fromChannels < 3;
        to[0] = from[0];
        to[1] = grey ? from[0] : from[1];
        to[2] = grey ? from[0] : from[2];
        if (toChannels == 4)
            to[3] = fromChannels == 2 || fromChannels == 4 ? from[fromChannels - 1] : 255;
    }
}

// Rows of width x height pixels, which nextRow hands out from the top (null when the data
// fails), shrunk in boxes as they come (by BoxShrinkFactor for minWidth x minHeight), so
// that the full picture is never held. Null when the rows fail.
template <typename NextRow>
uint8* shrinkRows(int32 width, int32 height, int32 rowChannels, int32 sampleBytes, int32 channels, int32 minWidth,
    int32 minHeight, NextRow nextRow, int32* outWidth, int32* outHeight)
{
    const int32 factor = BoxShrinkFactor(width, height, minWidth, minHeight);
    BoxShrinker shrinker(width, rowChannels, factor, sampleBytes);
    const int32 shrunkWidth = shrinker.OutputWidth();
    const int32 shrunkHeight = height / factor;
    if (shrunkWidth == 0)
        return nullptr;
    const size_t outStride = size_t(shrunkWidth) * size_t(channels);
    std::vector<uint8> shrunkRow(rowChannels == channels ? 0 : size_t(shrunkWidth) * size_t(rowChannels));
    auto* pixels = static_cast<uint8*>(std::malloc(outStride * size_t(shrunkHeight)));
    for (int32 written = 0; pixels != nullptr && written < shrunkHeight;) {
        const uint8* row = nextRow();
        if (row == nullptr) {
            std::free(pixels);
            return nullptr;
        }
        uint8* out = pixels + size_t(written) * outStride;
        if (shrinker.AddRow(row, shrunkRow.empty() ? out : shrunkRow.data())) {
            if (!shrunkRow.empty())
                convertChannels(shrunkRow.data(), rowChannels, out, channels, shrunkWidth);
            ++written;
        }
    }
    *outWidth = shrunkWidth;
    *outHeight = shrunkHeight;
    return pixels;
}

int readPNGBytes(spng_ctx*, void* user, void* destination, size_t length)
{
    auto* reader = static_cast<BufferedFileReader*>(user);
    return reader->Read(destination, int64(length)) == int64(length) ? 0 : SPNG_IO_EOF;
}

// A non-interlaced PNG of any kind through libspng's rows, converted to the channels; null
// when libspng refuses the file or it is interlaced (stb_image takes those whole).
uint8* decodePNGThroughSPNG(const char* path, int32 channels, int32 minWidth, int32 minHeight, int32* width, int32* height)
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
        const size_t rowBytes = size_t(header.width) * size_t(channels);
        std::vector<uint8> row(rowBytes);
        const auto nextRow = [&]() -> const uint8* {
            const int status = spng_decode_row(context, row.data(), rowBytes);
            return status == 0 || status == SPNG_EOI ? row.data() : nullptr;
        };
        pixels = shrinkRows(int32(header.width), int32(header.height), channels, 1, channels, minWidth, minHeight,
            nextRow, width, height);
    }
    spng_ctx_free(context);
    return pixels;
}

// A PNG shrunk in boxes as its rows come: 8- and 16-bit grey and colour straight from
// PNGRowReader's samples, the rest (palettes, small samples, a transparent colour to honour)
// through libspng.
uint8* decodePNGShrunk(const char* path, int32 channels, int32 minWidth, int32 minHeight, int32* width, int32* height)
{
    PNGRowReader rows(path);
    if (rows.Status() == PNGRowReader::kUnsupported || (rows.HasTransparentColor() && channels == 4))
        return decodePNGThroughSPNG(path, channels, minWidth, minHeight, width, height);
    if (rows.Status() != PNGRowReader::kReady)
        return nullptr;
    return shrinkRows(rows.Width(), rows.Height(), rows.Channels(), rows.SampleBytes(), channels, minWidth, minHeight,
        [&rows] { return rows.NextRow(); }, width, height);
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
