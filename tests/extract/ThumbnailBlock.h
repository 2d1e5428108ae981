// 'RGB ' thumbnail blocks as the tests read them, and their PNG copies for a person to look
// at (written when PLIMO_THUMBNAIL_FOLDER names a folder).
#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Types.h"
#include "draw/PBitmap.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/support/BitmapPNG.h"

struct Thumbnail {
    int32 status = -1;
    uint32 tag = 0;
    int32 width = 0;
    int32 height = 0;
    uint32 size = 0;
    std::vector<uint8> rgb;

    // Takes over (and frees) a block a content function handed out.
    static Thumbnail Take(int32 status, void* block, uint32 size)
    {
        Thumbnail thumbnail;
        thumbnail.status = status;
        if (status != 0)
            return thumbnail;
        ImageContentHeader header;
        if (ReadContentHeader(block, size, &header)) {
            thumbnail.tag = header.tag;
            thumbnail.width = header.width;
            thumbnail.height = header.height;
            thumbnail.size = size;
            const auto* bytes = static_cast<const uint8*>(block);
            thumbnail.rgb.assign(bytes + kContentHeaderSize, bytes + size);
        }
        std::free(block);
        return thumbnail;
    }

    // Runs a content function on the path and takes what it handed out.
    static Thumbnail Extract(ExtractContentFunc function, const std::string& path,
                             const std::atomic<uint8>* cancel = nullptr)
    {
        void* block = nullptr;
        uint32 size = 0;
        const int32 status = function(path.c_str(), &block, &size, cancel);
        return Take(status, block, size);
    }

    // 0xRRGGBB of the pixel.
    uint32 Pixel(int32 x, int32 y) const
    {
        const uint8* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32(p[0]) << 16 | uint32(p[1]) << 8 | p[2];
    }

    // True when each channel of the pixel lies within one step of the colour's: blending
    // moves an opaque pixel over the checkerboard's grey by up to one step.
    bool PixelNear(int32 x, int32 y, uint32 rgb) const
    {
        const uint32 pixel = Pixel(x, y);
        for (int shift = 0; shift < 24; shift += 8) {
            const int difference = int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF);
            if (difference < -1 || difference > 1)
                return false;
        }
        return true;
    }

    void WritePNG(const std::string& name) const
    {
        const char* folder = std::getenv("PLIMO_THUMBNAIL_FOLDER");
        if (folder == nullptr || status != 0 || width <= 0 || height <= 0)
            return;
        PBitmap bitmap(PRect(0, 0, float(width), float(height)), 4);
        for (int32 y = 0; y < height; ++y)
            for (int32 x = 0; x < width; ++x)
                bitmap.SetPixel(x, y, 0xFF000000 | Pixel(x, y));
        WriteBitmapPNG(bitmap, (std::string(folder) + "/" + name + ".png").c_str());
    }
};
