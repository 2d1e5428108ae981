// The note shapes of the note views: a rectangle with its corners left out, three bars
// whose right end is shaped (an arrow, a blunt arrow, a bar that widens to the centre line)
// and a diamond centred on the note's start. Each is painted pixel by pixel from whole-row
// and whole-column fills in copy mode, colours written as given (alpha included).
//
// The rectangle and the bars outline the note in the border colour, or, when the border is
// 0 or equals the fill, light on the top and right and darkened on the bottom and left.
// The diamond takes its border colour as it is, 0 included.
#pragma once

#include "core/Types.h"

class PBitmap;

// Each channel but alpha scaled to floor(x * 176 / 256): the shaded sides of a note.
uint32 DarkenedNoteEdge(uint32 color);

// (left, top) to (right, bottom) is the note in whole pixels; the rectangle also paints the
// column x = right, so it is right - left + 1 pixels wide.
void DrawNoteRect(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fill, uint32 border);
void DrawNoteShapeArrow(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fill, uint32 border);
void DrawNoteShapeBluntArrow(PBitmap& bitmap, float left, float top, float right,
    float bottom, uint32 fill, uint32 border);
void DrawNoteShapeWidening(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fill, uint32 border);
// At least five rows high (it may reach below bottom); right is not used.
void DrawNoteDiamond(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fill, uint32 border);
