// PBitmap::FillRoundedTopGradient: the face of a button, a vertical gradient box with
// rounded top corners.
#include "draw/PBitmap.h"

#include <cmath>

namespace {

// Alphas of the corner pixels of rows 0 to 3, outermost first.
constexpr uint8 kCornerAlphas[4][4] = {
    {0, 40, 178, 255},
    {40, 240, 255, 255},
    {176, 255, 255, 255},
    {242, 255, 255, 255},
};

} // namespace

void PBitmap::FillRoundedTopGradient(float left, float top, float right, float bottom,
                                     uint32 topColor, uint32 bottomColor, int32 mode)
{
    const int32 rows = int32(bottom - top);
    // Less than one whole row paints nothing, and the divisions by rows below never see 0.
    if (rows <= 0)
        return;
    // Red, green and blue run in 16.16 fixed point; alpha is not interpolated.
    int32 channel[3];
    int32 step[3];
    for (int32 c = 0; c < 3; ++c) {
        const int32 from = int32((topColor >> (16 - 8 * c)) & 0xFF);
        const int32 to = int32((bottomColor >> (16 - 8 * c)) & 0xFF);
        channel[c] = from * 65536;
        // The bottom colour lies one step beyond the last row: 0 to 200 over 4 rows gives 0, 50,
        // 100 and 150.
        step[c] = ((to - from) * 65536) / rows;
    }
    // Corner pixels are stored with their table alpha, not blended, whatever the mode; a position
    // without a pixel is skipped.
    auto storeCornerPixel = [this](float px, float py, uint32 pixel) {
        if (bytesPerPixel == 4 && PixelAtXY(px, py) != nullptr)
            if (uint8* address = PixelAddress(px, py))
                *Pixels(address) = pixel;
    };
    const float leftEdge = std::floor(left);
    const float rightEdge = std::floor(right);
    for (int32 i = 0; i < rows; ++i) {
        const uint32 rowColor = 0xFF000000u | uint32(channel[0] >> 16) << 16
            | uint32(channel[1] >> 16) << 8 | uint32(channel[2] >> 16);
        const float y = top + float(i);
        if (i < 4) {
            const uint32 rgb = rowColor & 0x00FFFFFF;
            // One table row serves both corners, counted inward from each edge. With left 10 and
            // right 20 above, columns 10 to 13 mirror 19 to 16.
            for (int32 k = 0; k < 4; ++k) {
                const uint32 pixel = rgb | uint32(kCornerAlphas[i][k]) << 24;
                storeCornerPixel(leftEdge + float(k), y, pixel);
                storeCornerPixel(rightEdge - 1 - float(k), y, pixel);
            }
            // Starts four pixels in from each side, so the fill does not overwrite the corner
            // alphas.
            FillRect(*this, PRect(std::floor(left + 4), y, std::ceil(right - 4), y + 1), mode,
                     rowColor);
        } else {
            FillRect(*this, PRect(std::floor(left), y, std::ceil(right), y + 1), mode, rowColor);
        }
        // Stepping after the row is painted gives row 0 exactly the top colour.
        for (int32 c = 0; c < 3; ++c)
            channel[c] += step[c];
    }
}
