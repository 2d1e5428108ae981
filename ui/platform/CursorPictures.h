// The program's own cursor pictures: pencil, eraser, scissors, glue tube and play
// triangle, drawn at 32 x 32 pixels of 32-bit ARGB.
#pragma once
#include "core/Types.h"

struct CursorPicture {
    static constexpr int32 kSize = 32;
    uint32 pixels[kSize * kSize];
    int32 hotX;
    int32 hotY;
};

// Draws the picture of a cursor kind (4 pencil, 7 eraser, 9 scissors, 10 glue tube, 11 play
// triangle); false for every other kind, which SDL's system cursors show.
bool DrawCursorPicture(int32 kind, CursorPicture& picture);
