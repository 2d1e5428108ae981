// draw_font_sheet: draws every built-in face, style flag and name form of the font
// manager into one PNG, for a person to look at. Usage: draw_font_sheet out.png

#include <cstdio>
#include <string>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "tests/support/BitmapPNG.h"

namespace {

// The sheet has a fixed size that must hold the lines below. The saved picture is cut 8 pixels
// under the last line, so spare height costs nothing in the file.
constexpr int32 kWidth = 1100;
constexpr int32 kHeight = 2000;
const char* const kSample = "Kick 01.wav  Snare_Brush (Take 3).aif  ÀÉÎõü 0123";

// A null text stands for kSample. A size of 0 leaves the size to the name, or to the default size
// when the name has no number.
struct Line {
    const char* label;
    const char* name;
    uint32 style;
    float size;
    const char* text;
};

// The lines are drawn from top to bottom in this order. Texts of their own are given where the
// sample would not show the point, as for the symbols, or where a shorter text suits a very large
// size.
const Line kLines[] = {
    {"Roboto Regular", "Roboto", 0, 16, nullptr},
    {"Roboto Italic", "Roboto", P_FONT_ITALIC, 16, nullptr},
    {"Roboto Bold", "Roboto", P_FONT_BOLD, 16, nullptr},
    {"Roboto Bold Italic", "Roboto", P_FONT_BOLD | P_FONT_ITALIC, 16, nullptr},
    {"Roboto Medium", "Roboto", P_FONT_MEDIUM, 16, nullptr},
    {"Roboto Medium Italic", "Roboto", P_FONT_MEDIUM | P_FONT_ITALIC, 16, nullptr},
    {"Roboto Light", "Roboto", P_FONT_LIGHT, 16, nullptr},
    {"Roboto Light Italic", "Roboto", P_FONT_LIGHT | P_FONT_ITALIC, 16, nullptr},
    {"thin (light)", "Roboto", P_FONT_THIN, 16, nullptr},
    {"black (bold)", "Roboto", P_FONT_BLACK, 16, nullptr},
    {"underline (carried)", "Roboto", P_FONT_UNDERLINE, 16, nullptr},
    {"condensed", "Roboto", P_FONT_CONDENSED, 16, nullptr},
    {"half width", "Roboto", P_FONT_HALF_WIDTH, 16, nullptr},
    {"Xolonium", "Xolonium", 0, 20, "PLIMO Xolonium 0123456789"},
    {"symbols", "system", 0, 18, "\xE2\x99\xA9 \xE2\x99\xAA \xE2\x99\xAB \xE2\x99\xAC \xE2\x99\xAD \xE2\x99\xAE \xE2\x99\xAF  \xE2\x96\xB6 \xE2\x97\x80 \xE2\x96\xA0 \xE2\x97\x8F  \xE2\x86\x90 \xE2\x86\x91 \xE2\x86\x92 \xE2\x86\x93  \xE2\x91\xA0 \xE2\x91\xA1 \xE2\x91\xA2  \xE2\x8F\xAE \xE2\x8F\xAF \xE2\x8F\xAD \xE2\x8F\xB9 \xE2\x8F\xBA"},
    {"symbols, large", "system", 0, 40, "\xE2\x86\x90 \xE2\x86\x91 \xE2\x86\x92 \xE2\x86\x93 \xE2\x99\xA9 \xE2\x99\xAD \xE2\x96\xB6 \xE2\x91\xA0 \xE2\x8F\xAF"},
    {"flat, condensed", "systemcond", 0, 18, "B\xE2\x99\xAD E\xE2\x99\xAD A\xE2\x99\xAD  C\xE2\x99\xAF"},
    {"system-6", "system-6", 0, 0, nullptr},
    {"system-5", "system-5", 0, 0, nullptr},
    {"system-4", "system-4", 0, 0, nullptr},
    {"system-3", "system-3", 0, 0, nullptr},
    {"system-2", "system-2", 0, 0, nullptr},
    {"system-1", "system-1", 0, 0, nullptr},
    {"system+0", "system+0", 0, 0, nullptr},
    {"system+1", "system+1", 0, 0, nullptr},
    {"system+2", "system+2", 0, 0, nullptr},
    {"system+3", "system+3", 0, 0, nullptr},
    {"system+4", "system+4", 0, 0, nullptr},
    {"system+5", "system+5", 0, 0, nullptr},
    {"system+6", "system+6", 0, 0, nullptr},
    {"system+7", "system+7", 0, 0, nullptr},
    {"system+8", "system+8", 0, 0, nullptr},
    {"system+10", "system+10", 0, 0, nullptr},
    {"system+12", "system+12", 0, 0, nullptr},
    {"system+16", "system+16", 0, 0, nullptr},
    {"system+20", "system+20", 0, 0, "system+20 Kick 01.wav"},
    {"system+24", "system+24", 0, 0, "system+24 Kick 01.wav"},
    {"system+36", "system+36", 0, 0, "system+36 Kick.wav"},
    {"system", "system", 0, 0, nullptr},
    {"systembold", "systembold", 0, 0, nullptr},
    {"systemmedium", "systemmedium", 0, 0, nullptr},
    {"systemcond", "systemcond", 0, 0, nullptr},
    {"systemnonaa", "systemnonaa", 0, 0, nullptr},
    {"systemfixed", "systemfixed", 0, 0, nullptr},
    {"extent 30 px", "system", 0, -30, nullptr},
};

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage. A failure to lock the faces or to write the file returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    FontManager manager;
    manager.LoadBuiltinFont();
    // This must come before the first request for a "system" name, which would otherwise be an
    // unknown family and get the first face.
    manager.RegisterFont("system", "Roboto");

