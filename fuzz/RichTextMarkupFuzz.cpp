// Fuzzes the rich-text markup with any bytes: parsing, layout with and without wrapping,
// measuring, drawing and shortening never read outside the text or the bitmap, and the
// escaped form of the same bytes lays out as text runs only.
#include <string>

#include "FuzzFonts.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2048)
        return 0;
    FuzzFonts();
    // The first byte picks the wrap width (0: none) and which end shortening keeps.
    const int32 wrapWidth = (data[0] & 0x7F) * 3;
    const bool fromStart = (data[0] & 0x80) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    PBitmap canvas(PRect(0, 0, 160, 90), 4);
    RichText text(bytes.c_str(), nullptr, 0xFF202020);
    text.SetWrapWidth(wrapWidth);
    int32 width = 0;
    int32 height = 0;
    text.Measure(&width, &height);
    if (width < 0 || height < 0)
        __builtin_trap();
    text.Draw(&canvas, PPoint(-4.5f, 3));
    text.WrapToWidth(40 + wrapWidth / 2, fromStart, true);
    text.Draw(&canvas, PPoint(0, 0));
    text.SetText(bytes.c_str());
    text.WrapToWidth(40, fromStart, false);
    text.Draw(&canvas, PPoint(0, 0));

    RichText escaped(RichText::Escape(bytes.c_str()), nullptr, 0xFF202020);
    escaped.SetWrapWidth(wrapWidth);
    escaped.Layout();
    for (const TextRun& run : escaped.Runs()) {
        if (run.kind != RUN_TEXT)
            __builtin_trap();
    }
    escaped.Draw(&canvas, PPoint(2, 2));
    return 0;
}
