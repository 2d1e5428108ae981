// stb_image over an open PFile.
#include "extract/ImageFile.h"

#include <stb/stb_image.h>

#include <cstring>

namespace {

// The callbacks' view of the file; stb asks whether the end was reached after short reads.
struct CallbackState {
    PFile* file;
    bool atEnd = false;
};

int readBytes(void* user, char* data, int size)
{
    auto* state = static_cast<CallbackState*>(user);
    const int64 got = state->file->Read(data, size);
    // A failed read, with a negative count, ends the input just as a short one does.
    if (got < size)
        state->atEnd = true;
    // stb takes the result as a byte count, so an error's negative value must not reach it.
    return got > 0 ? int(got) : 0;
}

void skipBytes(void* user, int count)
{
    auto* state = static_cast<CallbackState*>(user);
    // Relative to the current position; stb passes a negative count to step back over bytes it has
    // read.
    if (state->file->Seek(count, 1) < 0)
        state->atEnd = true;
}

int reachedEnd(void* user)
{
    return static_cast<CallbackState*>(user)->atEnd ? 1 : 0;
}

constexpr stbi_io_callbacks kCallbacks = {readBytes, skipBytes, reachedEnd};

bool startsWith(const uint8* bytes, size_t length, const char* signature, size_t signatureLength)
{
    // The length is compared first, so a file shorter than the signature is never read past its
    // bytes.
    return length >= signatureLength && std::memcmp(bytes, signature, signatureLength) == 0;
}

} // namespace

const char* ImageFormatName(int32 format)
{
    static const char* const names[] = {"JPEG", "PNG", "GIF", "BMP", "PSD", "PIC", "PNM", "HDR", "TGA"};
    // The formats count from 1 and the table from 0: kImagePNG, 2, takes names[1].
    return format >= kImageJPEG && format <= kImageTGA ? names[format - 1] : nullptr;
}

int32 ImageSignatureFormat(const uint8* bytes, size_t length)
{
    if (startsWith(bytes, length, "\xFF\xD8", 2))
        return kImageJPEG;
    if (startsWith(bytes, length, "\x89PNG\r\n\x1A\n", 8))
        return kImagePNG;
    if (startsWith(bytes, length, "GIF87a", 6) || startsWith(bytes, length, "GIF89a", 6))
        return kImageGIF;
    if (startsWith(bytes, length, "BM", 2))
        return kImageBMP;
    if (startsWith(bytes, length, "8BPS", 4))
        return kImagePSD;
    // The second mark lies at bytes 88 to 91, hence the 92 bytes that Probe reads ahead.
    if (startsWith(bytes, length, "\x53\x80\xF6\x34", 4) && length >= 92 && std::memcmp(bytes + 88, "PICT", 4) == 0)
        return kImagePIC;
    if (startsWith(bytes, length, "P5", 2) || startsWith(bytes, length, "P6", 2))
        return kImagePNM;
    if (startsWith(bytes, length, "#?RADIANCE\n", 11) || startsWith(bytes, length, "#?RGBE\n", 7))
        return kImageHDR;
    return kImageUnknown;
}

ImageFile::ImageFile(const char* path) : fFile(path, PFile::kModeRead)
{
}

bool ImageFile::Probe(ImageProbe* probe)
{
    uint8 head[92];
    const int64 got = IsOpen() ? fFile.ReadAt(0, head, sizeof head) : -1;
    // A file shorter than the buffer is no failure: got then limits the signature tests. stb reads
    // from the current position, so the file has to stand at its start.
    if (got < 0 || fFile.Rewind() < 0)
        return false;
    CallbackState state{&fFile};
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_callbacks(&kCallbacks, &state, &width, &height, &channels) == 0)
        return false;
    const int32 signature = ImageSignatureFormat(head, size_t(got));
    // Reached only once stb has accepted the file, so an unrecognised file is not reported as TGA.
    probe->format = signature != kImageUnknown ? signature : kImageTGA;
    probe->width = width;
    probe->height = height;
    probe->channels = channels;
    return true;
}

uint8* ImageFile::Load(const ImageProbe& probe, int32 channels, int32* width, int32* height)
{
    // Multiplied in 64 bits, as 65536 x 65536 would overflow 32; 16384 x 16384 is exactly the
    // limit and passes. Tested before stb allocates for the pixels.
    if (int64(probe.width) * probe.height > kMaxPixels || fFile.Rewind() < 0)
        return nullptr;
    // A fresh state, so that an end reached while probing does not carry over.
    CallbackState state{&fFile};
    int components = 0;
    // components receives the file's own channel count and is dropped; the pixels have the
    // requested one.
    return stbi_load_from_callbacks(&kCallbacks, &state, width, height, &components, channels);
}

void FreeImagePixels(uint8* pixels)
{
    stbi_image_free(pixels);
}
