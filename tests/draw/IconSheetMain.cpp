// draw_icon_sheet: draws every icon code of the built-in table and the waveform codes at
// 16 and 32 pixels, labelled, on a dark and a light strip, and the note marker images,
// into a PNG for a person to look at. Usage: draw_icon_sheet out.png

#include <cstdio>
#include <string>
#include <vector>

#include "draw/BuiltinImages.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/IconTemplates.h"
#include "draw/MarkerImages.h"
#include "draw/PBitmap.h"
#include "tests/support/BitmapPNG.h"

namespace {

constexpr int32 kColumns = 10;
constexpr int32 kCellWidth = 110;
constexpr int32 kCellHeight = 56;
constexpr uint32 kDark = 0xFF26282E;
constexpr uint32 kLight = 0xFFF2F2F2;

const uint32 kWaveforms[] = {'!sqr', '!sad', '!sau', '!tri', '!sin',
                             '!si2', '!si3', '!siR', '!rnd', '!xyz'};

std::string codeText(uint32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char(code >> shift & 0xFF);
    return text;
}

void blit(PBitmap& sheet, PBitmap* icon, float left, float top)
{
    if (icon == nullptr)
        return;
    PBitmap::BlitAlpha(sheet, *icon,
                       PRect(left, top, left + float(icon->width), top + float(icon->height)), 1);
}

// One cell: the code, then the icon at 16 and 32 pixels in a light colour on dark and a
// dark colour on light.
void drawCell(PBitmap& sheet, FontManager& fonts, PFont* font, int32 index, uint32 code,
              int32 row, const char* note)
{
    const float left = float(index % kColumns * kCellWidth);
    const float top = float(row * kCellHeight);
    PBitmap::FillRect(sheet, PRect(left, top, left + kCellWidth / 2, top + kCellHeight), 0,
                      kDark);
    PBitmap::FillRect(sheet, PRect(left + kCellWidth / 2, top, left + kCellWidth, top + kCellHeight),
                      0, kLight);
    std::string label = codeText(code) + note;
    fonts.DrawText(label.c_str(), int32(label.size()), font, kCellWidth, 14, 0xFF909090, &sheet,
                   left + 3, top + 1);
    if ((code >> 24) == '!') {
        // Waveforms are half as wide again: one size on each half.
        blit(sheet, GetIcon(code, 0xFFE0E0E0, 16, 0), left + 4, top + 24);
        blit(sheet, GetIcon(code, 0xFF1060D0, 32, 0), left + kCellWidth / 2 + 4, top + 17);
        return;
    }
    blit(sheet, GetIcon(code, 0xFFE0E0E0, 16, 0), left + 4, top + 24);
    blit(sheet, GetIcon(code, 0xFFE0E0E0, 32, 0), left + 22, top + 17);
    blit(sheet, GetIcon(code, 0xFF202020, 16, 0), left + kCellWidth / 2 + 2, top + 24);
    blit(sheet, GetIcon(code, 0xFF1060D0, 32, 0), left + kCellWidth / 2 + 20, top + 17);
}

// The note marker images, on dark and on light.
void drawMarkers(PBitmap& sheet, float top)
{
    const uint8* markers[] = {kWeakAccentMarkerTGA, kMediumAccentMarkerTGA, kStrongMarkerTGA,
                              kSelectedMarkerTGA};
    PBitmap::FillRect(sheet, PRect(0, top, 4 * 24 + 8, top + 24), 0, kDark);
    PBitmap::FillRect(sheet, PRect(4 * 24 + 8, top, 8 * 24 + 16, top + 24), 0, kLight);
    for (int32 i = 0; i < 4; ++i) {
        blit(sheet, BitmapForTGA(markers[i]), float(4 + i * 24), top + 4);
        blit(sheet, BitmapForTGA(markers[i]), float(4 * 24 + 12 + i * 24), top + 4);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    FontManager& fonts = *FontManager::Get();
    fonts.LoadBuiltinFont();
    fonts.RegisterFont("system", "Roboto");
    PFont* font = fonts.GetFont("system-3", 0, 0, 0);

    const int32 count = CountIconTemplates();
    const int32 waveformRows = (int32(std::size(kWaveforms)) + kColumns - 1) / kColumns;
    const int32 rows = (count + kColumns - 1) / kColumns + waveformRows;
    PBitmap sheet(PRect(0, 0, kColumns * kCellWidth, float(rows * kCellHeight + 24)), 4);
    PBitmap::FillRect(sheet, sheet.Bounds(), 0, 0xFF000000);
    if (font == nullptr || !fonts.LockFaces())
        return 1;
    for (int32 i = 0; i < count; ++i) {
        const IconTemplate& row = IconTemplateAt(i);
        // A repeated code shows its first row, as GetIcon does; mark the repeat.
        const bool repeated = FindIconTemplate(row.code) != &row;
        drawCell(sheet, fonts, font, i, row.code, i / kColumns, repeated ? " (repeat)" : "");
    }
    for (int32 i = 0; i < int32(std::size(kWaveforms)); ++i)
        drawCell(sheet, fonts, font, i, kWaveforms[i], (count + kColumns - 1) / kColumns + i / kColumns, "");
    fonts.UnlockFaces();
    font->Release();
    drawMarkers(sheet, float(rows * kCellHeight));
    if (!WriteBitmapPNG(sheet, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
