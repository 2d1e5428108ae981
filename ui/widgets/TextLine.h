// The line box of the labels' text: at least one line of its font high, with the text
// lowered by half the leading.
#pragma once

#include "core/Types.h"

class PFont;

// Half the leading of the font's line (null: the default font), which centres a line of
// the font in its line height; the line height goes to lineHeight when asked.
float HalfLeading(PFont* font, float* lineHeight = nullptr);
// A text lower than one line takes the line; a taller one gains the half-leading below.
int32 FullLineTextHeight(PFont* font, int32 textHeight);
