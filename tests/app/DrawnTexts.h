// Texts found in a picture of a program window as the toolkit draws them: the text is laid
// out and drawn here by RichText in each of the program's fonts, and its shape (the pixels
// the glyphs cover against those they leave) is looked for in the picture, in whatever
// colours the program drew it over whatever background. The fonts are the program's at the
// base size, with no size delta from its settings.
#pragma once

#include <string>

// Xlib's macros clash with the drawing headers: the picture is only named here.
namespace testing_support {
struct WindowPicture;
}

struct DrawnText {
    bool found = false;
    // The text's box in the picture, from its first to its last column and row of ink.
    int left = 0, top = 0, right = 0, bottom = 0;

    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

// The first place, row by row, where the picture shows the text (one line) within the
// rectangle (right and bottom excluded; -1: the picture's edge).
DrawnText FindDrawnText(const testing_support::WindowPicture& picture, const std::string& text, int left = 0,
    int top = 0, int right = -1, int bottom = -1);
