// The checkerboard behind thumbnails with transparency: two rows are painted, every other
// row is a copy of one of them.
#include "draw/PBitmap.h"

#include <cstring>

namespace {

constexpr uint32 kWhite = 0xFFFFFFFF;
constexpr uint32 kGrey = 0xFFBFBFBF;
constexpr int32 kCell = 8;

void paintRow(uint32* row, int32 width, uint32 first, uint32 second)
{
    for (int32 column = 0; column < width; ++column)
        row[column] = (column / kCell) % 2 == 0 ? first : second;
}

} // namespace

void PBitmap::FillCheckerboard()
{
    if (pixels == nullptr || bytesPerPixel != 4 || width <= 0 || height <= 0)
        return;
    const size_t rowBytes = size_t(width) * 4;
    uint32* words = Pixels(pixels);
    // Row 0 starts white, row 8 grey; each later row repeats the row 8 or 16 above it.
    paintRow(words, width, kWhite, kGrey);
    if (height > kCell)
        paintRow(words + size_t(kCell) * size_t(width), width, kGrey, kWhite);
    for (int32 row = 1; row < height; ++row) {
        if (row == kCell)
            continue;
        const int32 source = row < 2 * kCell ? (row < kCell ? 0 : kCell) : row - 2 * kCell;
        std::memcpy(words + size_t(row) * size_t(width), words + size_t(source) * size_t(width), rowBytes);
    }
}
