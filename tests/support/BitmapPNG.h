// Writes a bitmap as a PNG file for a person to look at (cards and sheets of the tests).
#pragma once

class PBitmap;

// The bitmap's 32-bit pixels as RGBA; false when the file cannot be written.
bool WriteBitmapPNG(const PBitmap& bitmap, const char* path);