    PBitmap sheet(PRect(0, 0, kWidth, kHeight), 4);
    PBitmap::FillRect(sheet, sheet.Bounds(), 0, 0xFFFFFFFF);
    // The labels use one small font of size 12 - 2 = 10, held until the loop is done.
    PFont* labelFont = manager.GetFont("system-2", 0, 0, 0);
    float y = 8;
    // DrawText needs the faces locked. The lock is held over the whole loop, so GetFont and
    // LineHeight are also called while this thread has it.
    if (!manager.LockFaces())
        return 1;
    for (const Line& line : kLines) {
        PFont* font = manager.GetFont(line.name, line.style, line.size, 0);
        // A font that cannot be made is skipped before y moves on, so it leaves no gap in the
        // sheet.
        if (font == nullptr)
            continue;
        const float lineHeight = manager.LineHeight(nullptr, font);
        // This puts the label on the same baseline as its sample. With ascents of 19 and 9 the
        // label starts 10 pixels lower, and both baselines lie at y + 19.
        const float labelTop = y + float(font->Ascent() - labelFont->Ascent());
        manager.DrawText(line.label, int32(std::string(line.label).size()), labelFont, 180, 20,
            0xFF808080, &sheet, 8, labelTop);
        // The copy in a std::string gives the length in bytes, which is what DrawText takes; the
        // accented letters and symbols need two or three bytes in UTF-8.
        const std::string text = line.text != nullptr ? line.text : kSample;
        manager.DrawText(text.c_str(), int32(text.size()), font, kWidth, lineHeight, 0xFF000000,
            &sheet, 190, y);
        // The baseline, to check that every line sits on it.
        for (int32 x = 184; x < 188; ++x)
            sheet.SetPixel(x, int32(y) + font->Ascent(), 0xFFFF0000);
        // The row height follows the font just drawn, so large sizes push the later lines down and
        // nothing overlaps.
        y += lineHeight;
        font->Release();
    }
    manager.UnlockFaces();
    labelFont->Release();

    // This bitmap is built on the sheet's pixels with the height cut to y + 8. The width has to
    // stay the same, or the rows would no longer line up.
    PBitmap used(PRect(0, 0, kWidth, y + 8), PRect(0, 0, kWidth, y + 8), 4, sheet.pixels);
    if (!WriteBitmapPNG(used, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
