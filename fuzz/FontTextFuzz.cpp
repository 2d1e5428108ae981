// Fuzzes text measuring and drawing with any bytes as a file name: decoding never reads
// past the text, drawing stays inside the bitmap, and a second draw of the same text
// (from the glyph cache) gives the same pixels as the first.
#include <cstring>
#include <string>

#include "draw/FontManager.h"
#include "draw/FontUTF8.h"
#include "draw/PBitmap.h"

namespace {

FontManager& manager()
{
    static FontManager* shared = [] {
        auto* fonts = new FontManager();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
        return fonts;
    }();
    return *shared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // The bytes on the heap with nothing after them, so a read past the end is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const char* text = bytes.data();
    const int32 length = int32(size);

    int32 codes = 0;
    for (const char* p = text; p < text + length && *p != 0; ++codes) {
        if (DecodeUTF8(&p, text + length) < 0)
            break;
        if (p > text + length)
            __builtin_trap();
    }

    FontManager& fonts = manager();
    // The first byte picks the size, so that several glyph cache entries are exercised.
    PFont* font = fonts.GetFont("system", 0, size > 0 ? float(6 + data[0] % 40) : 12, 0);
    float width = 0;
    float height = 0;
    fonts.MeasureText(text, length, font, &width, &height);
    if (width < 0 || height <= 0)
        __builtin_trap();

    PBitmap first(PRect(0, 0, 200, 60), 4);
    PBitmap second(PRect(0, 0, 200, 60), 4);
    fonts.LockFaces();
    fonts.DrawText(text, length, font, 200, 60, 0xFF102030, &first, -3, 2);
    fonts.DrawText(text, length, font, 200, 60, 0xFF102030, &second, -3, 2);
    fonts.UnlockFaces();
    if (std::memcmp(first.pixels, second.pixels, size_t(first.ByteSize())) != 0)
        __builtin_trap();
    font->Release();
    return 0;
}
